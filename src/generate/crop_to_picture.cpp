#include "generate/crop_to_picture.h"

#include <algorithm>
#include <cmath>

namespace frameloom {

namespace {

// Cuts the area from (L, T) up to but not including (R, B), source pixels as
// floating-point numbers, out of source and scales it into target. The far
// edges stop at the picture's right and bottom border: the editor lets a
// rectangle's last column lie on the column just past the picture (Right can
// reach the displayed width), and that line is the border, not a column of
// black. Widths are the truncated differences; a cut thinner than a pixel
// still takes one pixel so that every rectangle yields a frame.
bool cutAndScale(double L, double T, double R, double B, const ImagingEngine& source, ImagingEngine& target,
                 QSize output)
{
    target.FreeBitmap();
    if (!source.HasBitmap())
        return false;
    R = std::min(R, double(source.BitmapWidth()));
    B = std::min(B, double(source.BitmapHeight()));
    const int w = std::max(1, static_cast<int>(R - L));
    const int h = std::max(1, static_cast<int>(B - T));
    if (!IsAcceptablePictureSize(w, h))
        return false;
    if (target.CreateBitmap(w, h, 24) != kEngineOk)
        return false;
    return target.Fill(qRgb(0, 0, 0)) == kEngineOk
           && target.Combine(0, 0, w, h, source, static_cast<int>(L), static_cast<int>(T), CombineOp::Copy) == kEngineOk
           && target.Size(output.width(), output.height()) == kEngineOk;
}

struct RelativeEdges {
    double left, top, right, bottom;
};

// The right column and bottom row belong to the rectangle, so its far edges
// lie one viewer pixel past Right and Bottom.
RelativeEdges relativeEdges(const CropRect& r)
{
    const double perZoom = 100.0 / (r.Zoom > 0 ? r.Zoom : 100);
    auto rel = [&](int v, int size) { return size > 0 ? std::min(1.0, v * perZoom / size) : 0.0; };
    return {rel(r.Left, r.ImageWidth), rel(r.Top, r.ImageHeight), rel(r.Right + 1, r.ImageWidth),
            rel(r.Bottom + 1, r.ImageHeight)};
}

}  // namespace

QSize OutputFrameSize(bool large)
{
    return {large ? int(FrameGeometry::kLargeWidth) : int(FrameGeometry::kSmallWidth), int(FrameGeometry::kHeight)};
}

bool CropToPicture(const CropRect& r, const ImagingEngine& source, ImagingEngine& target, int zoom, QSize output)
{
    const double f = (zoom > 0 ? zoom : 100) * 0.01;
    return cutAndScale(r.Left / f, r.Top / f, (r.Right + 1) / f, (r.Bottom + 1) / f, source, target, output);
}

bool InterpolatedCrop(const CropRect& start, const CropRect& end, int i, int d, const ImagingEngine& source,
                      ImagingEngine& target, QSize output)
{
    const RelativeEdges s = relativeEdges(start);
    const RelativeEdges e = relativeEdges(end);
    const double t = d != 0 ? double(i) / d : 0.0;
    const double sw = source.SrcWidth() > 0 ? source.SrcWidth() : source.BitmapWidth();
    const double sh = source.SrcHeight() > 0 ? source.SrcHeight() : source.BitmapHeight();
    const double L = sw * (s.left + (e.left - s.left) * t);
    const double R = sw * (s.right + (e.right - s.right) * t);
    const double T = sh * (s.top + (e.top - s.top) * t);
    const double B = sh * (s.bottom + (e.bottom - s.bottom) * t);
    return cutAndScale(L, T, R, B, source, target, output);
}

}  // namespace frameloom
