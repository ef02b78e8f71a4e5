#include "output/bulk_save_name.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

TEST(BaseName, Cp932ByteCounts)
{
    EXPECT_EQ(BytesInCp932("sun"), 3);
    EXPECT_EQ(BytesInCp932(QString::fromUtf8("日本")), 4);
    EXPECT_EQ(BytesInCp932(QString::fromUtf8("ｱ")), 1);  // half-width katakana is one byte
    EXPECT_EQ(BytesInCp932(QString::fromUtf8("é")), 2);  // no CP932 form: counted double
}

TEST(BaseName, KeyPressRule)
{
    EXPECT_TRUE(BaseNameKeyAccepted("abcde", 'f'));
    EXPECT_FALSE(BaseNameKeyAccepted("abcdef", 'g'));  // a seventh ASCII character
    EXPECT_FALSE(BaseNameKeyAccepted(QString::fromUtf8("ab日本"), 'x'));
    EXPECT_TRUE(BaseNameKeyAccepted("abcdef", QChar(8)));       // backspace passes
    EXPECT_TRUE(BaseNameKeyAccepted("abcdef", QChar(0x65E5)));  // trimmed on exit
    EXPECT_FALSE(BaseNameKeyAccepted("", '/'));
}

TEST(BaseName, ExitRuleCutsWholeCharacters)
{
    EXPECT_EQ(CutBaseName("abcdefgh"), "abcdef");
    // The sixth byte would start a double-byte character: five bytes kept.
    EXPECT_EQ(CutBaseName(QString::fromUtf8("abcde日")), "abcde");
    EXPECT_EQ(CutBaseName(QString::fromUtf8("日本語x")), QString::fromUtf8("日本語"));
    // Slashes are dropped and the text after them is kept, rather than the name ending at the
    // first one.
    EXPECT_EQ(CutBaseName("a/b/c"), "abc");
    EXPECT_EQ(CutBaseName("sun"), "sun");
}

TEST(BaseName, UsableNames)
{
    EXPECT_TRUE(IsUsableBaseName("ab"));
    EXPECT_FALSE(IsUsableBaseName(""));
    EXPECT_FALSE(IsUsableBaseName(".."));
    EXPECT_FALSE(IsUsableBaseName("."));
    EXPECT_FALSE(IsUsableBaseName("a/b"));
}

TEST(BaseName, TargetAndFileNames)
{
    EXPECT_EQ(BulkTargetFolder("/work", "ab"), "/work/ab");
    EXPECT_EQ(BulkTargetFolder("/work/", "ab"), "/work/ab");
    // The index is 0-based and the number in the name is 1-based with two digits, so index 15
    // gives 16.
    EXPECT_EQ(BulkStillFileName("sun", 0, FrameSize::Large), "sun01.qpl");
    EXPECT_EQ(BulkStillFileName("sun", 15, FrameSize::Small), "sun16.qpm");
}

}  // namespace
}  // namespace frameloom
