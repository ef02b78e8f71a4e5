#pragma once

// TGBitBtn: the owner-drawn push button every button of the main window is.
// It paints itself from a glyph strip of four equal cells side by side
// (0 up, 1 disabled, 2 down, 3 pressed), can latch in the down state, can
// shape itself to the non-key pixels of the cell it shows, and draws an
// optional caption with a one-pixel shadow.
//
// Two "down" notions exist and must not be confused:
//   Down()/SetDown()   the latch (a mode, tab, play or repeat button that
//                      stays down); cell 2.
//   isDown()           Qt's "mouse is holding the button"; cell 3.

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QRegion>

#include <array>

namespace frameloom {

enum class TGBitBtnMode : int {
    abbmNorm = 0,
    abbmExt = 1,   // every click toggles Down
};

enum class TCapShiftMode : int {
    capShNorm = 0,   // caption moves by one pixel when down or pressed
    capShDown = 1,   // only when down
    capShPress = 2,  // only when pressed
    capShNone = 3,   // never
};

// ButtonState values: the state of the last drawing.
enum ButtonStateValue : int {
    kStateUp = 0,
    kStateDisabled = 1,
    kStateDown = 2,
    kStatePressed = 3,
};

enum GlyphCells : int { kGlyphCellCount = 4 };

class TGBitBtn : public QAbstractButton {
    Q_OBJECT
public:
    explicit TGBitBtn(QWidget* parent = nullptr);

    // What one drawing of the button looks like; computed without painting so
    // that the choice of cell, state and caption place can be checked.
    struct DrawPlan {
        int cell = 0;
        int state = kStateUp;
        QRect source;        // in glyph pixels
        QRect dest;          // in button pixels
        bool hasCaption = false;
        QPoint shadowPos;    // top-left of the shadow copy of the caption
        QPoint textPos;      // top-left of the caption itself
    };
    // pressed: the mouse (or keyboard) is holding the button.
    DrawPlan PlanDrawing(bool pressed) const;

    // The strip: four cells of width glyph.width() / 4. May be null (the
    // button then paints only its caption).
    void SetGlyph(const QImage& glyph);
    const QImage& Glyph() const { return glyph_; }
    int CellWidth() const { return glyph_.width() / kGlyphCellCount; }

    bool Down() const { return down_; }
    void SetDown(bool value);

    TGBitBtnMode BtnMode() const { return mode_; }
    void SetBtnMode(TGBitBtnMode mode) { mode_ = mode; }

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

    // Colour of the caption's shadow copy.
    QColor BGColor() const { return bgColor_; }
    void SetBGColor(const QColor& colour);

    // Caption colour while enabled (the button's font colour); white at start.
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& colour);

    bool NoEmboss() const { return noEmboss_; }
    void SetNoEmboss(bool value);

    TCapShiftMode CapShift() const { return capShift_; }
    void SetCapShift(TCapShiftMode mode);

    // Kept for completeness: values <= 0 become 1; it changes no drawing.
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    bool Flat() const { return flat_; }
    void SetFlat(bool value);

    // State of the last drawing (see ButtonStateValue).
    int ButtonState() const { return buttonState_; }

    // Applies the shape of the glyph rectangle (left, top, right, bottom) to
    // the button, or removes any shape when Transparent is false.
    void SetWinTrans(int left, int top, int right, int bottom);

    QSize sizeHint() const override;

signals:
    // Mouse events in button coordinates, fired after the button handled them.
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void onClicked();
    void updateState();   // recompute ButtonState and the shape, then repaint
    QImage cellImage(int cell) const;

    QImage glyph_;
    std::array<QImage, kGlyphCellCount> cells_{};     // key pixels replaced
    std::array<QRegion, kGlyphCellCount> regions_{};  // shapes per cell
    std::array<bool, kGlyphCellCount> regionValid_{};
    bool down_ = false;
    TGBitBtnMode mode_ = TGBitBtnMode::abbmNorm;
    bool transparent_ = false;
    QColor bgColor_ = Qt::black;
    QColor fontColor_ = Qt::white;
    bool noEmboss_ = false;
    TCapShiftMode capShift_ = TCapShiftMode::capShNorm;
    int bevelWidth_ = 1;
    bool flat_ = false;
    int buttonState_ = kStateUp;
    // The cell whose shape is applied, or one of these.
    enum : int { kNoShape = -1, kShapeUnknown = -2 };
    int shapedCell_ = kShapeUnknown;
};

}  // namespace frameloom
