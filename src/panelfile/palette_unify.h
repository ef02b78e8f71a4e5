#pragma once

#include "engine/imaging_engine.h"

namespace frameloom {

// Gives every picture of list one common palette of at most 235 colours (the
// colours 0..234 of the run's palette block): the pictures are stacked into
// one 24-bit picture (in columns when the list is taller than the engine
// allows) and reduced together without dither, which chooses the palette.
// Without stable, the pictures are cut apart again from that reduction. With
// stable (the save's default, as for an apply to all), each picture after the
// first is mapped onto the palette against the one before
// (ImagingEngine::SetStableReference), so a pixel whose source only noise
// moved keeps its entry and a still scene does not shimmer; pictures whose
// colours, rounded to the unit's grid, fit the palette are exact either way.
// An empty list is left alone. Picture 0 becomes current. Returns false when
// an engine step fails; the pictures then keep whatever state they reached.
bool UnifyPalette(ImagingEngine& list, bool stable = true);

}  // namespace frameloom
