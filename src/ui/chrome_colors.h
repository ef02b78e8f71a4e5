#pragma once

// ChromeColors: the colour scheme the main window applies over the defaults
// of its panels and labels at start-up, and the label colours of the command
// groups. RGB triples.

#include <QColor>

namespace frameloom {

struct ChromeColors {
    // Upper work panels, the size selector and their caption panels.
    static QColor PageFace() { return {148, 155, 161}; }
    // Lower command panels.
    static QColor CommandFace() { return {225, 231, 237}; }
    // Viewing areas, preview frames and the displays' background.
    static QColor ViewFace() { return {180, 185, 194}; }
    // The output header strip.
    static QColor HeaderFace() { return {92, 121, 165}; }
    // The output panels and the frame panel.
    static QColor OutputFace() { return {105, 112, 118}; }
    // Caption text on the light command panels.
    static QColor CommandText() { return {74, 75, 75}; }
    // Caption text of the preview captions.
    static QColor CaptionText() { return {49, 75, 114}; }

    // Menu labels of enabled / disabled command groups.
    static QColor MenuLabelOn() { return {255, 255, 255}; }
    static QColor MenuLabelOff() { return {121, 118, 118}; }
    // LARGE/SMALL labels when their button is unavailable.
    static QColor SizeLabelOff() { return {180, 183, 186}; }
};

}  // namespace frameloom
