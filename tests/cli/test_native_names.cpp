// File names as bytes: every byte string survives the trip through the
// command line's text and back, and valid UTF-8 is plain text.

#include "cli/native_names.h"

#include <gtest/gtest.h>

#include <random>

namespace frameloom {
namespace {

// Checks that DecodeNativeName and EncodeNativeName undo each other, first on chosen byte strings
// with known text, then on single bytes and random strings. A byte b outside valid UTF-8 becomes
// the lone code unit 0xDC00 + b, so 0xE9 gives 0xDCE9. Valid UTF-8 cannot hold surrogates, so
// HasEscapedBytes and WithoutEscapedBytes can tell such units from real text.
TEST(NativeNames, ValidUtf8IsPlainTextAndOtherBytesAreEscaped)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // A malformed sequence is escaped byte by byte. F4 90 80 80 would be 0x110000, just past the
    // last code point 0x10FFFF, so it gives four units.
    const Case cases[] = {
        {"plain.qpa", QStringLiteral("plain.qpa")},
        {"\xe6\x97\xa5\xe6\x9c\xac.qpa", QStringLiteral("日本.qpa")},
        {"\xf0\x9f\x8e\x9e", QString::fromUtf8("\xf0\x9f\x8e\x9e")},  // four bytes
        {"out\xe9.qpl", QStringLiteral("out") + QChar(0xDCE9) + QStringLiteral(".qpl")},
        {"\xc0\xaf", QString(QChar(0xDCC0)) + QChar(0xDCAF)},                      // overlong '/'
        {"\xed\xa0\x80", QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80)},  // a surrogate
        {"a\xe6\x97", QStringLiteral("a") + QChar(0xDCE6) + QChar(0xDC97)},        // cut short
        {"\xf4\x90\x80\x80", QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)},
        {"\xff", QString(QChar(0xDCFF))},
    };
    for (const Case& c : cases) {
        const QString text = DecodeNativeName(c.bytes);
        EXPECT_EQ(text, c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(EncodeNativeName(text), c.bytes) << c.bytes.toHex().constData();
        // For malformed bytes fromUtf8 yields replacement characters instead of escapes, so the
        // two texts differ exactly when something was escaped.
        EXPECT_EQ(HasEscapedBytes(text), text != QString::fromUtf8(c.bytes)) << c.bytes.toHex().constData();
    }
}

TEST(NativeNames, EveryByteStringComesBackUnchanged)
{
    for (int b = 1; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(EncodeNativeName(DecodeNativeName(one)), one) << b;
    }
    // The fixed seed repeats the same strings on every run.
    std::mt19937 random(7);
    for (int trial = 0; trial < 2000; ++trial) {
        QByteArray bytes;
        const int length = 1 + int(random() % 12);
        for (int i = 0; i < length; ++i)
            bytes.append(char(1 + random() % 255));
        ASSERT_EQ(EncodeNativeName(DecodeNativeName(bytes)), bytes) << bytes.toHex().constData();
    }
}

TEST(NativeNames, TextWithoutEscapesShowsReplacementCharacters)
{
    EXPECT_EQ(WithoutEscapedBytes(DecodeNativeName("caf\xe9")), QStringLiteral("caf\uFFFD"));
    EXPECT_EQ(WithoutEscapedBytes(QStringLiteral("café")), QStringLiteral("café"));
}

}  // namespace
}  // namespace frameloom
