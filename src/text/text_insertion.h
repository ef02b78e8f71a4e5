#pragma once

// Laying the rendered text into frames of a sequence.

#include "engine/imaging_engine.h"
#include "text/text_layer.h"
#include "text/text_motion.h"

#include <QPointF>

namespace frameloom {

// Composites layer at position (frame pixels, truncated toward zero) into
// edited frames first..last (0-based, inclusive, clipped to the list); each
// touched frame becomes a 24-bit picture. An empty range changes nothing.
// Both lists end at restoreIndex. Returns the number of frames changed.
int InsertTextIntoFrames(ImagingEngine& base, ImagingEngine& edited, int first, int last, const TextLayer& layer,
                         QPointF position, int restoreIndex);

// The same, with the text moving as motion says over the frames it goes into
// (the range as clipped to the list): start is its place (truncated toward
// zero), the first frame of the range its size. See MotionPlaces.
int InsertMovingText(ImagingEngine& base, ImagingEngine& edited, int first, int last, const TextLayer& layer,
                     QPointF start, const TextMotion& motion, int restoreIndex);

}  // namespace frameloom
