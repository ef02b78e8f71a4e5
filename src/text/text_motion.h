#pragma once

// How an inserted text moves over the frames it goes into: where its
// top-left corner lies in each of them. Pure arithmetic on frame pixels.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace frameloom {

// The items of the motion list (message file section `FontMotion`), in order.
enum class TextMotionKind : int {
    Still = 0,       // one place in every frame, as a plain insertion
    Travel = 1,      // a straight even line from the start place to the end place
    ScrollLeft = 2,  // enters at the right edge, leaves at the left one
    ScrollRight = 3,
    ScrollUp = 4,  // enters at the bottom edge, leaves at the top one
    ScrollDown = 5,
};
inline constexpr int kTextMotionCount = 6;

// Frame coordinates farther than this from the frame are refused: a text
// that far out can never show, and the arithmetic stays far from overflow.
inline constexpr int kTextPlaceLimit = 4096;

struct TextMotion {
    TextMotionKind kind = TextMotionKind::Still;
    QPoint to;  // Travel: the last frame's top-left, frame pixels

    friend bool operator==(const TextMotion&, const TextMotion&) = default;
};

// The motion list's item as a kind; an unknown item is Still.
TextMotionKind MotionKindOfItem(int item);
bool IsScroll(TextMotionKind kind);

// Step k of a run of `steps` even steps over distance: distance · k / steps
// rounded to the nearest pixel, halves away from zero. So every step is
// ⌊distance / steps⌋ or one pixel more, and the longer steps are spread
// evenly over the run, as on a line drawn between its two ends; step 0 is 0
// and step `steps` the whole distance. No steps: 0.
int EvenStep(int distance, int k, int steps);

// The text's top-left corner in each of `frames` frames, first to last.
//   at:    the text's place: Still stays there; Travel starts there; a scroll
//          keeps its row (left, right) or column (up, down).
//   ink:   the part of the text's picture its glyphs cover, in the picture's
//          own coordinates; a scroll enters and leaves by it, so the first
//          frame shows the leading column of the glyphs just inside the
//          frame's edge and the last frame their trailing column just inside
//          the opposite edge. An empty ink box scrolls as one pixel at (0, 0).
//   frame: the frames' size.
// The first frame lies at the start place and the last at the end place;
// between them the places follow EvenStep over frames - 1 steps. A single
// frame takes the start place; no frames give no places.
std::vector<QPoint> MotionPlaces(const TextMotion& motion, QPoint at, QRect ink, QSize frame, int frames);

}  // namespace frameloom
