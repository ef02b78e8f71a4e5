#pragma once

// One crop rectangle of the crop editor, in screen pixels of the source viewer
// measured from the top-left corner of the displayed (zoomed) picture. Right
// and Bottom are the last column and row *on* the frame line, so the default
// large rectangle (0, 0)-(255, 63) covers 256 × 64 screen pixels.

#include "output/frame_size.h"

#include <QRgb>
#include <QString>

#include <cstdint>

namespace frameloom {

struct CropRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = FrameGeometry::kLargeWidth - 1;
    int32_t Bottom = FrameGeometry::kHeight - 1;
    int32_t Frame = 1;                                // 1-based global source frame number
    bool Shown = false;                               // drawn and editable; true exactly while its button is down
    int32_t Zoom = 100;                               // viewer zoom percentage Left .. Bottom were taken at
    int32_t ImageWidth = FrameGeometry::kLargeWidth;  // source picture size at the last commit
    int32_t ImageHeight = FrameGeometry::kHeight;     // (the default frame size before it)
    bool Marked = false;                              // its button was clicked since the last reset

    [[nodiscard]] int32_t Width() const { return Right - Left; }
    [[nodiscard]] int32_t Height() const { return Bottom - Top; }
    bool operator==(const CropRect&) const = default;
};

// The colours the frames of the two rectangles are drawn in on the viewer,
// so that the user tells them apart: the start rectangle's frame is blue,
// the end rectangle's red.
inline constexpr QRgb kStartFrameColour = qRgb(0, 0, 255);
inline constexpr QRgb kEndFrameColour = qRgb(255, 0, 0);

// "Start %d:(%d,%d)-(%d,%d)" and "End ...": frame, left, top and the size
// counted in pixels on the line (Right − Left + 1).
QString StartPosText(const CropRect& r);
QString EndPosText(const CropRect& r);

}  // namespace frameloom
