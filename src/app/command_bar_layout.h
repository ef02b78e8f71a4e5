#pragma once

// Where the command bar's buttons and labels sit, and the look of a label
// under a command button. Shared by the command bar and its mode buttons.

#include "app/control_table.h"

class QLabel;
class QWidget;

namespace frameloom {

enum CommandBarMetrics : int {
    kCommandTop = 38,
    kCommandWidth = 50,
    kCommandHeight = 44,
    kCommandLabelTop = 82,
    kCommandLabelHeight = 14,
    kLampTop = 98,
};

// A button of the command bar, left pixels from the window's left edge.
PictureButton* MakeCommandButton(ControlBuilder& build, QWidget* window, const char* key, int left);

// The white caption under a command button; left and width in window pixels.
// The command groups' labels are recoloured with their group's state.
QLabel* MakeCommandLabel(ControlBuilder& build, QWidget* window, const char* key, int left, int width = kCommandWidth);

}  // namespace frameloom
