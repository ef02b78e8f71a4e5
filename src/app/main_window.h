#pragma once

// MainWindow: the frameless, shaped 800 × 622 main window. It composes the
// window from its parts (WindowParts: command bar, tabs, source, effect and
// text pages, output column, command panels), shares the work between them
// through one Workspace, and keeps for itself what belongs to the window as
// a whole: its shape and wallpaper, dragging by the top band, the L/S key
// shortcut, the modal seam every question goes through, the message file's
// texts, the keyboard shortcuts and where the keyboard goes, and reading and
// writing the settings at start and close.

#include "app/control_table.h"
#include "app/workspace.h"
#include "ui/scaled_picture.h"
#include "ui/size_shortcut.h"
#include "ui/window_drag.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <memory>

namespace frameloom {

class QtModalSeam;
class ConfirmDialog;
class KeyboardFocus;
class ShapedWindow;
class WindowCommands;
class WindowShortcuts;
class WindowTitle;
struct WindowParts;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds every part, reads the settings, runs the start-up and connects
    // the parts. seam: the modal seam to use; null installs the real dialogs.
    explicit MainWindow(std::unique_ptr<ModalSeam> seam = nullptr, QWidget* parent = nullptr);
    // The same with the settings read from and written back to settingsFile
    // instead of the program's own (ResolveDataFile(".INI"), looked up afresh
    // at start and at close).
    MainWindow(std::unique_ptr<ModalSeam> seam, const QString& settingsFile, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the parts share, the parts, and the table of the controls by
    // catalogue key.
    Workspace& Work() { return work_; }
    WindowParts& Parts() { return *parts_; }
    const ControlTable& Controls() const { return controls_; }
    // The commands of the user's actions, which buttons and keys run.
    WindowCommands& Commands() { return *commands_; }
    // The keyboard shortcuts of the commands.
    WindowShortcuts& Shortcuts() { return *shortcuts_; }

    void SetModalSeam(std::unique_ptr<ModalSeam> seam);
    // The real seam when it is installed (null under a test's seam).
    QtModalSeam* RealModalSeam() const { return realModal_; }

    // The window's shape as built from the wallpaper (empty when shaping failed).
    const QRegion& WindowShape() const { return shape_; }
    // How the window system was told the shape (see ShapedWindow).
    ShapedWindow& Shaper() { return *shaper_; }
    const QImage& Wallpaper() const { return wallpaper_; }
    QRgb KeyColor() const { return keyColor_; }
    // Reacts to a key press as the window's shortcut handler does: asks the
    // size toggle for the size and returns it (None when the key is not a
    // shortcut in the current state). The key is never consumed.
    SizeShortcut HandleShortcutKey(int key);

    // Why the settings file was not read at start (too large, unreadable),
    // in words; empty when it was read or is missing. Such a file is kept as
    // it is: the close handler does not write over it.
    const QString& SettingsProblem() const { return settingsProblem_; }
    // Tells the user, once the window is up, that the settings file was not
    // read (a caution naming the file and why). Nothing when it was.
    void ReportSettingsProblem();
    // Says that the message file the language asked for could not be used
    // and the texts come from another (or the built-in ones); nothing when
    // it was used.
    void ReportMessageFileProblem();

    // The title's parts: the settings' caption, the file, the unsaved mark.
    const WindowTitle& Title() const { return *title_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Files dropped on the window are opened as the command line's files.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every move along the tab chain passes here (Tab, and Qt passing the
    // keyboard on from a hidden or disabled control); see KeyboardFocus.
    bool focusNextPrevChild(bool next) override;

private:
    void readSettings();
    void runStartup();
    void applyWindowShape();
    void loadMessageCatalog();
    void createConfirmDialog();
    // The real seam asks its questions in the confirmation dialog, once both
    // exist (a new seam or the dialog made at start-up).
    void installConfirmPresenter();
    void registerDialogs();
    void writeSettingsBack();
    QString settingsFile() const;
    // A caution with the message file's `DialogMessage` text of key (fallback
    // without one), problem in place of its %1; nothing when problem is empty.
    void reportStartupProblem(const QString& problem, const QString& key, const QString& fallback);

    // First, so that the parts may refer to them.
    Workspace work_;
    ControlTable controls_;
    std::unique_ptr<WindowParts> parts_;
    std::unique_ptr<WindowCommands> commands_;
    std::unique_ptr<WindowShortcuts> shortcuts_;
    KeyboardFocus* keyboardFocus_ = nullptr;  // a child of the window
    WindowTitle* title_ = nullptr;            // a child of the window
    std::unique_ptr<ModalSeam> modal_;
    QtModalSeam* realModal_ = nullptr;
    // Created at start-up, released by the close handler (or with the window).
    std::unique_ptr<ConfirmDialog> confirm_;
    ScaledPicture wallpaperPicture_;
    QImage wallpaper_;  // its 1× picture
    QRgb keyColor_ = 0;
    QRegion shape_;
    ShapedWindow* shaper_ = nullptr;  // a child of the window
    WindowDragger dragger_{this};
    // Empty: the program's own settings file.
    QString settingsFile_;
    QString settingsProblem_;
    QString messageFileProblem_;
};

}  // namespace frameloom
