#pragma once
// ConfirmDialog: the program's one yes/no question dialog. Created once during
// start-up, after the message file is read, and reused for every question;
// shown only by the modal seam's Confirm, never by commands directly.
//
// Layout (client pixels): a centred, word-wrapping label `Label1` at 12, 12,
// 345 x 37 in a 372 x 102 client area, buttons `OK` and `CANCEL` (89 x 25)
// side by side at y = 59. Each time a question is set the width follows the
// text up to a bound (ComputeConfirmLayout); a longer text wraps inside the
// label, which grows downwards with the buttons and the dialog below it.

#include "appcore/message_catalog.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace frameloom {

// The layout for a question whose text is `textWidth` pixels wide on one
// line: label width w = textWidth kept within 300..kConfirmMaxLabelWidth,
// dialog width w + 35, half = (w + 36) / 2, OK at half - okWidth - 12, CANCEL
// at half + 12. `wrappedHeight` is the text's height wrapped at w: past the
// label's 37 pixels the label, the buttons and the dialog grow by the excess.
inline constexpr int kConfirmMaxLabelWidth = 480;
struct ConfirmLayout {
    int labelWidth;
    int dialogWidth;
    int okLeft;
    int cancelLeft;
    int labelHeight;
    int buttonTop;
    int dialogHeight;
};
int ConfirmLabelWidth(int textWidth);
ConfirmLayout ComputeConfirmLayout(int textWidth, int okWidth, int wrappedHeight = 0);

class ConfirmDialog : public QDialog {
    Q_OBJECT

public:
    // Modal results, numbered as the platform numbers them.
    enum Result : int {
        kResultOk = 1,
        kResultCancel = 2,
    };

    explicit ConfirmDialog(QWidget* parent = nullptr);

    // The caption and button captions from the message file.
    void SetTexts(const ConfirmTexts& texts);
    // Sets the text of `Label1` and lays the dialog out for it.
    void SetQuestion(const QString& text);
    // SetQuestion, then shows the dialog modally over owner's window (when
    // given); true exactly for OK.
    bool Ask(const QString& text, QWidget* owner = nullptr);

    [[nodiscard]] QLabel* QuestionLabel() const { return label_; }
    [[nodiscard]] QPushButton* OkButton() const { return ok_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }

    // The system close box and Escape give Cancel (2), not QDialog's 0.
    void reject() override;

private:
    QLabel* label_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace frameloom
