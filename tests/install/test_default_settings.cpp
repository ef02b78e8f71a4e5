// The default settings file that is installed and copied into every user's
// config folder at the first start: it must suit an installed Linux program.

#include "desktop_fixture.h"

#include "appcore/settings.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace frameloom {
namespace {

const QString kShippedDefault = QStringLiteral(FRAMELOOM_SOURCE_DIR "/data/Frameloom.INI");

// A drive letter or a backslash: a value only a Windows program could use.
bool LooksLikeAWindowsPath(const QString& value)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return value.contains(u'\\') || drive.match(value).hasMatch();
}

// Every `key=value` line of an INI text whose value is a Windows path.
QStringList WindowsPathLines(const QByteArray& text)
{
    QStringList found;
    for (const QString& line : QString::fromLocal8Bit(text).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !line.startsWith(u';') && LooksLikeAWindowsPath(line.mid(equals + 1).trimmed()))
            found << line.trimmed();
    }
    return found;
}

TEST(DefaultSettings, TheShippedFileHoldsNoWindowsPath)
{
    const QByteArray text = ReadBytes(kShippedDefault);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(WindowsPathLines(text), QStringList());
    // The key stays (older copies carry it through), without a folder of
    // another system; the dialogs start in the user's documents folder.
    EXPECT_TRUE(text.contains("\nDirPanelIn="));
    EXPECT_EQ(LoadSettings(kShippedDefault).dirPanelIn, QString());
}

TEST(DefaultSettings, ThePathDetectorFindsWhatTheOldDefaultSaid)
{
    EXPECT_EQ(WindowsPathLines("[Directory]\nDirPanelIn=c:\\program files\\korvane\\frameloom\n"
                               "; Dir=c:\\in a comment\nDirImg=/home/u/panels\nEmpty=\n"),
              QStringList({"DirPanelIn=c:\\program files\\korvane\\frameloom"}));
}

TEST(DefaultSettings, AClosedProgramWritesNoWindowsPathBackIntoTheUsersCopy)
{
    QTemporaryDir dir;
    const QString users = dir.filePath("Frameloom.INI");
    test::WriteFile(users, ReadBytes(kShippedDefault));
    Settings settings = LoadSettings(users);
    settings.dirPicIn = QStringLiteral("/home/u/Documents");
    settings.dirImg = QStringLiteral("/home/u/Documents");
    ASSERT_TRUE(SaveSettings(users, settings));
    const QByteArray written = ReadBytes(users);
    EXPECT_EQ(WindowsPathLines(written), QStringList());
    EXPECT_TRUE(written.contains("DirImg=/home/u/Documents"));
}

}  // namespace
}  // namespace frameloom
