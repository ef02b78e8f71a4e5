// Rotate: clockwise on screen, by hundredths of a degree. The picture grows
// to the bounding box of the turned picture; what the turned picture does not
// cover takes the fill colour. Quarter turns move pixels exactly; other
// angles sample bilinearly.

#include "engine/imaging_engine.h"

#include "engine/picture_format.h"

#include <cmath>

namespace frameloom {

namespace {

enum : int {
    kFullTurn = 36000,
    kQuarterTurn = 9000,
};

// Walks the output and looks up the source pixel for each position, so every output pixel is
// written exactly once. quarters must be 0 to 3, which Rotate's reduction of the angle ensures; 0
// gives a plain copy.
QImage QuarterTurns(const QImage& src, int quarters)
{
    const int w = src.width(), h = src.height();
    const bool swap = quarters % 2 == 1;
    QImage out(swap ? h : w, swap ? w : h, QImage::Format_RGB888);
    if (out.isNull())
        return out;
    for (int y = 0; y < out.height(); ++y) {
        uchar* d = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            int sx = x, sy = y;
            switch (quarters) {
            case 1:
                // With w = 3 and h = 2 the output is 2 × 3, and its top left pixel reads source
                // (0, 1), the bottom left corner, as a clockwise turn needs.
                sx = y;
                sy = h - 1 - x;
                break;
            case 2:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 3:
                sx = w - 1 - y;
                sy = x;
                break;
            default:
                break;
            }
            const uchar* s = src.constScanLine(sy) + 3 * sx;
            d[3 * x] = s[0];
            d[3 * x + 1] = s[1];
            d[3 * x + 2] = s[2];
        }
    }
    return out;
}

QImage AnyAngle(const QImage& src, double radians, QRgb fill)
{
    const int w = src.width(), h = src.height();
    const double c = std::cos(radians), s = std::sin(radians);
    // A small tolerance keeps e.g. 0.01° from adding a whole row.
    const double bw = std::fabs(w * c) + std::fabs(h * s);
    const double bh = std::fabs(w * s) + std::fabs(h * c);
    // Rounded up so the corners fit: 100 × 50 at 30° spans about 111.6 × 93.3 and gives 112 × 94.
    // The sizes stay 64-bit until the check below has passed, and only then are narrowed to int.
    const qint64 ow = std::max<qint64>(1, qint64(std::ceil(bw - 1e-6)));
    const qint64 oh = std::max<qint64>(1, qint64(std::ceil(bh - 1e-6)));
    if (!IsAcceptablePictureSize(ow, oh))
        return QImage();
    QImage out(int(ow), int(oh), QImage::Format_RGB888);
    if (out.isNull())
        return out;
    const uchar fr = uchar(qRed(fill)), fg = uchar(qGreen(fill)), fb = uchar(qBlue(fill));
    for (int y = 0; y < out.height(); ++y) {
        uchar* d = out.scanLine(y);
        // Offsets run from the output's centre to the pixel's centre, hence the 0.5: with ow =
        // 112, column 0 has dx = -55.5.
        const double dy = y + 0.5 - oh / 2.0;
        for (int x = 0; x < out.width(); ++x) {
            const double dx = x + 0.5 - ow / 2.0;
            // Inverse of the clockwise turn (y grows downwards).
            const double sx = c * dx + s * dy + w / 2.0;
            const double sy = -s * dx + c * dy + h / 2.0;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
                d[3 * x] = fr;
                d[3 * x + 1] = fg;
                d[3 * x + 2] = fb;
                continue;
            }
            // Sample positions count from pixel centres. Within half a pixel of the border the
            // clamp repeats the edge pixel, so the fill is never blended in: sx = 0.3 gives px =
            // 0.
            const double px = std::clamp(sx - 0.5, 0.0, double(w - 1));
            const double py = std::clamp(sy - 0.5, 0.0, double(h - 1));
            const int x0 = int(px), y0 = int(py);
            // On the last column or row the neighbour is the pixel itself, which keeps the reads
            // inside the picture.
            const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
            const double ax = px - x0, ay = py - y0;
            const uchar* r0 = src.constScanLine(y0);
            const uchar* r1 = src.constScanLine(y1);
            for (int ch = 0; ch < 3; ++ch) {
                const double top = r0[3 * x0 + ch] * (1 - ax) + r0[3 * x1 + ch] * ax;
                const double bottom = r1[3 * x0 + ch] * (1 - ax) + r1[3 * x1 + ch] * ax;
                d[3 * x + ch] = uchar(Clamp255(int(std::lround(top * (1 - ay) + bottom * ay))));
            }
        }
    }
    return out;
}

}  // namespace

int ImagingEngine::Rotate(int hundredthsOfDegree, QRgb fill)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    // The remainder keeps the sign of its operand, so a full turn is added and reduced again:
    // -9000 becomes 27000, three quarters clockwise.
    const int angle = ((hundredthsOfDegree % kFullTurn) + kFullTurn) % kFullTurn;
    QImage& p = current();
    const QImage src = To24Bits(p);
    if (src.isNull())
        return kEngineOutOfMemory;
    QImage turned = angle % kQuarterTurn == 0 ? QuarterTurns(src, angle / kQuarterTurn)
                                              : AnyAngle(src, angle / 100.0 * 3.14159265358979323846 / 180.0, fill);
    if (turned.isNull())
        return kEngineTooLarge;
    // Assigned only once the turn has succeeded, so the error returns above leave the current
    // picture unchanged.
    p = turned;
    return kEngineOk;
}

}  // namespace frameloom
