#pragma once

// The two picture sizes of the panel: LARGE 256 × 64 and SMALL 64 × 64.

namespace frameloom {

enum class FrameSize : int {
    Large = 0,
    Small = 1,
};

// Scoped in a struct so the names cannot clash with other subsystems' own
// frame-size constants.
struct FrameGeometry {
    enum : int {
        kLargeWidth = 256,
        kSmallWidth = 64,
        kHeight = 64,
    };
};

constexpr int FrameWidthOf(FrameSize size)
{
    return size == FrameSize::Large ? int(FrameGeometry::kLargeWidth) : int(FrameGeometry::kSmallWidth);
}

constexpr FrameSize OtherSize(FrameSize size)
{
    return size == FrameSize::Large ? FrameSize::Small : FrameSize::Large;
}

}  // namespace frameloom
