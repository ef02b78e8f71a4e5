// The generator on the real source list and real clips: each source frame a
// run shows is decoded once and no other, the viewer's block is left alone,
// and a frame that does not decode is never cut in place of another.

#include "generate/frame_generator.h"
#include "generate/source_list_frames.h"
#include "support/source_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace frameloom {
namespace {

using fixtures::ReadClipFrameIndex;

CropRect WholeFrame(int frame)
{
    CropRect r;
    r.Right = fixtures::kSharedClipWidth - 1;
    r.Bottom = fixtures::kSharedClipHeight - 1;
    r.ImageWidth = fixtures::kSharedClipWidth;
    r.ImageHeight = fixtures::kSharedClipHeight;
    r.Frame = frame;
    return r;
}

// Source frame numbers (1-based) of Track frame i of n between frames a and b.
int TrackSource(int a, int b, int i, int n)
{
    return int(i * double(b - a) / (n + 1) + a + 0.5);
}

TEST(GenerateFromClip, PreparedRunDecodesEachShownFrameOnceAndNoBlock)
{
    const QString& clip = fixtures::SharedClip(fixtures::ClipCodec::Mpeg4);
    SourceList list;
    list.SetDecodeOnInsert(false);
    list.InsertAfter(clip, 100);
    ASSERT_EQ(list.TotalFrames(), fixtures::kSharedClipFrames);
    const int blocksBefore = list.BlockDecodes();

    SourceListFrames source(list);
    OutputSequence seq;
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    const int a = 20, b = 290, n = 55;
    ASSERT_TRUE(gen.Prepare(WholeFrame(a), WholeFrame(b), GeneratorFrame{}, n, CreationPattern::TrackOneWay));
    gen.Run(n, CreationPattern::TrackOneWay, 0);
    ASSERT_EQ(seq.Count(), n);
    EXPECT_TRUE(gen.UndecodedFrames().empty());
    EXPECT_EQ(list.BlockDecodes(), blocksBefore) << "no block of 100 frames for a cut";

    // Output frame k shows source frame S, the Track frames, E.
    std::set<int> shown;
    for (int k = 0; k < n; ++k) {
        const int expected = k == 0 ? a : k == n - 1 ? b : TrackSource(a, b, k, n - 2);
        shown.insert(expected);
        EXPECT_EQ(ReadClipFrameIndex(seq.EditedFrame(k)) + 1, expected) << "output frame " << k;
    }
    // The reader the list keeps open converted exactly the frames shown.
    ASSERT_TRUE(list.Current()->Movie);
    const MovieReadCounts counts = list.Current()->Movie->Counts();
    EXPECT_EQ(counts.converted, std::int64_t(shown.size()));
    // One pass from the key frame before S (the clip has one every 12
    // frames) to the frame after E, with any number of decoding threads: a
    // seek to that key frame, more than 8 frames in, and none after it, as
    // no Track frame's key frame lies more than 8 frames past the frame
    // before it.
    const int keyBeforeS = (a - 1) / 12 * 12;
    EXPECT_EQ(counts.decoded, std::int64_t(b - keyBeforeS + 1));
    EXPECT_EQ(counts.seeks, 1);
}

TEST(GenerateFromClip, WindowRunLeavesTheViewersBlockAndDecodesTrackFramesOnce)
{
    const QString& clip = fixtures::SharedClip(fixtures::ClipCodec::Mjpeg);
    SourceList list;
    list.InsertAfter(clip, 100);
    list.SelectFrame(150);
    const int blocksBefore = list.BlockDecodes();
    const std::int64_t convertedBefore = list.Current()->Movie->Counts().converted;

    SourceListFrames source(list);
    OutputSequence seq;
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    ASSERT_TRUE(gen.CutEnds(WholeFrame(1), WholeFrame(fixtures::kSharedClipFrames), GeneratorFrame{}));
    gen.Run(55, CreationPattern::TrackOneWay, 0);
    ASSERT_EQ(seq.Count(), 55);
    EXPECT_EQ(list.BlockDecodes(), blocksBefore);
    EXPECT_EQ(list.Current()->CacheBase, 100) << "the viewer's block stays";
    EXPECT_EQ(ReadClipFrameIndex(list.SelectFrame(150)->Bitmap()), 150);
    // Frames of the held block 100 .. 199 come from it; all others once.
    std::set<int> decoded;
    for (int k = 0; k < 55; ++k) {
        const int f = k == 0 ? 1 : k == 54 ? 300 : TrackSource(1, 300, k, 53);
        EXPECT_EQ(ReadClipFrameIndex(seq.EditedFrame(k)) + 1, f) << k;
        if (f - 1 < 100 || f - 1 >= 200)
            decoded.insert(f);
    }
    EXPECT_EQ(list.Current()->Movie->Counts().converted - convertedBefore, std::int64_t(decoded.size()));
}

TEST(GenerateFromClip, CutClipNamesTheFramesItCannotCut)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("short.avi");
    ASSERT_TRUE(fixtures::WriteClip(clip, fixtures::ClipCodec::Mjpeg, 30, 15, fixtures::kSharedClipWidth,
                                    fixtures::kSharedClipHeight));
    ASSERT_TRUE(fixtures::TruncateFile(clip, QFile(clip).size() / 2));
    SourceList list;
    list.SetDecodeOnInsert(false);
    list.InsertAfter(clip, 100);
    ASSERT_EQ(list.TotalFrames(), 30);
    SourceListFrames source(list);

    // An end picture after the cut cannot be cut: nothing is made.
    {
        OutputSequence seq;
        SeededRandom random(1);
        FrameGenerator gen(source, seq, random);
        EXPECT_FALSE(gen.Prepare(WholeFrame(1), WholeFrame(30), GeneratorFrame{}, 10, CreationPattern::TrackOneWay));
        const std::vector<int>& undecoded = gen.UndecodedFrames();
        ASSERT_FALSE(undecoded.empty());
        EXPECT_EQ(undecoded.back(), 30);
        for (int f : undecoded)
            EXPECT_GT(f, 6) << "frames before the cut decode";
    }
    // A there-and-back run whose end lies before the cut is whole; its Track
    // frames never reach past it, and none repeats another.
    OutputSequence seq;
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    // (Half the bytes hold the first 7 frames: the header lists come first.)
    ASSERT_TRUE(gen.Prepare(WholeFrame(1), WholeFrame(6), GeneratorFrame{}, 9, CreationPattern::TrackThereAndBack));
    gen.Run(9, CreationPattern::TrackThereAndBack, 0);
    ASSERT_EQ(seq.Count(), 9);
    EXPECT_TRUE(gen.UndecodedFrames().empty()) << ::testing::PrintToString(gen.UndecodedFrames());
    for (int k = 0; k < 9; ++k)
        EXPECT_GE(ReadClipFrameIndex(seq.EditedFrame(k)), 0) << k;
}

}  // namespace
}  // namespace frameloom
