#pragma once

// The unit view: a window of its own that shows a frame as the unit will
// show it (unitview/unit_drawing.h), as the dot matrix or plainly enlarged,
// by whole steps from 1x to 8x (3x at first). SMALL frames show at their own
// 64 x 64 size times the scale. A 24-bit frame that was not reduced to the
// unit's palette yet is marked so below the picture.
//
// It knows nothing of sequences or files: the main window hands it each frame
// to show (the output slider's frame, each playback tick, the effect and text
// previews), keeps its place and scale in the settings (Placement, Scale,
// Dots), and answers SaveAnimationRequested through its modal seam (a save
// dialog, then WriteUnitAnimation). Its texts are set from the message file
// with SetTexts; the English ones are the default.

#include "animation/animation_format.h"
#include "unitview/unit_drawing.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

class QAction;
class QActionGroup;
class QMenu;

namespace frameloom {

struct UnitViewTexts {
    QString title = QStringLiteral("Unit view");
    QString saveAnimation = QStringLiteral("Save animation");
    // The choices of "Save animation", in the order of AnimationFormat.
    std::array<QString, 4> formats = {QStringLiteral("GIF (the palette kept exactly)…"),
                                      QStringLiteral("APNG (lossless)…"), QStringLiteral("WebP (lossless)…"),
                                      QStringLiteral("MP4 (H.264)…")};
    QString dots = QStringLiteral("Dots");
    QString scale = QStringLiteral("%1×");  // %1: the scale
    QString notReduced = QStringLiteral("Not reduced to the unit's palette yet");
};

class UnitViewWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window; parent (the main window) owns it and keeps it above.
    explicit UnitViewWindow(QWidget* parent = nullptr);
    ~UnitViewWindow() override;

    // Shows frame (8-bit on the unit's palette, or 24-bit); a null frame
    // shows nothing. Cheap enough for every playback tick: the drawing reuses
    // one picture.
    void ShowFrame(const QImage& frame);
    [[nodiscard]] const QImage& Frame() const { return frame_; }
    // The frame as drawn at the present scale and look.
    [[nodiscard]] const QImage& Drawn() const { return drawn_; }
    // True while the frame shown is 24-bit, drawn on the unit's colour grid
    // but not yet reduced to its palette.
    [[nodiscard]] bool MarkedNotReduced() const { return notReduced_; }

    // 1..8 (others are clamped); the window grows or shrinks to fit.
    void SetScale(int scale);
    [[nodiscard]] int Scale() const { return drawing_.scale; }
    // Dots (the unit's dot matrix) or a plain enlargement.
    void SetDots(bool dots);
    [[nodiscard]] bool Dots() const { return drawing_.look == UnitLook::Dots; }
    [[nodiscard]] const UnitDrawing& Drawing() const { return drawing_; }

    // Where the window is and how large, in screen coordinates, for the
    // settings; SetPlacement moves it back, kept on a screen that exists.
    [[nodiscard]] QRect Placement() const;
    void SetPlacement(const QRect& placement);

    void SetTexts(const UnitViewTexts& texts);
    // "Save animation" and its choices, off while there is nothing to save.
    void SetSaveEnabled(bool on);
    [[nodiscard]] bool SaveEnabled() const;
    // The choice of "Save animation" for format (tests trigger it).
    [[nodiscard]] QAction* SaveAction(AnimationFormat format) const { return formatActions_[std::size_t(format)]; }

    // The context menu as shown on a right click (tests trigger its actions).
    [[nodiscard]] QMenu* ContextMenu() const { return menu_; }
    // The size that fits the picture at the present scale.
    [[nodiscard]] QSize sizeHint() const override;

signals:
    // "Save animation" with this format was chosen.
    void SaveAnimationRequested(frameloom::AnimationFormat format);
    void ScaleChanged(int scale);
    void DotsChanged(bool dots);
    // The user closed the window (for the settings' "is open").
    void Closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void redraw();
    void fitToPicture();
    void applyTexts();
    [[nodiscard]] QSize pictureSize() const;

    QImage frame_;
    QImage drawn_;
    // Whether frame_ is not reduced yet; judged once per frame, as finding it
    // may read every pixel and each paint asks.
    bool notReduced_ = false;
    UnitDrawing drawing_;
    UnitViewTexts texts_;
    QMenu* menu_ = nullptr;
    QMenu* saveMenu_ = nullptr;
    std::array<QAction*, 4> formatActions_{};
    QAction* dotsAction_ = nullptr;
    QActionGroup* scaleGroup_ = nullptr;
    std::array<QAction*, kUnitScaleMax> scaleActions_{};
};

}  // namespace frameloom
