#pragma once

// Geometry of the crop editor: hit testing, drag steps, resizing with and
// without a fixed aspect, keeping the frame in sight, and the default sizes.
// Everything is integer arithmetic truncating toward zero (the behaviour users
// see depends on the exact rounding). W and H bound Right and Bottom: the
// last column and row of the displayed picture (ViewerGeometry::LastColumn
// and LastRow).

#include "generate/crop_rect.h"
#include "generate/hit_code.h"
#include "generate/viewer_geometry.h"

#include <QPoint>
#include <QRect>

#include <array>

namespace frameloom {

// Smallest side a resize leaves (free resize) or drives (fixed resize).
enum : int { kMinCropSide = 10 };
// Half the size of a corner handle; each edge catches a band this wide on
// either side of its line.
enum : int { kHandleReach = 2, kHandleSize = 5 };
// Margin kept free of the frame at the viewer's edge while scrolling.
enum : int { kAutoScrollMargin = 16 };

// x, y in control coordinates.
HitCode HitTest(const CropRect& r, const ViewerGeometry& g, int x, int y);

// True when a step of (dx, dy) on the part `hit` would turn the rectangle over.
bool DragWouldTurnOver(const CropRect& r, HitCode hit, int dx, int dy);

// Moves without resizing, kept inside 0 .. W, 0 .. H (Right can reach W).
void MoveRect(CropRect& r, int dx, int dy, int W, int H);
// Moves the edges of `hit`, keeping at least kMinCropSide on each axis.
void ResizeFree(CropRect& r, HitCode hit, int dx, int dy, int W, int H);
// Resizes keeping aspectWidth : aspectHeight, anchored at the side or corner
// opposite `hit`. A zero (or negative) aspect side leaves r unchanged.
void ResizeFixed(CropRect& r, HitCode hit, int dx, int dy, int W, int H, int aspectWidth, int aspectHeight);

// The shift of DstLeft/DstTop (and the clip offsets) that keeps r in sight
// while dragging; (0, 0) when nothing needs to scroll.
QPoint AutoScrollShift(const CropRect& r, const ViewerGeometry& g);

// Pulls r back inside W × H, keeping its size where it fits.
void ClampToPicture(CropRect& r, int W, int H);

// The DstLeft/DstTop that centre r in the control (never scrolled past the
// picture's top-left corner).
QPoint CentreOffset(const CropRect& r, const ViewerGeometry& g);

// The frame as drawn: the outline (left, top, right, bottom in control
// coordinates), the four 5 × 5 corner handles and the rectangle's colour.
struct CropFrameShape {
    int L = 0, T = 0, R = 0, B = 0;
    std::array<QRect, 4> handles;  // top-left, top-right, bottom-right, bottom-left
    QRgb colour = kStartFrameColour;
    bool operator==(const CropFrameShape&) const = default;
};
CropFrameShape FrameShape(const CropRect& r, const ViewerGeometry& g, QRgb colour);

// The starting rectangle for an import or a mode reset: the largest 4 : 1
// (large) or 1 : 1 (small) rectangle at the top-left, no bigger than the
// frame and no bigger than the picture when there is one (bitmapWidth > 0).
CropRect DefaultCropRect(bool large, int bitmapWidth, int bitmapHeight);

// Size (screen pixels, Right − Left and Bottom − Top) the frame-size reset
// gives: the output size fitted to the view area and the picture, at zoom.
struct FrameSizeInput {
    bool large = true;
    ViewerGeometry viewer;
    bool hasPicture = false;
    int viewWidth = 0;  // the panel picture's view area
    int viewHeight = 0;
    int startImageHeight = 0;  // StartRect.ImageHeight
    int zoom = 100;            // percent
};
QPoint ResetFrameSizeExtent(const FrameSizeInput& in);

}  // namespace frameloom
