#pragma once

// PictureView: the display of an imaging-engine object. It shows one QImage
// at a zoom percentage, placed at a destination offset inside the control
// (negative while scrolled) and clipped, over a background colour; and it
// keeps an overlay of lines and rectangles drawn in a raster mode where
// drawing the same shape twice restores the pixels (the crop frame and text
// frame rely on that toggle). Mouse events are reported in control
// coordinates.
//
// When the zoomed picture is larger than the control, scroll bars appear
// (ScrollBarExtent pixels thick) and moving them changes DstLeft/DstTop.

#include <QColor>
#include <QImage>
#include <QLine>
#include <QRect>
#include <QWidget>

#include <vector>

class QScrollBar;

namespace frameloom {

// Raster drawing modes of the overlay, numbered as the callers store them.
enum PictureDrawMode : int {
    kDrawInvert = 6,      // every pixel under the pen is inverted
    kDrawNotXorPen = 10,  // pixel := NOT (pen XOR pixel)
    kDrawCopyPen = 13,    // pixel := pen
};

enum PictureViewMetrics : int { kScrollBarExtent = 17 };

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // ---- picture ------------------------------------------------------------
    // Shows a copy of picture; the destination size follows the zoom and the
    // offset is kept. A null image clears the display.
    void SetPicture(const QImage& picture);
    void ClearPicture() { SetPicture(QImage()); }
    [[nodiscard]] const QImage& Picture() const { return picture_; }
    [[nodiscard]] bool HasPicture() const { return !picture_.isNull(); }

    // ---- display ------------------------------------------------------------
    // Percent, at least 1. Recomputes DstWidth/DstHeight (truncated).
    void SetPaintZoomFactor(int percent);
    [[nodiscard]] int PaintZoomFactor() const { return zoom_; }
    // Kept for the callers that configure them; drawing always scales the
    // whole picture into the destination rectangle.
    void SetScaleMode(int mode) { scaleMode_ = mode; }
    [[nodiscard]] int ScaleMode() const { return scaleMode_; }
    void SetPaintSizeMode(int mode) { paintSizeMode_ = mode; }
    [[nodiscard]] int PaintSizeMode() const { return paintSizeMode_; }

    [[nodiscard]] int DstLeft() const { return dst_.x(); }
    [[nodiscard]] int DstTop() const { return dst_.y(); }
    [[nodiscard]] int DstWidth() const { return dst_.width(); }
    [[nodiscard]] int DstHeight() const { return dst_.height(); }
    void SetDstRect(const QRect& rect);
    // Clip rectangle in control coordinates; an empty rect means "the
    // whole control".
    void SetDstClip(const QRect& clip);
    [[nodiscard]] QRect DstClip() const { return clip_; }
    [[nodiscard]] int DstClipLeft() const { return clip_.x(); }
    [[nodiscard]] int DstClipTop() const { return clip_.y(); }

    void SetBackColor(const QColor& colour);
    [[nodiscard]] QColor BackColor() const { return backColor_; }

    // While off, changes do not repaint; switching it on repaints.
    void SetAutoRepaint(bool on);
    [[nodiscard]] bool AutoRepaint() const { return autoRepaint_; }
    void ForceRepaint() { repaint(); }

    // ---- overlay ---------------------------------------------------------
    void SetDrawMode(int mode) { drawMode_ = mode; }
    [[nodiscard]] int DrawMode() const { return drawMode_; }
    void SetDrawPenColor(const QColor& colour) { penColor_ = colour; }
    [[nodiscard]] QColor DrawPenColor() const { return penColor_; }
    void SetDrawPenWidth(int width) { penWidth_ = width < 1 ? 1 : width; }
    [[nodiscard]] int DrawPenWidth() const { return penWidth_; }

    // Draw in control coordinates with the current mode, colour and width.
    // Drawing exactly the same shape again removes it. A rectangle outlines
    // the pixels left..right-1 × top..bottom-1 (right and bottom exclusive,
    // as on a screen device); a line includes both end points.
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRectangle(int left, int top, int right, int bottom);
    void ClearOverlay();
    [[nodiscard]] int OverlayShapeCount() const { return int(overlay_.size()); }

    // The pixels as painted (picture, background and overlay), for tests and
    // for callers that read the screen image.
    [[nodiscard]] QImage Rendered() const;

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // The offset changed because the user scrolled.
    void scrolled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Shape {
        bool isRect = false;
        QRect rect;  // rectangle: inclusive corners as given
        QLine line;
        int mode = kDrawInvert;
        QRgb colour = 0;
        int width = 1;
        bool operator==(const Shape&) const = default;
    };
    void toggle(const Shape& shape);
    void render(QPainter& painter) const;
    void layoutScrollBars();
    void onScroll();
    void changed();

    QImage picture_;
    int zoom_ = 100;
    int scaleMode_ = 0;
    int paintSizeMode_ = 0;
    QRect dst_;
    QRect clip_;
    QColor backColor_ = QColor(180, 185, 194);
    bool autoRepaint_ = true;
    int drawMode_ = kDrawInvert;
    QColor penColor_ = Qt::white;
    int penWidth_ = 1;
    std::vector<Shape> overlay_;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
};

}  // namespace frameloom
