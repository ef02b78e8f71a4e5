#include "encoding/cp932.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

TEST(Cp932, JapaneseRoundTripsWithBackslashTrailBytes)
{
    // 表 and ソ end in 0x5C, the byte of '\': a byte-wise parser would split them.
    const QString text = QStringLiteral("表示ソフト abc");
    const QByteArray bytes = ToCp932(text);
    EXPECT_EQ(bytes.left(4), QByteArray("\x95\x5C\x8E\xA6", 4));
    EXPECT_EQ(FromCp932(bytes), text);
    EXPECT_EQ(Cp932ByteLength(text), 14);
}

TEST(Cp932, InvalidBytesBecomeReplacementAndTheRestStillReads)
{
    // 0x80 is not a CP932 byte; 0x95 at the end is a lead byte without trail.
    const QByteArray bytes("ab\x80"
                           "cd\x95",
                           6);
    EXPECT_EQ(FromCp932(bytes), QStringLiteral("ab\uFFFDcd\uFFFD"));
}

TEST(Cp932, UnencodableCharactersBecomeQuestionMarks)
{
    bool lossless = true;
    // é and an emoji (a surrogate pair) are not in CP932.
    EXPECT_EQ(ToCp932(QStringLiteral("caf\u00E9 \U0001F600!"), &lossless), QByteArray("caf? ?!"));
    EXPECT_FALSE(lossless);
    EXPECT_EQ(ToCp932(QStringLiteral("ok"), &lossless), QByteArray("ok"));
    EXPECT_TRUE(lossless);
}

TEST(Cp932, LeadBytes)
{
    EXPECT_TRUE(IsCp932LeadByte(0x81));
    EXPECT_TRUE(IsCp932LeadByte(0x9F));
    EXPECT_TRUE(IsCp932LeadByte(0xE0));
    EXPECT_TRUE(IsCp932LeadByte(0xFC));
    EXPECT_FALSE(IsCp932LeadByte('A'));
    EXPECT_FALSE(IsCp932LeadByte(0xA6));  // half-width katakana: one byte
    EXPECT_FALSE(IsCp932LeadByte(0xFD));
}

}  // namespace
}  // namespace frameloom
