// When a read decodes on and when it seeks: a read goes on through at most 8
// frames nobody asked for to reach the key frame of the next wanted frame,
// and seeks past more; the work is the same with any number of decoding
// threads. The shared MPEG-4 clip has a key frame every 12 frames and no
// B-frames, so the frames a read decodes can be counted by hand.

#include "source/file_extension.h"
#include "source/movie_readers.h"
#include "support/source_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using fixtures::ReadClipFrameIndex;

class Collected final : public FrameReceiver {
public:
    QImage Buffer(int, QSize size) override { return QImage(size, QImage::Format_RGB888); }
    bool Take(int, const QImage& picture) override
    {
        indexes.push_back(ReadClipFrameIndex(picture));
        return true;
    }
    bool Missing(int) override
    {
        indexes.push_back(-2);
        return true;
    }
    std::vector<int> indexes;
};

struct Plan {
    const char* what;
    std::vector<int> frames;
    std::int64_t decoded;  // frames out of the codec, the frame after the last wanted one included
    int seeks;
};

// Key frames at 0, 12, 24, 36, ...; after frame w the decoder has handed
// over w + 1 too, so from w the frames nobody asked for before key frame k
// are k - w - 2.
const Plan kPlans[] = {
    {"from the start within the first group", {5, 8}, 10, 0},
    {"first frame far in: one seek to its key frame", {26}, 4, 1},
    {"8 frames before the next key frame: on", {26, 40}, 4 + 14, 1},
    {"9 frames before the next key frame: seek", {25, 40}, 3 + 6, 2},
    {"a group no frame needs: seek past it", {5, 8, 100}, 10 + 6, 1},
    {"every fifth frame: one pass", {19, 24, 29, 34, 39, 44, 49}, 50 - 12 + 1, 1},
};

class MovieSeeking : public ::testing::TestWithParam<int> {};

TEST_P(MovieSeeking, ReadsDecodeOnOrSeekByTheFramesSkipped)
{
    const QString& clip = fixtures::SharedClip(fixtures::ClipCodec::Mpeg4);
    for (const Plan& plan : kPlans) {
        std::unique_ptr<MovieReader> reader = NewMovieReader(*MovieKindOf(clip));
        ASSERT_TRUE(reader);
        reader->SetThreads(GetParam());
        ASSERT_EQ(reader->Open(clip, *MovieKindOf(clip)), DecodeStatus::Ok);
        Collected got;
        EXPECT_EQ(reader->Read(plan.frames, got), DecodeStatus::Ok) << plan.what;
        EXPECT_EQ(got.indexes, plan.frames) << plan.what;
        EXPECT_EQ(reader->Counts().decoded, plan.decoded) << plan.what;
        EXPECT_EQ(reader->Counts().seeks, plan.seeks) << plan.what;
        EXPECT_EQ(reader->Counts().converted, std::int64_t(plan.frames.size())) << plan.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, MovieSeeking, ::testing::Values(1, 2, 3, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "_threads";
                         });

// An open group of pictures begins with B-frames shown before its key frame
// and decoded after it, from the group before. A seek for such a frame
// lands on the key frame shown after it; the read goes back one key frame
// (decoding that group once), not to the start of the clip.
TEST(MovieSeekingOpenGroups, FrameShownBeforeItsKeyFrameCostsOneGroupMore)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("open-gop.mp4");
    ASSERT_TRUE(fixtures::WriteClipWithFfmpeg(clip, 130, 25, 160, 96,
                                              {"-c:v", "libx264", "-preset", "veryfast", "-bf", "3", "-crf", "12",
                                               "-pix_fmt", "yuv420p", "-x264-params",
                                               "open-gop=1:keyint=24:min-keyint=24:scenecut=0:b-adapt=0"}));
    for (const int frame : {118, 95, 71}) {
        std::unique_ptr<MovieReader> reader = NewMovieReader(MovieKind::Mp4);
        ASSERT_TRUE(reader);
        ASSERT_EQ(reader->Open(clip, MovieKind::Mp4), DecodeStatus::Ok);
        Collected got;
        EXPECT_EQ(reader->Read({frame}, got), DecodeStatus::Ok) << frame;
        EXPECT_EQ(got.indexes, std::vector<int>{frame});
        EXPECT_LE(reader->Counts().decoded, 24 + 4) << frame << ": the group before its key frame, once";
        EXPECT_LE(reader->Counts().seeks, 2) << frame;
    }
}

}  // namespace
}  // namespace frameloom
