// The settings file and the message file as large or hostile files: a file
// near the reader's limit is never rewritten into one the reader refuses, a
// file over it is left as it is with the reason given, the view size read
// from it is bounded, and the index that spares start-up a scan of every line
// per key gives the same answers as the file's text, also after writes.

#include "reliability_support.h"

#include "appcore/ini_file.h"
#include "appcore/settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace frameloom {
namespace {

using reliability::ReadBytes;
using reliability::WriteBytes;

// A settings file of the user's whose own lines bring it to `bytes` bytes.
QByteArray SettingsOfSize(qint64 bytes)
{
    QByteArray text = "[MainForm]\r\nCaption=kept\r\n[Own]\r\n";
    const QByteArray line = "Note=" + QByteArray(90, 'x') + "\r\n";
    while (text.size() + line.size() <= bytes)
        text += line;
    text += QByteArray(bytes - text.size(), ';');
    return text;
}

// 4,194,284 bytes: the close handler's keys would bring it just over the
// 4 MiB the reader accepts; every setting would read as its default at the
// next start and the file would never be written again.
TEST(SettingsNearTheLimit, IsLeftAsItIsRatherThanMadeUnreadable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Frameloom.INI");
    const QByteArray before = SettingsOfSize(4194284);
    ASSERT_TRUE(WriteBytes(path, before));
    QString problem;
    const Settings read = LoadSettings(path, &problem);
    EXPECT_TRUE(problem.isEmpty()) << "within the limit, the file reads";
    EXPECT_EQ(read.caption, QStringLiteral("kept"));

    const FileResult saved = SaveSettings(path, read);
    EXPECT_EQ(saved.error, FileError::TooLarge);
    EXPECT_TRUE(saved.reason.contains(QStringLiteral("more than the 4194304 bytes the program reads")))
        << saved.reason.toStdString();
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(LoadSettings(path).caption, QStringLiteral("kept")) << "the next start still reads it";
}

TEST(SettingsOverTheLimit, IsNotReadNorReplacedAndTheReasonIsGiven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Frameloom.INI");
    const QByteArray before = SettingsOfSize(IniFile::kMaxFileBytes + 1);
    ASSERT_TRUE(WriteBytes(path, before));
    QString problem;
    const Settings read = LoadSettings(path, &problem);
    EXPECT_EQ(read.caption, Settings{}.caption);
    EXPECT_TRUE(problem.startsWith(path + ": larger than the 4194304 bytes")) << problem.toStdString();
    const FileResult saved = SaveSettings(path, read);
    EXPECT_FALSE(saved.Ok());
    EXPECT_FALSE(saved.reason.isEmpty());
    EXPECT_EQ(ReadBytes(path), before);

    QString none;
    (void)LoadSettings(dir.filePath("missing.INI"), &none);
    EXPECT_TRUE(none.isEmpty()) << "a missing file is the ordinary first start";
}

TEST(SettingsWrite, ReadOnlyFileGivesItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Frameloom.INI");
    ASSERT_TRUE(WriteBytes(path, "[MainForm]\r\nTop=1\r\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const FileResult saved = SaveSettings(path, Settings{});
    EXPECT_EQ(saved.error, FileError::PermissionDenied);
    EXPECT_EQ(saved.reason, path + ": the file is read-only");
}

struct ViewCase {
    int left, top, right, bottom;
    int width, height;  // the view size read
};

// A view of 60000 x 30000 would make every view-sized picture of the window
// gigabytes; edges far from each other, or at the ends of the int range, are
// moved to within 4096 pixels, without overflow.
TEST(SettingsView, SizeIsBoundedWhenRead)
{
    const ViewCase cases[] = {
        {45, 97, 247, 151, 203, 55},
        {45, 97, 60000, 30000, 4096, 4096},
        {0, 0, 4095, 4095, 4096, 4096},
        {0, 0, 4096, 4096, 4096, 4096},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 4096, 4096},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, -4095, -4095},
        {100, 100, 50, 80, -49, -19},
    };
    for (const ViewCase& c : cases) {
        IniFile ini;
        ini.LoadFromBytes(QStringLiteral("[Panel]\nViewLeft=%1\nViewTop=%2\nViewRight=%3\nViewBottom=%4\n")
                              .arg(c.left)
                              .arg(c.top)
                              .arg(c.right)
                              .arg(c.bottom)
                              .toLatin1());
        const Settings s = ReadSettings(ini);
        EXPECT_EQ(s.viewWidth, c.width) << c.left << " " << c.right;
        EXPECT_EQ(s.viewHeight, c.height) << c.top << " " << c.bottom;
        EXPECT_EQ(s.viewLeft, c.left);
        EXPECT_EQ(s.viewTop, c.top);
    }
}

// The index answers as a scan of the lines would: the first of two sections
// of a name, case-blind names, and the right lines after writes that insert
// lines before others.
TEST(IniIndex, AnswersStayRightAfterInsertions)
{
    IniFile ini;
    ini.LoadFromBytes("[A]\r\nx=1\r\n\r\n[b]\r\nY=2\r\n[B]\r\ny=3\r\nz=4\r\n[C]\r\nw=5\r\n");
    EXPECT_EQ(ini.ReadInteger("a", "X", 0), 1);
    EXPECT_EQ(ini.ReadInteger("B", "y", 0), 2) << "the first section of a name wins";
    EXPECT_EQ(ini.ReadInteger("B", "z", 0), 0) << "keys of a later section of the same name are not seen";
    ini.WriteInteger("A", "new", 6);   // inserted inside [A]
    ini.WriteInteger("b", "more", 7);  // inserted inside the first [b]
    ini.WriteInteger("D", "d", 8);     // a new section at the end
    ini.WriteInteger("C", "w", 9);     // replaced in place
    EXPECT_EQ(ini.ReadInteger("A", "new", 0), 6);
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);
    EXPECT_EQ(ini.ReadInteger("B", "more", 0), 7);
    EXPECT_EQ(ini.ReadInteger("B", "Y", 0), 2);
    EXPECT_EQ(ini.ReadInteger("C", "W", 0), 9);
    EXPECT_EQ(ini.ReadInteger("d", "D", 0), 8);
    EXPECT_EQ(ini.ToBytes(), QByteArray("[A]\r\nx=1\r\nnew=6\r\n\r\n[b]\r\nY=2\r\nmore=7\r\n[B]\r\ny=3\r\nz=4\r\n"
                                        "[C]\r\nw=9\r\n\r\n[D]\r\nd=8\r\n"));
}

}  // namespace
}  // namespace frameloom
