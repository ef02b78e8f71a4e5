#pragma once

// ScaledPicture: one picture of the artwork as drawn for each screen scale.
// The base is the 1× picture in logical pixels; everything that reasons
// about the picture (sizes, glyph cells, the key colour, shapes) reads the
// base. Drawings at higher scales (1.5×, 2×) are separate renderings of the
// same picture with more pixels, see-through pixels carried as alpha. What a
// painter draws comes from ForRatio: the set of the next scale at or above the
// screen's device pixel ratio, reduced smoothly when the ratio lies between
// two sets, with its devicePixelRatio set so that it covers the base's size.

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace frameloom {

// The scales every picture of the artwork is drawn at.
inline constexpr std::array<double, 3> kArtworkScales{1.0, 1.5, 2.0};

// The scale of the set drawn for devicePixelRatio: the smallest of
// kArtworkScales at or above it, the largest when the ratio is beyond them.
double ArtworkScaleFor(double devicePixelRatio);

// Device pixels per logical pixel of what painter draws on (the screen's
// device pixel ratio for a widget's painter, and any scale the painter adds).
double DevicePixelsPerPixel(const QPainter& painter);

class ScaledPicture {
public:
    ScaledPicture() = default;
    // base: the 1× picture. keyed: its pixels of the key colour (KeyColorOf)
    // are see-through; they are drawn as transparent pixels.
    ScaledPicture(QImage base, bool keyed);

    // Adds the drawing at scale (> 1): ideally base.size() × scale pixels,
    // rounded up. A null picture or a scale of 1 or less is ignored.
    void AddScale(double scale, QImage picture);
    // The same, loaded when it is first drawn (only the sets a screen uses
    // take memory); a load that gives a null picture counts as no set.
    void AddScale(double scale, std::function<QImage()> load);

    bool IsNull() const { return base_.isNull(); }
    const QImage& Base() const { return base_; }
    bool Keyed() const { return keyed_; }
    // The scales drawn, 1 first (loads them all).
    std::vector<double> Scales() const;

    // What to draw at devicePixelRatio: a premultiplied ARGB picture whose
    // devicePixelRatio is set, so that drawn at a logical point it covers the
    // base's size (within one device pixel). Null when the picture is.
    QImage ForRatio(double devicePixelRatio) const;

    // The same picture, its key colour see-through or not.
    ScaledPicture WithKey(bool keyed) const;

    // Column index of count equal columns, at every scale (a glyph strip's
    // cell). Each drawing is cut at its own width / count.
    ScaledPicture Column(int index, int count) const;

private:
    QImage base_;
    bool keyed_ = false;
    QImage drawableBase_;  // the base, key pixels transparent
    // One drawing at a scale above 1, loaded on first use and shared by the
    // copies of the picture.
    struct Drawing {
        double scale = 1.0;            // its key in scaled_, and its devicePixelRatio
        std::function<QImage()> load;  // empty once loaded
        QImage picture;
        const QImage& Get();
    };
    std::vector<std::pair<double, std::shared_ptr<Drawing>>> scaled_;  // ascending scale
    // The last reduction made for a ratio between two sets.
    mutable double cachedRatio_ = 0;
    mutable QImage cached_;
};

}  // namespace frameloom
