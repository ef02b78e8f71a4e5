#pragma once

// PictureLabel: a label that shows one picture of the artwork, drawn for the
// screen's scale at paint time (so it follows the window to a screen of
// another scale). Its pixmap() stays empty; Picture() is what it shows.

#include "ui/scaled_picture.h"

#include <QLabel>

namespace frameloom {

class PictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget* parent = nullptr);

    // Drawn at the label's top-left, in the base picture's logical size.
    void SetPicture(const ScaledPicture& picture);
    const ScaledPicture& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScaledPicture picture_;
};

}  // namespace frameloom
