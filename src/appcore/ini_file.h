#pragma once
// INI text with the semantics of the platform's private-profile functions, for
// the settings file and the message file (both CP932 bytes on disk).
//
// - Section and key names are compared without regard to case; the first
//   matching section, and in it the first matching key, wins.
// - Names and values are trimmed of surrounding blanks; one pair of matching
//   quotes around a value is removed. Lines starting with ';' are comments.
// - Writing a key replaces the value of its line in place and keeps every
//   other line byte for byte; a missing key is added at the end of its
//   section, a missing section is appended at the end of the file.
// The object holds the whole file in memory; Save() writes it atomically.
// Sections and keys are indexed once, so a lookup does not scan the file.

#include "fileio/file_result.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

namespace frameloom {

class IniFile {
public:
    enum class LoadStatus {
        Loaded,      // the file was read
        Missing,     // no such file: the object is empty, reads give defaults
        Unreadable,  // exists but could not be read: empty, must not be saved over
        TooLarge,    // above kMaxFileBytes: empty, must not be saved over
    };

    // INI files of this program are a few kilobytes; anything far larger is
    // not one of ours and is not loaded into memory.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    IniFile() = default;

    // Replaces the contents with the file at `path`.
    LoadStatus Load(const QString& path);
    // Replaces the contents with `bytes` (CP932 INI text).
    void LoadFromBytes(const QByteArray& bytes);

    QByteArray ToBytes() const;
    // Writes the whole text to `path` through a temporary file and a rename
    // (ReplaceFile), so neither a crash nor a full disk leaves a half-written
    // file. Fails, with the file untouched and the reason in words, when the
    // folder is missing, the existing file is read-only or not a regular
    // file, the text has grown beyond kMaxFileBytes (Load would refuse it),
    // or the write fails.
    FileResult Save(const QString& path) const;

    // The value of section/key, or nothing when the section or key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    bool HasSection(const QString& section) const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal with optional sign (also "$" or "0x" hexadecimal); a missing key
    // or a value that is not a 32-bit integer gives `defaultValue`.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // ReadInteger != 0.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Line breaks inside `value` are replaced by blanks: a value never makes
    // new lines in the file.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

private:
    struct Line {
        QByteArray raw;  // bytes as in the file, without the line break
        QString text;    // raw decoded from CP932
        QByteArray eol;  // "\r\n", "\n" or "" (last line without a break)
        // Case-folded names parsed from text: a section header's name, or a
        // key line's key; null otherwise.
        QString section;
        QString key;
    };
    // Where every section starts and the first line of each key in it, built
    // once and kept up to date as lines are inserted. Sections are numbered
    // in file order; new sections only ever come last, so the numbers of the
    // others never change.
    struct Index {
        std::vector<int> headers;                  // section number -> header line
        QHash<QString, int> firstSection;          // folded name -> section number
        QHash<QPair<int, QString>, int> firstKey;  // (section number, folded key) -> line
    };
    struct KeyLine {
        QString key;
        QString value;
    };

    static std::optional<QString> SectionName(const QString& text);
    static std::optional<KeyLine> ParseKeyLine(const QString& text);
    // Index of the header line of the first matching section, or -1.
    int FindSection(const QString& section) const;
    // Index just past the last line belonging to the section whose header is
    // at `header`.
    int SectionEnd(int header) const;
    int FindKey(int header, const QString& key) const;
    QByteArray NewLineBreak() const;
    void InsertLine(int at, const QString& text);
    static void ParseNames(Line& line);
    const Index& CurrentIndex() const;
    // The number of the section whose header is at line header.
    int SectionNumber(int header) const;
    // Keeps a built index right after a line was inserted at `at`.
    void IndexInsertedLine(int at);

    std::vector<Line> lines_;
    mutable std::optional<Index> index_;
};

}  // namespace frameloom
