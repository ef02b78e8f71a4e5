// The desktop's recent files: entries registered in recently-used.xbel as
// the freedesktop format and GTK's readers expect them, listed back most
// recent first, with other programs' entries and a list that is no XBEL
// left as they are.

#include "appcore/recent_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

namespace frameloom {
namespace {

// Each test gets a temporary folder for both its sample files and its list. The list lies in a
// "share" subfolder that doesn't exist at first: Add has to create it, and tests that write the
// list by hand make it themselves.
class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Creates an empty file, since only files that exist are listed. The check is an EXPECT
    // because ASSERT can't be used in a function that returns a value.
    QString File(const QString& name)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QString List() const { return dir_.filePath("share/recently-used.xbel"); }

    // Each bookmark's href with its MIME type and the program entries
    // (name -> exec, count), as a reader of the format sees them.
    struct Bookmark {
        QString mime;
        std::map<QString, std::pair<QString, int>> applications;
    };
    // Parses the list with a plain XML reader, so a mistake shared by RecentFiles' own reading and
    // writing can't hide. The walk is flat: href keeps the latest bookmark seen, and the elements
    // after it are filed under that key. An application "gedit" with count 3 thus becomes
    // applications["gedit"] = {exec, 3}.
    std::map<QString, Bookmark> Read() const
    {
        QFile file(List());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        std::map<QString, Bookmark> bookmarks;
        QString href;
        EXPECT_TRUE(xml.readNextStartElement());
        EXPECT_EQ(xml.name(), u"xbel");
        while (!xml.atEnd()) {
            // Broken XML makes atEnd() true, so the loop stops and the check after it reports the
            // parser's message.
            if (!xml.readNext() || !xml.isStartElement())
                continue;
            // The bookmark element is matched by local name, but the other two by qualified name,
            // so the list has to use the prefixes "mime:" and "bookmark:" literally.
            if (xml.name() == u"bookmark")
                href = xml.attributes().value("href").toString();
            else if (xml.qualifiedName() == u"mime:mime-type")
                bookmarks[href].mime = xml.attributes().value("type").toString();
            else if (xml.qualifiedName() == u"bookmark:application")
                bookmarks[href].applications[xml.attributes().value("name").toString()] = {
                    xml.attributes().value("exec").toString(), xml.attributes().value("count").toInt()};
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return bookmarks;
    }
    // Gives the percent-encoded form used as href, which makes it usable as a key into the map
    // from Read().
    static QString Uri(const QString& file) { return QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded()); }

    QTemporaryDir dir_;
};

TEST_F(RecentFilesTest, EntriesAreRegisteredAsTheDesktopReadsThem)
{
    const RecentFiles recent(List());
    const QString picture = File("sunset 1.png");
    const QString panel = File("walk.qpa");
    ASSERT_TRUE(recent.Add(picture));
    ASSERT_TRUE(recent.Add(panel));
    // Adding the picture again must not make a second bookmark: it raises the count to 2 and moves
    // the picture ahead of the panel.
    ASSERT_TRUE(recent.Add(picture));

    const auto bookmarks = Read();
    ASSERT_EQ(bookmarks.size(), 2u);
    const Bookmark& still = bookmarks.at(Uri(picture));
    // Checks the escaped blank by hand, because the lookup above only shows that both sides encode
    // alike.
    EXPECT_TRUE(Uri(picture).endsWith("sunset%201.png"));
    EXPECT_EQ(still.mime, "image/png");
    // The single quotes are part of the stored exec value.
    EXPECT_EQ(still.applications.at("Frameloom"), std::make_pair(QStringLiteral("'Frameloom %f'"), 2));
    EXPECT_EQ(bookmarks.at(Uri(panel)).applications.at("Frameloom").second, 1);

    // Most recently used first, and split by kind for the two dialogs.
    EXPECT_EQ(recent.Files(10), (QStringList{picture, panel}));
    EXPECT_EQ(recent.PanelFiles(10), QStringList{panel});
    EXPECT_EQ(recent.Sources(10), QStringList{picture});
    // The limit applies after sorting, so one entry means the newest.
    EXPECT_EQ(recent.Files(1), QStringList{picture});
}

TEST_F(RecentFilesTest, OtherProgramsEntriesStayAndOnlyOwnExistingFilesAreListed)
{
    const QString theirs = File("letter.txt");
    const QString gone = File("gone.png");
    QFile list(List());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(List()).absolutePath()));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The only entry belongs to gedit, and its file exists, so it can be left out only for lack of
    // a Frameloom entry. arg() fills numbered places alone, which leaves "%u" as it is.
    list.write(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="%1" added="2024-01-02T10:00:00Z" modified="2024-01-02T10:00:00Z" visited="2024-01-02T10:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="gedit" exec="'gedit %u'" modified="2024-01-02T10:00:00Z" count="3"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
)")
                   .arg(Uri(theirs))
                   .toUtf8());
    list.close();

    const RecentFiles recent(List());
    // The file must exist while it is added and vanish afterwards. Its bookmark stays in the list,
    // as the last check shows; it is skipped when listing.
    ASSERT_TRUE(recent.Add(gone));
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_TRUE(recent.Files(10).isEmpty()) << "neither another program's file nor one that is gone";
    const auto bookmarks = Read();
    EXPECT_EQ(bookmarks.at(Uri(theirs)).applications.at("gedit"), std::make_pair(QStringLiteral("'gedit %u'"), 3));
    EXPECT_EQ(bookmarks.count(Uri(gone)), 1u);
}

TEST_F(RecentFilesTest, AListThatIsNoXbelIsLeftAsItIs)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(List()).absolutePath()));
    QFile list(List());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("not a bookmark file");
    list.close();
    QString reason;
    // Replacing unknown content would destroy it, so Add has to refuse and give a reason.
    EXPECT_FALSE(RecentFiles(List()).Add(File("a.png"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("not a bookmark file"));
    // Reading such a list yields no entries instead of an error.
    EXPECT_TRUE(RecentFiles(List()).Files(10).isEmpty());
}

// The list is written as every file of the program is: a private list
// stays private, a link to it stays a link.
TEST_F(RecentFilesTest, TheListIsReplacedAsEveryWriterReplacesIt)
{
    ASSERT_TRUE(RecentFiles(List()).Add(File("a.png")));
    // The mode is narrowed after the first Add, so the second one has an existing private file to
    // replace.
    ASSERT_EQ(::chmod(QFile::encodeName(List()).constData(), 0600), 0);
    const QString link = List() + ".link";
    ASSERT_TRUE(QFile::link(List(), link));
    // Adding through the link has to rewrite its target. A plain rename onto this path would turn
    // the link into a regular file.
    ASSERT_TRUE(RecentFiles(link).Add(File("b.qpl")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(List()).constData(), &status), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Both files are found through the real path, so the second write did reach the target.
    EXPECT_EQ(RecentFiles(List()).Files(10).size(), 2);
}

TEST_F(RecentFilesTest, TheDefaultListIsInTheUsersDataFolder)
{
    // The environment belongs to the whole process, so this value is written back at the end. The
    // checks in between are EXPECTs, which let the test run on to that line even when one fails.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("data")));
    EXPECT_EQ(RecentFiles::DefaultFile(), dir_.filePath("data/recently-used.xbel"));
    // Without an argument RecentFiles uses DefaultFile(), and here it must also create the "data"
    // folder.
    EXPECT_TRUE(RecentFiles().Add(File("b.qpl")));
    EXPECT_TRUE(QFile::exists(dir_.filePath("data/recently-used.xbel")));
    qputenv("XDG_DATA_HOME", before);
}

}  // namespace
}  // namespace frameloom
