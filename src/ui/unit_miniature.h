#pragma once

// UnitMiniature: the unit's panel in the output column, live: the current
// output frame 1:1 in the colours the unit shows (unitview/unit_drawing.h),
// centred in the panel's recess. Without a frame it paints nothing, so the
// window's artwork of the panel at rest (a field of unlit dots) shows
// through. A 24-bit frame that was not reduced to the unit's palette yet is
// marked by a thin amber bar under the picture. A click emits clicked() (the
// window opens its unit view).

#include <QImage>
#include <QString>
#include <QWidget>

namespace frameloom {

class UnitMiniature : public QWidget {
    Q_OBJECT
public:
    explicit UnitMiniature(QWidget* parent = nullptr);

    // Shows frame (8-bit on the unit's palette, or 24-bit); a null frame
    // shows the panel at rest. The drawing reuses one picture.
    void ShowFrame(const QImage& frame);
    [[nodiscard]] const QImage& Frame() const { return frame_; }
    // The frame as drawn: 1:1 in the unit's colours; null without a frame.
    [[nodiscard]] const QImage& Drawn() const { return drawn_; }
    // Where the drawn frame sits inside the widget.
    [[nodiscard]] QRect PictureRect() const;
    [[nodiscard]] bool MarkedNotReduced() const { return notReduced_; }

    // The tool tip, and the one shown while the frame is not reduced yet.
    void SetHints(const QString& hint, const QString& notReducedHint);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateHint();

    QImage frame_;
    QImage drawn_;
    // Whether frame_ is not reduced yet; judged once per frame, as finding it
    // may read every pixel and each paint and hint asks.
    bool notReduced_ = false;
    QString hint_;
    QString notReducedHint_;
    bool pressed_ = false;
};

}  // namespace frameloom
