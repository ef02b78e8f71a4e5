#pragma once
// Conversion between the program's QString text and the Japanese ANSI code
// page (CP932, Microsoft's Shift-JIS) used by the message and settings files
// and by the byte limit of bulk-save names. Conversion goes through glibc
// iconv, code page "CP932".

#include <QByteArray>
#include <QString>

namespace frameloom {

// Decodes CP932 bytes. A byte sequence that is not valid CP932 becomes one
// U+FFFD per offending byte; decoding never fails and never drops the rest.
QString FromCp932(const QByteArray& bytes);

// Encodes text as CP932. A character CP932 cannot hold becomes '?'.
// When `lossless` is given it is set to false exactly when that happened.
QByteArray ToCp932(const QString& text, bool* lossless = nullptr);

// Number of bytes `text` takes in CP932 (a double-byte character counts 2).
int Cp932ByteLength(const QString& text);

// True when `byte` is a CP932 lead byte (the first of a double-byte character:
// 0x81..0x9F or 0xE0..0xFC).
constexpr bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace frameloom
