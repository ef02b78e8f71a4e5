#pragma once

// The colours the unit shows. The panel keeps five bits of each channel
// (the 16-bit device colour of the panel-file layer), so every colour of a
// picture reaches the unit as DecodeDeviceColor(EncodeDeviceColor(colour)).

#include <QImage>
#include <QRgb>

#include <array>

namespace frameloom {

using UnitPalette = std::array<QRgb, 256>;

// colour as the unit shows it (opaque).
QRgb UnitColour(QRgb colour);

// The unit's colour of every entry of an 8-bit picture's colour table, as
// its panel file stores them; entries the table lacks are black, as the
// panel-file writer counts them. A picture of another format gives black.
UnitPalette UnitPaletteOf(const QImage& indexed);

// True when frame is shown exactly as the unit will show it after a save:
// it holds the unit's palette indices (8 bits), or it is a 24-bit frame whose
// every pixel is a colour the unit shows and which has no more colours than
// a save's 235 (a panel file's frame as loaded). Any other frame is not
// reduced yet: the drawing shows each of its pixels as the nearest colour
// the unit can show, but its save will still choose a palette for it.
bool ShowsReducedColours(const QImage& frame);

}  // namespace frameloom
