#pragma once

// Text pictures built pixel by pixel, for tests that follow each pixel of
// the text into the frames.

#include "text/text_layer.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <vector>

namespace frameloom::test {

struct InkPixel {
    QPoint at;
    QRgb colour;
};

// A text picture of size: the pixels of ink get their colours in the image
// and black in the mask; everything else is black in the image, white in the
// mask, as around a rendered glyph. Ink that is black itself is an outline
// pixel.
inline TextLayer InkLayer(QSize size, const std::vector<InkPixel>& ink)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::black);
    QImage mask(size, QImage::Format_RGB888);
    mask.fill(Qt::white);
    for (const InkPixel& p : ink) {
        image.setPixel(p.at, p.colour);
        mask.setPixel(p.at, qRgb(0, 0, 0));
    }
    TextLayer layer;
    layer.image.SetBitmap(image);
    layer.mask.SetBitmap(mask);
    return layer;
}

}  // namespace frameloom::test
