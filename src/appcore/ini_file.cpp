/*
 * Holds an INI file as a list of lines and reads and writes settings in it. Each line keeps its
 * original bytes and line break beside the decoded text, so lines that are not written to are
 * saved byte for byte, comments and blank lines included. Lookups go through an index of line
 * numbers that is built at the first lookup. Whatever changes the list has to reset that index or
 * adjust it, as LoadFromBytes and InsertLine do, or lookups would hit the wrong lines.
 */
#include "appcore/ini_file.h"

#include "encoding/cp932.h"

#include "fileio/file_replacement.h"
#include "fileio/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace frameloom {

IniFile::LoadStatus IniFile::Load(const QString& path)
{
    // Emptied before anything can fail, so after any status but Loaded the object holds no lines
    // and reads give their defaults.
    lines_.clear();
    index_.reset();
    if (path.startsWith(QLatin1String(":/"))) {
        // A file built into the program (the built-in message texts).
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly))
            return LoadStatus::Missing;
        LoadFromBytes(resource.readAll());
        return LoadStatus::Loaded;
    }
    // exists() follows links and is false for one whose target is gone. Such a link is not
    // reported as missing here but left to the reader below.
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path))
        return LoadStatus::Missing;
    QByteArray bytes;
    const FileResult read = ReadRegularFile(path, kMaxFileBytes, &bytes);
    if (read.error == FileError::Missing)
        return LoadStatus::Missing;
    if (read.error == FileError::TooLarge)
        return LoadStatus::TooLarge;
    if (!read)
        return LoadStatus::Unreadable;
    LoadFromBytes(bytes);
    return LoadStatus::Loaded;
}

void IniFile::LoadFromBytes(const QByteArray& bytes)
{
    lines_.clear();
    index_.reset();
    // Splitting the bytes on LF is safe in CP932: trail bytes are 0x40..0xFC,
    // so 0x0A and 0x0D never occur inside a double-byte character.
    qsizetype start = 0;
    // "a=1\r\nb" gives two lines: "a=1" with the break "\r\n", and "b" with none. A file that ends
    // in a line break gets no extra empty line after it.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        Line line;
        if (end < 0) {
            line.raw = bytes.mid(start);
            start = bytes.size();
        } else {
            line.raw = bytes.mid(start, end - start);
            line.eol = "\n";
            start = end + 1;
        }
        if (line.raw.endsWith('\r')) {
            line.raw.chop(1);
            line.eol.prepend('\r');
        }
        // The decoded text serves parsing and editing; saving uses raw, so an unedited line does
        // not depend on the conversion working both ways.
        line.text = FromCp932(line.raw);
        ParseNames(line);
        lines_.push_back(std::move(line));
    }
}

QByteArray IniFile::ToBytes() const
{
    QByteArray out;
    for (const Line& line : lines_) {
        out += line.raw;
        out += line.eol;
    }
    return out;
}

FileResult IniFile::Save(const QString& path) const
{
    // These checks return before ReplaceFile is called, so a refused save leaves the existing file
    // as it was.
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return Failure(FileError::Missing, QStringLiteral("the folder %1 does not exist").arg(info.absolutePath()));
    // Renaming over a read-only file would replace it; the settings file's
    // read-only flag is the user's way to keep it fixed, so it is honoured
    // from the permission bits too (root may write anything).
    constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (info.exists() && info.isFile() && !(info.permissions() & kAnyWrite))
        return Failure(FileError::PermissionDenied, QStringLiteral("the file is read-only"));
    const QByteArray bytes = ToBytes();
    // A file the reader would refuse is as good as lost: every setting would
    // read as its default at the next start, and it would never be written
    // again.
    if (bytes.size() > kMaxFileBytes)
        return Failure(FileError::TooLarge,
                       QStringLiteral("it would be %1 bytes, more than the %2 bytes the program reads")
                           .arg(bytes.size())
                           .arg(kMaxFileBytes));
    return ReplaceFile(path, bytes);
}

std::optional<QString> IniFile::SectionName(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    // Text after the first ']' is ignored: "[ Main ] ; note" names the section "Main". A line with
    // '[' but no ']' is no header, and ParseKeyLine turns it down too, so lookups skip it.
    const qsizetype end = trimmed.indexOf(u']');
    if (end < 0)
        return std::nullopt;
    return trimmed.mid(1, end - 1).trimmed();
}

std::optional<IniFile::KeyLine> IniFile::ParseKeyLine(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return std::nullopt;
    // The first '=' separates, so "a=b=c" is key "a" with value "b=c". A line that starts with '='
    // has no key and is ignored.
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    KeyLine kl;
    kl.key = trimmed.left(eq).trimmed();
    if (kl.key.isEmpty())
        return std::nullopt;
    kl.value = trimmed.mid(eq + 1).trimmed();
    // One matching pair of quotes is removed, which keeps blanks inside it: "\" a \"" reads as " a
    // ". The length check stops a lone quote from counting as both ends of a pair.
    if (kl.value.size() >= 2) {
        const QChar first = kl.value.front();
        if ((first == u'"' || first == u'\'') && kl.value.back() == first)
            kl.value = kl.value.mid(1, kl.value.size() - 2);
    }
    return kl;
}

void IniFile::ParseNames(Line& line)
{
    // A null section means the line is no header and a null key means it is no key line; the index
    // relies on this. Names are case-folded here and again in the lookups, which makes them match
    // regardless of case.
    line.section.clear();
    line.key.clear();
    if (const auto name = SectionName(line.text)) {
        line.section = name->toCaseFolded();
        // A header with an empty name is still a header.
        if (line.section.isNull())
            line.section = QLatin1String("");
    } else if (const auto keyLine = ParseKeyLine(line.text)) {
        line.key = keyLine->key.toCaseFolded();
    }
}

// Built on demand and kept until reset. The first of several equal sections or keys wins. Keys are
// stored under the number of their section, not its name, so keys in a second section of the same
// name do not mix with those of the first and are not found by name. Key lines above the first
// header are left out.
const IniFile::Index& IniFile::CurrentIndex() const
{
    if (index_)
        return *index_;
    Index index;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const Line& line = lines_[static_cast<size_t>(i)];
        if (!line.section.isNull()) {
            const int number = static_cast<int>(index.headers.size());
            index.headers.push_back(i);
            if (!index.firstSection.contains(line.section))
                index.firstSection.insert(line.section, number);
        } else if (!index.headers.empty() && !line.key.isNull()) {
            const QPair<int, QString> key(static_cast<int>(index.headers.size()) - 1, line.key);
            if (!index.firstKey.contains(key))
                index.firstKey.insert(key, i);
        }
    }
    index_ = std::move(index);
    return *index_;
}

int IniFile::SectionNumber(int header) const
{
    const std::vector<int>& headers = CurrentIndex().headers;
    // The binary search needs the header line numbers in ascending order. A line that is no header
    // gives -1.
    const auto it = std::lower_bound(headers.begin(), headers.end(), header);
    return it != headers.end() && *it == header ? static_cast<int>(it - headers.begin()) : -1;
}

// Updates the index after one line has been inserted at position at, so that a write does not
// force all lines to be indexed again. It must run once the line is in the list, because it reads
// the names from there.
void IniFile::IndexInsertedLine(int at)
{
    if (!index_)
        return;
    Index& index = *index_;
    // Everything from the insertion point on has moved down by one: with headers at 0 and 5, a
    // line inserted at 3 leaves them at 0 and 6.
    for (int& header : index.headers)
        if (header >= at)
            ++header;
    for (auto it = index.firstKey.begin(); it != index.firstKey.end(); ++it)
        if (it.value() >= at)
            ++it.value();
    const Line& line = lines_[static_cast<size_t>(at)];
    const auto after = std::lower_bound(index.headers.begin(), index.headers.end(), at);
    if (!line.section.isNull()) {
        // Sections are only ever added at the end.
        if (after != index.headers.end()) {
            // A header between others would renumber the sections after it, so the index is
            // dropped and the next lookup builds it anew.
            index_.reset();
            return;
        }
        const int number = static_cast<int>(index.headers.size());
        index.headers.push_back(at);
        if (!index.firstSection.contains(line.section))
            index.firstSection.insert(line.section, number);
    } else if (!line.key.isNull() && after != index.headers.begin()) {
        // The section is the one whose header comes last before the line. With headers at 0 and 6
        // and the new line at 3, the first header after it is number 1, so the line belongs to
        // section 0.
        const int number = static_cast<int>(after - index.headers.begin()) - 1;
        const QPair<int, QString> key(number, line.key);
        // If the key was already known, the upper of the two lines stays the one that counts, as
        // in a full build.
        const auto known = index.firstKey.find(key);
        if (known == index.firstKey.end())
            index.firstKey.insert(key, at);
        else if (known.value() > at)
            known.value() = at;
    }
}

int IniFile::FindSection(const QString& section) const
{
    const Index& index = CurrentIndex();
    const int number = index.firstSection.value(section.toCaseFolded(), -1);
    return number < 0 ? -1 : index.headers[static_cast<size_t>(number)];
}

// One past the section's last line: the next header's line, or the number of lines for the last
// section.
int IniFile::SectionEnd(int header) const
{
    const Index& index = CurrentIndex();
    const int number = SectionNumber(header);
    if (number < 0 || number + 1 >= static_cast<int>(index.headers.size()))
        return static_cast<int>(lines_.size());
    return index.headers[static_cast<size_t>(number) + 1];
}

int IniFile::FindKey(int header, const QString& key) const
{
    const int number = SectionNumber(header);
    if (number < 0)
        return -1;
    return CurrentIndex().firstKey.value(qMakePair(number, key.toCaseFolded()), -1);
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const
{
    const int header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    const int at = FindKey(header, key);
    if (at < 0)
        return std::nullopt;
    // The index holds only lines that parsed as key lines, so the result can be used unchecked. A
    // key with nothing after '=' gives an empty string, not nullopt, and ReadString then returns
    // that instead of the default.
    return ParseKeyLine(lines_[static_cast<size_t>(at)].text)->value;
}

bool IniFile::HasSection(const QString& section) const
{
    return FindSection(section) >= 0;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return Value(section, key).value_or(defaultValue);
}

namespace {

std::optional<int> ParseInteger(const QString& text)
{
    // Accepts an optional sign, then decimal digits or hexadecimal ones after '$' or "0x": "$1F"
    // and "0x1f" are 31, "-$10" is -16.
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.front() == u'-';
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s.remove(0, 2);
    }
    if (s.isEmpty())
        return std::nullopt;
    // Each character is checked here, so "12px", "--5" and "1 2" give no number whatever the
    // conversion below would accept.
    for (QChar c : s) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool hex = base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
        if (!digit && !hex)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // The negative range reaches one further: "-2147483648" is read, "2147483648" is not.
    // "$FFFFFFFF" is likewise out of range and does not wrap to -1.
    const qulonglong limit =
        negative ? qulonglong(std::numeric_limits<int>::max()) + 1 : qulonglong(std::numeric_limits<int>::max());
    if (magnitude > limit)
        return std::nullopt;
    // Negated in 64 bits, since 2147483648 does not fit an int before the sign is applied.
    const qlonglong value = negative ? -qlonglong(magnitude) : qlonglong(magnitude);
    return static_cast<int>(value);
}

// A line break inside a value would end its line in the file, and the rest would be read as a line
// of its own at the next load.
QString OneLine(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

}  // namespace

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const auto value = Value(section, key);
    if (!value)
        return defaultValue;
    return ParseInteger(*value).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any number other than 0 is true. A word such as "true" is no number and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// New lines follow the first line break found in the file; CR LF is used when there is none.
QByteArray IniFile::NewLineBreak() const
{
    for (const Line& line : lines_)
        if (!line.eol.isEmpty())
            return line.eol;
    return "\r\n";
}

// The position must lie between 0 and the number of lines; the latter appends.
void IniFile::InsertLine(int at, const QString& text)
{
    const QByteArray eol = NewLineBreak();
    // A last line without a line break gets one before anything follows it.
    if (at > 0 && lines_[static_cast<size_t>(at) - 1].eol.isEmpty())
        lines_[static_cast<size_t>(at) - 1].eol = eol;
    Line line;
    line.text = text;
    line.raw = ToCp932(text);
    line.eol = eol;
    // The names are needed before the line goes in, because IndexInsertedLine files it by them.
    ParseNames(line);
    lines_.insert(lines_.begin() + at, std::move(line));
    IndexInsertedLine(at);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString clean = OneLine(value);
    const int header = FindSection(section);
    if (header < 0) {
        // A blank line sets the new section off from what precedes it, unless the file is empty or
        // already ends in a blank line.
        if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty())
            InsertLine(static_cast<int>(lines_.size()), QString());
        InsertLine(static_cast<int>(lines_.size()), u'[' + section + u']');
        InsertLine(static_cast<int>(lines_.size()), key + u'=' + clean);
        return;
    }
    const int at = FindKey(header, key);
    if (at >= 0) {
        Line& line = lines_[static_cast<size_t>(at)];
        // Keep the key as the file spells it, with whatever precedes the '='.
        // The key keeps its name, so the index stays valid.
        line.text = line.text.left(line.text.indexOf(u'=')) + u'=' + clean;
        line.raw = ToCp932(line.text);
        return;
    }
    // New key: after the section's last non-blank line, before the blank
    // lines that separate it from the next section.
    int insertAt = header + 1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (!lines_[static_cast<size_t>(i)].text.trimmed().isEmpty())
            insertAt = i + 1;
    InsertLine(insertAt, key + u'=' + clean);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace frameloom
