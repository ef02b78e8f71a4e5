// frameloom-cli run as a program: pack pictures, inspect and export the file.

#include "run_cli.h"

#include "panelfile/panel_file_reader.h"

#include "support/panel_test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using test::CliResult;
using test::RunCli;

// Runs the command-line program on pictures made afresh for each test and judges it by exit
// status, printed text and the files it leaves. Packed files feed the later info and export runs
// within a test, so a failed pack stops the test where the rest depends on it. The statuses
// expected are 0 for success, 1 for a pack that cannot be made, 2 for a wrong command line and 7
// for a file that cannot be read.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sources of other sizes than the frames, to be resampled.
        for (unsigned i = 0; i < 3; ++i) {
            const QString name = Path(QString("frame%1.png").arg(i + 1));
            ASSERT_TRUE(test::PhotoLikePicture(320, 100, i).save(name));
            images_ << name;
        }
        // Already 64 x 64, while the numbered pictures are 320 x 100, so tests can tell the two
        // sources apart by shape.
        ASSERT_TRUE(test::StripedPicture(64, 64, 3).save(Path("small.png")));
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Each test gets its own fixture object and so its own directory, which is removed with it.
    // Files from one test cannot satisfy the exists checks of another.
    QTemporaryDir dir_;
    QStringList images_;
};

TEST_F(CliTest, VersionAndHelp)
{
    const CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("frameloom-cli "));
    const CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"info", "export", "pack"})
        EXPECT_TRUE(help.out.contains(command)) << command;
    // No command, an unknown command and a command without its file all count as usage errors.
    EXPECT_EQ(RunCli({}).status, 2);
    EXPECT_EQ(RunCli({"frobnicate"}).status, 2);
    EXPECT_EQ(RunCli({"info"}).status, 2);
}

TEST_F(CliTest, PackInfoExportAnimation)
{
    const CliResult pack = RunCli(QStringList{"pack", Path("anim.qpa")} + QStringList(images_));
    ASSERT_EQ(pack.status, 0) << pack.err.toStdString();

    const CliResult info = RunCli({"info", Path("anim.qpa")});
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("kind: pa")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("count: 3"));
    EXPECT_TRUE(info.out.contains("3 of 3 read"));
    EXPECT_TRUE(info.out.contains("picture 3: 256 x 64"));
    EXPECT_TRUE(info.out.contains("palette indices used"));

    const CliResult exported = RunCli({"export", Path("anim.qpa"), Path("out")});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    // The whole listing is compared, so a stray extra file fails too. Numbers start at 1 and have
    // two digits, and the default sort by name gives this order.
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), (QStringList{"large-01.png", "large-02.png", "large-03.png"}));
    QImage first(Path("out/large-01.png"));
    ASSERT_EQ(first.size(), QSize(256, 64));
    ImagingEngine large;
    ImagingEngine small;
    ASSERT_EQ(ReadPanelFile(Path("anim.qpa"), large, small), PanelFileStatus::Ok);
    // The export is compared with what the reader decodes, not with the source picture, which was
    // resampled and reduced to a palette on packing. QImage equality also needs equal formats,
    // hence the conversion.
    EXPECT_EQ(first.convertToFormat(QImage::Format_RGB888), large.BitmapListItem(0));
}

TEST_F(CliTest, PackTakesWhatEachKindHolds)
{
    // The wide picture comes first and the square one second; info then reports the small one as
    // run 2 at 64 x 64.
    ASSERT_EQ(RunCli({"pack", Path("pair.qpw"), images_[0], Path("small.png")}).status, 0);
    const CliResult pair = RunCli({"info", Path("pair.qpw")});
    EXPECT_TRUE(pair.out.contains("run 2: small")) << pair.out.toStdString();
    EXPECT_TRUE(pair.out.contains("picture 1: 64 x 64"));

    ASSERT_EQ(RunCli({"pack", Path("still.qpm"), Path("small.png"), images_[0]}).status, 0);
    // 4616 is 516 + 4100, the size formula used for the .qpb below with one picture. Two pictures
    // were given, so the second adds nothing to the file.
    EXPECT_EQ(QFileInfo(Path("still.qpm")).size(), 4616);
    ASSERT_EQ(RunCli(QStringList{"pack", Path("b.qpb")} + QStringList(images_)).status, 0);
    EXPECT_EQ(QFileInfo(Path("b.qpb")).size(), 516 + 4100 * 3);

    const CliResult exported = RunCli({"export", Path("pair.qpw"), Path("pair")});
    ASSERT_EQ(exported.status, 0);
    EXPECT_EQ(QDir(Path("pair")).entryList(QDir::Files), (QStringList{"large-01.png", "small-01.png"}));

    // A source that cannot be loaded must leave no output behind, not even an empty file.
    EXPECT_EQ(RunCli({"pack", Path("x.qpa"), Path("nothing.png")}).status, 1);
    EXPECT_FALSE(QFile::exists(Path("x.qpa")));
}

TEST_F(CliTest, PackOverTheLimitPrintsSizeAndLimit)
{
    // Noise does not compress: a large still of it is far over 16384 bytes.
    std::mt19937 random(3);
    const QImage noise = test::MakePicture(
        256, 64, [&](int, int) { return qRgb(int(random() % 256), int(random() % 256), int(random() % 256)); });
    ASSERT_TRUE(noise.save(Path("noise.png")));
    const CliResult pack = RunCli({"pack", Path("noise.qpl"), Path("noise.png")});
    EXPECT_EQ(pack.status, 1);
    EXPECT_TRUE(pack.err.contains("16384")) << pack.err.toStdString();
    // The pattern takes sizes from 10000 to 19999, so the test does not depend on the exact
    // compressed length. The limit is looked for separately above.
    EXPECT_TRUE(QString::fromUtf8(pack.err).contains(QRegularExpression("would be 1[0-9]{4} bytes")))
        << pack.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("noise.qpl")));
}

TEST_F(CliTest, UnreadableFilesExitSevenWithOneLine)
{
    // The macro must expand to a string literal, since it is joined to the path at compile time.
    const QString bad = QStringLiteral(FRAMELOOM_TEST_DATA "/bad/panelfile-uppercase-code.qpa");
    // A still whose one picture is damaged: read, but nothing to export.
    const QString damaged = QStringLiteral(FRAMELOOM_TEST_DATA "/bad/panelfile-deflate-garbage.qpl");
    // The runs cover a file that is refused, one that is missing and one whose picture is damaged,
    // across three commands. Export is tried with both a folder and a .gif as its target.
    for (const QStringList& arguments :
         {QStringList{"info", bad}, QStringList{"export", bad, Path("none")}, QStringList{"info", Path("missing.qpa")},
          QStringList{"export", damaged, Path("none")}, QStringList{"export", damaged, Path("none.gif")},
          QStringList{"thumbnail", damaged, Path("none.png"), "64"}}) {
        const CliResult run = RunCli(arguments);
        EXPECT_EQ(run.status, 7) << arguments.join(' ').toStdString();
        // One newline means one line of error text, so a failure reported twice at different
        // levels would be caught.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    // Checked after all the runs, so output left by an earlier one is found as well. The export
    // folder must not be created before there is a picture to put in it.
    EXPECT_FALSE(QFile::exists(Path("none")));
    EXPECT_FALSE(QFile::exists(Path("none.gif")));
    EXPECT_FALSE(QFile::exists(Path("none.png")));
}

}  // namespace
}  // namespace frameloom
