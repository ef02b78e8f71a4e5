#pragma once

// Window-free rules of the source viewer: where the zoomed picture sits in
// the viewing area, the slider's ticks, the frame-number field's typing
// rules, and the preview square of the open dialog.

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace frameloom {

enum : int { kScrollBarRoom = 17 };  // room for a scroll bar beside the picture

struct ViewerPlacement {
    int width = 0;  // size of the display control
    int height = 0;
    int left = 1;  // offset of its container inside the viewing area
    int top = 1;
};

// Places a picture shown at pictureWidth × pictureHeight screen pixels in an
// area of areaWidth × areaHeight: centred when it fits, otherwise filling the
// area (less its 1-pixel border) with room for the scroll bars.
ViewerPlacement PlaceViewer(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// Tick positions of a slider minimum..maximum: every (max - min) / 10
// (at least 1), from the minimum up to below the maximum.
std::vector<int> SliderTicks(int minimum, int maximum);

// True when every character is a digit 0..9; the empty text passes.
bool IsAllDigits(const QString& text);

// The frame field's number after a key release, or nothing when the text
// stays as typed (empty, or not all digits): the number (1 when too long to
// be one) at least 1 and at most maximum.
std::optional<int> FrameNumberAfterTyping(const QString& text, int maximum);
// The text when the field is left: the typed number when valid, else the
// slider position.
int FrameNumberOnLeave(const QString& text, int minimum, int maximum, int sliderPosition);
// The number after a spinner step of delta (+1 / -1), within 1..maximum.
int FrameNumberAfterSpin(const QString& text, int delta, int maximum);

enum : int {
    kPreviewSquare = 128,  // the preview square of the open dialog
    kPreviewInset = 4,
    kPreviewArea = 120,  // the picture area inside the square
};

// Where the open dialog's preview draws a width × height picture inside its
// square: unscaled and centred when it fits the 120-pixel area, else scaled
// into it keeping its aspect ratio, anchored at the area's top left.
QRect PreviewPlacement(int width, int height);

}  // namespace frameloom
