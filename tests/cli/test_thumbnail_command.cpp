// frameloom-cli thumbnail: a panel file's first picture as the unit shows it,
// fitted to the asked size; a damaged file gives no thumbnail.

#include "run_cli.h"

#include "panelfile/panel_file_reader.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom::test {
namespace {

// Packs two generated pictures into each kind of panel file, runs the thumbnail command and
// compares its output pixel by pixel with the first picture as ReadPanelFile decodes it. Enlarged
// thumbnails must be exact whole-pixel copies, reduced ones must match Qt's smooth scaling. The
// second test feeds damaged files and wrong sizes, and checks that a failed run leaves the output
// path as it was.
class ThumbnailCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The pictures differ by 40 in red before the wrap at 256: pixel (0, 0) has red 0 in p0
        // and 40 in p1. A thumbnail of the wrong picture therefore does not match.
        for (int i = 0; i < 2; ++i) {
            QImage picture(256, 64, QImage::Format_RGB888);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 256; ++x)
                    picture.setPixel(x, y, qRgb((x * 5 + i * 40) % 256, (y * 9) % 256, (x ^ y) % 256));
            ASSERT_TRUE(picture.save(Path(QString("p%1.png").arg(i))));
        }
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // The file's first picture as the panel-file reader decodes it.
    QImage FirstPicture(const QString& file) const
    {
        ImagingEngine large, small;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a QImage.
        EXPECT_EQ(ReadPanelFile(file, large, small), PanelFileStatus::Ok);
        // A file with both sizes, such as .qpw, is represented by its large picture; the small
        // list serves kinds that hold no large one.
        const ImagingEngine& list = large.BitmapListCount() > 0 ? large : small;
        return list.BitmapListItem(0).convertToFormat(QImage::Format_RGB888);
    }

    QTemporaryDir dir_;
};

TEST_F(ThumbnailCommand, EveryKindShowsItsFirstPictureFitted)
{
    struct Case {
        const char* file;
        int size;
        QSize expected;
        int enlarged;  // whole-pixel factor; 0 when scaled down
    };
    // Enlarging uses the largest whole factor that fits. For size 600 a 256 wide picture allows
    // 600 / 256 = 2, giving 512 x 128 and not the full 600. Below the picture's own size the fit
    // is exact: 128 halves 256 x 64 to 128 x 32.
    const Case cases[] = {
        {"a.qpa", 256, {256, 64}, 1}, {"a.qpa", 512, {512, 128}, 2},   {"a.qpa", 600, {512, 128}, 2},
        {"a.qpa", 128, {128, 32}, 0}, {"b.qpb", 128, {128, 128}, 2},   {"b.qpb", 64, {64, 64}, 1},
        {"b.qpb", 48, {48, 48}, 0},   {"l.qpl", 1024, {1024, 256}, 4}, {"m.qpm", 256, {256, 256}, 4},
        {"w.qpw", 256, {256, 64}, 1},
    };
    for (const Case& c : cases) {
        const QString file = Path(c.file);
        // Several cases share a file, so it is packed at the first one and reused for the other
        // sizes.
        if (!QFile::exists(file)) {
            ASSERT_EQ(RunCli({"pack", file, Path("p0.png"), Path("p1.png")}).status, 0) << c.file;
        }
        const QString out = Path(QString("%1-%2.png").arg(c.file).arg(c.size));
        const CliResult run = RunCli({"thumbnail", file, out, QString::number(c.size)});
        ASSERT_EQ(run.status, 0) << c.file << ": " << run.err.constData();
        const QImage thumbnail = QImage(out).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(thumbnail.size(), c.expected) << c.file << " " << c.size;
        const QImage first = FirstPicture(file);
        if (c.enlarged > 0) {
            // With its default arguments scaled() ignores the aspect ratio and does not smooth, so
            // each pixel becomes a square block. Factor 1 asks for the picture unchanged.
            EXPECT_EQ(thumbnail, first.scaled(first.size() * c.enlarged)) << c.file << " " << c.size;
        } else {
            // Scaled down: Qt's smooth scaling of the colours the unit shows.
            const QImage reference = first.convertToFormat(QImage::Format_RGB32)
                                         .scaled(c.expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         .convertToFormat(QImage::Format_RGB888);
            EXPECT_EQ(thumbnail, reference) << c.file << " " << c.size;
        }
    }
}

TEST_F(ThumbnailCommand, ADamagedFileGivesNoThumbnailAndAnError)
{
    ASSERT_EQ(RunCli({"pack", Path("a.qpa"), Path("p0.png"), Path("p1.png")}).status, 0);
    QFile whole(Path("a.qpa"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The local QFile is closed when the lambda returns, so the contents are on disk before the
    // program reads them.
    auto write = [&](const QString& name, const QByteArray& contents) {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        return Path(name);
    };
    QByteArray crc = bytes;
    // Flips one bit at offset 536, which is 20 bytes past the first 516. The length stays the
    // same, so the damage shows in the contents alone.
    crc[4 + 512 + 20] = char(crc[4 + 512 + 20] ^ 0x40);  // inside the first picture's data
    const QString bad = QStringLiteral(FRAMELOOM_TEST_DATA "/bad/");
    // The cuts at 300 and 556 bytes fall before and after offset 516. The count-zero entry passes
    // its length of 4, because a plain string would end at the first zero byte.
    const QStringList damaged = {
        write("cut-in-palette.qpa", bytes.left(300)),
        write("cut-in-picture.qpa", bytes.left(4 + 512 + 40)),
        write("first-crc.qpa", crc),
        write("empty.qpa", QByteArray()),
        write("count-zero.qpa", QByteArray("pa\0\0", 4)),
        bad + "panelfile-uppercase-code.qpa",
        bad + "panelfile-deflate-garbage.qpl",
        bad + "panelfile-pair-small-crc.qpw",
        bad + "panelfile-raw-record-cut-short.qpm",
        Path("missing.qpa"),
    };
    for (const QString& file : damaged) {
        const QString out = Path("thumb.png");
        // Written anew before each run, so a command that truncates or deletes its target before
        // reading the source is caught.
        write("thumb.png", "keep");
        const CliResult run = RunCli({"thumbnail", file, out, "128"});
        EXPECT_EQ(run.status, 7) << file.toStdString() << ": " << run.err.constData();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        QFile kept(out);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("keep")) << file.toStdString();
    }
    // The source here is the intact a.qpa, so status 2 comes from the missing, zero or non-numeric
    // size and not from reading the file.
    for (const QStringList& arguments : {QStringList{"thumbnail", Path("a.qpa"), Path("t.png")},
                                         QStringList{"thumbnail", Path("a.qpa"), Path("t.png"), "0"},
                                         QStringList{"thumbnail", Path("a.qpa"), Path("t.png"), "big"}})
        EXPECT_EQ(RunCli(arguments).status, 2) << arguments.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(Path("t.png")));
}

}  // namespace
}  // namespace frameloom::test
