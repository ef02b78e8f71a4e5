#include "animation/unit_animation.h"

#include "animation/animation_encoder.h"
#include "engine/task_progress.h"
#include "fileio/file_replacement.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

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
// Frames are drawn one at a time, as the encoder asks for them.
class IndexedFrames {
public:
    IndexedFrames(const std::vector<QImage>& pictures, UnitDrawing drawing) : pictures_(pictures), drawing_(drawing)
    {
        const UnitPalette colours = UnitPaletteOf(pictures.front());
        for (int j = 0; j < 256; ++j) {
            first_[std::size_t(j)] = uchar(j);
            for (int i = 0; i < j; ++i)
                if (colours[std::size_t(i)] == colours[std::size_t(j)]) {
                    first_[std::size_t(j)] = uchar(i);
                    break;
                }
        }
        std::array<bool, 256> used{};
        for (const QImage& p : pictures)
            for (int y = 0; y < p.height(); ++y) {
                const uchar* row = p.constScanLine(y);
                for (int x = 0; x < p.width(); ++x)
                    used[first_[row[x]]] = true;
            }
        UnitPalette palette = colours;
        int filler = 0;
        for (int i = 0; i < 256; ++i) {
            if (used[std::size_t(i)])
                continue;
            if (gapIndex_ < 0 && drawing_.look == UnitLook::Dots)
                gapIndex_ = i;
            // Low bits set: no unit colour, and (1, 1, k) is never the gap colour.
            palette[std::size_t(i)] = qRgb(1, 1 + filler / 255, 1 + filler % 255);
            ++filler;
        }
        if (gapIndex_ < 0 && drawing_.look == UnitLook::Dots) {
            gapIndex_ = 0;
            for (int i = 1; i < 256; ++i)
                if (squaredDistance(colours[std::size_t(i)], drawing_.gap)
                    < squaredDistance(colours[std::size_t(gapIndex_)], drawing_.gap))
                    gapIndex_ = i;
            drawing_.gap = colours[std::size_t(gapIndex_)];
        }
        if (gapIndex_ >= 0)
            palette[std::size_t(gapIndex_)] = drawing_.gap | 0xFF000000u;
        table_ = QList<QRgb>(palette.begin(), palette.end());
    }

    [[nodiscard]] QImage Frame(std::size_t i) const
    {
        QImage picture = pictures_[i].copy();
        for (int y = 0; y < picture.height(); ++y) {
            uchar* row = picture.scanLine(y);
            for (int x = 0; x < picture.width(); ++x)
                row[x] = first_[row[x]];
        }
        QImage frame = DrawUnitIndices(picture, drawing_, std::max(gapIndex_, 0));
        frame.setColorTable(table_);
        return frame;
    }

private:
    const std::vector<QImage>& pictures_;
    UnitDrawing drawing_;
    std::array<uchar, 256> first_{};
    int gapIndex_ = -1;
    QList<QRgb> table_;
};

// Drawn 24-bit frames on a palette of their own colours, when they hold at
// most 256: the colours are gathered by drawing every frame once, and each
// frame is drawn again when the encoder asks for it.
class ColourTableFrames {
public:
    ColourTableFrames(const std::vector<QImage>& pictures, const UnitDrawing& drawing)
        : pictures_(pictures), drawing_(drawing)
    {
        QImage drawn;
        for (const QImage& p : pictures) {
            DrawUnitFrame(p, drawing_, drawn);
            for (int y = 0; y < drawn.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb c = row[x] | 0xFF000000u;
                    if (index_.contains(c))
                        continue;
                    if (table_.size() == 256) {
                        fits_ = false;
                        return;
                    }
                    index_.insert(c, int(table_.size()));
                    table_ << c;
                }
            }
        }
    }

    [[nodiscard]] bool Fits() const { return fits_; }

    QImage Frame(std::size_t i)
    {
        DrawUnitFrame(pictures_[i], drawing_, drawn_);
        QImage frame(drawn_.size(), QImage::Format_Indexed8);
        for (int y = 0; y < drawn_.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(drawn_.constScanLine(y));
            uchar* out = frame.scanLine(y);
            for (int x = 0; x < drawn_.width(); ++x)
                out[x] = uchar(index_.value(row[x] | 0xFF000000u));
        }
        frame.setColorTable(table_);
        return frame;
    }

private:
    const std::vector<QImage>& pictures_;
    UnitDrawing drawing_;
    QHash<QRgb, int> index_;
    QList<QRgb> table_;
    bool fits_ = true;
    QImage drawn_;
};

}  // namespace

bool WriteUnitAnimation(const QString& fileName, const std::vector<QImage>& pictures, const AnimationRequest& request,
                        QString* reason, TaskProgress* progress)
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

    NoTaskProgress noProgress;
    TaskProgress& report = progress ? *progress : noProgress;
    const std::int64_t total = std::int64_t(pictures.size()) + 1;

    // One frame at a time: drawn, handed to the encoder and let go, so the
    // memory an export takes does not grow with its frames.
    std::function<QImage(std::size_t)> frameOf;
    std::unique_ptr<IndexedFrames> indexed;
    std::unique_ptr<ColourTableFrames> coloured;
    if (request.format == AnimationFormat::Gif && samePalette(pictures)) {
        indexed = std::make_unique<IndexedFrames>(pictures, request.drawing);
        frameOf = [&](std::size_t i) { return indexed->Frame(i); };
    } else if (request.format == AnimationFormat::Gif) {
        coloured = std::make_unique<ColourTableFrames>(pictures, request.drawing);
        if (!coloured->Fits())
            return fail(QStringLiteral("more than 256 colours for a GIF; reduce the colours first "
                                       "(apply to all) or choose another format"));
        frameOf = [&](std::size_t i) { return coloured->Frame(i); };
    } else {
        frameOf = [&](std::size_t i) {
            return DrawUnitFrame(pictures[i], request.drawing).convertToFormat(QImage::Format_RGB32);
        };
    }

    QString why;
    const std::unique_ptr<AnimationEncoder> encoder = NewAnimationEncoder(request.format, &why);
    if (!encoder)
        return fail(why);

    // The one safe replacement of every writer: a temporary file beside the
    // target, synced, then renamed over it; a FIFO or device is refused, a
    // link's file replaced, the target's permissions kept.
    FileReplacement file(fileName);
    if (const FileResult opened = file.Open(); !opened) {
        if (opened.error == FileError::NotRegular)
            return fail(QStringLiteral("not a regular file; left as it is, nothing written"));
        return fail(QStringLiteral("cannot write: %1").arg(opened.reason));
    }
    const QSize size = UnitPictureSize(pictures.front().size(), request.drawing);
    if (!encoder->Begin(file.Descriptor(), file.TemporaryPath(), size, request.frameMilliseconds, &why))
        return fail(why);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!report.Continue(std::int64_t(i), total))
            return fail(QStringLiteral("cancelled; nothing written"));
        if (!encoder->Add(frameOf(i), &why))
            return fail(why);
    }
    if (!report.Continue(total - 1, total))
        return fail(QStringLiteral("cancelled; nothing written"));
    if (!encoder->End(&why))
        return fail(why);
    if (const FileResult finished = file.Finish(); !finished)
        return fail(QStringLiteral("cannot write: %1").arg(finished.reason));
    if (const FileResult committed = file.Commit(); !committed)
        return fail(QStringLiteral("cannot write: %1").arg(committed.reason));
    report.Continue(total, total);
    return true;
}

}  // namespace frameloom
