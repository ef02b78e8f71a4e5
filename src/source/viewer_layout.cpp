/*
 * Computes placements, tick lists and frame numbers from plain values; no function keeps state or
 * needs an earlier call. The frame field's three rules differ on bad input: typing clamps a number
 * out of range, leaving the field falls back to the slider, and a spin counts unreadable text as
 * zero.
 */
#include "source/viewer_layout.h"

#include <algorithm>
#include <cmath>

namespace frameloom {

ViewerPlacement PlaceViewer(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight)
{
    ViewerPlacement p;
    int w = pictureWidth;
    int h = pictureHeight;
    if (areaWidth - 2 < w)
        h += kScrollBarRoom;
    // Tests h with the bar's room already in it, so one bar can call for the other: a 500 x 290
    // picture in a 402 x 302 area gets h = 307, over 300, and then w = 517.
    if (areaHeight - 2 < h)
        w += kScrollBarRoom;
    p.width = w;
    p.height = h;
    if (areaWidth - 2 > w)
        p.left = (areaWidth - w - 2) / 2;
    if (areaHeight - 2 > h)
        p.top = (areaHeight - h - 2) / 2;
    // An offset of 1 is the default kept when the picture does not fit, and also what 2 or 3 spare
    // pixels give; either way the control fills the area inside its border.
    if (p.left == 1)
        p.width = areaWidth - 2;
    if (p.top == 1)
        p.height = areaHeight - 2;
    return p;
}

std::vector<int> SliderTicks(int minimum, int maximum)
{
    std::vector<int> ticks;
    // The division truncates, so more than ten ticks can result: 0..25 steps by 2 and gives 13.
    const int step = std::max((maximum - minimum) / 10, 1);
    for (int t = minimum; t < maximum; t += step)
        ticks.push_back(t);
    return ticks;
}

bool IsAllDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

std::optional<int> FrameNumberAfterTyping(const QString& text, int maximum)
{
    // A sign or a letter is left for the field's exit to reset.
    if (text.isEmpty() || !IsAllDigits(text))
        return std::nullopt;
    bool ok = false;
    int v = text.toInt(&ok);
    if (!ok)
        v = 1;
    if (v >= maximum)
        v = maximum;
    // Comes after the upper limit, so a maximum of 0 still gives 1.
    if (v <= 0)
        v = 1;
    return v;
}

int FrameNumberOnLeave(const QString& text, int minimum, int maximum, int sliderPosition)
{
    if (text.isEmpty() || !IsAllDigits(text))
        return sliderPosition;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < minimum || v > maximum)
        return sliderPosition;
    return v;
}

int FrameNumberAfterSpin(const QString& text, int delta, int maximum)
{
    bool ok = false;
    int v = text.toInt(&ok);
    if (!ok)
        v = 0;
    v += delta;
    if (v <= 0)
        v = 1;
    if (v > maximum)
        v = maximum;
    return std::max(v, 1);
}

QRect PreviewPlacement(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    if (width <= kPreviewArea && height <= kPreviewArea)
        return QRect(kPreviewInset + (kPreviewArea - width) / 2, kPreviewInset + (kPreviewArea - height) / 2, width,
                     height);
    // Multiply before dividing, rounded to the nearest pixel.
    if (width > height)
        return QRect(kPreviewInset, kPreviewInset, kPreviewArea,
                     int(std::lround(double(kPreviewArea) * height / width)));
    return QRect(kPreviewInset, kPreviewInset, int(std::lround(double(kPreviewArea) * width / height)), kPreviewArea);
}

}  // namespace frameloom
