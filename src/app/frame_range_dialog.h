#pragma once

// FrameRangeDialog: the small dialog that asks which frames receive the text. It holds
// the start frame, the end frame and the result; all frames, the entered
// range or cancel close it, the close box leaves the result at none.

#include "appcore/message_catalog.h"
#include "appcore/modal_seam.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace frameloom {

class PictureButton;

enum class FrameRangeChoice : int {
    None = 0,
    AllFrames = 1,
    Range = 2,
    Cancel = 3,
};

// The range check of the range button. start and end are the fields' texts,
// count the end value the dialog was opened with. Accepted when both are
// integers, start >= 1 and end <= count; start > end is accepted (the
// insertion then changes no frame).
struct FrameRangeCheck {
    bool accepted = false;
    int start = 0;
    int end = 0;
};
FrameRangeCheck CheckFrameRange(const QString& start, const QString& end, int count);

enum FrameRangeDialogGeometry : int {
    kFrameRangeClientWidth = 348,
    kFrameRangeClientHeight = 125,
};

class FrameRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit FrameRangeDialog(QWidget* parent = nullptr);

    // Texts from the message file (ReadFrameRangeTexts), read each time the
    // dialog is made.
    void SetTexts(const FrameRangeTexts& texts);

    // The three integers of the dialog. Set startFrame and endFrame before
    // showing; after it closes with Range they hold the entered values.
    int startFrame = 1;
    int endFrame = 1;
    // The largest end the fields accept; 0: endFrame as shown.
    int endLimit = 0;
    FrameRangeChoice result = FrameRangeChoice::None;

    // Handlers (public so tests can drive them as the buttons do).
    void FillFields();
    void ChooseAllFrames();
    void ChooseRange();
    void Cancel();

    QLabel* startLabel = nullptr;
    QLabel* endLabel = nullptr;
    QLineEdit* startField = nullptr;
    QLineEdit* endField = nullptr;
    PictureButton* allFramesButton = nullptr;
    PictureButton* rangeButton = nullptr;
    PictureButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int openedEnd_ = 1;  // the largest end accepted, set at showing: the frame count
};

// The real frame-range question of the modal seam: makes a FrameRangeDialog over
// owner with the message file's texts, start = the current frame and end =
// the frame count (or the proposed frames), ends up to the frame count
// accepted, shows it modally and reports what it closed with.
FrameRangeAnswer PresentFrameRangeDialog(QWidget* owner, const FrameRangeRequest& request);

}  // namespace frameloom
