/*
 * Checks where the program looks for its data and where it keeps its settings, using a fake
 * installation in a temporary folder. Data files are found by walking an ordered list of folders.
 * The settings path depends on what lies beside the executable and on whether that folder can be
 * written; when it leads to the user's config folder, seeding copies a default there once. Each
 * test builds its own folder tree, and files appear in it only as the test writes them.
 */
#include "desktop_fixture.h"

#include "appcore/data_files.h"
#include "support/unprivileged.h"

#include <QFile>
#include <QFileInfo>

namespace frameloom {
namespace {

using test::FakeProgram;
using test::WriteFile;

TEST(DataFolders, BesideTheProgramThenTheUsersThenTheInstalledOnes)
{
    FakeProgram program;
    // Folders are listed whether or not they exist: only prefix/bin has been made so far.
    EXPECT_EQ(program.locations.dataFolders(),
              QStringList({program.path("prefix/bin"), program.path("home/.local/share/frameloom"),
                           program.path("prefix/share/frameloom"), program.path("configured/share/frameloom")}));

    const QString name = "manual/en/index.html";
    EXPECT_EQ(program.locations.findFile(name), "");
    // The copies are written from the last folder searched to the first, so each new one has to
    // displace the one found before. In the opposite order the first copy would keep winning and
    // the later checks would show nothing.
    WriteFile(program.path("configured/share/frameloom/" + name), "configured");
    EXPECT_EQ(program.locations.findFile(name), program.path("configured/share/frameloom/" + name));
    WriteFile(program.installed(name), "installed");
    EXPECT_EQ(program.locations.findFile(name), program.installed(name));
    WriteFile(program.userData(name), "user");
    EXPECT_EQ(program.locations.findFile(name), program.userData(name));
    WriteFile(program.bin(name), "beside");
    EXPECT_EQ(program.locations.findFile(name), program.bin(name));
}

TEST(DataFolders, AFolderNamedLikeTheFileIsPassedOver)
{
    FakeProgram program;
    ASSERT_TRUE(QDir().mkpath(program.bin("Frameloom.en.MSG")));
    WriteFile(program.installed("Frameloom.en.MSG"), "x");
    EXPECT_EQ(program.locations.findFile("Frameloom.en.MSG"), program.installed("Frameloom.en.MSG"));
}

TEST(DataFolders, TheSameFolderTwiceIsSearchedOnce)
{
    FakeProgram program;
    // Both entries lead to the same folder once the .. is resolved, and it does not exist on disk,
    // so the paths themselves must be compared. That leaves the program's folder, the user's and
    // one installed folder.
    program.locations.installedDataFolders = {program.path("prefix/share/frameloom"),
                                              program.path("prefix/bin/../share/frameloom")};
    EXPECT_EQ(program.locations.dataFolders().size(), 3);
}

TEST(SettingsFile, BesideTheProgramWhileThatFolderCanBeWrittenElseInTheUsersConfigFolder)
{
    struct Case {
        const char* what;
        bool iniBeside;
        bool colorFolder;
        const char* expected;  // relative to the fake root
    };
    const Case cases[] = {
        {"installed: nothing beside the program", false, false, "home/.config/frameloom/Frameloom.INI"},
        {"build folder or portable copy", true, false, "prefix/bin/Frameloom.INI"},
        {"portable copy keeping its data in Color", false, true, "prefix/bin/Color/Frameloom.INI"},
        {"both: the file beside wins", true, true, "prefix/bin/Frameloom.INI"},
    };
    for (const Case& c : cases) {
        // A new tree for each row keeps the files of one case from deciding the next.
        FakeProgram program;
        if (c.iniBeside)
            WriteFile(program.bin("Frameloom.INI"), "[MainForm]\n");
        if (c.colorFolder) {
            ASSERT_TRUE(QDir().mkpath(program.bin("Color")));
        }
        EXPECT_EQ(SettingsFilePath(program.locations), program.path(c.expected)) << c.what;
    }
}

// Also under root, as CI runs: the checks then run as the user nobody, whom
// the folder's permissions bind.
TEST(SettingsFile, AReadOnlyProgramFolderSendsTheSettingsToTheConfigFolder)
{
    FakeProgram program;
    WriteFile(program.bin("Frameloom.INI"), "[MainForm]\nLeft=7\n");
    // Reading and entering stay allowed, so the file beside the program can still serve as the
    // default to copy.
    const QFile::Permissions readOnly =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions open = readOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // The user's home is open to the child; the program's folder to no one.
    ASSERT_TRUE(QFile::setPermissions(program.root.path(), readOnly | QFile::WriteOwner));
    // Seeding has to create .config/frameloom below this folder, so it must exist and be writable
    // for the other user.
    ASSERT_TRUE(QDir().mkpath(program.path("home")));
    ASSERT_TRUE(QFile::setPermissions(program.path("home"), open));
    // This comes after the INI file is written, since an ordinary user could no longer create it
    // afterwards.
    ASSERT_TRUE(QFile::setPermissions(program.path("prefix/bin"), readOnly));
    // The checks report through the returned number, and the first that fails decides it.
    const int status = test::RunUnprivileged([&program] {
        if (SettingsFilePath(program.locations) != program.userConfig("Frameloom.INI"))
            return 1;
        if (DefaultSettingsFile(program.locations) != program.bin("Frameloom.INI"))
            return 2;
        return SeedSettingsFile(program.locations) == SeedResult::Seeded ? 0 : 3;
    });
    // Write permission is given back before the checks so that the temporary tree can be deleted
    // at the end.
    QFile::setPermissions(program.path("prefix/bin"), readOnly | QFile::WriteOwner);
    EXPECT_EQ(status, 0) << "1: settings path, 2: default file, 3: seeding";
    EXPECT_EQ(ReadBytes(program.userConfig("Frameloom.INI")), "[MainForm]\nLeft=7\n");
    EXPECT_FALSE(QFileInfo::exists(program.bin("Color")));
}

TEST(SettingsFile, FirstStartCopiesTheInstalledDefaultAndLaterStartsKeepTheUsersFile)
{
    FakeProgram program;
    WriteFile(program.installed("Frameloom.INI"), "[MainForm]\r\nTop=100\r\n");
    // The config folder does not exist yet, so seeding also has to make it. The comparison is byte
    // for byte, including the CRLF line ends.
    EXPECT_EQ(SeedSettingsFile(program.locations), SeedResult::Seeded);
    EXPECT_EQ(ReadBytes(program.userConfig("Frameloom.INI")), "[MainForm]\r\nTop=100\r\n");

    // Different content stands for a user's changes; another copy would bring back Top=100.
    WriteFile(program.userConfig("Frameloom.INI"), "[MainForm]\r\nTop=333\r\n");
    EXPECT_EQ(SeedSettingsFile(program.locations), SeedResult::NotNeeded);
    EXPECT_EQ(ReadBytes(program.userConfig("Frameloom.INI")), "[MainForm]\r\nTop=333\r\n");
    EXPECT_EQ(ReadBytes(program.installed("Frameloom.INI")), "[MainForm]\r\nTop=100\r\n");
}

TEST(SettingsFile, NothingIsCopiedForAProgramThatKeepsItsSettingsBesideItself)
{
    FakeProgram program;
    WriteFile(program.bin("Frameloom.INI"), "[MainForm]\n");
    WriteFile(program.installed("Frameloom.INI"), "[MainForm]\nTop=1\n");
    // The file beside the program is already the settings file, so the installed default is
    // ignored even though its content differs.
    EXPECT_EQ(SeedSettingsFile(program.locations), SeedResult::NotNeeded);
    EXPECT_FALSE(QFileInfo::exists(program.userConfig("Frameloom.INI")));
}

TEST(SettingsFile, WithoutADefaultTheProgramStartsFromItsBuiltInValues)
{
    FakeProgram program;
    // A missing default has its own result, apart from Failed, and leaves no empty file.
    EXPECT_EQ(SeedSettingsFile(program.locations), SeedResult::NoDefault);
    EXPECT_FALSE(QFileInfo::exists(program.userConfig("Frameloom.INI")));
}

TEST(SettingsFile, AConfigFolderThatCannotBeMadeLeavesNoFileBehind)
{
    FakeProgram program;
    WriteFile(program.installed("Frameloom.INI"), "[MainForm]\n");
    // ~/.config/frameloom is a plain file: the folder cannot be made.
    WriteFile(program.path("home/.config/frameloom"), "not a folder");
    // Here a default does exist, so the result is Failed, and neither the blocking file nor the
    // default is altered.
    EXPECT_EQ(SeedSettingsFile(program.locations), SeedResult::Failed);
    EXPECT_EQ(ReadBytes(program.path("home/.config/frameloom")), "not a folder");
    EXPECT_EQ(ReadBytes(program.installed("Frameloom.INI")), "[MainForm]\n");
}

TEST(SettingsFile, NamedAfterTheExecutable)
{
    FakeProgram program;
    // The executable's suffix is replaced, not extended: Frameloom.bin gives Frameloom.INI, for
    // the settings file and the default alike.
    program.locations.executablePath = program.bin("Frameloom.bin");
    EXPECT_EQ(SettingsFilePath(program.locations), program.userConfig("Frameloom.INI"));
    WriteFile(program.installed("Frameloom.INI"), "x");
    EXPECT_EQ(DefaultSettingsFile(program.locations), program.installed("Frameloom.INI"));
}

}  // namespace
}  // namespace frameloom
