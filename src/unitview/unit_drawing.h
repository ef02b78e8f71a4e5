#pragma once

// The one drawing of a frame as the unit shows it, for the window's unit view,
// the exported animations and the thumbnails: in the unit's colours (see
// unit_colours.h), 1:1, enlarged by whole pixels, or as the unit's dot
// matrix: each pixel a square dot of exactly its unit colour, with gaps of
// one gap colour between the dots.

#include "unitview/unit_colours.h"

#include <QImage>
#include <QRgb>
#include <QSize>

namespace frameloom {

enum class UnitLook { Plain, Dots };

enum UnitScale : int {
    kUnitScaleMin = 1,
    kUnitScaleMax = 8,
    kUnitScaleDefault = 3,
};

// The dark gap between dots. Its channels are not multiples of 8, so it is no
// colour the unit can show and never mistaken for a dot.
inline constexpr QRgb kUnitGapColour = qRgb(20, 20, 20);

struct UnitDrawing {
    int scale = kUnitScaleDefault;  // kUnitScaleMin..kUnitScaleMax; others are clamped
    UnitLook look = UnitLook::Dots;
    QRgb gap = kUnitGapColour;
};

// The scale a drawing uses: drawing.scale clamped into 1..8.
int UnitScaleOf(const UnitDrawing& drawing);

// Columns and rows of gap at the right and bottom of every dot's square at a
// scale: none at 1 (dots then look plain), 1 up to 5, 2 from 6.
int DotGap(int scale);

// The drawn size of a frame: frame × scale.
QSize UnitPictureSize(QSize frame, const UnitDrawing& drawing);

// Draws frame (8-bit indexed or 24-bit; other formats are converted) into
// target as Format_RGB32 of UnitPictureSize. target's buffer is reused when it
// has that size and format already, so a player that draws into the same
// image allocates nothing per frame. An empty frame empties target.
void DrawUnitFrame(const QImage& frame, const UnitDrawing& drawing, QImage& target);
QImage DrawUnitFrame(const QImage& frame, const UnitDrawing& drawing);

// The same drawing of an 8-bit frame as indices into its own colour table
// (Format_Indexed8, the table the unit's colours of the frame's, with the gap
// colour at gapIndex): every dot its pixel's index, every gap gapIndex. For
// writers that keep the palette exactly. Null for a frame that is not 8-bit.
QImage DrawUnitIndices(const QImage& indexed, const UnitDrawing& drawing, int gapIndex);

}  // namespace frameloom
