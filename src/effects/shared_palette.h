#pragma once

// The one palette every frame of an apply-to-all is mapped onto.

#include "effects/effect_choice.h"
#include "engine/imaging_engine.h"

#include <QRgb>

#include <array>

namespace frameloom {

using SharedPalette = std::array<QRgb, 256>;

// Height of one frame's band in the palette strip, and the strip's width.
enum PaletteStripGeometry : int {
    kStripWidth = 256,
    kStripBandHeight = 64,
};

// A 24-bit picture kStripWidth wide and kStripBandHeight × frameCount high
// holding item i of list at (0, 64 · i), cut to 256 × 64. Narrower frames
// fill only the left part of their band; the rest stays as created (black).
// frameCount is clamped to the list's count. Returns an object without a
// picture when there is nothing to stack or the strip would be too large.
ImagingEngine BuildPaletteStrip(const ImagingEngine& list, int frameCount);

// Entries 0..234: the palette the frames' reduction gives the strip of the
// first frameCount items of list (ProcessFrame with choice; in grey the
// strip's greys are reduced to 235 levels). Entries 235..255: the panel's
// fixed entries. Returns the first non-zero engine result (out then holds the
// fixed entries and black elsewhere), or 0.
int BuildSharedPalette(const ImagingEngine& list, int frameCount, const EffectChoice& choice, SharedPalette& out);

// The fixed entries 235..255 with black below: what a palette holds before
// its reduced colours are known.
SharedPalette FixedEntriesOnly();

}  // namespace frameloom
