// Trim and Combine: rectangle work, clipped to the pictures involved.

#include "engine/imaging_engine.h"

#include "engine/picture_format.h"

#include <algorithm>

namespace frameloom {

// The request is cut to the picture before anything is copied: on a 100 × 80 picture, (-10, 0, 50,
// 200) keeps (0, 0, 40, 80).
int ImagingEngine::Trim(int left, int top, int width, int height)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    QImage& p = current();
    const QRect wanted(left, top, std::max(0, width), std::max(0, height));
    const QRect kept = wanted.intersected(p.rect());
    if (kept.isEmpty())
        return kEngineBadArgument;  // nothing of the picture left: keep it as it is
    if (kept == p.rect())
        return kEngineOk;
    QImage trimmed = p.copy(kept);
    if (trimmed.isNull())
        return kEngineOutOfMemory;
    p = trimmed;
    return kEngineOk;
}

int ImagingEngine::Combine(int dstLeft, int dstTop, int width, int height, const ImagingEngine& source, int srcLeft,
                           int srcTop, CombineOp op)
{
    // Copy the handle first: source may be this object.
    const QImage picture = source.Bitmap();
    return Combine(dstLeft, dstTop, width, height, picture, srcLeft, srcTop, op);
}

// The destination is converted to 24 bits only once an overlap is known, so a call that finds none
// leaves an 8-bit picture and its palette as they were.
int ImagingEngine::Combine(int dstLeft, int dstTop, int width, int height, const QImage& sourcePicture, int srcLeft,
                           int srcTop, CombineOp op)
{
    if (!HasBitmap() || sourcePicture.isNull())
        return kEngineNoPicture;
    if (op != CombineOp::And && op != CombineOp::Or && op != CombineOp::Add && op != CombineOp::Copy)
        return kEngineBadArgument;
    // Holding our own handle keeps the pixels alive even when source is us.
    const QImage src = To24Bits(sourcePicture);
    QImage& dst = current();
    if (src.isNull())
        return kEngineOutOfMemory;

    // Clip in 64 bits so extreme arguments cannot overflow.
    qint64 dx = dstLeft, dy = dstTop, sx = srcLeft, sy = srcTop;
    qint64 w = width, h = height;
    // A negative destination offset moves the source start by the same distance: dstLeft -5 with
    // srcLeft 0 and width 20 becomes dx 0, sx 5, w 15.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // This can only raise dx, so the cut above still holds: srcLeft -3 with dstLeft 0 and width 20
    // gives dx 3, sx 0, w 17.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // A start beyond the right edge makes its difference negative, so w ends at or below zero and
    // the test below catches it.
    w = std::min({w, qint64(dst.width()) - dx, qint64(src.width()) - sx});
    h = std::min({h, qint64(dst.height()) - dy, qint64(src.height()) - sy});
    if (w <= 0 || h <= 0)
        return kEngineOk;  // nothing overlaps: nothing to do

    if (dst.format() != QImage::Format_RGB888) {
        QImage converted = To24Bits(dst);
        if (converted.isNull())
            return kEngineOutOfMemory;
        dst = converted;
    }
    const int n = int(w) * 3;
    for (qint64 row = 0; row < h; ++row) {
        const uchar* s = src.constScanLine(int(sy + row)) + 3 * sx;
        // scanLine detaches dst if it shares pixel data with src, so a picture combined onto
        // itself is read as it was, even where the rectangles overlap.
        uchar* d = dst.scanLine(int(dy + row)) + 3 * dx;
        switch (op) {
        case CombineOp::Copy:
            std::copy(s, s + n, d);
            break;
        case CombineOp::Add:
            // The sum is taken as int before the cap: 200 + 100 = 300 is stored as 255.
            for (int i = 0; i < n; ++i)
                d[i] = uchar(std::min(255, d[i] + s[i]));
            break;
        case CombineOp::And:
            for (int i = 0; i < n; ++i)
                d[i] &= s[i];
            break;
        case CombineOp::Or:
            for (int i = 0; i < n; ++i)
                d[i] |= s[i];
            break;
        }
    }
    return kEngineOk;
}

}  // namespace frameloom
