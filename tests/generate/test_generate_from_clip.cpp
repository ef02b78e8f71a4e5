// The generator on the real source list and a real clip: the travelling crop
// walks forward through the list's block cache.

#include "generate/frame_control_source.h"
#include "generate/frame_generator.h"
#include "source/fixtures/source_fixtures.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

TEST(GenerateFromClip, TrackDecodesEachBlockOnceWhileWalkingForward)
{
    const QString& clip = fixtures::SharedClip(fixtures::ClipCodec::Mjpeg);
    ASSERT_FALSE(clip.isEmpty());
    TFrameControl list;
    list.InsertAfter(clip, 100);
    ASSERT_EQ(list.TotalFrames(), fixtures::kSharedClipFrames);

    CropRect start;
    start.Right = fixtures::kSharedClipWidth;
    start.Bottom = fixtures::kSharedClipHeight;
    start.ImageWidth = fixtures::kSharedClipWidth;
    start.ImageHeight = fixtures::kSharedClipHeight;
    CropRect end = start;
    end.Frame = fixtures::kSharedClipFrames;

    FrameControlSource source(list);
    OutputSequence seq;
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    ASSERT_TRUE(gen.CutEnds(start, end, GeneratorFrame{}));
    const int before = list.BlockDecodes();
    gen.Run(55, 0, 0);
    ASSERT_EQ(seq.Count(), 55);
    // After E (the last block): back to block 0 once, then 100..199 and
    // 200..299 once each.
    EXPECT_EQ(list.BlockDecodes() - before, 3);
    for (int i = 0; i < seq.Count(); ++i)
        EXPECT_EQ(seq.EditedFrame(i).size(), QSize(256, 64));
}

}  // namespace
}  // namespace frameloom
