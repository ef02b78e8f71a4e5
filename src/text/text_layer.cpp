#include "text/text_layer.h"

#include "text/render_text.h"

#include <algorithm>

namespace frameloom {

namespace {

enum TextConversion : int {
    kTrueColourFlags = kPaletteOptimizedAlt,
    kRotateScale = 100,  // Rotate takes hundredths of a degree
};

}  // namespace

TextLayer PrepareTextLayer(const QStringList& lines, const TextStyle& style, bool grey)
{
    const TextPictures pictures = RenderText(lines, style);
    TextLayer layer;
    layer.image.SetBitmap(pictures.image);
    layer.mask.SetBitmap(pictures.mask);
    // Each step works on the rendered pictures, which exist; one that fails
    // for memory leaves the text as the step before made it, as it always has
    // (the text then goes in unturned or in colour rather than not at all).
    // A whole turn leaves the text as it is; skip the resampling it would cost.
    if (style.angle % 360 != 0) {
        static_cast<void>(layer.image.Rotate(style.angle * kRotateScale, qRgb(0, 0, 0)));
        static_cast<void>(layer.mask.Rotate(style.angle * kRotateScale, qRgb(255, 255, 255)));
    }
    if (grey) {
        static_cast<void>(layer.image.Grayscale(8));
        static_cast<void>(layer.mask.Grayscale(8));
    }
    static_cast<void>(layer.image.ColorRes(24, kTrueColourFlags, DitherCode::None, 0));
    static_cast<void>(layer.mask.ColorRes(24, kTrueColourFlags, DitherCode::None, 0));
    return layer;
}

QRect TextInk(const TextLayer& layer)
{
    const QImage& mask = layer.mask.Bitmap();
    if (mask.isNull())
        return {};
    const QImage rgb = mask.convertToFormat(QImage::Format_RGB888);
    int left = rgb.width();
    int right = -1;
    int top = rgb.height();
    int bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar* p = row + 3 * x;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int PrepareFrameForText(ImagingEngine& frame)
{
    return frame.ColorRes(24, kTrueColourFlags, DitherCode::None, 0);
}

void CompositeText(ImagingEngine& frame, const TextLayer& layer, int x, int y)
{
    // Clipped to the frame, so only a frame without a picture refuses, and
    // then there is nothing to put the text on.
    static_cast<void>(
        frame.Combine(x, y, layer.mask.BitmapWidth(), layer.mask.BitmapHeight(), layer.mask, 0, 0, CombineOp::And));
    static_cast<void>(
        frame.Combine(x, y, layer.image.BitmapWidth(), layer.image.BitmapHeight(), layer.image, 0, 0, CombineOp::Or));
}

}  // namespace frameloom
