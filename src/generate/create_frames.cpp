/*
 * Takes one batch through a single FrameGenerator: limit check, Prepare, the question of place,
 * then Run. Each step before Run can end the call early with its own status, and nothing is
 * inserted until place has given an index.
 */
#include "generate/create_frames.h"

#include <algorithm>

namespace frameloom {

CreateOutcome CreateFrames(FrameSource& source, OutputSequence& target, RandomSource& random, const CreateJob& job,
                           const CreatePlace& place, const CreatePhaseRunner& runPhase)
{
    CreateOutcome outcome;
    // With a limit of 100 and 95 frames in the target, 5 more pass and 6 are refused.
    if (job.frameLimit > 0 && job.frameLimit < target.Count() + job.frames) {
        outcome.status = CreateStatus::OverFrameLimit;
        return outcome;
    }
    if (job.beforeCutting)
        job.beforeCutting();

    FrameGenerator generator(source, target, random);
    // Every source frame of the batch is decoded once, in one pass.
    const bool prepared = runPhase(CreatePhase::Cutting, [&](TaskProgress* progress) {
        return generator.Prepare(*job.start, *job.end, job.frame, job.frames, job.pattern, progress);
    });
    outcome.undecoded = generator.UndecodedFrames();
    // Asked before prepared is looked at, so a stop is reported as Cancelled and not as a failed
    // cut.
    if (generator.Cancelled()) {
        outcome.status = CreateStatus::Cancelled;
        return outcome;
    }
    if (!prepared) {
        outcome.status = CreateStatus::CannotCut;
        // Undecoded frames 3 and 7 with a start on 7 give 7. With no match undecodedEnd stays
        // empty.
        const auto end = std::find_if(outcome.undecoded.begin(), outcome.undecoded.end(),
                                      [&job](int f) { return f == job.start->Frame || f == job.end->Frame; });
        if (end != outcome.undecoded.end())
            outcome.undecodedEnd = *end;
        return outcome;
    }

    const std::optional<int> at = place(job.frames);
    if (!at) {
        outcome.status = CreateStatus::PlaceDeclined;
        return outcome;
    }
    // A cancelled run has taken its frames out again.
    const bool ran = runPhase(CreatePhase::Inserting, [&](TaskProgress* progress) {
        return generator.Run(job.frames, job.pattern, *at, progress);
    });
    outcome.undecoded = generator.UndecodedFrames();
    outcome.status = ran ? CreateStatus::Created : CreateStatus::Cancelled;
    return outcome;
}

}  // namespace frameloom
