#pragma once

// Showing a picture of the work in a display of the window.

class QWidget;

namespace frameloom {

class ImagingEngine;
class PictureView;

// Shows source's current picture resampled to target's size. A source
// without a picture, or a resampling the engine refuses, leaves the display
// as it was.
void ShowScaled(const ImagingEngine& source, PictureView* target);

// A display takes no keyboard focus and shows the viewing area's colour
// around its picture.
void SetUpDisplay(PictureView* display);

}  // namespace frameloom
