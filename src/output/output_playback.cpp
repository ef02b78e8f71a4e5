/*
 * Steps the shared current frame on timer ticks or single-step calls. Moves go through
 * SetCurrentFrame, which clamps to the slider range, so UpdateFrameRange must have run after the
 * last change in frame count.
 */
#include "output/output_playback.h"

namespace frameloom {

bool OutputPlayback::Play(WorkMode mode)
{
    playing_ = true;
    interval_ = PlaybackIntervalFor(mode);
    // With a single frame this sets 1 to 1 and returns false, though playback has started.
    if (sequences_.CurrentFrame() == sequences_.FrameCount(mode))
        return sequences_.SetCurrentFrame(1);
    return false;
}

bool OutputPlayback::Stop()
{
    const bool was = playing_;
    playing_ = false;
    return was;
}

TickResult OutputPlayback::Tick(WorkMode mode)
{
    if (!playing_)
        return TickResult::Idle;
    const int next = sequences_.CurrentFrame() + 1;
    if (next <= sequences_.FrameCount(mode)) {
        sequences_.SetCurrentFrame(next);
        return TickResult::Advanced;
    }
    if (repeat_) {
        sequences_.SetCurrentFrame(1);
        return TickResult::Restarted;
    }
    // CurrentFrame stays on the last frame, so the next Play starts over from 1.
    playing_ = false;
    return TickResult::Stopped;
}

bool OutputPlayback::Back()
{
    const int previous = sequences_.CurrentFrame() - 1;
    return previous >= 1 && sequences_.SetCurrentFrame(previous);
}

bool OutputPlayback::Next(WorkMode mode)
{
    const int next = sequences_.CurrentFrame() + 1;
    return next <= sequences_.FrameCount(mode) && sequences_.SetCurrentFrame(next);
}

}  // namespace frameloom
