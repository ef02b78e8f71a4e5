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

// Preview pixels of the text that stay inside the preview however far it is
// dragged right or down, so that it can always be taken again.
inline constexpr int kTextKeptInView = 8;

// Where the pointer holds the text when a drag starts: its offset from the
// text's top-left corner.
QPoint TextGrabOffset(const TextRect& rect, QPoint pointer);

// rect dragged so that its top-left corner lies at pointer - grab, which
// keeps the text under the pointer at the place it was taken. Each axis on
// its own: an axis keeps its last place when its new left (top) would be
// below 0, or when it would move further right (down) than leaves
// kTextKeptInView pixels of the preview's width (height) to the text. So the
// text may hang past the right and bottom edges (the frame cuts it off
// there), never past the left and top ones, and it rejoins the pointer as
// soon as the pointer comes back within reach.
TextRect DraggedTextRect(const TextRect& rect, QPoint grab, QPoint pointer, QSize preview);

// Frame position of the text: left · sx, top · sy with sx = frame width /
// preview width, sy = frame height / preview height (single precision).
// frame is the size of the picture the preview shows, so that the text lands
// where the preview shows it. An empty preview or frame maps 1:1.
QPointF TextFramePosition(const TextRect& rect, QSize frame, QSize preview);

// rect with right and bottom set to where a rendered text of textSize frame
// pixels, drawn at TextFramePosition (truncated), ends on the preview: the
// grab area covers the glyphs as shown. Left and top stay as dragged; the
// drawn text starts less than one frame pixel before them.
TextRect WithTextSize(const TextRect& rect, QSize textSize, QSize frame, QSize preview);

}  // namespace frameloom
