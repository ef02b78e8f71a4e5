#pragma once

// SizeSelector: the LARGE/SMALL selector beside the tabs (shown on the source
// tab only). Its latched button is the current output size; the output
// column switches the size when a button is clicked. While its input is off
// it takes no clicks, yet its buttons keep drawing their own states, so that
// it still shows which size is current.

#include "app/control_table.h"
#include "output/frame_size.h"

#include <QObject>

class QLabel;

namespace frameloom {

class BevelPanel;
class PictureButton;

// The states of the selector SetState sets.
enum SizeButtonsState : int {
    kSizeCurrentOnly = -1,  // only the current size's button and label enabled; no input
    kSizeAllOff = 0,
    kSizeAllOn = 1,
};

class SizeSelector : public QObject {
    Q_OBJECT
public:
    SizeSelector(QWidget* window, ControlBuilder& build);

    void SetState(int state);
    // LARGE is current while its button is latched.
    [[nodiscard]] bool LargeIsCurrent() const;
    void Latch(FrameSize size);
    // The selector's input (its clicks and the L/S keys), apart from the
    // buttons' own enabled states.
    [[nodiscard]] bool InputEnabled() const;
    void SetInputEnabled(bool on);
    void SetShown(bool shown);

signals:
    void sizeClicked(FrameSize size);

private:
    BevelPanel* panel_;
    PictureButton* largeButton_;
    QLabel* largeLabel_;
    PictureButton* smallButton_;
    QLabel* smallLabel_;
};

}  // namespace frameloom
