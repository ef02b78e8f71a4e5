#pragma once

// TdlgIns: asks whether new frames or files go before or after the current
// frame. A modal dialog with a fixed border, centred on the screen; "after"
// is selected when it opens.

#include "app/modal_seam.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace frameloom {

class TdlgIns : public QDialog {
    Q_OBJECT
public:
    explicit TdlgIns(const InsertPositionRequest& request, QWidget* owner = nullptr);

    // Cancel until OkBtn is pressed; then Before or After by the radio buttons.
    InsertPosition Result() const { return result_; }

    QLabel* Label2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* rbPos1 = nullptr;   // before the current frame
    QRadioButton* rbPos2 = nullptr;   // after the current frame
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void OkBtnClick();
    InsertPosition result_ = InsertPosition::Cancel;
};

// The real presenter of the question for the modal seam: shows TdlgIns
// modally and returns its result.
InsertPosition ShowInsertPositionDialog(QWidget* owner, const InsertPositionRequest& request);

}  // namespace frameloom
