#pragma once

// The settings of the text tab that shape the rendered text.

#include <QRgb>
#include <QString>

namespace frameloom {

enum TextLimits : int {
    kFontSizeMin = 10,
    kFontSizeMax = 36,
    kFontSizeDefault = 10,
    kFontSizeFieldLength = 3,
    kMemoLineLimit = 5,    // lines the memo accepts
    kRenderLineLimit = 7,  // lines the renderer ever draws
    kFontAngleMax = 360,
    kFontAngleStep = 15,  // page size and tick frequency of the angle slider
    // Sizes in pixels: the unit's frames are at most 64 rows high.
    kPixelSizeMin = 4,
    kPixelSizeMax = 64,
};

struct TextStyle {
    QString face;  // font family; empty lets the platform choose
    int pointSize = kFontSizeDefault;
    // When above 0, the size in pixels instead of points (kPixelSizeMin..
    // kPixelSizeMax). A dot font at a whole multiple of its own size draws
    // every dot of its bitmap as a square of that many pixels.
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int colour = 0;      // FontColors item, 0..13
    int decoration = 0;  // TextDecoration item, 0..4
    int angle = 0;       // degrees, 0..360
    // The text colour of a new picture (the system's window-text colour);
    // outline and shadow are drawn in it.
    QRgb defaultInk = qRgb(0, 0, 0);
};

}  // namespace frameloom
