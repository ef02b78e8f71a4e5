#pragma once

// Photo-like test frames for the engine benchmarks: a sky gradient, rolling
// hills with shading, and several octaves of value noise for texture, so the
// colour statistics resemble a landscape photo rather than a test chart.
// Frame k pans the scene by k pixels, as a generated animation would.

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frameloom::bench {

inline double ValueNoise(double x, double y)
{
    auto hash = [](int xi, int yi) {
        uint32_t h = uint32_t(xi) * 374761393u + uint32_t(yi) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return double(h ^ (h >> 16)) / 4294967295.0;
    };
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy;
}

inline double Texture(double x, double y)
{
    double v = 0, amplitude = 0.5, frequency = 1.0 / 32;
    for (int octave = 0; octave < 5; ++octave) {
        v += amplitude * ValueNoise(x * frequency, y * frequency);
        amplitude *= 0.5;
        frequency *= 2;
    }
    return v;  // about 0..1
}

inline void PaintScene(QImage& p, int top, int width, int height, int pan)
{
    for (int y = 0; y < height; ++y) {
        uchar* d = p.scanLine(top + y);
        for (int x = 0; x < width; ++x) {
            const double sx = x + pan;
            const double t = Texture(sx, y);
            const double horizon = height * (0.45 + 0.15 * std::sin(sx * 0.021) + 0.05 * std::sin(sx * 0.07));
            double r, g, b;
            if (y < horizon) {
                const double k = y / horizon;  // sky: deep blue to pale haze, with clouds
                const double cloud = std::clamp((t - 0.55) * 4, 0.0, 1.0);
                r = 60 + 120 * k + cloud * 90;
                g = 110 + 90 * k + cloud * 70;
                b = 200 + 40 * k + cloud * 15;
            } else {
                const double shade = 0.6 + 0.4 * std::cos((sx - y) * 0.05);  // hill shading
                r = (70 + 90 * t) * shade;
                g = (100 + 110 * t) * shade;
                b = (40 + 50 * t) * shade;
            }
            d[3 * x] = uchar(std::clamp(int(r), 0, 255));
            d[3 * x + 1] = uchar(std::clamp(int(g), 0, 255));
            d[3 * x + 2] = uchar(std::clamp(int(b), 0, 255));
        }
    }
}

// count frames of width × height stacked vertically (count 1: one frame).
inline QImage PhotoLikeStrip(int width, int height, int count)
{
    QImage p(width, height * count, QImage::Format_RGB888);
    for (int k = 0; k < count; ++k)
        PaintScene(p, k * height, width, height, 3 * k);
    return p;
}

}  // namespace frameloom::bench
