// frameloom-cli make against the same pipeline run in process: the command
// must give the very file the generator and the save path give.

#include "generate/crop_geometry.h"
#include "generate/frame_generator.h"
#include "generate/source_list_frames.h"
#include "output/output_sequences.h"
#include "output/panel_save.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"
#include "support/source_fixtures.h"

#include "run_cli.h"
#include "support/committed_rect.h"
#include "support/files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using test::Committed;

// frameloom-cli make with arguments.
test::CliResult Make(const QStringList& arguments)
{
    // The command word goes in front, so callers pass only what follows it.
    return test::RunCli(QStringList{QStringLiteral("make")} + arguments);
}

// Runs the command once per case, then repeats the work in process with the same clip, rectangles,
// frame count, pattern and seed, and compares the two results byte for byte. An input changed on
// one side has to be changed on the other as well.
TEST(MakeCommand, GivesTheFileTheGeneratorAndSavePathGive)
{
    const QString& clip = fixtures::SharedClip(fixtures::ClipCodec::Mjpeg);
    ASSERT_FALSE(clip.isEmpty());
    QTemporaryDir dir;
    const QSize picture(fixtures::kSharedClipWidth, fixtures::kSharedClipHeight);

    struct Case {
        const char* name;
        int pattern;
        bool large;
    };
    // The extension tells the command which size to make and large tells the in-process side, so
    // the two must agree: .qpa is a large animation, .qpb a small one.
    for (const Case& c : {Case{"a.qpa", 0, true}, Case{"b.qpa", 3, true}, Case{"c.qpb", 7, false}}) {
        const QString out = dir.filePath(QLatin1String(c.name));
        // A rectangle is given by its corner pixels, both included, then the source frame:
        // 0,0,79,39@2 is 80 x 40 pixels of frame 2. The Committed calls below repeat the same
        // numbers.
        const test::CliResult make =
            Make({QStringLiteral("-o"), out, clip, QStringLiteral("--start"), QStringLiteral("0,0,79,39@2"),
                  QStringLiteral("--end"), QStringLiteral("40,30,159,95@250"), QStringLiteral("--frames"),
                  QStringLiteral("21"), QStringLiteral("--pattern"), QString::number(c.pattern),
                  QStringLiteral("--seed"), QStringLiteral("42")});
        ASSERT_EQ(make.status, 0) << make.err.toStdString();

        SourceList list;
        list.InsertAfter(clip, 100);
        SourceListFrames source(list);
        OutputSequences sequences(256, 54);
        const FrameSize size = c.large ? FrameSize::Large : FrameSize::Small;
        // The size is selected before Current() and FrameWidth() are asked, because the generator
        // and its frame are built from their answers.
        sequences.SelectSize(size, WorkMode::Movie);
        SeededRandom random(42);
        FrameGenerator gen(source, sequences.Current(), random);
        GeneratorFrame frame{c.large, sequences.FrameWidth(), 54};
        // The two cut ends are what Run works between, so they have to be cut first.
        ASSERT_TRUE(gen.CutEnds(Committed(0, 0, 79, 39, 2, picture), Committed(40, 30, 159, 95, 250, picture), frame));
        gen.Run(21, CreationPattern(c.pattern), 0);
        ImagingEngine large, small;
        CollectSaveLists(sequences, WorkMode::Movie, large, small);
        QByteArray expected;
        // Written to memory, so the expected bytes never pass through the file the command made.
        ASSERT_EQ(WritePanelStream(expected, large, small,
                                   c.large ? PanelFileKind::LargeAnimation : PanelFileKind::SmallAnimation, nullptr),
                  PanelFileStatus::Ok);
        EXPECT_EQ(frameloom::ReadBytes(out), expected) << c.name;
    }
}

// 200 device colours (every channel a multiple of 8, so the save keeps them as
// they are), each pixel unlike its neighbours.
QImage DeviceColouredPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A step right adds 7 to k and a step down adds 13, modulo 200, so adjacent pixels
            // never share a k.
            const int k = (x * 7 + y * 13) % 200;
            // k splits into 8 x 5 x 5 steps of red, green and blue, one colour for each of the 200
            // values. For example x=0, y=1 gives k=13 and the colour (160, 56, 0); the largest,
            // k=199, gives (224, 224, 160).
            picture.setPixel(x, y, qRgb((k % 8) * 32, (k / 8 % 5) * 56, (k / 40) * 40));
        }
    }
    return picture;
}

TEST(MakeCommand, AFrameSizedStartRectangleSavesThePictureExactly)
{
    QTemporaryDir dir;
    const QImage picture = DeviceColouredPicture(256, 64);
    const QString still = dir.filePath(QStringLiteral("exact.png"));
    ASSERT_TRUE(picture.save(still));
    struct Case {
        const char* rect;
        const char* zoom;
    };
    // The rectangle counts pixels of the zoomed picture: at 200 the 256 x 64 still measures 512 x
    // 128, which 0,0,511,127 covers whole. Both cases must therefore give the still back unscaled.
    for (const Case& c : {Case{"0,0,255,63", "100"}, Case{"0,0,511,127", "200"}}) {
        const QString out = dir.filePath(QStringLiteral("exact.qpl"));
        const test::CliResult make = Make({QStringLiteral("-o"), out, still, QStringLiteral("--start"),
                                           QLatin1String(c.rect), QStringLiteral("--zoom"), QLatin1String(c.zoom)});
        ASSERT_EQ(make.status, 0) << make.err.toStdString();
        ImagingEngine large, small;
        ASSERT_EQ(ReadPanelFile(out, large, small), PanelFileStatus::Ok);
        ASSERT_EQ(large.BitmapListCount(), 1);
        // QImage's equality compares the format too, so the item read back must be RGB888 like the
        // picture.
        EXPECT_EQ(large.BitmapListItem(0), picture) << c.rect;
    }
}

TEST(MakeCommand, RefusesBadArgumentsAndSourcesWithoutTouchingTheOutput)
{
    QTemporaryDir dir;
    const QString still = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(fixtures::WriteStill(still, fixtures::TestPattern(300, 100), "PNG"));
    const QString out = dir.filePath(QStringLiteral("keep.qpl"));
    {
        // The inner block ends f's life, which flushes and closes the file before the first run
        // looks at it.
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    const QString missing = dir.filePath(QStringLiteral("none.png"));
    struct Case {
        QStringList args;
        int status;
    };
    // Status 2 is for arguments wrong in themselves: a left edge right of the right one, a frame
    // count for a .qpl still, a pattern past 7, an extension make does not write, no source.
    // Status 1 is for sources that fail: frame 2 of a single still, a file that does not exist.
    const Case cases[] = {
        {{QStringLiteral("-o"), out, still, QStringLiteral("--start"), QStringLiteral("50,0,10,20")}, 2},
        {{QStringLiteral("-o"), out, still, QStringLiteral("--frames"), QStringLiteral("3")}, 2},
        {{QStringLiteral("-o"), out, still, QStringLiteral("--pattern"), QStringLiteral("8")}, 2},
        {{QStringLiteral("-o"), out, still, QStringLiteral("--start"), QStringLiteral("0,0,99,24@2")}, 1},
        {{QStringLiteral("-o"), out, missing}, 1},
        {{QStringLiteral("-o"), dir.filePath(QStringLiteral("x.qpw")), still}, 2},
        {{QStringLiteral("-o"), out}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Make(c.args).status, c.status) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(frameloom::ReadBytes(out), QByteArray("precious"));
    }
    // A good run replaces it with a large still of the default rectangle.
    EXPECT_EQ(Make({QStringLiteral("-o"), out, still}).status, 0);
    // Two bytes are enough to tell the files apart, since the old content begins with "pr".
    EXPECT_EQ(frameloom::ReadBytes(out).left(2), QByteArray("pl"));
}

}  // namespace
}  // namespace frameloom
