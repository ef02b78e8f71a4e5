#include "text/text_motion.h"

#include <cstdint>
#include <cstdlib>

namespace frameloom {

namespace {

struct Run {
    QPoint from;
    QPoint to;
};

Run ScrollRun(TextMotionKind kind, QPoint at, QRect ink, QSize frame)
{
    // The leading edge of the glyphs moves in one column (row) past the
    // frame's edge; the trailing edge leaves one column (row) before the
    // opposite edge.
    const int enterLeft = frame.width() - 1 - ink.left();
    const int leaveLeft = -ink.right();
    const int enterTop = frame.height() - 1 - ink.top();
    const int leaveTop = -ink.bottom();
    switch (kind) {
    case TextMotionKind::ScrollLeft:
        return {{enterLeft, at.y()}, {leaveLeft, at.y()}};
    case TextMotionKind::ScrollRight:
        return {{leaveLeft, at.y()}, {enterLeft, at.y()}};
    case TextMotionKind::ScrollUp:
        return {{at.x(), enterTop}, {at.x(), leaveTop}};
    case TextMotionKind::ScrollDown:
        return {{at.x(), leaveTop}, {at.x(), enterTop}};
    default:
        return {at, at};
    }
}

}  // namespace

TextMotionKind MotionKindOfItem(int item)
{
    return item >= 0 && item < kTextMotionCount ? TextMotionKind(item) : TextMotionKind::Still;
}

bool IsScroll(TextMotionKind kind)
{
    return kind == TextMotionKind::ScrollLeft || kind == TextMotionKind::ScrollRight || kind == TextMotionKind::ScrollUp
           || kind == TextMotionKind::ScrollDown;
}

int EvenStep(int distance, int k, int steps)
{
    if (steps <= 0)
        return 0;
    // Twice the exact value, plus one step, halved: rounding to nearest in
    // whole numbers. 64 bits: distance · k may pass 32.
    const std::int64_t magnitude = std::llabs(std::int64_t(distance));
    const std::int64_t rounded = (2 * magnitude * k + steps) / (2 * std::int64_t(steps));
    return int(distance < 0 ? -rounded : rounded);
}

std::vector<QPoint> MotionPlaces(const TextMotion& motion, QPoint at, QRect ink, QSize frame, int frames)
{
    if (frames <= 0)
        return {};
    if (!ink.isValid())
        ink = QRect(0, 0, 1, 1);
    Run run{at, at};
    if (motion.kind == TextMotionKind::Travel)
        run = {at, motion.to};
    else if (IsScroll(motion.kind))
        run = ScrollRun(motion.kind, at, ink, frame);

    const QPoint distance = run.to - run.from;
    std::vector<QPoint> places;
    places.reserve(std::size_t(frames));
    for (int k = 0; k < frames; ++k)
        places.push_back(run.from
                         + QPoint(EvenStep(distance.x(), k, frames - 1), EvenStep(distance.y(), k, frames - 1)));
    return places;
}

}  // namespace frameloom
