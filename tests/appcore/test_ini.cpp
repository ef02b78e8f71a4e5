/*
 * Checks the INI reader and writer: how names are matched, how values and numbers are read, and
 * how a file is changed without disturbing the lines around the change. The tests load bytes held
 * in memory, change values and compare the whole output byte for byte. The last ones work on real
 * files in a temporary folder and cover the load status, refused saves and the size limit.
 */
#include "appcore/ini_file.h"
#include "encoding/cp932.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// Hands the bytes over as they are, so the texts given here should be plain ASCII.
IniFile FromText(const char* text)
{
    IniFile ini;
    ini.LoadFromBytes(QByteArray(text));
    return ini;
}

TEST(IniFile, NamesIgnoreCaseAndTheFirstMatchWins)
{
    const IniFile ini = FromText("[Main]\nTop=1\ntop=2\n"
                                 "[MAIN]\nLeft=3\n");
    // Both "Top" and "top" match, and the first one in the file gives the value.
    EXPECT_EQ(ini.Value("main", "TOP"), QString("1"));
    // The second [MAIN] is never searched: the first matching section wins.
    EXPECT_FALSE(ini.Value("Main", "Left").has_value());
    EXPECT_TRUE(ini.HasSection("mAiN"));
}

TEST(IniFile, ValuesAreTrimmedAndLoseOnePairOfQuotes)
{
    // Spaces around names and values go, but those inside a pair of quotes stay, so b keeps its
    // padding. Single quotes count as a pair too, and a quote without its partner is kept as part
    // of the value.
    const IniFile ini = FromText("  [ S ]  \n"
                                 "  a  =  x y  \n"
                                 "b=\"  padded \"\n"
                                 "c='q'\n"
                                 "d=\"unbalanced\n"
                                 "; e=comment\n"
                                 "no equals sign\n"
                                 "f=\n");
    EXPECT_EQ(ini.Value("S", "a"), QString("x y"));
    EXPECT_EQ(ini.Value("S", "b"), QString("  padded "));
    EXPECT_EQ(ini.Value("S", "c"), QString("q"));
    EXPECT_EQ(ini.Value("S", "d"), QString("\"unbalanced"));
    EXPECT_FALSE(ini.Value("S", "; e").has_value());
    EXPECT_FALSE(ini.Value("S", "e").has_value());
    // A key with nothing after its equals sign is present with an empty value. That differs from a
    // missing key, for which ReadString gives the default.
    EXPECT_EQ(ini.Value("S", "f"), QString(""));
    EXPECT_EQ(ini.ReadString("S", "missing", "dflt"), QString("dflt"));
    EXPECT_EQ(ini.ReadString("Missing", "a", "dflt"), QString("dflt"));
}

TEST(IniFile, Integers)
{
    const IniFile ini = FromText("[N]\n"
                                 "plain=42\nneg= -7 \nplus=+5\nhex=0x1F\npascal=$10\n"
                                 "text=abc\ntail=12abc\nempty=\nbig=2147483648\nmin=-2147483648\nmax=2147483647\n");
    struct Case {
        const char* key;
        int expected;
    };
    // Hex is read after 0x or $, so 0x1F is 31 and $10 is 16. 2147483648 is one more than an int
    // holds and gives the default instead of wrapping round. The smallest int is written as a
    // subtraction because 2147483648 itself does not fit an int.
    const Case cases[] = {
        {"plain", 42},
        {"neg", -7},
        {"plus", 5},
        {"hex", 31},
        {"pascal", 16},
        // not a number: the default, as a missing key
        {"text", 99},
        {"tail", 99},
        {"empty", 99},
        {"big", 99},
        {"absent", 99},
        {"min", -2147483647 - 1},
        {"max", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger("N", c.key, 99), c.expected) << c.key;
    // Any number but 0 counts as true, here 2. The default is used only when the key is missing,
    // as in the third check.
    EXPECT_TRUE(FromText("[B]\nx=2\n").ReadBool("B", "x", false));
    EXPECT_FALSE(FromText("[B]\nx=0\n").ReadBool("B", "x", true));
    EXPECT_TRUE(FromText("[B]\n").ReadBool("B", "x", true));
}

TEST(IniFile, WritingReplacesInPlaceAndKeepsEveryOtherLineByteForByte)
{
    // CRLF lines, a comment, a blank line, a line that is not CP932, and a
    // last line without a line break.
    const QByteArray original = "; settings\r\n"
                                "[MainForm]\r\n"
                                "Top = 5\r\n"
                                "junk=\x80\x80\r\n"
                                "\r\n"
                                "[Panel]\r\n"
                                "Width=160";
    IniFile ini;
    ini.LoadFromBytes(original);
    // The names match whatever their case, and the line keeps its own spelling. Only the part
    // after the equals sign is replaced, so "Top = 5" becomes "Top =250": the space before the
    // sign stays and the one after it goes.
    ini.WriteInteger("mainform", "TOP", 250);
    EXPECT_EQ(ini.ToBytes(), QByteArray("; settings\r\n"
                                        "[MainForm]\r\n"
                                        "Top =250\r\n"
                                        "junk=\x80\x80\r\n"
                                        "\r\n"
                                        "[Panel]\r\n"
                                        "Width=160"));
}

TEST(IniFile, MissingKeysGoToTheEndOfTheirSectionAndMissingSectionsAreAppended)
{
    IniFile ini;
    ini.LoadFromBytes("[A]\nx=1\n\n[B]\ny=2");
    ini.WriteString("A", "z", "3");
    ini.WriteString("B", "w", "4");
    ini.WriteString("C", "v", "5");
    // z goes in before the blank line that ends [A]. The last line of [B] had no line break and
    // gets one before w follows. The new section is set off by a blank line, and the added lines
    // end in LF like the rest of this file.
    EXPECT_EQ(ini.ToBytes(), QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\nw=4\n\n[C]\nv=5\n"));
}

TEST(IniFile, AnEmptyFileGetsCrLfLines)
{
    IniFile ini;
    ini.WriteBool("S", "k", true);
    ini.WriteString("S", "j", "v");
    EXPECT_EQ(ini.ToBytes(), QByteArray("[S]\r\nk=1\r\nj=v\r\n"));
}

TEST(IniFile, AValueCannotStartNewLines)
{
    IniFile ini;
    // Each CR and LF must turn into a space, so the first break leaves two spaces and the second
    // one. Written out as they are, they would start a section of their own.
    ini.WriteString("MainForm", "Caption", "evil\r\n[URL]\nAnimeURL=file:///bin/sh");
    EXPECT_FALSE(ini.HasSection("URL"));
    IniFile reread;
    // The bytes are loaded again because a break that slipped through would become a section only
    // at the next load.
    reread.LoadFromBytes(ini.ToBytes());
    EXPECT_FALSE(reread.HasSection("URL"));
    EXPECT_EQ(reread.Value("MainForm", "Caption"), QString("evil  [URL] AnimeURL=file:///bin/sh"));
}

TEST(IniFile, JapaneseNamesAndValuesThroughCp932)
{
    // ソ and 表 carry 0x5C trail bytes; ']' (0x5D) is a possible trail byte too.
    IniFile ini;
    ini.WriteString(QStringLiteral("表示"), QStringLiteral("ソース"), QStringLiteral("値＝ソ"));
    const QByteArray bytes = ini.ToBytes();
    EXPECT_EQ(bytes, ToCp932(QStringLiteral("[表示]\r\nソース=値＝ソ\r\n")));
    // Reading back shows that the section name and the key are split at whole characters. A search
    // byte by byte for ']' could stop in the middle of one.
    IniFile reread;
    reread.LoadFromBytes(bytes);
    EXPECT_EQ(reread.Value(QStringLiteral("表示"), QStringLiteral("ソース")), QStringLiteral("値＝ソ"));
}

TEST(IniFile, LoadAndSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.INI");
    IniFile ini;
    EXPECT_EQ(ini.Load(path), IniFile::LoadStatus::Missing);
    ini.WriteInteger("S", "k", 7);
    ASSERT_TRUE(ini.Save(path));
    IniFile reread;
    EXPECT_EQ(reread.Load(path), IniFile::LoadStatus::Loaded);
    EXPECT_EQ(reread.ReadInteger("S", "k", 0), 7);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.INI"});
}

TEST(IniFile, SaveRefusesMissingFoldersAndReadOnlyFiles)
{
    QTemporaryDir dir;
    IniFile ini;
    ini.WriteInteger("S", "k", 1);
    // Save does not make the missing folder; it fails and leaves the disk as it was.
    EXPECT_FALSE(ini.Save(dir.filePath("Color/a.INI")));
    EXPECT_FALSE(QDir(dir.filePath("Color")).exists());

    // Refused also when running as root, who could write it anyway.
    const QString path = dir.filePath("ro.INI");
    ASSERT_TRUE(WriteBytes(path, "[S]\nk=0\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup));
    EXPECT_FALSE(ini.Save(path));
    // The refused save must leave the old content whole, neither emptied nor half written.
    EXPECT_EQ(ReadBytes(path), QByteArray("[S]\nk=0\n"));
}

TEST(IniFile, OversizedFilesAreNotLoaded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.INI");
    {
        // The inner block closes the file before it is loaded. Resizing gives it a length one byte
        // over the limit without writing any content.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(IniFile::kMaxFileBytes + 1));
    }
    IniFile ini;
    EXPECT_EQ(ini.Load(path), IniFile::LoadStatus::TooLarge);
    // Nothing of the refused file is kept, so the object is as empty as a new one.
    EXPECT_TRUE(ini.ToBytes().isEmpty());
}

}  // namespace
}  // namespace frameloom
