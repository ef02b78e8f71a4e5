#include "effects/apply_to_all.h"

#include <algorithm>
#include <exception>
#include <new>

namespace frameloom {

namespace {

// The previous frame of a stable apply: what it reduced and what it became.
struct PreviousFrame {
    QImage source;
    QImage reduced;
};

int ProcessOneFrame(const QImage& baseFrame, const SharedPalette& palette, const EffectChoice& choice,
                    const FrameProcessor& process, PreviousFrame* previous, QImage& result)
{
    ImagingEngine work;
    work.SetBitmap(baseFrame);
    for (int entry = 0; entry < int(palette.size()); ++entry)
        work.SetUserPalette(entry, palette[std::size_t(entry)]);
    if (previous && !previous->source.isNull())
        work.SetStableReference(previous->source, previous->reduced);
    if (int r = process(work, choice); r != kEngineOk)
        return r;
    // Anything but an 8-bit picture would break the promise that the
    // sequence now saves with the shared palette.
    if (work.BitmapBits() != 8)
        return kEngineBadFormat;
    result = work.Bitmap();
    if (previous)
        *previous = {work.LastReducedSource(), result};
    return kEngineOk;
}

}  // namespace

ApplyOutcome ApplyEffectToAll(ImagingEngine& base, ImagingEngine& edited, int frameCount, int currentIndex,
                              const EffectChoice& choice, AppliedEffect& applied, SharedPalette& palette,
                              const std::function<void()>& recordUndo, const ApplyOptions& options)
{
    ApplyOutcome outcome;
    const int n = std::min({frameCount, base.BitmapListCount(), edited.BitmapListCount()});
    if (n <= 0)
        return outcome;

    applied = choice;
    if (recordUndo)
        recordUndo();

    try {
        outcome.failure = BuildSharedPalette(base, n, choice, palette);
        PreviousFrame previous;
        for (int i = 0; i < n && outcome.Completed(); ++i) {
            // Asked before the frame's index is set: whatever runs meanwhile
            // cannot move it under the frame being written.
            if (options.progress && !options.progress->Continue(i, n)) {
                outcome.cancelled = true;
                break;
            }
            base.SetBitmapListIndex(i);
            edited.SetBitmapListIndex(i);
            QImage result;
            outcome.failure = ProcessOneFrame(base.BitmapListItem(i), palette, choice, options.process,
                                              options.stable ? &previous : nullptr, result);
            if (!outcome.Completed())
                break;
            edited.SetBitmap(result);
            ++outcome.processed;
        }
    } catch (const std::bad_alloc&) {
        outcome.failure = kEngineOutOfMemory;
    } catch (const std::exception&) {
        outcome.failure = kEngineAborted;
    }

    base.SetBitmapListIndex(currentIndex);
    edited.SetBitmapListIndex(currentIndex);
    return outcome;
}

}  // namespace frameloom
