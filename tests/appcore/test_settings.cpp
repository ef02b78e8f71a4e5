/*
 * Checks where data files are looked up, how settings are loaded and saved, where a stored window
 * position lands on the present screens, and how the documents folder is found. The settings tests
 * work on real INI files in temporary folders and inspect the result as raw bytes, through IniFile
 * or by loading it again. Saving merges into what the file already holds, so foreign keys,
 * comments and sections must survive it. Several saves have to succeed, which they can't in a
 * process where a fatal error has blocked the write-back.
 */
#include "appcore/data_files.h"
#include "appcore/documents_folder.h"
#include "appcore/ini_file.h"
#include "appcore/settings.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace frameloom {
namespace {

// The keys of a file in the order they appear, as "Section/Key".
QStringList KeyOrder(const QByteArray& bytes)
{
    QStringList keys;
    QString section;
    for (const QByteArray& line : bytes.split('\n')) {
        // Trimming also removes a carriage return, so "]" is the last character when the brackets
        // are cut off: "[Red]" has 5 characters and mid(1, 3) leaves "Red". A following "0=85" is
        // then listed as "Red/0".
        const QString text = QString::fromLatin1(line).trimmed();
        if (text.startsWith('['))
            section = text.mid(1, text.size() - 2);
        else if (text.contains('='))
            keys << section + '/' + text.left(text.indexOf('='));
    }
    return keys;
}

TEST(ResolveDataFile, BesideTheExecutableWhenPresentElseInColor)
{
    QTemporaryDir dir;
    // The executable itself is never created; only its folder and base name matter to the lookup.
    const QString exe = dir.filePath("Frameloom");
    // Absent everywhere: candidate 2, whether or not it exists.
    EXPECT_EQ(ResolveDataFile(".INI", exe), dir.filePath("Color/Frameloom.INI"));
    // "INI" and ".INI" are the same request.
    EXPECT_EQ(ResolveDataFile("INI", exe), ResolveDataFile(".INI", exe));
    // An empty file is enough, because presence decides and not content.
    ASSERT_TRUE(WriteBytes(dir.filePath("Frameloom.INI"), ""));
    EXPECT_EQ(ResolveDataFile("INI", exe), dir.filePath("Frameloom.INI"));
    EXPECT_EQ(ResolveDataFile(".INI", exe), dir.filePath("Frameloom.INI"));
    // A folder of that name is not the file.
    QDir(dir.path()).mkdir("Frameloom.MSG");
    EXPECT_EQ(ResolveDataFile(".MSG", exe), dir.filePath("Color/Frameloom.MSG"));
}

TEST(ResolveDataFile, ReplacesOnlyTheExecutablesOwnExtension)
{
    // The dot in "my.apps" belongs to a folder, so nothing is cut and ".MSG" is appended, while
    // "Frameloom.bin" loses its ".bin". Both lines expect the Color fallback, which holds as long
    // as no such file lies beside the executable.
    EXPECT_EQ(ResolveDataFile(".MSG", "/opt/my.apps/Frameloom"), "/opt/my.apps/Color/Frameloom.MSG");
    EXPECT_EQ(ResolveDataFile(".MSG", "/opt/apps/Frameloom.bin"), "/opt/apps/Color/Frameloom.MSG");
}

TEST(Settings, DefaultsWithoutAFile)
{
    QTemporaryDir dir;
    // Neither the file nor its folder exists, and loading must still return a complete set of
    // values.
    const Settings s = LoadSettings(dir.filePath("Color/Frameloom.INI"));
    EXPECT_EQ(s.top, 100);
    EXPECT_EQ(s.left, 100);
    EXPECT_EQ(s.caption, "Default Caption");
    EXPECT_FALSE(s.initMax);
    EXPECT_EQ(s.viewWidth, 203);
    EXPECT_EQ(s.viewHeight, 55);
    EXPECT_EQ(s.width, 160);
    EXPECT_EQ(s.height, 54);
    EXPECT_TRUE(s.animeUrl.startsWith("https://"));
    for (const ColorSection& c : ColorSections()) {
        // The table holds pointers to members, so the same checks run on every colour section it
        // lists, and c.section names the failing one. The four levels lie 85 apart.
        EXPECT_EQ((s.*(c.member)).count, 4) << c.section;
        EXPECT_EQ((s.*(c.member)).levels, (std::array<int, 4>{0, 85, 170, 255})) << c.section;
    }
}

TEST(Settings, WriteBackToTheColorPathOnlyWhenItsFolderExists)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("Frameloom");
    const QString path = ResolveDataFile(".INI", exe);
    ASSERT_EQ(path, dir.filePath("Color/Frameloom.INI"));
    // A missing folder makes the save fail, and the save must not create the folder as a side
    // effect.
    EXPECT_FALSE(SaveSettings(path, Settings{}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Color")));

    ASSERT_TRUE(QDir(dir.path()).mkdir("Color"));
    EXPECT_TRUE(SaveSettings(ResolveDataFile(".INI", exe), Settings{}));
    EXPECT_TRUE(QFileInfo(dir.filePath("Color/Frameloom.INI")).isFile());
}

TEST(Settings, WrittenInTheCloseHandlersOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Frameloom.INI");
    Settings s;
    // Red keeps its four levels, green writes two and blue none, so the expected list ends with
    // "Blue/Colors" and no level after it.
    s.green.count = 2;
    s.blue.count = 0;
    ASSERT_TRUE(SaveSettings(path, s));
    // Spelling and order are compared exactly, so adding, renaming or moving a saved key means
    // changing this list too.
    const QStringList expected = {
        "MainForm/Top",
        "MainForm/Left",
        "MainForm/Caption",
        "MainForm/InitMax",
        "Panel/PanelFile",
        "Panel/InfoLeft",
        "Panel/InfoTop",
        "Panel/InfoRight",
        "Panel/InfoBottm",
        "Panel/ViewLeft",
        "Panel/ViewTop",
        "Panel/ViewRight",
        "Panel/ViewBottom",
        "Panel/Width",
        "Panel/Height",
        "Panel/PixelWidth",
        "Panel/PixelHeight",
        "Panel/PixelSpace",
        "Directory/DirPicIn",
        "Directory/DirImg",
        "Directory/DirPanelIn",
        "UnitView/Open",
        "UnitView/Left",
        "UnitView/Top",
        "UnitView/Width",
        "UnitView/Height",
        "UnitView/Scale",
        "UnitView/Dots",
        "Red/Colors",
        "Red/0",
        "Red/1",
        "Red/2",
        "Red/3",
        "Green/Colors",
        "Green/0",
        "Green/1",
        "Blue/Colors",
    };
    EXPECT_EQ(KeyOrder(ReadBytes(path)), expected);  // no URL section
}

TEST(Settings, ColourCountsAreClampedAndOnlyCountedLevelsAreReadAndWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Frameloom.INI");
    // Red asks for more levels than the array holds, so 9 becomes 4 and key 4 is ignored. Green
    // reads two of its three keys. Blue's -1 is kept as it is, since the clamp works only upwards,
    // and its level stays at the default 0 instead of 7.
    ASSERT_TRUE(WriteBytes(path, "[Red]\nColors=9\n0=1\n1=2\n2=3\n3=4\n4=5\n"
                                 "[Green]\nColors=2\n0=10\n1=20\n2=30\n"
                                 "[Blue]\nColors=-1\n0=7\n"));
    Settings s = LoadSettings(path);
    EXPECT_EQ(s.red.count, 4);
    EXPECT_EQ(s.red.levels, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(s.green.count, 2);
    EXPECT_EQ(s.green.levels[0], 10);
    EXPECT_EQ(s.green.levels[1], 20);
    EXPECT_EQ(s.green.levels[2], 170);  // not read: key 2 is beyond the count
    EXPECT_EQ(s.blue.count, -1);
    EXPECT_EQ(s.blue.levels[0], 0);

    // The two 99s lie beyond green's count of 2 and must not reach the file.
    s.green.levels = {11, 21, 99, 99};
    ASSERT_TRUE(SaveSettings(path, s));
    IniFile ini;
    ASSERT_EQ(ini.Load(path), IniFile::LoadStatus::Loaded);
    // The clamped count is what gets saved, so the file's 9 is now 4.
    EXPECT_EQ(ini.ReadInteger("Red", "Colors", 0), 4);
    EXPECT_EQ(ini.ReadInteger("Green", "0", 0), 11);
    EXPECT_EQ(ini.ReadInteger("Green", "1", 0), 21);
    EXPECT_EQ(ini.ReadInteger("Green", "2", 0), 30);  // left as the file had it
    EXPECT_EQ(ini.ReadInteger("Blue", "Colors", 0), -1);
    EXPECT_EQ(ini.ReadInteger("Blue", "0", 0), 7);
}

TEST(Settings, RoundTripKeepsForeignLinesAndTheUrl)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Frameloom.INI");
    ASSERT_TRUE(WriteBytes(path, "; my notes\n[MainForm]\nTop=5\nExtra=keep me\n"
                                 "[URL]\nAnimeURL=https://example.org/mine\n[Other]\nx=1\n"));
    Settings s = LoadSettings(path);
    EXPECT_EQ(s.top, 5);
    EXPECT_EQ(s.animeUrl, "https://example.org/mine");
    s.top = -20;
    s.left = 300;
    // Text outside ASCII shows that saving and loading agree on the encoding.
    s.caption = QStringLiteral("私のパネル");
    s.initMax = true;
    s.width = 64;
    s.dirPicIn = "/home/u/pictures";
    s.dirImg = "/home/u/panels";
    s.animeUrl = "https://changed.example.org/";  // never written
    ASSERT_TRUE(SaveSettings(path, s));

    const QByteArray bytes = ReadBytes(path);
    // Top is replaced on its own line and Extra stays right behind it, so keys the file lacked,
    // such as Left, have to be added further down.
    EXPECT_TRUE(bytes.startsWith("; my notes\n[MainForm]\nTop=-20\nExtra=keep me\n"));
    EXPECT_TRUE(bytes.contains("[Other]\nx=1\n"));
    const Settings back = LoadSettings(path);
    EXPECT_EQ(back.top, -20);
    EXPECT_EQ(back.left, 300);
    EXPECT_EQ(back.caption, QStringLiteral("私のパネル"));
    EXPECT_TRUE(back.initMax);
    EXPECT_EQ(back.width, 64);
    // The changed address was not saved, so loading finds the one the file had from the start.
    EXPECT_EQ(back.animeUrl, "https://example.org/mine");
    // Written only: a new start begins in the documents folder, not here.
    EXPECT_TRUE(back.dirPicIn.isEmpty());
    // The folders are read with IniFile because LoadSettings leaves them empty, which would hide
    // whether they were written.
    IniFile ini;
    ini.Load(path);
    EXPECT_EQ(ini.ReadString("Directory", "DirPicIn", ""), "/home/u/pictures");
    EXPECT_EQ(ini.ReadString("Directory", "DirImg", ""), "/home/u/panels");
}

TEST(Settings, AnUnreadableFileIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Frameloom.INI");
    {
        // The inner scope closes the file before the save looks at it. resize() takes it 10 bytes
        // past the limit without writing any content.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(IniFile::kMaxFileBytes + 10));
    }
    // Treating a file that can't be loaded as an empty one would replace the user's content with
    // defaults, so the save must fail.
    EXPECT_FALSE(SaveSettings(path, Settings{}));
    EXPECT_EQ(QFileInfo(path).size(), IniFile::kMaxFileBytes + 10);
}

TEST(Settings, ShippedDefaultFileMatchesTheBuiltInDefaults)
{
    Settings shipped = LoadSettings(FRAMELOOM_SOURCE_DIR "/data/Frameloom.INI");
    Settings defaults;
    EXPECT_EQ(shipped.caption, "Frameloom");
    EXPECT_EQ(shipped.animeUrl, QString::fromLatin1(kDefaultAnimeUrl));
    // The caption is the one intended difference. It has been checked above and is evened out
    // here, so the comparison covers the other fields; a default changed in the code must be
    // changed in the data file as well.
    shipped.caption = defaults.caption;
    EXPECT_EQ(shipped, defaults);
}

TEST(PlaceOnScreen, KeepsReachableWindowsAndMovesLostOnes)
{
    const QRect primary(0, 0, 1920, 1080);
    // The second screen spans x from 1920 up to 3200, which is why 3100 still counts as reachable
    // below and 3300 doesn't.
    const QRect second(1920, 0, 1280, 1024);
    const QList<QRect> screens{primary, second};
    const QSize window(800, 622);
    struct Case {
        const char* what;
        QPoint stored;
        QList<QRect> screens;
        QPoint expected;
    };
    // What counts is a band at the window's top: at y 1000 the window hangs off the bottom but
    // stays, while at y -30 it is moved. Lost windows go to 100, 100 from the primary screen's
    // corner. For the far away case, INT_MAX - 5 plus the width of 800 doesn't fit in an int, so
    // the edges can't be added up in plain int. With no screens known, the stored place is
    // returned unchanged.
    const Case cases[] = {
        {"default place", {100, 100}, screens, {100, 100}},
        {"on the second screen", {2500, 300}, screens, {2500, 300}},
        {"mostly off the right edge, band still grabbable", {1820 + 1280, 500}, screens, {3100, 500}},
        {"bottom off the screen", {100, 1000}, screens, {100, 1000}},
        {"right of every screen", {3300, 100}, screens, {100, 100}},
        {"above the screens", {100, -30}, screens, {100, 100}},
        {"band 20 rows visible", {100, -17}, screens, {100, -17}},
        {"far away", {INT_MAX - 5, INT_MIN + 5}, screens, {100, 100}},
        {"second screen unplugged", {2500, 300}, {primary}, {100, 100}},
        {"no screens known", {5000, 5000}, {}, {5000, 5000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOnScreen(c.stored, window, c.screens, primary), c.expected) << c.what;
    // A primary screen too small for the offset keeps the window on it.
    const QRect small(0, 0, 850, 700);
    // The room left is 850 - 800 = 50 across and 700 - 622 = 78 down, both less than the usual
    // offset of 100.
    EXPECT_EQ(PlaceOnScreen({-2000, 0}, window, {small}, small), QPoint(50, 78));
    const QRect tiny(10, 20, 640, 480);
    // Here the window is larger than the screen, so the room is negative (640 - 800 = -160) and
    // the screen's own corner is used.
    EXPECT_EQ(PlaceOnScreen({-2000, 0}, window, {tiny}, tiny), QPoint(10, 20));
}

TEST(DocumentsFolder, FollowsTheXdgSettingAndFallsBackToHome)
{
    QTemporaryDir config;
    QTemporaryDir docs;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Points the lookup at a temporary folder, so the result doesn't depend on the settings of the
    // user running the test.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ASSERT_TRUE(
        WriteBytes(config.filePath("user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"" + docs.path().toLocal8Bit() + "\"\n"));
    EXPECT_EQ(DocumentsFolder(), QDir::cleanPath(docs.path()));
    // The file now names a folder that was never created. The second call must notice the new
    // content, so the answer of the first can't be cached.
    ASSERT_TRUE(WriteBytes(config.filePath("user-dirs.dirs"),
                           "XDG_DOCUMENTS_DIR=\"" + docs.filePath("gone").toLocal8Bit() + "\"\n"));
    EXPECT_EQ(DocumentsFolder(), QDir::homePath());
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
}  // namespace frameloom
