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
// 100): a frame from column 0 to 255 at zoom 100 is a 255-pixel cut stretched
// to 256. Parts of r outside the picture stay black. Returns false (target
// emptied) when source holds no picture.
bool CropToPicture(const CropRect& r, const ImagingEngine& source, ImagingEngine& target,
                   int zoom, QSize output);

// One frame of the travelling crop: the rectangles' edges taken relative to
// the picture each was committed on, interpolated by i / d, applied to
// source's picture and scaled into target. ImageWidth/ImageHeight of 0 must
// have been filled in by the caller.
bool InterpolatedCrop(const CropRect& start, const CropRect& end, int i, int d,
                      const ImagingEngine& source, ImagingEngine& target, QSize output);

}  // namespace frameloom
