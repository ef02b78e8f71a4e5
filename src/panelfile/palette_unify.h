#pragma once

#include "engine/imaging_engine.h"

namespace frameloom {

// Gives every picture of list one common palette of at most 235 colours (the
// colours 0..234 of the run's palette block): the pictures are stacked into
// one 24-bit picture (in columns when the list is taller than the engine
// allows), reduced together without dither, and cut apart again.
// An empty list is left alone. Picture 0 becomes current. Returns false when
// an engine step fails; the pictures then keep whatever state they reached.
bool UnifyPalette(ImagingEngine& list);

}  // namespace frameloom
