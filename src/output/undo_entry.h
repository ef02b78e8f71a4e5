#pragma once

// One recorded change of the undo history: copies of the frames a change is
// about to overwrite, and the applied-effect record that held before it.
// Entries hold independent picture copies, never pointers into a sequence.

#include "effects/effect_choice.h"
#include "engine/imaging_engine.h"
#include "output/frame_size.h"

#include <optional>

namespace frameloom {

struct UndoEntry {
    int start = 0;  // 0-based list index of the first recorded frame
    int count = 0;  // number of recorded frames
    // Copies of BaseFrames / EditedFrames [start, start + count), or none.
    std::optional<ImagingEngine> base;
    std::optional<ImagingEngine> edited;
    AppliedEffect applied{};  // all zero when the change recorded none
    // Set when the change took the recorded frames out of this sequence
    // (delete, clear): undo puts them back in at start instead of over the
    // frames there.
    std::optional<FrameSize> removedFrom;
};

}  // namespace frameloom
