// One batch of Create as the window and `make` run it: the frame limit, the
// place asked for once the ends are cut, cancelling either phase.

#include "fake_frame_source.h"

#include "generate/create_frames.h"
#include "support/stopping_progress.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using test::FakeFrameSource;
using test::FrameColour;
using test::FrameIndexOf;
using test::OnFrame;

// A target of three frames that no source frame has (indexes 200..202).
void ThreeOldFrames(OutputSequence& target)
{
    // Index 200 gives red 210, which FrameIndexOf turns back into 200. The ten source frames use
    // indexes 0 to 9, so old and new frames cannot be confused.
    for (int i = 0; i < 3; ++i) {
        QImage old(256, 64, QImage::Format_RGB888);
        old.fill(FrameColour(200 + i));
        target.InsertFrame(-1, old);
    }
}

std::vector<int> Shown(const OutputSequence& target)
{
    // Reads the sequence back as source indexes. One pixel from the middle is enough because the
    // frames are flat, but it must come through unchanged, since the index is simply red minus 10.
    std::vector<int> out;
    for (int i = 0; i < target.Count(); ++i)
        out.push_back(FrameIndexOf(target.EditedFrame(i).pixel(128, 32)));
    return out;
}

// The job points at this object's own start and end, and its callback captures this, so a Batch
// must not be copied or moved. In return, a test can assign a new end and the job sees it.
struct Batch {
    CropRect start = OnFrame(1);
    CropRect end = OnFrame(4);
    CreateJob job;
    int cutsAnnounced = 0;
    std::vector<int> placesAsked;

    Batch()
    {
        job.start = &start;
        job.end = &end;
        job.frames = 4;
        job.beforeCutting = [this] { ++cutsAnnounced; };
    }
    // Runs the job with scripted answers: place is what the place question returns, and stopIn
    // names the phase to cancel. cutsAnnounced and placesAsked add up over several runs of one
    // Batch.
    CreateOutcome Run(FrameSource& source, OutputSequence& target, std::optional<int> place = 1,
                      std::optional<CreatePhase> stopIn = std::nullopt)
    {
        // A fixed seed, made anew for each run, keeps runs repeatable.
        SeededRandom random(1);
        return CreateFrames(
            source, target, random, job,
            [this, place](int frames) {
                placesAsked.push_back(frames);
                return place;
            },
            [stopIn](CreatePhase phase, const std::function<bool(TaskProgress*)>& work) {
                // Each phase gets its own progress. An unset stopIn equals no phase, so both then
                // get 0, which lets the work finish; the named phase gets 1 and is stopped.
                StoppingProgress progress(stopIn == phase ? 1 : 0);
                return work(&progress);
            });
    }
};

TEST(CreateFrames, TheBatchGoesWhereThePlaceSays)
{
    FakeFrameSource source(10);
    OutputSequence target;
    ThreeOldFrames(target);
    Batch batch;
    const CreateOutcome outcome = batch.Run(source, target, 1);
    EXPECT_EQ(outcome.status, CreateStatus::Created);
    EXPECT_EQ(batch.placesAsked, std::vector<int>{4});
    EXPECT_EQ(batch.cutsAnnounced, 1);
    // Frames 1 to 4 are indexes 0 to 3. Place 1 puts them after the first old frame and moves 201
    // and 202 back.
    EXPECT_EQ(Shown(target), (std::vector<int>{200, 0, 1, 2, 3, 201, 202}));
    EXPECT_TRUE(outcome.undecoded.empty());
}

TEST(CreateFrames, ABatchOverTheFrameLimitCutsNothing)
{
    FakeFrameSource source(10);
    OutputSequence target;
    ThreeOldFrames(target);
    Batch batch;
    batch.job.frameLimit = 6;  // 3 + 4 frames would be 7
    EXPECT_EQ(batch.Run(source, target).status, CreateStatus::OverFrameLimit);
    EXPECT_EQ(batch.cutsAnnounced, 0);
    // No frame was even selected, so the limit is checked before the source is touched.
    EXPECT_TRUE(source.selected.empty());
    EXPECT_TRUE(batch.placesAsked.empty());
    EXPECT_EQ(target.Count(), 3);

    batch.job.frameLimit = 7;  // exactly full is allowed
    EXPECT_EQ(batch.Run(source, target).status, CreateStatus::Created);
    EXPECT_EQ(target.Count(), 7);
}

TEST(CreateFrames, NoPlaceOrACancelInEitherPhaseLeavesTheSequenceAsItWas)
{
    struct Case {
        const char* what;
        std::optional<int> place;
        std::optional<CreatePhase> stopIn;
        CreateStatus status;
        size_t placesAsked;
    };
    // The last column pins the order of steps: cutting comes before the question, so cancelling it
    // asks nothing, while cancelling the insertion comes after the one question.
    const Case cases[] = {
        {"no place", std::nullopt, std::nullopt, CreateStatus::PlaceDeclined, 1},
        {"cancelled while cutting", 1, CreatePhase::Cutting, CreateStatus::Cancelled, 0},
        {"cancelled while inserting", 1, CreatePhase::Inserting, CreateStatus::Cancelled, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFrameSource source(10);
        OutputSequence target;
        ThreeOldFrames(target);
        // The current frame must survive as well as the pictures, so it is set to a known index
        // first.
        target.SetCurrentIndex(2);
        Batch batch;
        EXPECT_EQ(batch.Run(source, target, c.place, c.stopIn).status, c.status);
        EXPECT_EQ(batch.placesAsked.size(), c.placesAsked);
        EXPECT_EQ(Shown(target), (std::vector<int>{200, 201, 202}));
        EXPECT_EQ(target.CurrentIndex(), 2);
    }
}

TEST(CreateFrames, AnEndFrameThatDoesNotDecodeIsNamed)
{
    FakeFrameSource source(10);
    source.SetFrame(4, QImage());  // frame 5, the end
    OutputSequence target;
    Batch batch;
    batch.end = OnFrame(5);
    const CreateOutcome outcome = batch.Run(source, target, 0);
    EXPECT_EQ(outcome.status, CreateStatus::CannotCut);
    // Reported counting from 1, as in CropRect::Frame, so index 4 of the source is named as 5.
    EXPECT_EQ(outcome.undecodedEnd, 5);
    EXPECT_TRUE(batch.placesAsked.empty());
    EXPECT_EQ(target.Count(), 0);
}

}  // namespace
}  // namespace frameloom
