// window_shot_check: finds the main window in a screenshot of a whole screen
// and checks what the screen shows of it.
//
//   window_shot_check --scale S BEFORE.png SHOT.png
//
// BEFORE is the same screen without the window, SHOT with it; S the screen's
// scale (device pixels per logical pixel). The window is where the wallpaper
// drawn for that scale shows in its drag band (all but a fiftieth of the
// band's opaque pixels exactly). Then:
//   - no pixel of SHOT is the key colour (0, 255, 0);
//   - every pixel the wallpaper leaves see-through (its corners) shows the
//     screen as it was before the window came.
// Prints what it found (the window's place, its size in device pixels, the
// counts) and exits 0 when all holds, 1 when not, 3 when the window is not
// in SHOT, 2 on wrong arguments.

#include "ui/artwork.h"

#include <QGuiApplication>
#include <QImage>
#include <QPoint>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using frameloom::WallpaperPicture;

struct Sample {
    QPoint at;
    QRgb colour;
};

// Opaque pixels of the drag band, spread over it, left of the title buttons.
std::vector<Sample> bandSamples(const QImage& wall, double scale)
{
    std::vector<Sample> samples;
    const int top = int(4 * scale);
    const int bottom = int(30 * scale);
    const int left = int(20 * scale);
    const int right = int(700 * scale);
    for (int y = top; y < bottom; y += 3)
        for (int x = left + (y % 7); x < right; x += 23) {
            const QRgb pixel = wall.pixel(x, y);
            if (qAlpha(pixel) == 255)
                samples.push_back({QPoint(x, y), pixel | 0xff000000u});
        }
    return samples;
}

bool matchesAt(const QImage& shot, const std::vector<Sample>& samples, QPoint origin, int allowedMisses)
{
    int misses = 0;
    for (const Sample& s : samples)
        if ((shot.pixel(origin + s.at) | 0xff000000u) != s.colour && ++misses > allowedMisses)
            return false;
    return true;
}

std::optional<QPoint> findWindow(const QImage& shot, const QImage& wall, const std::vector<Sample>& samples)
{
    const int allowed = int(samples.size() / 50);
    const Sample& first = samples.front();
    for (int y = 0; y + wall.height() <= shot.height(); ++y)
        for (int x = 0; x + wall.width() <= shot.width(); ++x) {
            const QPoint origin(x, y);
            if ((shot.pixel(origin + first.at) | 0xff000000u) == first.colour
                && matchesAt(shot, samples, origin, allowed))
                return origin;
        }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 5 || QByteArray(argv[1]) != "--scale") {
        std::fprintf(stderr, "usage: window_shot_check --scale S BEFORE.png SHOT.png\n");
        return 2;
    }
    const double scale = std::atof(argv[2]);
    const QImage before = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32);
    const QImage shot = QImage(QString::fromLocal8Bit(argv[4])).convertToFormat(QImage::Format_RGB32);
    if (!(scale > 0) || before.isNull() || shot.isNull() || before.size() != shot.size()) {
        std::fprintf(stderr, "window_shot_check: two screenshots of one size and a scale are needed\n");
        return 2;
    }
    const QImage wall = WallpaperPicture().ForRatio(scale).convertToFormat(QImage::Format_ARGB32);

    qint64 keyPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            keyPixels += (shot.pixel(x, y) & RGB_MASK) == (qRgb(0, 255, 0) & RGB_MASK);

    const std::vector<Sample> samples = bandSamples(wall, scale);
    const std::optional<QPoint> found = findWindow(shot, wall, samples);
    if (!found) {
        std::printf("window not found at scale %g; %lld key-colour pixels\n", scale, keyPixels);
        return 3;
    }
    qint64 seeThrough = 0;
    qint64 seeThroughWrong = 0;
    for (int y = 0; y < wall.height(); ++y)
        for (int x = 0; x < wall.width(); ++x) {
            if (qAlpha(wall.pixel(x, y)) != 0)
                continue;
            ++seeThrough;
            const QPoint at = *found + QPoint(x, y);
            seeThroughWrong += (shot.pixel(at) & RGB_MASK) != (before.pixel(at) & RGB_MASK);
        }
    std::printf("window at %d,%d, %dx%d device pixels; %lld key-colour pixels; %lld see-through pixels, "
                "%lld of them not showing the screen behind\n",
                found->x(), found->y(), wall.width(), wall.height(), keyPixels, seeThrough, seeThroughWrong);
    return keyPixels == 0 && seeThrough > 0 && seeThroughWrong == 0 ? 0 : 1;
}
