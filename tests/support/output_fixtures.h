#pragma once

// Small pictures for the output tests: flat frames told apart by colour, and
// frames whose colours the panel shows exactly (5 bits per channel).

#include <QColor>
#include <QImage>

namespace frameloom::test {

// A w × h 24-bit picture filled with one colour.
inline QImage Flat(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor::fromRgb(colour));
    return image;
}

// A distinct flat colour per number (exact in 5 bits per channel).
inline QRgb Shade(int n)
{
    return qRgb((n * 40) & 0xF8, (n * 88 + 16) & 0xF8, (255 - n * 24) & 0xF8);
}

// Vertical stripes of eight colours that the panel can show exactly, offset by
// `phase` so frames differ.
inline QImage Stripes(int w, int h, int phase)
{
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, Shade(((x / 8) + phase + y / 16) % 8));
    return image;
}

// Pixel noise that deflates badly: a large still of it is far over 16384 bytes.
inline QImage Noise(int w, int h, unsigned seed)
{
    QImage image(w, h, QImage::Format_RGB888);
    unsigned s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            image.setPixel(x, y, qRgb((s >> 8) & 0xF8, (s >> 16) & 0xF8, (s >> 24) & 0xF8));
        }
    return image;
}

}  // namespace frameloom::test
