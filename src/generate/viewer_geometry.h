#pragma once

// Where the source viewer shows its picture: the placement the crop editor's
// coordinates are measured against. Control coordinates are the viewer
// widget's; x = DstLeft + Left maps a rectangle to them.

#include <algorithm>

namespace frameloom {

struct ViewerGeometry {
    double DstLeft = 0;   // top-left of the displayed picture in control coordinates
    double DstTop = 0;    // (negative while scrolled)
    double DstWidth = 0;  // size of the displayed (zoomed) picture
    double DstHeight = 0;
    int ControlWidth = 0;  // the viewer widget's client size
    int ControlHeight = 0;
    int PanelWidth = 0;  // the viewing area around the viewer (PanelIn)
    int PanelHeight = 0;
    double SrcWidth = 0;  // the source picture, unzoomed
    double SrcHeight = 0;
    int BitmapWidth = 0;  // the current picture held by the viewer
    int BitmapHeight = 0;

    // Bounds of every rectangle: the last column and row of the displayed
    // picture (its size truncated, less one). Right and Bottom are the last
    // column and row the rectangle cuts, so they stop there: one further
    // would cut a line the picture does not have.
    [[nodiscard]] int LastColumn() const { return std::max(0, static_cast<int>(DstWidth) - 1); }
    [[nodiscard]] int LastRow() const { return std::max(0, static_cast<int>(DstHeight) - 1); }
};

}  // namespace frameloom
