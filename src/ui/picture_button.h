#pragma once

// PictureButton: the owner-drawn push button every button of the main window
// is. It paints itself from a glyph strip of four equal cells side by side
// (0 up, 1 disabled, 2 latched, 3 pressed), can latch in the down state,
// shapes itself to the non-key pixels of the cell it shows, and draws an
// optional caption with a one-pixel shadow.
//
// The glyph strip may carry drawings for larger screen scales
// (ScaledPicture); the button draws the one for its screen and reasons about
// the 1× strip only (cells, shape, sizes).
//
// The latch is Qt's checked state (every PictureButton is checkable); the
// click latch mode decides whether a click moves it or only the program does.
// Do not confuse it with isDown(), Qt's "the mouse is holding the button"
// (cell 3).

#include "ui/scaled_picture.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QRegion>

#include <array>

class QPainter;

namespace frameloom {

enum class ClickLatch : int {
    Unchanged = 0,  // a click leaves the latch alone; the program sets it
    Toggles = 1,    // every click toggles the latch
};

// When the caption moves one pixel right and down.
enum class CaptionShift : int {
    DownOrPressed = 0,
    Down = 1,     // only while latched
    Pressed = 2,  // only while pressed
    Never = 3,
};

// ButtonState values: the state of the last drawing.
enum ButtonStateValue : int {
    kStateUp = 0,
    kStateDisabled = 1,
    kStateDown = 2,
    kStatePressed = 3,
};

enum GlyphCells : int { kGlyphCellCount = 4 };

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    // What one drawing of the button looks like; computed without painting so
    // that the choice of cell, state and caption place can be checked.
    struct DrawPlan {
        int cell = 0;
        int state = kStateUp;
        QRect source;  // in glyph pixels
        QRect dest;    // in button pixels
        bool hasCaption = false;
        QPoint shadowPos;  // top-left of the shadow copy of the caption
        QPoint textPos;    // top-left of the caption itself
    };
    // pressed: the mouse (or keyboard) is holding the button.
    DrawPlan PlanDrawing(bool pressed) const;

    // The strip: four cells of width glyph.width() / 4. May be null (the
    // button then paints only its caption).
    void SetGlyph(const QImage& glyph);
    // The same with its drawings for larger screen scales, each cut into
    // four equal cells alike.
    void SetGlyph(const ScaledPicture& strip);
    const QImage& Glyph() const { return glyph_; }
    int CellWidth() const { return glyph_.width() / kGlyphCellCount; }

    ClickLatch Latching() const { return latch_; }
    void SetClickLatch(ClickLatch latch) { latch_ = latch; }

    // Key-coloured pixels are see-through, and the button takes the shape of
    // the cell it shows: it is pressed only inside it.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // The shape of the shown cell in button pixels: its non-key pixels.
    // Empty when the button is not transparent (the whole button counts).
    const QRegion& Shape() const { return shape_; }

    // Colour of the caption's shadow copy.
    QColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(const QColor& colour);

    // Caption colour while enabled (the button's font colour); white at start.
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& colour);

    // No shadow copy under the caption.
    bool Shadowless() const { return shadowless_; }
    void SetShadowless(bool value);

    CaptionShift Shift() const { return shift_; }
    void SetCaptionShift(CaptionShift shift);

    // State of the last drawing (see ButtonStateValue).
    int ButtonState() const { return buttonState_; }

    QSize sizeHint() const override;

signals:
    // Mouse events in button coordinates, fired after the button handled them.
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void updateState();  // recompute ButtonState and the shape, then repaint
    // The dashed frame of a button that has the keyboard focus.
    void drawFocusMark(QPainter& painter) const;
    const ScaledPicture& cellPicture(int cell) const;

    ScaledPicture strip_;
    QImage glyph_;                                                // the 1× strip
    mutable std::array<ScaledPicture, kGlyphCellCount> cells_{};  // cut from strip_, keyed when transparent
    std::array<QRegion, kGlyphCellCount> regions_{};              // shapes per cell
    std::array<bool, kGlyphCellCount> regionValid_{};
    ClickLatch latch_ = ClickLatch::Unchanged;
    bool transparent_ = false;
    QColor shadowColor_ = Qt::black;
    QColor fontColor_ = Qt::white;
    bool shadowless_ = false;
    CaptionShift shift_ = CaptionShift::DownOrPressed;
    int buttonState_ = kStateUp;
    // The cell whose shape is applied, or one of these.
    enum : int { kNoShape = -1, kShapeUnknown = -2 };
    int shapedCell_ = kShapeUnknown;
    QRegion shape_;
};

}  // namespace frameloom
