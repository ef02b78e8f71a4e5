#include "animation/unit_animation.h"

#include "animation/animation_encoder.h"
#include "engine/task_progress.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace frameloom {

namespace {

bool samePalette(const std::vector<QImage>& pictures)
{
    for (const QImage& p : pictures)
        if (p.format() != QImage::Format_Indexed8 || p.colorTable() != pictures.front().colorTable())
            return false;
    return true;
}

int squaredDistance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

// The pictures of one palette drawn as indices, on a palette whose entries
// all differ: FFmpeg's GIF encoder (5.1) maps the pixels of an entry that
// repeats an earlier colour to entry 0, and the unit shows many entries of a
// palette in one colour (their low bits differ only). So the pixels of each
// repeated colour move to its first entry, and every entry no pixel uses gets
// a colour of its own off the unit's colour grid. The gap takes one of those
// entries, or, when every entry is in use, the entry nearest the gap colour.
std::vector<QImage> indexedFrames(std::vector<QImage> pictures, UnitDrawing drawing)
{
    const UnitPalette colours = UnitPaletteOf(pictures.front());
    std::array<uchar, 256> first{};
    for (int j = 0; j < 256; ++j) {
        first[std::size_t(j)] = uchar(j);
        for (int i = 0; i < j; ++i)
            if (colours[std::size_t(i)] == colours[std::size_t(j)]) {
                first[std::size_t(j)] = uchar(i);
                break;
            }
    }
    std::array<bool, 256> used{};
    for (QImage& p : pictures)
        for (int y = 0; y < p.height(); ++y) {
            uchar* row = p.scanLine(y);
            for (int x = 0; x < p.width(); ++x) {
                row[x] = first[row[x]];
                used[row[x]] = true;
            }
        }
    UnitPalette palette = colours;
    int gapIndex = -1;
    int filler = 0;
    for (int i = 0; i < 256; ++i) {
        if (used[std::size_t(i)])
            continue;
        if (gapIndex < 0 && drawing.look == UnitLook::Dots)
            gapIndex = i;
        // Low bits set: no unit colour, and (1, 1, k) is never the gap colour.
        palette[std::size_t(i)] = qRgb(1, 1 + filler / 255, 1 + filler % 255);
        ++filler;
    }
    if (gapIndex < 0 && drawing.look == UnitLook::Dots) {
        gapIndex = 0;
        for (int i = 1; i < 256; ++i)
            if (squaredDistance(colours[std::size_t(i)], drawing.gap)
                < squaredDistance(colours[std::size_t(gapIndex)], drawing.gap))
                gapIndex = i;
        drawing.gap = colours[std::size_t(gapIndex)];
    }
    if (gapIndex >= 0)
        palette[std::size_t(gapIndex)] = drawing.gap | 0xFF000000u;
    const QList<QRgb> table(palette.begin(), palette.end());
    std::vector<QImage> frames;
    for (const QImage& p : pictures) {
        frames.push_back(DrawUnitIndices(p, drawing, std::max(gapIndex, 0)));
        frames.back().setColorTable(table);
    }
    return frames;
}

// Drawn 24-bit frames on a palette of their own colours; empty when they
// hold more than 256.
std::vector<QImage> paletteOfColours(const std::vector<QImage>& drawn)
{
    QHash<QRgb, int> index;
    QList<QRgb> table;
    std::vector<QImage> frames;
    for (const QImage& d : drawn) {
        QImage frame(d.size(), QImage::Format_Indexed8);
        for (int y = 0; y < d.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(d.constScanLine(y));
            uchar* out = frame.scanLine(y);
            for (int x = 0; x < d.width(); ++x) {
                const QRgb c = row[x] | 0xFF000000u;
                auto it = index.constFind(c);
                if (it == index.constEnd()) {
                    if (table.size() == 256)
                        return {};
                    it = index.insert(c, int(table.size()));
                    table << c;
                }
                out[x] = uchar(*it);
            }
        }
        frames.push_back(frame);
    }
    for (QImage& frame : frames)
        frame.setColorTable(table);
    return frames;
}

}  // namespace

bool WriteUnitAnimation(const QString& fileName, const std::vector<QImage>& pictures,
                        const AnimationRequest& request, QString* reason, TaskProgress* progress)
{
    auto fail = [&](const QString& why) {
        if (reason)
            *reason = QStringLiteral("%1: %2").arg(fileName, why);
        return false;
    };
    if (pictures.empty())
        return fail(QStringLiteral("there are no pictures to write"));
    for (const QImage& p : pictures)
        if (p.isNull() || p.size() != pictures.front().size())
            return fail(QStringLiteral("the pictures are not all of one size"));
    const QFileInfo target(fileName);
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("not a regular file; left as it is, nothing written"));

    NoTaskProgress noProgress;
    TaskProgress& report = progress ? *progress : noProgress;
    const std::int64_t total = std::int64_t(pictures.size()) + 1;
    std::vector<QImage> frames;
    if (request.format == AnimationFormat::Gif && samePalette(pictures)) {
        frames = indexedFrames(pictures, request.drawing);
    } else {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            frames.push_back(DrawUnitFrame(pictures[i], request.drawing));
            if (!report.Continue(std::int64_t(i) + 1, total))
                return fail(QStringLiteral("cancelled; nothing written"));
        }
        if (request.format == AnimationFormat::Gif) {
            frames = paletteOfColours(frames);
            if (frames.empty())
                return fail(QStringLiteral("more than 256 colours for a GIF; reduce the colours first "
                                           "(apply to all) or choose another format"));
        }
    }
    if (!report.Continue(total - 1, total))
        return fail(QStringLiteral("cancelled; nothing written"));

    QString why;
    const std::unique_ptr<AnimationEncoder> encoder = NewAnimationEncoder(request.format, &why);
    if (!encoder)
        return fail(why);

    // Beside the target, so the move into place is one rename on one disk.
    QTemporaryFile staging(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!staging.open())
        return fail(QStringLiteral("cannot write: %1").arg(staging.errorString()));
    const QString stagingName = staging.fileName();
    staging.close();
    // The permissions a newly created file gets, not the staging file's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(stagingName).constData(), 0666 & ~mask);

    if (!encoder->Write(stagingName, frames, request.frameMilliseconds, &why))
        return fail(why);
    if (::rename(QFile::encodeName(stagingName).constData(), QFile::encodeName(fileName).constData()) != 0)
        return fail(QStringLiteral("cannot write: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    staging.setAutoRemove(false);
    report.Continue(total, total);
    return true;
}

}  // namespace frameloom
