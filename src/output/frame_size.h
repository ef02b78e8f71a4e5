#pragma once

// The two picture sizes of the panel: LARGE 256 × 64 and SMALL 64 × 64.

namespace frameloom {

enum class FrameSize : int {
    Large = 0,
    Small = 1,
};

enum FrameGeometry : int {
    kLargeFrameWidth = 256,
    kSmallFrameWidth = 64,
    kFrameHeight = 64,
};

constexpr int FrameWidthOf(FrameSize size)
{
    return size == FrameSize::Large ? kLargeFrameWidth : kSmallFrameWidth;
}

constexpr FrameSize OtherSize(FrameSize size)
{
    return size == FrameSize::Large ? FrameSize::Small : FrameSize::Large;
}

}  // namespace frameloom
