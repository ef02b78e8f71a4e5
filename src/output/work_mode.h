#pragma once

// The work mode the user picked with the three mode buttons. The numbers are
// the values the main window holds and compares, so they never change.

namespace frameloom {

enum class WorkMode : int {
    None = -1,
    Movie = 0,
    Still = 1,
    Link = 2,
};

// How many frames the two output sequences may hold together in a mode:
// movie 60, still 16, link 2; none (or anything else) 0.
enum ModeFrameMax : int {
    kMovieMaxFrames = 60,
    kStillMaxFrames = 16,
    kLinkMaxFrames = 2,
};

constexpr int MaxFramesForMode(WorkMode mode)
{
    switch (mode) {
    case WorkMode::Movie:
        return kMovieMaxFrames;
    case WorkMode::Still:
        return kStillMaxFrames;
    case WorkMode::Link:
        return kLinkMaxFrames;
    default:
        return 0;
    }
}

}  // namespace frameloom
