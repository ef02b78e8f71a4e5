#pragma once

// Cutting a crop rectangle out of a source picture and scaling it to the
// output frame size.

#include "engine/imaging_engine.h"
#include "generate/crop_rect.h"

#include <QSize>

namespace frameloom {

// The output frame size: 256 × 64 for the large sequence, 64 × 64 for the small.
QSize OutputFrameSize(bool large);

// Cuts r out of source's current picture and scales it into target (24 bits,
// exactly `output`). r is in viewer pixels at `zoom` percent (<= 0 counts as
// 100); its right column and bottom row belong to it, so the cut is
// (Right - Left + 1) x (Bottom - Top + 1) viewer pixels: a frame from column 0
// to 255 and row 0 to 63 at zoom 100 (or 0 to 511 and 0 to 127 at zoom 200)
// is an exact copy of a 256 x 64 picture. The cut stops at the picture's
// right and bottom border. Returns false (target emptied) when source holds
// no picture.
bool CropToPicture(const CropRect& r, const ImagingEngine& source, ImagingEngine& target, int zoom, QSize output);

// One frame of the travelling crop: the rectangles' edges taken relative to
// the picture each was committed on (the far edges one pixel past Right and
// Bottom, as in CropToPicture), interpolated by i / d, applied to source's
// picture and scaled into target. ImageWidth/ImageHeight of 0 must
// have been filled in by the caller.
bool InterpolatedCrop(const CropRect& start, const CropRect& end, int i, int d, const ImagingEngine& source,
                      ImagingEngine& target, QSize output);

}  // namespace frameloom
