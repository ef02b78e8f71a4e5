/*
 * Holds a base picture plus optional sharper drawings and turns them into the image a painter
 * needs. AddScale files loaders in ascending order of scale, Drawing::Get runs a loader on first
 * use, and ForRatio picks a drawing and resizes it if no set matches the ratio. Copies, WithKey
 * and Column share the Drawing objects, so a set loaded through one is loaded for the others. The
 * last resized result is kept in each ScaledPicture and dropped when a scale is added.
 */
#include "ui/scaled_picture.h"

#include "ui/opaque_region.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace frameloom {

namespace {

// Ratios closer than this are the same scale (1.5 given as 1.4999...).
constexpr double kSameScale = 1e-3;

QImage premultiplied(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage keyedToTransparent(const QImage& picture)
{
    QImage out = premultiplied(picture);
    const QRgb key = KeyColorOf(picture);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Only fully opaque pixels count as key pixels: premultiplying darkens the colour of
        // partly transparent ones, which could then match the key by accident.
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & RGB_MASK) == key && qAlpha(row[x]) == 255)
                row[x] = 0;
    }
    return out;
}

}  // namespace

double ArtworkScaleFor(double devicePixelRatio)
{
    // Relies on kArtworkScales being in ascending order. A ratio of 1.25 gives 1.5, 1.0005 still
    // gives 1.0, and 3 falls through to 2.0.
    for (const double scale : kArtworkScales)
        if (devicePixelRatio <= scale + kSameScale)
            return scale;
    return kArtworkScales.back();
}

double DevicePixelsPerPixel(const QPainter& painter)
{
    const QTransform toDevice = painter.deviceTransform();
    // The length of the transformed x unit vector, so a rotation does not alter the result: at 90
    // degrees m11 is 0 and m12 carries the scale.
    const double scale = std::hypot(toDevice.m11(), toDevice.m12());
    return scale > 0 ? scale : 1.0;
}

ScaledPicture::ScaledPicture(QImage base, bool keyed) : base_(std::move(base)), keyed_(keyed)
{
    if (base_.isNull())
        return;
    drawableBase_ = keyed_ ? keyedToTransparent(base_) : premultiplied(base_);
}

const QImage& ScaledPicture::Drawing::Get()
{
    if (load) {
        picture = premultiplied(load());
        // Kept at its own ratio: a copy given another one copies every pixel,
        // and ForRatio hands out a copy for each paint.
        picture.setDevicePixelRatio(scale);
        // Dropping the loader marks the drawing as loaded, even when the result was null, so a
        // failed load is not tried again. It also releases whatever the loader captured.
        load = nullptr;
    }
    return picture;
}

void ScaledPicture::AddScale(double scale, QImage picture)
{
    if (picture.isNull())
        return;
    AddScale(scale, [picture] { return picture; });
}

void ScaledPicture::AddScale(double scale, std::function<QImage()> load)
{
    // Written as a negated comparison so that a NaN scale is rejected too.
    if (!load || !(scale > 1.0 + kSameScale))
        return;
    auto drawing = std::make_shared<Drawing>();
    drawing->load = std::move(load);
    const auto at = std::find_if(scaled_.begin(), scaled_.end(), [&](const auto& s) { return s.first >= scale; });
    if (at != scaled_.end() && std::abs(at->first - scale) < kSameScale) {
        // The replacement takes over the existing key, so the picture's own ratio equals the scale
        // ForRatio will set on it. Copies made earlier keep the old drawing.
        drawing->scale = at->first;
        at->second = std::move(drawing);
    } else {
        drawing->scale = scale;
        // Inserting before the first scale that is not smaller keeps the list ascending, which the
        // search in ForRatio depends on.
        scaled_.insert(at, {scale, std::move(drawing)});
    }
    // The kept result may come from a set that is no longer the best choice.
    cachedRatio_ = 0;
}

std::vector<double> ScaledPicture::Scales() const
{
    std::vector<double> scales{1.0};
    for (const auto& [scale, drawing] : scaled_)
        if (!drawing->Get().isNull())
            scales.push_back(scale);
    return scales;
}

QImage ScaledPicture::ForRatio(double devicePixelRatio) const
{
    if (base_.isNull())
        return {};
    const double ratio = devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
    // The set to draw from: the first drawn scale at or above the one chosen
    // for the ratio, the largest when the ratio is beyond every set. Only
    // that set is loaded; when it is missing, the next larger one is tried,
    // then the smaller ones down to the base.
    const double wanted = ArtworkScaleFor(ratio);
    double scale = 1.0;
    const QImage* source = &drawableBase_;
    if (wanted > 1.0 + kSameScale && !scaled_.empty()) {
        const auto first =
            std::find_if(scaled_.begin(), scaled_.end(), [&](const auto& s) { return s.first + kSameScale >= wanted; });
        std::vector<const std::pair<double, std::shared_ptr<Drawing>>*> order;
        for (auto it = first; it != scaled_.end(); ++it)
            order.push_back(&*it);
        // Walks back from just below the first match. With sets 1.5 and 2.0, a ratio of 1.25 tries
        // 1.5 then 2.0, while 1.75 tries 2.0 then 1.5.
        for (auto it = first; it != scaled_.begin();)
            order.push_back(&*--it);
        for (const auto* candidate : order)
            if (!candidate->second->Get().isNull()) {
                scale = candidate->first;
                source = &candidate->second->Get();
                break;
            }
    }
    if (std::abs(scale - ratio) < kSameScale) {
        QImage exact = *source;
        exact.setDevicePixelRatio(scale);
        return exact;
    }
    if (std::abs(cachedRatio_ - ratio) < kSameScale)
        return cached_;
    // A 100-pixel base with a 150-pixel drawing at 1.5 gives 125 pixels at ratio 1.25, which again
    // covers 100 logical pixels. The minimum of 1 keeps tiny pictures from vanishing.
    const QSize size(std::max(1, int(std::lround(source->width() * ratio / scale))),
                     std::max(1, int(std::lround(source->height() * ratio / scale))));
    QImage fitted = source->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(ratio);
    cachedRatio_ = ratio;
    cached_ = fitted;
    return fitted;
}

ScaledPicture ScaledPicture::WithKey(bool keyed) const
{
    if (keyed == keyed_)
        return *this;
    ScaledPicture other(base_, keyed);
    // The scaled drawings carry their own alpha and do not depend on the key, so they are shared;
    // only the drawable base is rebuilt.
    other.scaled_ = scaled_;
    return other;
}

ScaledPicture ScaledPicture::Column(int index, int count) const
{
    if (base_.isNull() || count <= 0 || index < 0 || index >= count)
        return {};
    auto column = [index, count](const QImage& picture) {
        // Integer division: a 10-pixel strip in 4 columns gives cells of 2 pixels, and the last
        // two pixels belong to none.
        const int width = picture.width() / count;
        return picture.copy(index * width, 0, width, picture.height());
    };
    // With keying on, the constructor reads the key colour from this cut cell, not from the whole
    // strip.
    ScaledPicture part(column(base_), keyed_);
    // Cut when first drawn, from the whole picture loaded once for all
    // columns.
    for (const auto& [scale, drawing] : scaled_)
        part.AddScale(scale, [drawing = drawing, column] { return column(drawing->Get()); });
    return part;
}

}  // namespace frameloom
