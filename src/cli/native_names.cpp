/*
 * Converts names between system bytes and QString. Decoding walks the bytes one sequence at a
 * time, escaping a single byte wherever validSequence finds none; encoding converts the runs
 * between escapes to UTF-8 and puts each escaped byte back between them.
 */
#include "cli/native_names.h"

namespace frameloom {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isEscape(char16_t c)
{
    // The range starts at 0x80 because smaller bytes are valid sequences by themselves and are not
    // escaped.
    return c >= 0xDC80 && c <= 0xDCFF;
}

// Length of the valid UTF-8 sequence at bytes[i], or 0 when there is none
// (overlong forms, surrogates and values past U+10FFFF are not valid).
int validSequence(const QByteArray& bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b0 = at(i);
    if (b0 < 0x80)
        return 1;
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so neither is
    // accepted as a lead byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char b = at(i + k);
        if ((b & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (b & 0x3F);
    }
    // ED B2 80 gives 0xDC80, a surrogate, and is refused, so its three bytes are escaped one by
    // one.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

QString DecodeNativeName(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = validSequence(bytes, i);
        if (length == 0) {
            name.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i]))));
            // Moving on by one byte keeps a good character after a stray one: E9 41 becomes
            // U+DCE9, then "A".
            ++i;
        } else {
            name.append(QString::fromUtf8(bytes.constData() + i, length));
            i += length;
        }
    }
    return name;
}

QByteArray EncodeNativeName(const QString& name)
{
    if (!HasEscapedBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!isEscape(c))
            continue;
        bytes.append(QStringView(name).mid(runStart, i - runStart).toUtf8());
        bytes.append(char(c - kEscapeBase));
        runStart = i + 1;
    }
    // The text after the last escape, which the loop has not written.
    bytes.append(QStringView(name).mid(runStart).toUtf8());
    return bytes;
}

bool HasEscapedBytes(const QString& name)
{
    for (QChar c : name) {
        if (isEscape(c.unicode()))
            return true;
    }
    return false;
}

QString WithoutEscapedBytes(const QString& text)
{
    QString plain = text;
    for (QChar& c : plain) {
        if (isEscape(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
    return plain;
}

}  // namespace frameloom
