#pragma once

// OutputColumn: the right-hand side of the window that shows the output: the
// header, the LARGE and SMALL panels with their displays and delete and clear
// buttons, and the frame panel with the frame slider and number field. It
// keeps the displays, slider and field in step with the output sequences of
// the workspace, switches the output size, deletes and clears frames, and
// takes back the last change (the undo buttons of the effect and text pages
// call it).
//
// Its signals tell the pages that follow the output what is about to happen
// and what has happened, in the order the window's steps need.

#include "app/control_table.h"
#include "output/frame_size.h"
#include "output/work_mode.h"

#include <QObject>

class QLineEdit;
class QSlider;

namespace frameloom {

class BevelPanel;
class ImagingEngine;
class PictureButton;
class PictureView;
class SizeSelector;
class Workspace;

class OutputColumn : public QObject {
    Q_OBJECT
public:
    OutputColumn(QWidget* window, Workspace& work, ControlBuilder& build);
    // The size toggle it follows; connects its controls. Once, after start-up.
    void Connect(SizeSelector& sizes);

    // Shows frame CurrentFrame of a sequence (the current one without an
    // argument) in its display and the number field.
    void ShowFrame();
    void ShowFrame(FrameSize size);
    // Moves the frame slider; its change handler shows the frame.
    void SetCurrentFrame(int frame);
    [[nodiscard]] int SliderPosition() const;
    // The slider's change handler: the sequences' current frame, then ShowFrame.
    void SliderMoved(int position);
    // The slider's range after frames were inserted or removed.
    void UpdateFrameRange();

    // The LARGE/SMALL toggle: the selector's buttons, the L/S keys and link
    // mode's refresh. Refused outside link mode while frames exist.
    void SelectSize(FrameSize size);
    // The panels of a mode: both, one under the other, in link mode; else the
    // current size's.
    void LayOutForMode(WorkMode mode, bool largeIsCurrent);
    // The delete button: the current frame of size goes, into the undo
    // history.
    void DeleteFrame(FrameSize size);
    // The clear button: every frame of size goes, into the undo history,
    // after asking when they are not saved.
    void ClearByUser(FrameSize size);
    // Drops the frames of size and the undo history (a mode switch, a load
    // that replaces the pair).
    void ClearSequence(FrameSize size);
    // What follows dropping frames: the undo history, the previews, the
    // frame range, the effect choices, the controls.
    void ClearSequenceCommon();
    // Takes back the newest change of the undo history.
    void Undo();

    // The display of size.
    void ShowOnDisplay(FrameSize size, const ImagingEngine& picture);
    [[nodiscard]] bool DisplayHasPicture(FrameSize size) const;

    // The number field's rules, when a key is released in it and when it is left.
    void FrameFieldKeyUp();
    void FrameFieldLeft();

    // The delete and clear buttons of both panels, and of the SMALL panel.
    void SetEditEnabled(bool on);
    void SetSmallEditEnabled(bool on);

signals:
    // A frame is about to be shown (a crop marking ends first).
    void aboutToShowFrame();
    // The size is about to change, and has changed.
    void aboutToChangeSize();
    void sizeChanged(FrameSize size);
    // A sequence lost its frames: first the previews of the pages go blank,
    // then, once the frame range follows, the choices are reset.
    void sequenceClearing();
    void sequenceCleared();
    // A frame was deleted; the current sequence may now be empty.
    void frameDeleted();

private:
    // The panel of one output size: its display with its delete and clear
    // buttons.
    struct SizePanel {
        BevelPanel* panel = nullptr;
        PictureButton* deleteButton = nullptr;
        PictureButton* clearButton = nullptr;
        PictureView* display = nullptr;
    };

    void frameFieldChanged();
    void clearFrames(FrameSize size, bool recorded);
    void afterClear();
    [[nodiscard]] const SizePanel& panelOf(FrameSize size) const;

    Workspace& work_;
    SizeSelector* sizes_ = nullptr;
    SizePanel large_;
    SizePanel small_;
    QLineEdit* frameField_;
    QSlider* frameSlider_;
};

}  // namespace frameloom
