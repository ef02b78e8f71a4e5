#pragma once

// Create: the steps of one batch of frames, shared by the window's create
// button and `frameloom-cli make`. The frames go into the target sequence
// through the frame generator: the batch is checked against the frame limit,
// the start and end pictures are cut and every source frame the batch shows
// is decoded (one pass), the caller says where the frames go, and the run
// inserts them. Each of the two long phases reports through a TaskProgress
// and may be cancelled; a cancelled batch leaves the sequence as it was.

#include "engine/task_progress.h"
#include "generate/creation_pattern.h"
#include "generate/crop_rect.h"
#include "generate/frame_generator.h"
#include "generate/frame_source.h"
#include "generate/random_source.h"
#include "output/output_sequence.h"

#include <functional>
#include <optional>
#include <vector>

namespace frameloom {

enum class CreatePhase : int {
    Cutting,    // the start and end pictures and the source frames of the batch
    Inserting,  // the frames of the run
};

// Runs one phase: calls work with the progress to report to and returns
// what work returned. The window opens its progress window for the phase;
// the command line names the step on its progress line.
using CreatePhaseRunner = std::function<bool(CreatePhase phase, const std::function<bool(TaskProgress*)>& work)>;

// Where the batch goes, asked once the ends are cut: the index of its first
// frame in the target, or none to make nothing.
using CreatePlace = std::function<std::optional<int>(int frames)>;

struct CreateJob {
    // The rectangles to cut; read only after the frame-limit check and
    // beforeCutting.
    const CropRect* start = nullptr;
    const CropRect* end = nullptr;
    GeneratorFrame frame;
    int frames = 1;  // N, at least 1
    CreationPattern pattern = CreationPattern::TrackOneWay;
    // Frames the target may hold in all; 0: no limit.
    int frameLimit = 0;
    // Called once the batch fits, before anything is cut (the window ends a
    // rectangle's marking there). May be empty.
    std::function<void()> beforeCutting;
};

enum class CreateStatus : int {
    Created,
    OverFrameLimit,  // nothing was cut
    CannotCut,       // no sources, or the start or end frame does not decode
    PlaceDeclined,   // the caller gave no place; nothing inserted
    Cancelled,       // the progress asked to stop; nothing inserted
};

struct CreateOutcome {
    CreateStatus status = CreateStatus::Created;
    // 1-based source frames that could not be decoded, in the order met
    // (their in-between frames stand black when the batch was created).
    std::vector<int> undecoded;
    // The start or end frame among them, when one is: why cutting failed.
    std::optional<int> undecodedEnd;
};

CreateOutcome CreateFrames(FrameSource& source, OutputSequence& target, RandomSource& random, const CreateJob& job,
                           const CreatePlace& place, const CreatePhaseRunner& runPhase);

}  // namespace frameloom
