#pragma once

// Remapping a 24-bit picture onto a palette, with one dither method per
// ColorRes dither code:
//   0 none                nearest entry for every pixel
//   1 Floyd–Steinberg     error diffusion, 4 neighbours (/16)
//   2 Stucki              error diffusion, 12 neighbours over 3 rows (/42)
//   3 Burkes              error diffusion, 7 neighbours over 2 rows (/32)
//   4 Sierra              three-row Sierra, 10 neighbours (/32)
//   5 Jarvis–Judice–Ninke error diffusion, 12 neighbours over 3 rows (/48)
//   6 Stevenson–Arce      error diffusion, 12 neighbours over 4 rows (/200)
//   7 ordered Bayer       8 × 8 dispersed-dot threshold matrix
//   8 clustered dot       8 × 8 clustered-dot (45° halftone) threshold matrix
// Error diffusion runs serpentine (alternate rows right to left), which
// avoids the diagonal drift of one-way scanning. It passes on 14/16 of each
// error, and none where the source changes sharply (see dither.cpp): smooth
// areas get full diffusion against banding, detail is not grained over. Ordered methods offset each
// pixel by the matrix threshold scaled to the palette's typical spacing.

#include "engine/imaging_engine.h"
#include "engine/nearest_color.h"

#include <QImage>
#include <QList>

namespace frameloom {

// The previous frame of a run, for a stable remap: its 24-bit source and its
// 8-bit result, both the size of the picture remapped.
struct StableReference {
    const QImage& source;
    const QImage& reduced;
};

// picture must be Format_RGB888. table becomes the colour table of the result
// (Format_Indexed8, same size); every index written is the index of one of
// entries. With a reference, a pixel whose source is within
// kStableNoiseLevels of the reference's in every channel, and whose
// reference index is one of entries whose error is within the dither's
// bounds (not more than 16 or 32 above the error of the entry now nearest,
// and for some dithers no more than kStableErrorAllowance above its own
// error on the reference; see StableBoundsFor in dither.cpp), keeps that index (see ImagingEngine::SetStableReference);
// the others are remapped with the dither as usual, the larger diffusion
// kernels leaning to a still pixel's previous index where it is nearly as
// near. Null when memory runs out.
// channelBits (1..8): the grid the palette was chosen on; a pixel whose
// nearest entry is as near as its grid rounding, with no gentle gradient
// near, shows as that entry whatever the dither, and error diffused towards
// it stops there (see SettledPixels in dither.cpp).
QImage RemapToPalette(const QImage& picture, const std::vector<PaletteEntry>& entries, const QList<QRgb>& table,
                      DitherCode dither, int channelBits = 8, const StableReference* reference = nullptr);

}  // namespace frameloom
