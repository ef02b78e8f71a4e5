#include "app/main_window.h"

#include "app/catalog_controls.h"
#include "app/command_line_files.h"
#include "app/confirm.h"
#include "app/file_drop.h"
#include "app/frame_range_dialog.h"
#include "app/frameloom_application.h"
#include "app/insert_position_dialog.h"
#include "app/keyboard_focus.h"
#include "app/modal_qt.h"
#include "app/open_picture_dialog.h"
#include "app/window_commands.h"
#include "app/window_parts.h"
#include "app/window_shortcuts.h"
#include "app/window_title.h"
#include "appcore/data_files.h"
#include "appcore/documents_folder.h"
#include "appcore/language.h"
#include "appcore/messages.h"
#include "appcore/window_command_line.h"
#include "ui/artwork.h"
#include "ui/opaque_region.h"
#include "ui/picture_button.h"
#include "ui/window_placement.h"
#include "ui/window_shape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace frameloom {

MainWindow::MainWindow(std::unique_ptr<ModalSeam> seam, QWidget* parent)
    : MainWindow(std::move(seam), QString(), parent)
{}

MainWindow::MainWindow(std::unique_ptr<ModalSeam> seam, const QString& settingsFile, QWidget* parent)
    : QWidget(parent), settingsFile_(settingsFile)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kWallpaperWidth, kWallpaperHeight);
    setMouseTracking(true);
    SetModalSeam(std::move(seam));

    // Every control, with its place, look and artwork.
    ControlBuilder build(controls_);
    parts_ = std::make_unique<WindowParts>(this, work_, build);
    commands_ = std::make_unique<WindowCommands>(this, work_, *parts_, controls_);
    shortcuts_ = std::make_unique<WindowShortcuts>(*commands_, controls_);
    keyboardFocus_ = new KeyboardFocus(this);
    title_ = new WindowTitle(*this, work_);
    setAcceptDrops(true);
    wallpaperPicture_ = WallpaperPicture();
    wallpaper_ = wallpaperPicture_.Base();
    keyColor_ = KeyColorOf(wallpaper_);
    for (PictureButton* button : findChildren<PictureButton*>())
        button->SetGlyph(GlyphStripPicture(button->objectName()));
    parts_->ConnectRefresh();

    // Unhandled failures end in the fatal-error box.
    SetFatalErrorHandler([this] { ReportFatalError(work_.Modal(), work_.catalog); });
    readSettings();
    setWindowIcon(ApplicationIcon());
    QGuiApplication::setWindowIcon(windowIcon());
    // The window previews every key press before the focused control.
    qApp->installEventFilter(this);

    runStartup();
    parts_->Connect();
    commands_->BindButtons();
    registerDialogs();
}

MainWindow::~MainWindow()
{
    SetFatalErrorHandler({});
    qApp->removeEventFilter(this);
    // The parts are destroyed before the controls; a field losing focus on
    // the way would otherwise run a handler of a part that no longer exists.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void MainWindow::SetModalSeam(std::unique_ptr<ModalSeam> seam)
{
    if (seam) {
        modal_ = std::move(seam);
        realModal_ = dynamic_cast<QtModalSeam*>(modal_.get());
    } else {
        auto real = std::make_unique<QtModalSeam>(this);
        realModal_ = real.get();
        modal_ = std::move(real);
    }
    work_.SetModal(*modal_);
    installConfirmPresenter();
}

void MainWindow::installConfirmPresenter()
{
    if (!realModal_ || !confirm_)
        return;
    ConfirmDialog* dialog = confirm_.get();
    realModal_->SetConfirmPresenter([dialog](QWidget* owner, const QString& text) { return dialog->Ask(text, owner); });
}

void MainWindow::readSettings()
{
    // Position, caption and window state at once. A stored position that
    // would leave the window unreachable is put back on the primary screen.
    work_.settings = LoadSettings(this->settingsFile(), &settingsProblem_);
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect primary =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    // Where the window system places windows itself, it places this one too.
    if (CanPlaceWindows())
        move(PlaceOnScreen(QPoint(work_.settings.left, work_.settings.top), size(), screens, primary));
    title_->SetCaption(work_.settings.caption);
    setWindowState(work_.settings.initMax ? Qt::WindowMaximized : Qt::WindowNoState);
    work_.settings.ComputeViewSize();
}

void MainWindow::runStartup()
{
    applyWindowShape();

    // The previews show the button face until there is a frame.
    const QColor face = palette().color(QPalette::Button);
    QImage blank(std::max(work_.settings.viewWidth, 1), std::max(work_.settings.viewHeight, 1), QImage::Format_RGB888);
    blank.fill(face);
    parts_->effects.ShowBlankPreviews(blank);
    parts_->textPreview.ShowBlank(blank);

    work_.RefreshControls(kRefreshStartup);

    loadMessageCatalog();
    createConfirmDialog();

    // The lists at their first entries, the zoom list at its usual one.
    parts_->text.SelectFirstItems();
    parts_->create.SelectFirstPattern();
    parts_->effects.SelectFirstChoices();
    parts_->source.SelectStartZoom();
    parts_->text.FillFontList(work_.catalog.fontName);
    parts_->text.SelectFirstColour();

    parts_->pages.Select(SelectedTabIndex::Source);

    work_.startFolder = DocumentsFolder();
    work_.settings.dirPicIn = work_.startFolder;
    work_.settings.dirImg = work_.startFolder;
}

void MainWindow::applyWindowShape()
{
    // A failure leaves the window rectangular; start-up goes on either way.
    shape_ = QRegion();
    if (wallpaper_.size() == QSize(kWallpaperWidth, kWallpaperHeight))
        shape_ = OpaqueRegion(wallpaper_, 0, 0, kWallpaperWidth, kWallpaperHeight);
    // The window system is told once the window is shown, in its own way.
    shaper_ = new ShapedWindow(this, wallpaperPicture_, shape_);
    update();
}

void MainWindow::loadMessageCatalog()
{
    // A file that cannot be used (damaged, empty, too large) gives way to
    // another language's or the built-in texts, and the user is told.
    messageFileProblem_ = CurrentMessageFile().problem;
    work_.catalog = LoadMessageCatalog(ResolveDataFile(QStringLiteral(".MSG")));
    ApplyCatalogToControls(work_.catalog, [this](const QString& key) { return controls_.Find(key); });
    // The owner-drawn colour list replaces the plain one.
    parts_->text.UseColourSwatches();
    parts_->commandBar.SetHelpCaptions(work_.catalog.helpCaption, work_.catalog.aboutCaption);
    shortcuts_->AddKeysToHints();
    parts_->source.AddFitEntry(work_.catalog.zoomFitText);
}

void MainWindow::createConfirmDialog()
{
    const ConfirmTexts texts = ReadConfirmTexts(ResolveDataFile(QStringLiteral(".MSG")));
    // Owned by the application, not by the window: no parent.
    confirm_ = std::make_unique<ConfirmDialog>(nullptr);
    confirm_->SetTexts(texts);
    KeepConfirmCaptions(work_.catalog, texts);
    work_.okCaption = texts.ok;
    work_.cancelCaption = texts.cancel;
    installConfirmPresenter();
}

void MainWindow::registerDialogs()
{
    // The program's own dialogs, which the real seam shows (the bulk-save
    // dialog belongs to the file commands, which register it).
    if (!realModal_)
        return;
    realModal_->SetOpenPicturePresenter(ShowOpenPictureDialog);
    realModal_->SetInsertPositionPresenter(ShowInsertPositionDialog);
    realModal_->SetFrameRangePresenter(PresentFrameRangeDialog);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!AskQuit(work_.Modal(), work_.catalog, !work_.AllOutputSaved())) {
        event->ignore();
        return;
    }
    writeSettingsBack();
    confirm_.reset();
    if (realModal_)
        realModal_->SetConfirmPresenter({});
    event->accept();
}

void MainWindow::writeSettingsBack()
{
    // Where the window's place is not known (Wayland), the place kept from
    // an earlier session stays as it was.
    if (CanPlaceWindows()) {
        const QRect frame = isMaximized() ? normalGeometry() : geometry();
        work_.settings.top = frame.top();
        work_.settings.left = frame.left();
    }
    work_.settings.caption = title_->Caption();
    work_.settings.initMax = isMaximized();
    // A file that was not read at start stays as it is; the user was told then.
    if (!settingsProblem_.isEmpty())
        return;
    const QString file = settingsFile();
    // The user's configuration folder is made when it is missing (an
    // installed program that had no default settings to start from).
    const QString folder = QFileInfo(file).absolutePath();
    if (settingsFile_.isEmpty() && folder == QDir::cleanPath(CurrentDataLocations().userConfigFolder))
        QDir().mkpath(folder);
    // The program ends either way; a failed write is said, with its reason.
    const FileResult written = SaveSettings(file, work_.settings);
    if (!written && !SettingsWriteBackBlocked())
        ShowCautionText(work_.Modal(), work_.catalog,
                        work_.catalog.Text(Caution::SettingsNotWritten) + u'\n' + written.reason);
}

QString MainWindow::settingsFile() const
{
    return settingsFile_.isEmpty() ? ResolveDataFile(QStringLiteral(".INI")) : settingsFile_;
}

void MainWindow::ReportSettingsProblem()
{
    reportStartupProblem(settingsProblem_, QStringLiteral("SettingsNotRead"),
                         QStringLiteral("The settings file was not read; Frameloom starts with its "
                                        "default settings and leaves the file as it is: %1"));
}

void MainWindow::ReportMessageFileProblem()
{
    reportStartupProblem(messageFileProblem_, QStringLiteral("MessageFileNotRead"),
                         QStringLiteral("The message file could not be read, so Frameloom shows the "
                                        "texts of another one: %1"));
}

void MainWindow::reportStartupProblem(const QString& problem, const QString& key, const QString& fallback)
{
    if (problem.isEmpty())
        return;
    QString text = ReadDialogMessage(ResolveDataFile(QStringLiteral(".MSG")), key, fallback);
    text.replace(QLatin1String("%1"), problem);
    ShowCautionText(work_.Modal(), work_.catalog, text);
}

// ---- the window's own surface and keys ------------------------------------------

SizeShortcut MainWindow::HandleShortcutKey(int key)
{
    const SizeShortcut size =
        SizeShortcutFor(key, work_.selectedTab == SelectedTabIndex::Source, parts_->sizes.InputEnabled());
    if (size == SizeShortcut::Large)
        parts_->output.SelectSize(FrameSize::Large);
    else if (size == SizeShortcut::Small)
        parts_->output.SelectSize(FrameSize::Small);
    return size;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (keyboardFocus_->Filter(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        // A key press travels up from the focused control to its parents;
        // preview it once, at its first receiver, and only for this window.
        const bool firstReceiver =
            target == QApplication::focusWidget() || (!QApplication::focusWidget() && target == this);
        if (firstReceiver && (target == this || isAncestorOf(target))) {
            const auto* key = static_cast<QKeyEvent*>(event);
            HandleShortcutKey(key->key());
            if (shortcuts_->HandleKey(*key, QApplication::focusWidget()))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    return keyboardFocus_->KeepOffChain() || QWidget::focusNextPrevChild(next);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFiles(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList dropped = DroppedFiles(*event->mimeData());
    if (dropped.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has ended: its questions and progress must not
    // hold the dragging program waiting.
    const StartupFiles files = SortStartupFiles(dropped, QDir::currentPath());
    QTimer::singleShot(0, this, [this, files] { OpenCommandLineFiles(*this, files); });
}

void MainWindow::paintEvent(QPaintEvent*)
{
    // The wallpaper drawn for the screen's scale; its corners are
    // transparent pixels.
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), wallpaperPicture_.ForRatio(DevicePixelsPerPixel(painter)));
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // Only the window's own surface reaches here; child controls take their
    // own presses. Outside the drag band the surface takes no input.
    raise();
    if (!dragger_.Press(event))
        event->ignore();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (dragger_.Move(event))
        return;
    if (!isActiveWindow())
        raise();
    event->ignore();
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragger_.Release(event))
        event->ignore();
}

}  // namespace frameloom
