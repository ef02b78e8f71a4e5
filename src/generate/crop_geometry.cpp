/*
 * Turns pointer positions and drag steps into new crop rectangles, and rectangles into viewer
 * coordinates and scroll offsets. No state is kept between calls: the functions edit the rectangle
 * passed in or return a value. HitTest yields the code by which the drag and resize functions
 * decide which edges follow the pointer. A fixed-aspect resize first computes a size, then shrinks
 * it to the room beside the anchor, and only then writes edges, because the shrinking reads the
 * old ones.
 */
#include "generate/crop_geometry.h"

#include <algorithm>
#include <cstdint>

namespace frameloom {

namespace {

// Cuts toward zero, so -0.9 becomes 0 and not -1.
int trunc(double v)
{
    return static_cast<int>(v);
}

}  // namespace

HitCode HitTest(const CropRect& r, const ViewerGeometry& g, int x, int y)
{
    const int L = trunc(g.DstLeft) + r.Left;
    const int T = trunc(g.DstTop) + r.Top;
    const int R = trunc(g.DstLeft) + r.Right;
    const int B = trunc(g.DstTop) + r.Bottom;
    if (x < L - kHandleReach || x > R + kHandleReach || y < T - kHandleReach || y > B + kHandleReach)
        return HitCode::Outside;
    // Column 1 to 3 plus row 0, 3 or 6 gives 1 to 9 in reading order, which HitCode's values must
    // match. Where the bands of a narrow rectangle overlap, left and top win.
    const int column = x < L + 3 ? 1 : (x < R - 2 ? 2 : 3);
    const int row = y < T + 3 ? 0 : (y < B - 2 ? 3 : 6);
    return static_cast<HitCode>(column + row);
}

// Meeting edges already count: with Left 10 and Right 20, moving the left edge by 10 returns true.
bool DragWouldTurnOver(const CropRect& r, HitCode hit, int dx, int dy)
{
    return (MovesTop(hit) && r.Top + dy >= r.Bottom) || (MovesBottom(hit) && r.Bottom + dy <= r.Top)
           || (MovesLeft(hit) && r.Left + dx >= r.Right) || (MovesRight(hit) && r.Right + dx <= r.Left);
}

void MoveRect(CropRect& r, int dx, int dy, int W, int H)
{
    // The limit leaves room for the whole width: 200 to 250 with W 255 and dx 20 stops at newLeft
    // 205, not 220.
    const int newLeft = std::min(std::max(0, r.Left + dx), W - (r.Right - r.Left));
    const int newTop = std::min(std::max(0, r.Top + dy), H - (r.Bottom - r.Top));
    // Right and Bottom go first, since the step really taken is measured from the old Left and
    // Top.
    r.Right += newLeft - r.Left;
    r.Bottom += newTop - r.Top;
    r.Left = newLeft;
    r.Top = newTop;
}

void ResizeFree(CropRect& r, HitCode hit, int dx, int dy, int W, int H)
{
    // The minimum side is applied last and so has the final say: Top 30, Bottom 50 and dy 15 give
    // 40, not 45.
    if (MovesTop(hit))
        r.Top = std::min(std::max(0, r.Top + dy), r.Bottom - kMinCropSide);
    if (MovesBottom(hit))
        r.Bottom = std::max(std::min(H, r.Bottom + dy), r.Top + kMinCropSide);
    if (MovesLeft(hit))
        r.Left = std::min(std::max(0, r.Left + dx), r.Right - kMinCropSide);
    if (MovesRight(hit))
        r.Right = std::max(std::min(W, r.Right + dx), r.Left + kMinCropSide);
}

namespace {

// One resize of a rectangle that keeps its aspect: the new width and height
// from the drag, then corrected against the side or sides that stay and the
// picture (W × H), each correction recomputing the other side from the ratio.
struct AspectResize {
    // A reference, so the place functions change the caller's rectangle. ResizeFixed fills the
    // first five fields by position; keep their order.
    CropRect& r;
    int W;
    int H;
    // Being 64 bits wide, these keep the products in byW and byH from overflowing int before the
    // division. Both must be above zero.
    std::int64_t Aw;
    std::int64_t Ah;
    int nw = 0;
    int nh = 0;

    [[nodiscard]] int byW(int w) const { return static_cast<int>(w * Ah / Aw); }
    [[nodiscard]] int byH(int h) const { return static_cast<int>(h * Aw / Ah); }

    // Sets nw and nh from the drag alone, without looking at the picture. A corner follows its
    // longer side, width on a tie; the other side comes from the ratio.
    void start(HitCode hit, int dx, int dy)
    {
        const int code = static_cast<int>(hit);
        const int w = r.Right - r.Left;
        const int h = r.Bottom - r.Top;
        // A left or top edge grows the rectangle by moving in the negative direction, so its step
        // is negated. Codes below 5 are the top row and Left, and Left ignores sdy.
        const int sdx = MovesLeft(hit) ? -dx : dx;
        const int sdy = code < 5 ? -dy : dy;
        const bool corner = code == 1 || code == 3 || code == 7 || code == 9;
        const bool widthDriven = hit == HitCode::Left || hit == HitCode::Right || (corner && w >= h);
        if (widthDriven) {
            nw = std::max(w + sdx, int(kMinCropSide));
            nh = byW(nw);
            // When the derived side is too short, it drives instead: at 4 : 1, nw 30 gives nh 7,
            // which becomes 10 with nw 40.
            if (nh < kMinCropSide) {
                nh = kMinCropSide;
                nw = static_cast<int>(kMinCropSide * Aw / Ah);
            }
        } else {
            nh = std::max(h + sdy, int(kMinCropSide));
            nw = byH(nh);
            if (nw < kMinCropSide) {
                nw = kMinCropSide;
                nh = static_cast<int>(kMinCropSide * Ah / Aw);
            }
        }
    }

    // The fits run after the minimum and do not check it again: at 4 : 1 with Right 30, nw 40 is
    // cut to 30 and nh to 7.
    void fitRightAnchor()
    {
        if (r.Right - nw < 0) {
            nw = r.Right;
            nh = byW(nw);
        }
    }
    void fitLeftAnchor()
    {
        if (r.Left + nw > W) {
            nw = W - r.Left;
            nh = byW(nw);
        }
    }
    void fitBottomAnchor()
    {
        if (r.Bottom - nh < 0) {
            nh = r.Bottom;
            nw = byH(nh);
        }
    }
    void fitTopAnchor()
    {
        if (r.Top + nh > H) {
            nh = H - r.Top;
            nw = byH(nh);
        }
    }
    // Half the width must fit on each side of cx: with cx 50, nw 120 is cut to 100. The second
    // test sees the width already cut.
    void fitCentreX(int cx)
    {
        if (cx - nw / 2 < 0) {
            nw = 2 * cx;
            nh = byW(nw);
        }
        if (cx + nw / 2 > W) {
            nw = 2 * (W - cx);
            nh = byW(nw);
        }
    }
    void fitCentreY(int cy)
    {
        if (cy - nh / 2 < 0) {
            nh = 2 * cy;
            nw = byH(nh);
        }
        if (cy + nh / 2 > H) {
            nh = 2 * (H - cy);
            nw = byH(nh);
        }
    }

    // A corner moves, the opposite corner stays.
    void placeCorner(HitCode hit)
    {
        const bool left = hit == HitCode::TopLeft || hit == HitCode::BottomLeft;
        const bool top = hit == HitCode::TopLeft || hit == HitCode::TopRight;
        // The order is harmless, because the second fit can only shrink both sides and so cannot
        // undo the first.
        if (left)
            fitRightAnchor();
        else
            fitLeftAnchor();
        if (top)
            fitBottomAnchor();
        else
            fitTopAnchor();
        if (left)
            r.Left = r.Right - nw;
        if (top)
            r.Top = r.Bottom - nh;
        else
            r.Bottom = r.Top + nh;
        if (!left)
            r.Right = r.Left + nw;
    }

    // The top or bottom side moves; the rectangle keeps its centre across.
    void placeTopOrBottom(HitCode hit)
    {
        // Read before any edge changes, or the centre would drift with the new edges.
        const int cx = (r.Left + r.Right) / 2;
        if (hit == HitCode::Top)
            fitBottomAnchor();
        else
            fitTopAnchor();
        fitCentreX(cx);
        if (hit == HitCode::Top)
            r.Top = r.Bottom - nh;
        else
            r.Bottom = r.Top + nh;
        r.Left = cx - nw / 2;
        // Built from Left so that an odd width survives the halving: nw 41 around 100 gives 80 to
        // 121.
        r.Right = r.Left + nw;
    }

    // The left or right side moves; the rectangle keeps its centre down.
    void placeLeftOrRight(HitCode hit)
    {
        const int cy = (r.Top + r.Bottom) / 2;
        if (hit == HitCode::Left)
            fitRightAnchor();
        else
            fitLeftAnchor();
        fitCentreY(cy);
        if (hit == HitCode::Left)
            r.Left = r.Right - nw;
        else
            r.Right = r.Left + nw;
        r.Top = cy - nh / 2;
        r.Bottom = r.Top + nh;
    }
};

}  // namespace

void ResizeFixed(CropRect& r, HitCode hit, int dx, int dy, int W, int H, int aspectWidth, int aspectHeight)
{
    // A one-pixel-wide or -high source gives a zero aspect side; there is no
    // ratio to keep, so the rectangle stays as it is.
    if (aspectWidth <= 0 || aspectHeight <= 0)
        return;
    AspectResize resize{r, W, H, aspectWidth, aspectHeight};
    // Fills only nw and nh; r changes in the place calls, so Inside and Outside leave it alone.
    resize.start(hit, dx, dy);
    switch (hit) {
    case HitCode::TopLeft:
    case HitCode::TopRight:
    case HitCode::BottomLeft:
    case HitCode::BottomRight:
        resize.placeCorner(hit);
        break;
    case HitCode::Top:
    case HitCode::Bottom:
        resize.placeTopOrBottom(hit);
        break;
    case HitCode::Left:
    case HitCode::Right:
        resize.placeLeftOrRight(hit);
        break;
    case HitCode::Outside:
    case HitCode::Inside:
        break;
    }
}

QPoint AutoScrollShift(const CropRect& r, const ViewerGeometry& g)
{
    const int mx = g.ControlWidth < g.SrcWidth ? kAutoScrollMargin : 0;
    const int my = g.ControlHeight < g.SrcHeight ? kAutoScrollMargin : 0;

    int sx = 0;
    const int L = trunc(g.DstLeft + r.Left);
    // The near edge is tested first and wins when both edges are out of sight. It returns exactly
    // to 0, while the far edge stops mx short: control width 400, margin 16 and R 390 give -6.
    if (L < 0) {
        sx = -L;
    } else {
        const int R = trunc(g.DstLeft + r.Right);
        if (g.ControlWidth - mx < R)
            sx = g.ControlWidth - mx - R;
    }
    // A picture no wider than the panel is not scrolled sideways.
    if (sx != 0 && !(g.DstWidth > g.PanelWidth))
        sx = 0;

    int sy = 0;
    const int T = trunc(g.DstTop + r.Top);
    if (T < 0) {
        sy = -T;
    } else {
        const int B = trunc(g.DstTop + r.Bottom);
        if (g.ControlHeight - my < B)
            sy = g.ControlHeight - my - B;
    }
    if (sy != 0 && !(g.DstHeight > g.PanelHeight))
        sy = 0;
    return {sx, sy};
}

void ClampToPicture(CropRect& r, int W, int H)
{
    if (W < r.Right) {
        // The size is taken before Right is cut: 200 to 300 with W 255 becomes 155 to 255. A wider
        // rectangle than W starts at 0 and loses size.
        const int w = r.Right - r.Left;
        r.Right = W;
        r.Left = std::max(0, W - w);
    }
    if (H < r.Bottom) {
        const int h = r.Bottom - r.Top;
        r.Bottom = H;
        r.Top = std::max(0, H - h);
    }
}

QPoint CentreOffset(const CropRect& r, const ViewerGeometry& g)
{
    // Control width 400 and a rectangle from 300 to 398 leave 150 on each side, so the offset is
    // -150.
    const int sx = std::max(0, r.Left - (g.ControlWidth - (r.Right - r.Left) - 2) / 2);
    const int sy = std::max(0, r.Top - (g.ControlHeight - (r.Bottom - r.Top) - 2) / 2);
    return {-sx, -sy};
}

CropFrameShape FrameShape(const CropRect& r, const ViewerGeometry& g, QRgb colour)
{
    CropFrameShape s;
    s.colour = colour;
    s.L = trunc(g.DstLeft + r.Left);
    s.T = trunc(g.DstTop + r.Top);
    // Derived from L, not truncated separately, so the drawn width does not flicker by a pixel as
    // DstLeft's fraction changes.
    s.R = s.L + r.Right - r.Left;
    s.B = s.T + r.Bottom - r.Top;
    auto handle = [](int x, int y) { return QRect(x - kHandleReach, y - kHandleReach, kHandleSize, kHandleSize); };
    s.handles = {handle(s.L, s.T), handle(s.R, s.T), handle(s.R, s.B), handle(s.L, s.B)};
    return s;
}

CropRect DefaultCropRect(bool large, int bitmapWidth, int bitmapHeight)
{
    const int ratio = large ? 4 : 1;
    int h = FrameGeometry::kHeight;
    int w = FrameGeometry::kHeight * ratio;
    if (bitmapWidth > 0 && bitmapHeight > 0) {
        // Width is limited first, then height, each recomputing the other: large on a 200 × 30
        // picture goes to 200 × 50, then 120 × 30.
        if (w > bitmapWidth) {
            w = bitmapWidth;
            h = w / ratio;
        }
        if (h > bitmapHeight) {
            h = bitmapHeight;
            w = h * ratio;
        }
    }
    // A picture narrower than the ratio would leave no row at all (and a
    // negative Bottom); keep at least one pixel each way.
    w = std::max(w, 1);
    h = std::max(h, 1);
    CropRect r;
    r.Left = 0;
    r.Top = 0;
    r.Right = w - 1;
    r.Bottom = h - 1;
    // These are counts, one more than Right and Bottom, and describe the rectangle rather than the
    // bitmap.
    r.ImageWidth = w;
    r.ImageHeight = h;
    r.Marked = false;
    r.Frame = 1;
    r.Shown = false;
    r.Zoom = 100;
    return r;
}

QPoint ResetFrameSizeExtent(const FrameSizeInput& in)
{
    const ViewerGeometry& g = in.viewer;
    double s = 1;
    // The smaller ratio makes both sides fit; an empty view area leaves s at 1 and so the full
    // output size.
    if (in.viewWidth > 0 && in.viewHeight > 0)
        s = std::min(g.DstWidth / in.viewWidth, g.DstHeight / in.viewHeight);
    int w = 0;
    int h = 0;
    if (s >= 1) {
        w = in.large ? FrameGeometry::kLargeWidth : FrameGeometry::kSmallWidth;
        h = FrameGeometry::kHeight;
    } else {
        h = trunc(s * in.viewHeight);
        w = trunc(in.viewWidth * s);
    }
    if (in.hasPicture) {
        const int bw = g.BitmapWidth;
        const int bh = g.BitmapHeight;
        if (in.large) {
            // Up to 4 : 1 the picture's width is the limit, beyond that its height. A 200 × 100
            // picture gives 200 × 50.
            if (bw <= 4 * bh) {
                if (bw < FrameGeometry::kLargeWidth) {
                    w = bw;
                    h = w / 4;
                }
            } else if (bh < in.startImageHeight) {
                h = bh;
                w = 4 * h;
            }
        } else {
            if (bw < FrameGeometry::kSmallWidth)
                w = h = bw;
            if (bh < FrameGeometry::kSmallWidth)
                w = h = bh;
        }
    }
    // Adding a half before the cut rounds to nearest: 256 × 64 at 30 percent gives 77 × 19.
    const double f = in.zoom * 0.01;
    return {trunc(w * f + 0.5), trunc(h * f + 0.5)};
}

}  // namespace frameloom
