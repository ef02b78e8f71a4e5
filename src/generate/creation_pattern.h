#pragma once

// The creation patterns of the cbCutK list: the item index p gives the kind
// (p / 2) and the direction (p odd: there and back). Items beyond the last
// make no in-between frames.

namespace frameloom {

enum class CreationPattern : int {
    TrackOneWay = 0,
    TrackThereAndBack = 1,
    DissolveOneWay = 2,
    DissolveThereAndBack = 3,
    WipeDownOneWay = 4,
    WipeDownThereAndBack = 5,
    WipeRightOneWay = 6,
    WipeRightThereAndBack = 7,
};
inline constexpr int kCreationPatternCount = 8;

enum class PatternKind : int {
    Track = 0,
    Dissolve = 1,
    WipeDown = 2,
    WipeRight = 3,
};

inline constexpr PatternKind PatternKindOf(CreationPattern pattern)
{
    return PatternKind(int(pattern) / 2);
}
inline constexpr bool IsThereAndBack(CreationPattern pattern)
{
    return int(pattern) % 2 == 1;
}

}  // namespace frameloom
