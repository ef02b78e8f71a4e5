#pragma once

// UnitViewController: the work as the unit will show it. It owns the live
// miniature of the unit's panel in the output column and the unit view
// window, and feeds them:
// - the miniature always shows the current output frame;
// - the unit view shows the same frame while the source tab is shown, and
//   the effect or text preview while that tab is shown. So it follows the
//   output slider, every tick of the output preview (at the preview's own
//   rate) and every redraw of those previews.
// A click on the miniature or Ctrl+U opens the unit view. Whether it is open,
// its place, scale and dots are kept in the settings ([UnitView]), so it
// reopens where it was. Its "Save animation" writes the current sequence as
// the view draws it, through the modal seam's save dialog.

#include "animation/animation_format.h"
#include "app/control_table.h"
#include "app/workspace.h"

#include <QObject>
#include <QString>

class QAction;

namespace frameloom {

class OutputColumn;
class UnitMiniature;
class UnitViewWindow;

// The texts of the message file's `UnitView` list, by entry.
enum UnitViewText : int {
    kUnitViewTitle = 0,
    kUnitViewSaveAnimation = 1,
    kUnitViewGifChoice = 2,  // 2 .. 5: the formats' choices, in AnimationFormat order
    kUnitViewDots = 6,
    kUnitViewScale = 7,
    kUnitViewNotReduced = 8,
    kUnitViewSaveTitle = 9,
    kUnitViewGifFiles = 10,  // 10 .. 13: the formats' file descriptions
    kUnitViewSaveFailed = 14,
    kUnitViewMiniatureHint = 15,
    kUnitViewReplaceQuestion = 16,
};

// The keyboard shortcut that opens the unit view.
inline constexpr const char kUnitViewShortcut[] = "Ctrl+U";

class UnitViewController : public QObject {
    Q_OBJECT
public:
    UnitViewController(QWidget* window, Workspace& work, ControlBuilder& build);
    ~UnitViewController() override;

    // Connects the workspace's and the column's signals, puts the catalogue's
    // texts on the view and miniature, and restores the view from the
    // settings (opening it once the window is shown, when it was open).
    // Once, after start-up.
    void Connect(OutputColumn& output);

    // Scale, dots and place from the settings; the view opens once the main
    // window is shown (at once when it is) when it was open at the end.
    void RestoreFromSettings();

    // Shows the unit view and brings it to the front; the first time
    // without a kept place, under the main window.
    void Open();
    [[nodiscard]] bool IsOpen() const;

    [[nodiscard]] UnitMiniature& Miniature() const { return *miniature_; }
    [[nodiscard]] UnitViewWindow& View() const { return *view_; }
    [[nodiscard]] QAction& OpenAction() const { return *openAction_; }

    // "Save animation" in format: asks for the file, then writes every frame
    // of the current sequence drawn as the view draws them, at the output
    // preview's rate. A failure is reported with its reason; an existing file
    // is left as it was.
    void SaveAnimation(AnimationFormat format);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followOutput();
    void followPreview(SelectedTabIndex page, const QImage& picture);
    void applyTexts();
    void keepPlacement();
    void placeUnderWindow();
    [[nodiscard]] QString text(int index, const QString& fallback) const;

    QWidget* window_;
    Workspace& work_;
    UnitMiniature* miniature_;
    UnitViewWindow* view_;
    QAction* openAction_;
    // Open the view when the main window is first shown (it was open at the end).
    bool openWhenShown_ = false;
    // Where the last animation was saved; the panel-file folder until then.
    QString animationFolder_;
};

}  // namespace frameloom
