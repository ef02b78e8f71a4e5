/*
 * Runs a FrameGenerator over a fake source and checks the frames it puts into an OutputSequence. A
 * run takes two steps: CutEnds or Prepare gets the pictures ready and reports failure, then Run
 * inserts N frames at a given position. Most sources give each frame a flat colour that stands for
 * its index, so one output pixel tells which source frame it came from. Random numbers come from a
 * generator with a fixed seed, which lets two runs be compared pixel by pixel.
 */
#include "fake_frame_source.h"
#include "generate/creation_pattern.h"
#include "generate/frame_generator.h"
#include "support/stopping_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace frameloom {
namespace {

using test::FakeFrameSource;
using test::FrameColour;
using test::FrameIndexOf;
using test::OnFrame;

// Source frame shown by each output frame (checked flat), base and edited alike.
std::vector<int> ShownFrames(const OutputSequence& seq)
{
    std::vector<int> out;
    for (int i = 0; i < seq.Count(); ++i) {
        const QImage& e = seq.EditedFrame(i);
        // The base and the edited copy of a generated frame must start out equal.
        EXPECT_EQ(e, seq.BaseFrame(i)) << "frame " << i;
        EXPECT_EQ(e.size(), QSize(256, 64));
        // Two opposite corners have to agree before the middle pixel is taken as the colour of the
        // whole frame.
        EXPECT_EQ(e.pixel(0, 0), e.pixel(255, 63));
        out.push_back(FrameIndexOf(e.pixel(128, 32)));
    }
    return out;
}

// The travelling crop's k-th of n in-between frames, as a source index, for a
// run from source frame 1 to 100.
int Between(int k, int n)
{
    // Rounds a position counted from 1 and then turns it into an index from 0. For one frame in
    // between, 49.5 + 1 + 0.5 = 51, so the index is 50.
    return int(k * (99.0 / (n + 1)) + 1 + 0.5) - 1;
}

std::vector<int> ExpectedRun(int N, bool thereAndBack)
{
    const int S = 0, E = 99;
    if (N == 1)
        return {S};
    // Two frames there and back have no room for a way back, so they are start and end as in a
    // one-way run.
    if (!thereAndBack || N == 2) {
        std::vector<int> run{S};
        for (int k = 1; k <= N - 2; ++k)
            run.push_back(Between(k, N - 2));
        run.push_back(E);
        return run;
    }
    if (N == 3)
        return {S, E, S};
    if (N == 4)
        return {S, E, E, S};
    // Number of frames between start and end on one leg. N = 7 gives 2: start, two, end, the same
    // two backwards, start. N = 6 gives 1, and the end picture shown twice makes up the count.
    const int i = (N - 1) / 2 - 1;
    std::vector<int> run{S};
    for (int k = 1; k <= i; ++k)
        run.push_back(Between(k, i));
    run.push_back(E);
    if (N % 2 == 0)
        run.push_back(E);
    // The way back repeats the positions of the way there in reverse, without working out new
    // ones.
    for (int k = i; k >= 1; --k)
        run.push_back(Between(k, i));
    run.push_back(S);
    return run;
}

TEST(FrameGenerator, RunsOfOneToSevenFramesInBothDirections)
{
    // The expected runs hold for the travelling crop, so the values 0 and 1 must be its one-way
    // and its there-and-back pattern.
    for (int pattern : {0, 1}) {
        for (int N = 1; N <= 7; ++N) {
            FakeFrameSource source(100);
            OutputSequence seq;
            SeededRandom random(1);
            FrameGenerator gen(source, seq, random);
            ASSERT_TRUE(gen.CutEnds(OnFrame(1), OnFrame(100), GeneratorFrame{}));
            gen.Run(N, CreationPattern(pattern), 0);
            EXPECT_EQ(ShownFrames(seq), ExpectedRun(N, pattern == 1)) << "N " << N << " pattern " << pattern;
            // Inserting starts at 0, and the last inserted frame becomes the current one.
            EXPECT_EQ(seq.CurrentIndex(), N - 1);
        }
    }
}

TEST(FrameGenerator, OneFrameIsTheStartPictureWhateverThePattern)
{
    for (int pattern = 0; pattern < kCreationPatternCount; ++pattern) {
        FakeFrameSource source(100);
        OutputSequence seq;
        SeededRandom random(1);
        FrameGenerator gen(source, seq, random);
        ASSERT_TRUE(gen.CutEnds(OnFrame(1), OnFrame(100), GeneratorFrame{}));
        gen.Run(1, CreationPattern(pattern), 0);
        EXPECT_EQ(ShownFrames(seq), std::vector<int>{0});
    }
}

TEST(FrameGenerator, TrackSamplesTheSourceEvenlyAndWalksForward)
{
    FakeFrameSource source(301);
    OutputSequence seq;
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    ASSERT_TRUE(gen.CutEnds(OnFrame(1), OnFrame(301), GeneratorFrame{}));
    // Drops the selections made while the ends were cut, so that the list holds just those of the
    // run.
    source.selected.clear();
    gen.Run(55, CreationPattern::TrackOneWay, 0);
    // The 53 frames, each once (the rectangles know their picture sizes, so
    // frame 1 is not selected for them).
    ASSERT_EQ(source.selected.size(), 53u);
    // The 300 frames of distance are split into 54 steps, one fewer than the 55 output frames. For
    // i = 1 that is 1 + 5.56 + 0.5, cut to 7; the fake records indices from 0, hence the + 1 on
    // the left.
    for (int i = 1; i <= 53; ++i)
        EXPECT_EQ(source.selected[size_t(i - 1)] + 1, int(1 + i * 300.0 / 54 + 0.5)) << i;
    EXPECT_EQ(source.selected[0], 6);     // frame 7
    EXPECT_EQ(source.selected[26], 150);  // frame 151 (1 + 150 + 0.5)
    EXPECT_EQ(source.selected[52], 294);  // frame 295
    // The order matters as well as the choice: the source is walked forward without going back.
    EXPECT_TRUE(std::is_sorted(source.selected.begin(), source.selected.end()));
    EXPECT_EQ(seq.Count(), 55);
}

TEST(FrameGenerator, TrackMovesTheCropRelativeToEachPicture)
{
    // Start: left half of frame 1 at 100 %; end: the right half, marked at
    // 50 % zoom. Halfway the crop covers the middle of the picture.
    FakeFrameSource source(1, 200, 100);
    QImage picture(200, 100, QImage::Format_RGB888);
    // Red equals the column, so the red at the left of an output frame tells where its crop began.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y)
            picture.setPixel(x, y, qRgb(x, 0, 0));
    source.SetFrame(0, picture);
    CropRect start = OnFrame(1, 200, 100);
    start.Right = 100;
    start.Bottom = 100;
    CropRect end = start;
    // Edges are in viewer pixels, so at zoom 50 they are doubled to reach source pixels: columns
    // 50 to 100 cover source columns 100 to 200, and Bottom 50 is row 100.
    end.Zoom = 50;
    end.Left = 50;
    end.Right = 100;
    end.Bottom = 50;
    OutputSequence seq;
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    ASSERT_TRUE(gen.CutEnds(start, end, GeneratorFrame{}));
    gen.Run(3, CreationPattern::TrackOneWay, 0);
    ASSERT_EQ(seq.Count(), 3);
    EXPECT_NEAR(qRed(seq.EditedFrame(0).pixel(0, 32)), 0, 2);
    // The left edge travels from source column 0 to 100 and is at 50 halfway. Mixing the raw
    // viewer values 0 and 50 would give 25. The tolerance of 2 leaves room for the resampling.
    EXPECT_NEAR(qRed(seq.EditedFrame(1).pixel(0, 32)), 50, 2);
    EXPECT_NEAR(qRed(seq.EditedFrame(2).pixel(0, 32)), 100, 2);
    EXPECT_NEAR(qRed(seq.EditedFrame(2).pixel(255, 32)), 199, 2);
}

// Pixels of a frame that show the end picture.
int CountEnd(const QImage& frame, QRgb end, int rows)
{
    int n = 0;
    // Counts from the top down to the given row, so the difference between a count over 64 rows
    // and one over 54 is what lies below the effect's height.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < frame.width(); ++x)
            n += frame.pixel(x, y) == end;
    return n;
}

TEST(FrameGenerator, DissolveLeavesRowsBelowTheFrameHeightAndEndsOnTheEndPicture)
{
    FakeFrameSource source(2);
    OutputSequence seq;
    SeededRandom random(7);
    FrameGenerator gen(source, seq, random);
    GeneratorFrame frame;
    frame.frameHeight = 54;
    ASSERT_TRUE(gen.CutEnds(OnFrame(1), OnFrame(2), frame));
    gen.Run(55, CreationPattern::DissolveOneWay, 0);
    ASSERT_EQ(seq.Count(), 55);
    const QRgb S = FrameColour(0), E = FrameColour(1);
    int before = 0;
    // The 53 steps move 53 x 256 = 13568 of the 13824 pixels, so one step's worth is still unmoved
    // before the final frame.
    for (int i = 1; i <= 53; ++i) {
        const QImage& f = seq.EditedFrame(i);
        EXPECT_EQ(CountEnd(f, E, 64) - CountEnd(f, E, 54), 0) << "frame " << i;
        const int moved = CountEnd(f, E, 54);
        EXPECT_EQ(moved, before + 256) << "frame " << i;  // per = ceil(256 × 54 / 54)
        // The remaining pixels must be exact start pixels, which rules out blended colours.
        EXPECT_EQ(CountEnd(f, S, 54), 256 * 54 - moved);
        before = moved;
    }
    // The last frame is the complete end picture, including the ten rows that the dissolve left
    // alone.
    EXPECT_EQ(CountEnd(seq.EditedFrame(54), E, 64), 256 * 64);
}

// A generator that always gives the same number: with drawing again over
// moved pixels this would never finish a step.
class StuckRandom final : public RandomSource {
public:
    uint32_t Next() override { return 0; }
};

TEST(FrameGenerator, DissolveStopsDrawingWhenNoUnmovedPixelIsLeft)
{
    // One row of 256 pixels, 53 steps of 5 pixels: the draws exceed the pixels.
    for (bool stuck : {false, true}) {
        FakeFrameSource source(2);
        OutputSequence seq;
        StuckRandom stuckRandom;
        SeededRandom seeded(3);
        // The cast gives both branches a common type. Without it the conditional would have two
        // sibling classes that do not convert to each other, and it would not compile.
        RandomSource& random = stuck ? static_cast<RandomSource&>(stuckRandom) : seeded;
        FrameGenerator gen(source, seq, random);
        GeneratorFrame frame;
        frame.frameHeight = 1;
        ASSERT_TRUE(gen.CutEnds(OnFrame(1), OnFrame(2), frame));
        gen.Run(55, CreationPattern::DissolveOneWay, 0);
        ASSERT_EQ(seq.Count(), 55);
        // A step moves ceil(256 / 54) = 5 pixels. After 51 steps 255 have moved, so the 52nd finds
        // a single pixel and the 53rd none.
        EXPECT_EQ(CountEnd(seq.EditedFrame(1), FrameColour(1), 64), 5);
        EXPECT_EQ(CountEnd(seq.EditedFrame(53), FrameColour(1), 1), 256);
        // The same count over all 64 rows shows that nothing moved below the first row.
        EXPECT_EQ(CountEnd(seq.EditedFrame(53), FrameColour(1), 64), 256);
    }
}

TEST(FrameGenerator, SettingsBeyondTheFrameAreClipped)
{
    FakeFrameSource source(2);
    OutputSequence seq;
    SeededRandom random(5);
    FrameGenerator gen(source, seq, random);
    GeneratorFrame frame;
    frame.frameWidth = 1000;
    frame.frameHeight = 500;
    ASSERT_TRUE(gen.CutEnds(OnFrame(1), OnFrame(2), frame));
    // Five frames leave three in between, and the width of 1000 has to be cut to 256 before it is
    // divided into 4 steps of 64 columns.
    gen.Run(5, CreationPattern::WipeRightOneWay, 0);
    // Steps of 256 / 4 columns over all 64 rows.
    for (int k = 1; k <= 3; ++k) {
        const QImage& f = seq.EditedFrame(k);
        // Column 64k - 1 is the last one taken over and 64k the first untouched one. Looking at
        // row 63 shows that the height of 500 was cut to the full 64 rows.
        EXPECT_EQ(f.pixel(64 * k - 1, 63), FrameColour(1)) << k;
        EXPECT_EQ(f.pixel(64 * k, 0), FrameColour(0)) << k;
    }
    OutputSequence seq2;
    FrameGenerator gen2(source, seq2, random);
    ASSERT_TRUE(gen2.CutEnds(OnFrame(1), OnFrame(2), frame));
    // The dissolve uses the frame size in another way than the wipe, so it gets its own run with
    // the same oversized settings.
    gen2.Run(55, CreationPattern::DissolveOneWay, 0);
    EXPECT_EQ(seq2.Count(), 55);
}

TEST(FrameGenerator, WipeDownBandsLeaveNoRowBehind)
{
    FakeFrameSource source(2);
    OutputSequence seq;
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    ASSERT_TRUE(gen.CutEnds(OnFrame(1), OnFrame(2), GeneratorFrame{}));
    gen.Run(10, CreationPattern::WipeDownOneWay, 0);  // 8 steps of 64 / 9 rows
    int previous = 0;
    for (int k = 1; k <= 8; ++k) {
        const QImage& f = seq.EditedFrame(k);
        int rows = 0;
        // Counts the unbroken run of end-picture rows from the top; the loop after it then
        // requires start colour everywhere below. A row skipped between two bands would end the
        // count early and fail there.
        while (rows < 64 && f.pixel(0, rows) == FrameColour(1))
            ++rows;
        for (int y = rows; y < 64; ++y)
            EXPECT_EQ(f.pixel(0, y), FrameColour(0)) << "frame " << k << " row " << y;
        // 64 / 9 is about 7.11 and rows are whole, so the edge may be off by up to one row.
        EXPECT_NEAR(rows, k * 64.0 / 9, 1.0) << k;
        EXPECT_GT(rows, previous);
        previous = rows;
    }
}

TEST(FrameGenerator, WipeDownWithTheDefaultHeightKeepsTheBottomRows)
{
    FakeFrameSource source(2);
    OutputSequence seq;
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    GeneratorFrame frame;
    frame.frameHeight = 54;
    ASSERT_TRUE(gen.CutEnds(OnFrame(1), OnFrame(2), frame));
    gen.Run(55, CreationPattern::WipeDownThereAndBack, 0);
    ASSERT_EQ(seq.Count(), 55);
    // i = 26 steps of 2 rows on the way there; E in the middle, S at the end.
    EXPECT_EQ(CountEnd(seq.EditedFrame(26), FrameColour(1), 64), 256 * 52);
    EXPECT_EQ(CountEnd(seq.EditedFrame(27), FrameColour(1), 64), 256 * 64);
    // Frames mirror about index 27: two indices that add up to 54 show the same picture, as 28 and
    // 26, 53 and 1, or 54 and 0 do.
    EXPECT_EQ(seq.EditedFrame(28), seq.EditedFrame(26));  // back again: copies
    EXPECT_EQ(seq.EditedFrame(53), seq.EditedFrame(1));
    EXPECT_EQ(seq.EditedFrame(54), seq.EditedFrame(0));
}

TEST(FrameGenerator, InsertsAfterTheCurrentFrameOfAFilledSequence)
{
    OutputSequence seq;
    for (int i = 0; i < 5; ++i) {
        QImage f(256, 64, QImage::Format_RGB888);
        // Blue 10 to 14 marks the old frames, so that their places can be followed after the
        // insertion.
        f.fill(qRgb(0, 0, 10 + i));
        seq.InsertFrame(-1, f);
    }
    seq.SetCurrentIndex(2);  // frame 3
    FakeFrameSource source(100);
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    ASSERT_TRUE(gen.CutEnds(OnFrame(1), OnFrame(100), GeneratorFrame{}));
    // The position is the index the first new frame will get. With the current index at 2, the new
    // frames take 3 to 5 and the old frames 3 and 4 move to 6 and 7.
    gen.Run(3, CreationPattern::TrackOneWay, seq.CurrentIndex() + 1);
    ASSERT_EQ(seq.Count(), 8);
    auto blue = [&](int i) { return qBlue(seq.EditedFrame(i).pixel(5, 5)); };
    EXPECT_EQ(blue(2), 12);
    EXPECT_EQ(FrameIndexOf(seq.EditedFrame(3).pixel(5, 5)), 0);   // S
    EXPECT_EQ(FrameIndexOf(seq.EditedFrame(5).pixel(5, 5)), 99);  // E
    EXPECT_EQ(blue(6), 13);
    EXPECT_EQ(blue(7), 14);
    EXPECT_EQ(seq.CurrentIndex(), 5);
}

// Builds the same filled sequence on each call, so that a fresh one can stand for the state before
// a run.
OutputSequence FiveBlueFrames()
{
    OutputSequence seq;
    for (int i = 0; i < 5; ++i) {
        QImage f(256, 64, QImage::Format_RGB888);
        f.fill(qRgb(0, 0, 10 + i));
        seq.InsertFrame(-1, f);
    }
    seq.SetCurrentIndex(2);
    return seq;
}

void ExpectSameFrames(const OutputSequence& got, const OutputSequence& want, const std::string& where)
{
    // A different count ends the comparison here, before the loop could ask for frames that one of
    // the sequences lacks.
    ASSERT_EQ(got.Count(), want.Count()) << where;
    for (int i = 0; i < want.Count(); ++i) {
        EXPECT_EQ(got.BaseFrame(i), want.BaseFrame(i)) << where << " base " << i;
        EXPECT_EQ(got.EditedFrame(i), want.EditedFrame(i)) << where << " edited " << i;
    }
    // The position counts as part of the state: taking frames out must also bring the current
    // index back.
    EXPECT_EQ(got.CurrentIndex(), want.CurrentIndex()) << where;
}

TEST(FrameGenerator, AStoppedRunTakesItsFramesOutAndAFullRunIsUnchanged)
{
    for (int pattern = 0; pattern < kCreationPatternCount; ++pattern) {
        // Covers a single frame, the short there-and-back runs of 3 and 4 with no frames in
        // between, and one odd and one even longer run.
        for (const int N : {1, 3, 4, 7, 8}) {
            const std::string where = "pattern " + std::to_string(pattern) + " N " + std::to_string(N);
            // The run as made without progress.
            OutputSequence plain = FiveBlueFrames();
            {
                FakeFrameSource source(100);
                // The seed has to be the same here and in the runs below. Otherwise the random
                // patterns would differ for reasons that have nothing to do with progress.
                SeededRandom random(7);
                FrameGenerator gen(source, plain, random);
                ASSERT_TRUE(gen.Prepare(OnFrame(1), OnFrame(100), GeneratorFrame{}, N, CreationPattern(pattern)));
                ASSERT_TRUE(gen.Run(N, CreationPattern(pattern), 3));
            }
            const OutputSequence before = FiveBlueFrames();
            // Tries a stop at each step in turn, so that the removal is tested with few as well as
            // with many frames already made.
            for (int stopAt = 1; stopAt <= N; ++stopAt) {
                OutputSequence seq = FiveBlueFrames();
                FakeFrameSource source(100);
                SeededRandom random(7);
                FrameGenerator gen(source, seq, random);
                ASSERT_TRUE(gen.Prepare(OnFrame(1), OnFrame(100), GeneratorFrame{}, N, CreationPattern(pattern)));
                StoppingProgress progress(stopAt);
                EXPECT_FALSE(gen.Run(N, CreationPattern(pattern), 3, &progress)) << where << " stop " << stopAt;
                EXPECT_TRUE(gen.Cancelled()) << where;
                // The stop comes at the progress call numbered stopAt, and the run must not report
                // again after it.
                EXPECT_EQ(int(progress.steps.size()), stopAt) << where << ": nothing asked after the stop";
                ExpectSameFrames(seq, before, where + " stop " + std::to_string(stopAt));
            }
            OutputSequence seq = FiveBlueFrames();
            FakeFrameSource source(100);
            SeededRandom random(7);
            FrameGenerator gen(source, seq, random);
            // Prepare gets no progress object here, so the steps recorded below come from Run
            // alone.
            ASSERT_TRUE(gen.Prepare(OnFrame(1), OnFrame(100), GeneratorFrame{}, N, CreationPattern(pattern)));
            // A stop count of 0 lets the run go through to its end.
            StoppingProgress progress(0);
            EXPECT_TRUE(gen.Run(N, CreationPattern(pattern), 3, &progress)) << where;
            EXPECT_FALSE(gen.Cancelled());
            ExpectSameFrames(seq, plain, where + " full run");
            // Progress is reported once for a frame with the number already finished, from (0, N)
            // to (N - 1, N); the pair (N, N) is not sent.
            std::vector<std::pair<std::int64_t, std::int64_t>> oneAFrame;
            for (int k = 0; k < N; ++k)
                oneAFrame.emplace_back(k, N);
            EXPECT_EQ(progress.steps, oneAFrame) << where;
        }
    }
}

TEST(FrameGenerator, AStoppedPrepareCutsNothingAndSaysSo)
{
    // Track, 7 frames: the two ends and five in-between source frames.
    const int N = 7;
    FakeFrameSource counting(100);
    OutputSequence unused;
    SeededRandom random(1);
    StoppingProgress full(0);
    FrameGenerator whole(counting, unused, random);
    ASSERT_TRUE(whole.Prepare(OnFrame(1), OnFrame(100), GeneratorFrame{}, N, CreationPattern::TrackOneWay, &full));
    EXPECT_FALSE(whole.Cancelled());
    // For this pattern Prepare counts pictures to cut: 2 ends and 5 in between make 7.
    ASSERT_EQ(full.steps.size(), 7u);
    for (std::size_t k = 0; k < full.steps.size(); ++k)
        EXPECT_EQ(full.steps[k], std::make_pair(std::int64_t(k), std::int64_t(7)));

    // Stops at the first picture, in the middle and at the last one. Even when a single picture
    // remains, the result is a refusal.
    for (const int stopAt : {1, 4, 7}) {
        FakeFrameSource source(100);
        OutputSequence seq;
        FrameGenerator gen(source, seq, random);
        StoppingProgress progress(stopAt);
        EXPECT_FALSE(
            gen.Prepare(OnFrame(1), OnFrame(100), GeneratorFrame{}, N, CreationPattern::TrackOneWay, &progress))
            << stopAt;
        // Prepare also returns false when it fails, so Cancelled is what tells a stop from an
        // error.
        EXPECT_TRUE(gen.Cancelled()) << stopAt;
        EXPECT_EQ(int(progress.steps.size()), stopAt);
        // Preparing must leave the sequence untouched, so a stop here has nothing to take out.
        EXPECT_TRUE(seq.IsEmpty());
    }
}

TEST(FrameGenerator, NothingIsCutWithoutSources)
{
    FakeFrameSource source(0);
    OutputSequence seq;
    SeededRandom random(1);
    FrameGenerator gen(source, seq, random);
    // With no source frame there is nothing to cut the ends from, so the answer is false and Run
    // is not called.
    EXPECT_FALSE(gen.CutEnds(OnFrame(1), OnFrame(1), GeneratorFrame{}));
    EXPECT_TRUE(seq.IsEmpty());
}

}  // namespace
}  // namespace frameloom
