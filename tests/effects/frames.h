#pragma once

// Small colourful frames for the effect tests.

#include <QImage>

namespace frameloom::test {

// A 24-bit frame with a colour gradient whose hues depend on seed, so frames
// of one sequence differ from each other.
inline QImage GradientFrame(int width, int height, int seed)
{
    QImage frame(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.setPixel(x, y,
                           qRgb((x * 255 / std::max(1, width - 1) + seed * 40) % 256,
                                (y * 255 / std::max(1, height - 1) + seed * 70) % 256,
                                ((x + y) * 3 + seed * 90) % 256));
    return frame;
}

}  // namespace frameloom::test
