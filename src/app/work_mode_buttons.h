#pragma once

// WorkModeButtons: the movie, still and link buttons at the left of the
// command bar, their labels and their lamps. The button of the current mode
// stays latched and its lamp lit; a lamp also lights while its button is held.

#include "app/control_table.h"
#include "output/work_mode.h"

#include <QObject>

#include <array>

class QLabel;

namespace frameloom {

class PictureButton;

class WorkModeButtons : public QObject {
    Q_OBJECT
public:
    WorkModeButtons(QWidget* window, ControlBuilder& build);

    // Latches exactly the button of mode (none for WorkMode::None).
    void Latch(WorkMode mode);
    // Shows exactly the lamp of mode (none for WorkMode::None).
    void ShowLamp(WorkMode mode);
    // The mode command group: the buttons and their labels.
    void SetEnabled(bool on);

private:
    struct Mode {
        WorkMode mode;
        PictureButton* button;
        QLabel* label;
        QLabel* lamp;
    };
    void lampFollowsMouse(const Mode& mode, bool pressed);

    std::array<Mode, 3> modes_;
};

}  // namespace frameloom
