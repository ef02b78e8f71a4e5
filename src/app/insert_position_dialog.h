#pragma once

// InsertPositionDialog: asks whether new frames or files go before or after the current
// frame. A modal dialog with a fixed border, centred on the screen; "after"
// is selected when it opens.

#include "appcore/modal_seam.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace frameloom {

class InsertPositionDialog : public QDialog {
    Q_OBJECT
public:
    explicit InsertPositionDialog(const InsertPositionRequest& request, QWidget* owner = nullptr);

    // Cancel until okButton is pressed; then Before or After by the radio buttons.
    [[nodiscard]] InsertPosition Result() const { return result_; }

    QLabel* countLabel = nullptr;
    QGroupBox* positionGroup = nullptr;
    QRadioButton* beforeButton = nullptr;  // before the current frame
    QRadioButton* afterButton = nullptr;   // after the current frame
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void choosePosition();
    InsertPosition result_ = InsertPosition::Cancel;
};

// The real presenter of the question for the modal seam: shows InsertPositionDialog
// modally and returns its result.
InsertPosition ShowInsertPositionDialog(QWidget* owner, const InsertPositionRequest& request);

}  // namespace frameloom
