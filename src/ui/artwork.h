#pragma once

// The program's artwork, shipped as Qt resources under ":/artwork": the
// wallpaper, one glyph strip per button, the mode lamp and the icon. The
// pictures are produced at build time by tools/artwork from their sources,
// each at every scale of kArtworkScales ("name.png", "name@1.5x.png",
// "name@2x.png"); the 1× ones carry the key colour, the others alpha.

#include "ui/scaled_picture.h"

#include <QIcon>
#include <QImage>
#include <QString>

namespace frameloom {

enum WallpaperSize : int {
    kWallpaperWidth = 800,
    kWallpaperHeight = 622,
};

// The 800 × 622 wallpaper; its bottom-left pixel is the key colour.
QImage WallpaperImage();

// The glyph strip (four cells side by side) of the button with that object
// name; a null image when the artwork has none.
QImage GlyphStrip(const QString& buttonName);

// The lit mode lamp (55 × 11).
QImage LampImage();

QIcon ApplicationIcon();

// The same pictures at every scale they were drawn at, for drawing. The
// wallpaper is keyed (see ScaledPicture); a strip is not, its button decides.
// Without artwork they hold the plain 1× pictures above.
ScaledPicture WallpaperPicture();
ScaledPicture GlyphStripPicture(const QString& buttonName);
ScaledPicture LampPicture();

}  // namespace frameloom
