// File names as the system gives them: names that are not UTF-8 are found and
// written byte for byte, and messages name each file once, as it was given,
// in the shell's quoting ('...'$'\351''...') so no raw byte reaches the
// terminal.

#include "run_cli.h"

#include "panelfile/panel_file_reader.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace frameloom::test {
namespace {

class CliFileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = QFile::encodeName(dir_.path()) + '/';
        QImage picture(300, 90, QImage::Format_RGB888);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y * 2, (x + y) % 256));
        ASSERT_TRUE(picture.save(dir_.filePath("plain.png")));
        // A picture whose own name is Latin-1 "é", not UTF-8.
        ASSERT_EQ(::rename((folder_ + "plain.png").constData(), (folder_ + "pic\xe9.png").constData()), 0);
    }
    QByteArray Path(const QByteArray& name) const { return folder_ + name; }
    // The name Path(before + "\xe9" + after) as messages show it; the
    // temporary folder's name needs no quoting.
    QByteArray Shown(const QByteArray& before, const QByteArray& after) const
    {
        return "'" + folder_ + before + "'$'\\351'" + (after.isEmpty() ? QByteArray() : "'" + after + "'");
    }

    QTemporaryDir dir_;
    QByteArray folder_;
};

TEST_F(CliFileNames, PackInfoAndExportKeepTheBytesOfEveryName)
{
    const CliResult pack = RunCliBytes({"pack", Path("out\xe9.qpl"), Path("pic\xe9.png")});
    ASSERT_EQ(pack.status, 0) << pack.err.constData();
    EXPECT_EQ(pack.out, Shown("out", ".qpl") + ": large still written\n");
    // Exactly the names given, and nothing staged left behind.
    EXPECT_EQ(ListBytes(folder_), (std::vector<QByteArray>{"out\xe9.qpl", "pic\xe9.png"}));
    EXPECT_EQ(ReadBytes(Path("out\xe9.qpl")).left(2), QByteArray("pl"));

    const CliResult info = RunCliBytes({"info", Path("out\xe9.qpl")});
    ASSERT_EQ(info.status, 0) << info.err.constData();
    EXPECT_TRUE(info.out.startsWith("file: " + Shown("out", ".qpl") + " (")) << info.out.constData();

    const CliResult exported = RunCliBytes({"export", Path("out\xe9.qpl"), Path("pictures\xe9")});
    ASSERT_EQ(exported.status, 0) << exported.err.constData();
    EXPECT_EQ(ListBytes(Path("pictures\xe9")), std::vector<QByteArray>{"large-01.png"});
    EXPECT_TRUE(exported.out.endsWith(" written to " + Shown("pictures", "") + "\n")) << exported.out.constData();

    // An animation and a thumbnail: the same names, nothing staged left.
    const CliResult gif = RunCliBytes({"export", Path("out\xe9.qpl"), Path("anim\xe9.gif"), "--dots"});
    ASSERT_EQ(gif.status, 0) << gif.err.constData();
    EXPECT_TRUE(gif.out.startsWith(Shown("anim", ".gif") + ": animated GIF")) << gif.out.constData();
    const CliResult thumbnail = RunCliBytes({"thumbnail", Path("out\xe9.qpl"), Path("thumb\xe9.png"), "128"});
    ASSERT_EQ(thumbnail.status, 0) << thumbnail.err.constData();
    EXPECT_EQ(ReadBytes(Path("anim\xe9.gif")).left(6), QByteArray("GIF89a"));
    EXPECT_EQ(ReadBytes(Path("thumb\xe9.png")).mid(1, 3), QByteArray("PNG"));
    EXPECT_EQ(ListBytes(folder_),
              (std::vector<QByteArray>{"anim\xe9.gif", "out\xe9.qpl", "pictures\xe9", "pic\xe9.png", "thumb\xe9.png"}));
}

TEST_F(CliFileNames, MakeReadsAndWritesNamesThatAreNotUtf8)
{
    const CliResult make = RunCliBytes({"make", "-o", Path("m\xe9.qpa"), Path("pic\xe9.png"), "--frames", "3"});
    ASSERT_EQ(make.status, 0) << make.err.constData();
    EXPECT_TRUE(make.out.startsWith(Shown("m", ".qpa") + ": ")) << make.out.constData();
    EXPECT_EQ(ListBytes(folder_), (std::vector<QByteArray>{"m\xe9.qpa", "pic\xe9.png"}));
    ImagingEngine large, small;
    ASSERT_EQ(::link(Path("m\xe9.qpa").constData(), Path("copy.qpa").constData()), 0);
    ASSERT_EQ(ReadPanelFile(QFile::decodeName(Path("copy.qpa")), large, small), PanelFileStatus::Ok);
    EXPECT_EQ(large.BitmapListCount(), 3);

    // A missing source is named as given, with the system's reason.
    const CliResult missing = RunCliBytes({"make", "-o", Path("n.qpa"), Path("gone\xe9.png")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "frameloom-cli: " + Shown("gone", ".png") + ": No such file or directory\n");
    EXPECT_FALSE(ExistsBytes(Path("n.qpa")));
}

TEST_F(CliFileNames, AFailedWriteNamesTheFileOnceAndLeavesNothing)
{
    // The target's folder is a regular file, so nothing can be written there
    // (also for root).
    ASSERT_EQ(::link(Path("pic\xe9.png").constData(), Path("blocker").constData()), 0);
    for (const auto& [out, shown] : {std::pair{Path("blocker/m.qpa"), Path("blocker/m.qpa")},
                                     std::pair{Path("blocker/m\xe9.qpa"), Shown("blocker/m", ".qpa")}}) {
        const CliResult make = RunCliBytes({"make", "-o", out, Path("pic\xe9.png"), "--frames", "2"});
        EXPECT_EQ(make.status, 1) << out.constData();
        EXPECT_EQ(make.err.count(shown), 1) << make.err.constData();
        EXPECT_TRUE(make.err.startsWith("frameloom-cli: " + shown + ": ")) << make.err.constData();
        EXPECT_TRUE(make.out.isEmpty());
    }
    // A staged target that is a folder is refused and left as it is.
    ASSERT_EQ(::mkdir(Path("taken\xe9.qpl").constData(), 0755), 0);
    const CliResult pack = RunCliBytes({"pack", Path("taken\xe9.qpl"), Path("pic\xe9.png")});
    EXPECT_EQ(pack.status, 1);
    EXPECT_TRUE(pack.err.contains(Shown("taken", ".qpl") + ": not a regular file")) << pack.err.constData();
    struct stat info {};
    ASSERT_EQ(::stat(Path("taken\xe9.qpl").constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(ListBytes(folder_), (std::vector<QByteArray>{"blocker", "pic\xe9.png", "taken\xe9.qpl"}));
}

}  // namespace
}  // namespace frameloom::test
