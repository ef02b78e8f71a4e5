/*
 * Rules for the base name that a bulk save's folder and files share. Length is counted in CP932
 * bytes although the text stays Unicode: CharBytesInCp932 gives the cost of each character,
 * BytesInCp932 sums the costs for the key check, and CutBaseName adds them up until the limit is
 * reached.
 */
#include "output/bulk_save_name.h"

#include "encoding/cp932.h"

#include <QDir>

namespace frameloom {

namespace {

// Bytes one character takes in CP932; 2 when it has no CP932 form.
int cp932Bytes(const QString& character)
{
    bool lossless = true;
    const QByteArray bytes = ToCp932(character, &lossless);
    return lossless ? int(bytes.size()) : 2;
}

}  // namespace

std::vector<int> CharBytesInCp932(const QString& text)
{
    std::vector<int> bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            len = 2;
        const QString ch = text.mid(i, len);
        const ushort code = text[i].unicode();
        bytes.push_back(len == 1 && code < 0x80 ? 1 : cp932Bytes(ch));
        // Steps over the low half of a surrogate pair, which has been counted with its high half.
        i += len - 1;
    }
    return bytes;
}

int BytesInCp932(const QString& text)
{
    int total = 0;
    for (int b : CharBytesInCp932(text))
        total += b;
    return total;
}

bool BaseNameKeyAccepted(const QString& current, QChar typed)
{
    const ushort code = typed.unicode();
    if (code == '/')
        return false;
    // Control codes below 32, such as backspace, skip the length test, so a full field can still
    // be edited.
    if (code >= 32 && code <= 127)
        return BytesInCp932(current) < kBaseNameMaxBytes;
    return true;
}

QString CutBaseName(const QString& text)
{
    QString clean = text;
    clean.remove('/');
    clean.remove(QChar(0));
    const std::vector<int> bytes = CharBytesInCp932(clean);
    QString kept;
    int total = 0;
    qsizetype pos = 0;
    for (int b : bytes) {
        // Must split characters exactly as CharBytesInCp932 does, or pos and the byte counts drift
        // apart.
        const qsizetype len =
            clean[pos].isHighSurrogate() && pos + 1 < clean.size() && clean[pos + 1].isLowSurrogate() ? 2 : 1;
        // Stops at the first character that does not fit, even if a narrower one follows, so the
        // result is an unbroken beginning of the cleaned text.
        if (total + b > kBaseNameMaxBytes)
            break;
        kept += clean.mid(pos, len);
        total += b;
        pos += len;
    }
    return kept;
}

bool IsUsableBaseName(const QString& base)
{
    return !base.isEmpty() && base != "." && base != ".." && !base.contains('/') && !base.contains(QChar(0));
}

QString BulkTargetFolder(const QString& folder, const QString& base)
{
    return QDir(folder).filePath(base);
}

QString BulkStillFileName(const QString& base, int index, FrameSize size)
{
    // Two digits are a minimum: index 0 gives 01 and index 99 gives 100. The base is joined on
    // outside the format string, so a percent sign in it stays literal.
    return base + QString::asprintf("%02d.", index + 1) + (size == FrameSize::Large ? "qpl" : "qpm");
}

}  // namespace frameloom
