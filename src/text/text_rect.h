#pragma once

// Where the text sits in the text preview, and how dragging moves it.

#include <QPoint>
#include <QPointF>
#include <QSize>

namespace frameloom {

// In preview pixels. Left and top follow dragging (and reset to 0 with the
// size toggle); right and bottom follow each rendering of the text.
struct TextRect {
    int left = 0;
    int top = 0;
    int right = 15;
    int bottom = 15;

    friend bool operator==(const TextRect&, const TextRect&) = default;
};

// Band around the rectangle that still counts as on the text.
inline constexpr int kTextHitMargin = 2;

// True when point lies within rect widened by kTextHitMargin on every side
// (edges included).
bool HitTextRect(const TextRect& rect, QPoint point);

// Moves rect by to - from, each axis on its own: a move is refused on an axis
// (that axis keeps its place) when the new left/top would be below 0, or when
// the mouse moved right/down and the new right/bottom would exceed the
// preview's width/height.
TextRect DragTextRect(const TextRect& rect, QPoint from, QPoint to, QSize preview);

// Frame position of the text: left · sx, top · sy with sx = frame width /
// preview width, sy = frame height / preview height (single precision).
// An empty preview maps 1:1.
QPointF TextFramePosition(const TextRect& rect, QSize frame, QSize preview);

// rect with right and bottom set from a rendered text of textSize frame
// pixels, expressed in preview pixels so the hit area covers the text as
// shown.
TextRect WithTextSize(const TextRect& rect, QSize textSize, QSize frame, QSize preview);

}  // namespace frameloom
