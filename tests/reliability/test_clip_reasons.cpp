// Files with a clip's name that hold no frames to read say which they are:
// no video stream, no frames at all, or not a clip. Both the loader's reason
// and the import's (the window and make) name it; neither says only that
// "the clip's frames cannot be read".

#include "hostile_inputs.h"
#include "reliability_support.h"
#include "support/source_fixtures.h"

#include "source/import_rules.h"
#include "source/picture_loader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using reliability::WriteBytes;

struct NoClip {
    const char* file;
    const char* reason;
};

TEST(ClipReasons, WhatIsNoClipSaysWhy)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    fixtures::HandStream audio;
    audio.video = false;
    ASSERT_TRUE(fixtures::WriteHandAvi(path("audio.avi"), {audio}));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t", "0.2",
                                            "-c:a", "aac", path("audio.mp4")});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().constData();
    ASSERT_TRUE(WriteBytes(path("empty.mp4"), reliability::EmptyTrackMp4()));
    // An MP4 written as a recorder writes it, its index (moov) last, cut
    // before the index: a download or a copy that stopped part-way.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10", "-t",
                                            "1", "-c:v", "mpeg4", path("whole.mp4")});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().constData();
    {
        QFile whole(path("whole.mp4"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        ASSERT_EQ(bytes.mid(4, 4), "ftyp");
        ASSERT_TRUE(WriteBytes(path("cut.mp4"), bytes.left(bytes.size() * 6 / 10)));
    }
    for (const char* text : {"text.mp4", "text.avi", "text.webp", "text.gif"})
        ASSERT_TRUE(WriteBytes(path(text), "these are words, not frames\n"));

    const NoClip cases[] = {
        {"audio.avi", "the clip has no video stream"},
        {"audio.mp4", "the clip has no video stream"},
        {"empty.mp4", "the clip holds no frames"},
        {"text.mp4", "not a clip: its bytes are not those of an MP4 or QuickTime file"},
        {"cut.mp4", "the clip ends before its index (moov): it is cut off or was not finished"},
        {"text.avi", "not a clip: its bytes are not those of an AVI file"},
        {"text.webp", "not a clip: its bytes are not those of a WebP file"},
        {"text.gif", "not a clip: its bytes are not those of a GIF file"},
    };
    for (const NoClip& c : cases) {
        SCOPED_TRACE(c.file);
        ImagingEngine work;
        LoadProblem problem;
        EXPECT_EQ(LoadPicture(work, path(c.file), 1, 1, &problem), 0);
        EXPECT_EQ(problem.reason, QLatin1String(c.reason));
        QString reason;
        EXPECT_NE(TestLoadSource(work, path(c.file), SystemImportClock(), &reason), kImportOk);
        EXPECT_TRUE(reason.startsWith(QLatin1String(c.reason))) << reason.toStdString();
    }
}

}  // namespace
}  // namespace frameloom
