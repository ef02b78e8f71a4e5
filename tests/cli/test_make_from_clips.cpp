// frameloom-cli make on clips of the new kinds, on a cut clip, and the start
// of a command that opens no clip: the movie module is not loaded for it.

#include "run_cli.h"

#include "panelfile/panel_file_reader.h"
#include "support/source_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using test::CliResult;
using test::RunCli;

// While it lives, the programs the test starts have their dynamic loader
// name every library it loads on standard error (the loader reads LD_DEBUG
// when a program starts: this process itself is not affected).
struct LoaderNamesLibraries {
    LoaderNamesLibraries() { qputenv("LD_DEBUG", "files"); }
    ~LoaderNamesLibraries() { qunsetenv("LD_DEBUG"); }
};

class MakeFromClips : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_F(MakeFromClips, EveryKindBecomesAPanelFile)
{
    struct Kind {
        const char* file;
        QStringList arguments;
    };
    const Kind kinds[] = {
        {"phone.MP4", {"-c:v", "libx264", "-bf", "3", "-g", "30", "-crf", "14", "-pix_fmt", "yuv420p"}},
        {"clip.webm", {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-crf", "20", "-b:v", "0"}},
        {"clip.gif", {"-c:v", "gif"}},
    };
    for (const Kind& k : kinds) {
        const QString clip = Path(k.file);
        ASSERT_TRUE(fixtures::WriteClipWithFfmpeg(clip, 90, 30, 320, 128, k.arguments)) << k.file;
        if (QString(k.file).endsWith("MP4")) {
            ASSERT_TRUE(fixtures::SetMp4Rotation(clip, 1));
        }
        const QString out = Path("out.qpa");
        const CliResult make = RunCli({"make", "-o", out, clip, "--frames", "12", "--seed", "1"});
        ASSERT_EQ(make.status, 0) << k.file << ": " << make.err.toStdString();
        EXPECT_TRUE(make.err.isEmpty()) << make.err.toStdString();
        ImagingEngine large, small;
        ASSERT_EQ(ReadPanelFile(out, large, small), PanelFileStatus::Ok) << k.file;
        EXPECT_EQ(large.BitmapListCount(), 12) << k.file;
        QFile::remove(out);
    }
}

TEST_F(MakeFromClips, ACutClipNamesTheFrameThatCannotBeDecoded)
{
    const QString clip = Path("cut.avi");
    ASSERT_TRUE(fixtures::WriteClip(clip, fixtures::ClipCodec::Mjpeg, 30, 15, 160, 96));
    ASSERT_TRUE(fixtures::TruncateFile(clip, QFile(clip).size() / 2));
    const CliResult make = RunCli({"make", "-o", Path("cut.qpa"), clip, "--frames", "10"});
    EXPECT_EQ(make.status, 1);
    EXPECT_TRUE(make.err.contains("source frame") && make.err.contains("30")) << make.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("cut.qpa")));
}

TEST_F(MakeFromClips, CommandsWithoutClipsDoNotLoadTheMovieModule)
{
    const QString still = Path("still.png");
    ASSERT_TRUE(fixtures::WriteStill(still, fixtures::TestPattern(300, 100), "PNG"));
    const LoaderNamesLibraries loaderNamesLibraries;
    const CliResult pack = RunCli({"pack", Path("still.qpl"), still});
    ASSERT_EQ(pack.status, 0) << pack.err.toStdString();
    const CliResult info = RunCli({"info", Path("still.qpl")});
    ASSERT_EQ(info.status, 0);
    for (const CliResult* r : {&pack, &info}) {
        EXPECT_FALSE(r->err.contains("frameloom-movie")) << "the movie module was loaded";
        EXPECT_FALSE(r->err.contains("libavcodec")) << "FFmpeg was loaded";
        EXPECT_FALSE(r->err.contains("libQt6Widgets")) << "the command line links no widgets";
    }
    // A clip loads it.
    const QString clip = Path("c.avi");
    ASSERT_TRUE(fixtures::WriteClip(clip, fixtures::ClipCodec::Mjpeg, 5, 15, 160, 96));
    const CliResult make = RunCli({"make", "-o", Path("c.qpa"), clip, "--frames", "3"});
    ASSERT_EQ(make.status, 0);
    EXPECT_TRUE(make.err.contains("frameloom-movie"));
}

}  // namespace
}  // namespace frameloom
