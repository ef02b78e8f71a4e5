#pragma once

// Which part of a crop frame lies under the mouse, and the pointer shown there.
// The codes are column (1 left, 2 middle, 3 right) plus row offset (0 top,
// 3 middle, 6 bottom).

#include <array>
#include <cstdint>

namespace frameloom {

enum class HitCode : int {
    Outside = 0,
    TopLeft = 1,
    Top = 2,
    TopRight = 3,
    Left = 4,
    Inside = 5,
    Right = 6,
    BottomLeft = 7,
    Bottom = 8,
    BottomRight = 9,
};

// Mouse pointer given to the viewer. Default (0) means "not over the frame".
enum class PointerShape : int16_t {
    Default = 0,
    SizeNwSe = 1,  // diagonal, north-west to south-east
    SizeNs = 2,    // vertical
    SizeNeSw = 3,  // diagonal, north-east to south-west
    SizeWe = 4,    // horizontal
    Move = 5,      // four arrows
};

inline constexpr std::array<PointerShape, 10> kPointerForHitCode = {
    PointerShape::Default,   // Outside
    PointerShape::SizeNwSe,  // TopLeft
    PointerShape::SizeNs,    // Top
    PointerShape::SizeNeSw,  // TopRight
    PointerShape::SizeWe,    // Left
    PointerShape::Move,      // Inside
    PointerShape::SizeWe,    // Right
    PointerShape::SizeNeSw,  // BottomLeft
    PointerShape::SizeNs,    // Bottom
    PointerShape::SizeNwSe,  // BottomRight
};

inline constexpr PointerShape PointerFor(HitCode code)
{
    return kPointerForHitCode[static_cast<int>(code)];
}

// The edges a hit code drags.
inline constexpr bool MovesTop(HitCode c)
{
    return c == HitCode::TopLeft || c == HitCode::Top || c == HitCode::TopRight;
}
inline constexpr bool MovesBottom(HitCode c)
{
    return c == HitCode::BottomLeft || c == HitCode::Bottom || c == HitCode::BottomRight;
}
inline constexpr bool MovesLeft(HitCode c)
{
    return c == HitCode::TopLeft || c == HitCode::Left || c == HitCode::BottomLeft;
}
inline constexpr bool MovesRight(HitCode c)
{
    return c == HitCode::TopRight || c == HitCode::Right || c == HitCode::BottomRight;
}

}  // namespace frameloom
