#pragma once

// The pictures an engine object holds, as the panel-file code sees them.

#include "engine/imaging_engine.h"

#include <QImage>

#include <vector>

namespace frameloom {

// The list's items when it has a list, else its current picture when it has
// one, else nothing.
std::vector<QImage> PicturesOf(const ImagingEngine& engine);
int PictureCountOf(const ImagingEngine& engine);

// A new engine object whose list holds copies of pictures, item 0 current.
ImagingEngine MakeWorkList(const std::vector<QImage>& pictures);

}  // namespace frameloom
