#pragma once

// TabButtons: the source, effect and text tab buttons above the work area. The
// window switches the pages when one is clicked; in link mode the effect and
// text tabs are hidden.

#include "app/control_table.h"
#include "app/workspace.h"

#include <QObject>

#include <array>

namespace frameloom {

class PictureButton;

class TabButtons : public QObject {
    Q_OBJECT
public:
    TabButtons(QWidget* window, ControlBuilder& build);

    // Latches exactly the button of tab.
    void Latch(SelectedTabIndex tab);
    void SetEffectAndTextShown(bool shown);

signals:
    void tabClicked(SelectedTabIndex tab);

private:
    std::array<PictureButton*, 3> buttons_{};  // in SelectedTabIndex order
};

}  // namespace frameloom
