#pragma once

// Applying the effect-tab choices to every frame of a sequence.

#include "effects/effect_choice.h"
#include "effects/process_frame.h"
#include "effects/shared_palette.h"
#include "engine/imaging_engine.h"
#include "engine/task_progress.h"

#include <functional>

namespace frameloom {

// The per-frame processing step; ProcessFrame unless a caller substitutes one.
using FrameProcessor = std::function<int(ImagingEngine&, const EffectChoice&)>;

struct ApplyOptions {
    // Stable apply: each frame after the first is reduced with the one
    // before as its reference (ImagingEngine::SetStableReference), so pixels
    // whose source stands still keep their palette entry and a dithered
    // animation does not shimmer where its source does not move. Off: every
    // frame is reduced on its own, as a single picture is.
    bool stable = true;
    FrameProcessor process = ProcessFrame;
    // Hears, before each frame, how many are done and may stop the apply
    // there (may be null).
    TaskProgress* progress = nullptr;
};

struct ApplyOutcome {
    int processed = 0;        // frames whose edited picture was replaced
    int failure = kEngineOk;  // first engine failure; kEngineOk when none
    bool cancelled = false;   // the progress stopped it before a frame
    [[nodiscard]] bool Completed() const { return failure == kEngineOk; }
};

// Rebuilds edited frames 0..frameCount-1 from their base frames: the strip
// of the base frames gives the shared palette (palette), then every base
// frame is processed with choice (options.process) and mapped onto that
// palette, so all frames hold 8-bit pictures whose colour table is the shared
// palette; with options.stable, frame by frame against the one before. The
// effect tab's apply to all and the command line's make both come here.
//
// Before any picture changes, applied becomes choice and recordUndo runs (it
// records both lists so the whole apply can be taken back). A failing
// engine step ends the loop: frames done so far keep their new pictures, the
// rest keep theirs. Both lists end at currentIndex. frameCount is clamped to
// the lists' counts; an empty sequence changes nothing and records nothing.
ApplyOutcome ApplyEffectToAll(ImagingEngine& base, ImagingEngine& edited, int frameCount, int currentIndex,
                              const EffectChoice& choice, AppliedEffect& applied, SharedPalette& palette,
                              const std::function<void()>& recordUndo, const ApplyOptions& options = {});

}  // namespace frameloom
