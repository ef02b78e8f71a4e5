#pragma once

// Preview playback of the current output sequence: play, stop, one frame back
// or forward, and the repeat latch read at each tick. Playback only moves
// CurrentFrame of the OutputSequences; the window shows each frame (ShowFrame)
// and drives a QTimer with Interval() calling Tick().

#include "output/output_sequences.h"
#include "output/work_mode.h"

namespace frameloom {

enum PlaybackInterval : int {
    kStillFrameIntervalMs = 1000,
    kMovieFrameIntervalMs = 100,
};

constexpr int PlaybackIntervalFor(WorkMode mode)
{
    return mode == WorkMode::Still ? kStillFrameIntervalMs : kMovieFrameIntervalMs;
}

// What one timer tick did.
enum class TickResult {
    Advanced,   // CurrentFrame moved one forward
    Restarted,  // passed the end with repeat down: back at frame 1
    Stopped,    // passed the end without repeat: playback ended
    Idle,       // not playing: nothing happened
};

class OutputPlayback {
public:
    explicit OutputPlayback(OutputSequences& sequences) : sequences_(sequences) {}

    [[nodiscard]] bool IsPlaying() const { return playing_; }
    [[nodiscard]] bool IsRepeat() const { return repeat_; }
    void SetRepeat(bool down) { repeat_ = down; }
    // The timer interval set at the last Play.
    [[nodiscard]] int Interval() const { return interval_; }

    // Starts playing (also when already playing). Sets the interval for the
    // mode; when the last frame is current, CurrentFrame becomes 1. Returns
    // true when CurrentFrame changed (the window then shows the frame).
    bool Play(WorkMode mode);
    // Ends playback; returns true when it was playing.
    bool Stop();
    // One timer tick; see TickResult.
    TickResult Tick(WorkMode mode);
    // One frame back / forward without wrapping; true when CurrentFrame moved.
    bool Back();
    bool Next(WorkMode mode);

private:
    OutputSequences& sequences_;
    bool playing_ = false;
    bool repeat_ = false;
    int interval_ = kMovieFrameIntervalMs;
};

}  // namespace frameloom
