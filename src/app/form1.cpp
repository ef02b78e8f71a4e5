// Construction, start-up and shutdown of the main window.

#include "app/form1.h"

#include "app/confirm.h"
#include "app/data_files.h"
#include "app/documents_folder.h"
#include "app/form1_application.h"
#include "app/frame_range_dialog.h"
#include "app/messages.h"
#include "app/modal_qt.h"
#include "ui/artwork.h"
#include "ui/opaque_region.h"
#include "ui/picture_view.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

namespace frameloom {

namespace {

enum StartupValues : int {
    kViewerScaleMode = 3,
    kViewerPaintSizeMode = 4,
    kViewerZoom = 100,
    kFramesToCreateMax = 60,
    kFramesToCreatePreset = 55,
    kZoomItemAtStart = 2,
    kFontListPointSize = 12,
};

void selectItem(QComboBox* box, int index)
{
    if (index < box->count())
        box->setCurrentIndex(index);
}

}  // namespace

TForm1::TForm1(std::unique_ptr<ModalSeam> seam, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kWallpaperWidth, kWallpaperHeight);
    setMouseTracking(true);
    SetModalSeam(std::move(seam));
    work_.SetControlRefresh([this](int reason) { RefreshControls(reason); });

    // The window description: every control, its artwork and captions.
    createChrome();
    createSourcePage();
    {
        ControlBuilder build(controls_);
        output_ = std::make_unique<OutputColumn>(this, work_, build);
        player_ = std::make_unique<OutputPlayer>(this, work_, build);
    }
    {
        ControlBuilder build(controls_);
        effects_ = std::make_unique<EffectsPage>(EffectPnl, EffectPnl2, work_, build);
    }
    {
        ControlBuilder build(controls_);
        textPreview_ = std::make_unique<TextPreview>(TextPnl, work_, build);
        text_ = std::make_unique<TextPage>(TextPnl, TextPnl2, work_, *textPreview_, build);
    }
    loadArtwork();

    runConstructionSteps();
    connectChrome();
    runStartupSteps();

    connectSourceHandlers();
    connectOutputHandlers();
    connectGenerateHandlers();
    effects_->Connect(*output_, *player_);
    text_->Connect(*output_, *player_);
    if (realModal_)
        realModal_->SetFrameRangePresenter(PresentFrameRangeDialog);
}

TForm1::~TForm1()
{
    SetFatalErrorHandler({});
    qApp->removeEventFilter(this);
    // The controls are destroyed after this window's own members; a field
    // losing focus on the way would otherwise run a handler of a window that
    // no longer exists.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void TForm1::SetModalSeam(std::unique_ptr<ModalSeam> seam)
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
    if (realModal_ && confirm_) {
        TConfirm* dialog = confirm_.get();
        realModal_->SetConfirmPresenter([dialog](QWidget*, const QString& text) { return dialog->Ask(text); });
    }
}

void TForm1::runConstructionSteps()
{
    // 1. Unhandled failures end in the fatal-error box.
    SetFatalErrorHandler([this] { ReportFatalError(work_.Modal(), work_.catalog); });

    // 2, 3: the undo history, the source list and the current sequence belong
    // to their pages and are members of their sections.

    // 4. Settings; position, caption and window state at once. A stored
    // position that would leave the window unreachable is put back on the
    // primary screen.
    work_.settings = LoadSettings(ResolveDataFile(QStringLiteral(".INI")));
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect primary = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                           : QRect();
    move(PlaceOnScreen(QPoint(work_.settings.left, work_.settings.top), size(), screens, primary));
    setWindowTitle(work_.settings.caption);
    setWindowState(work_.settings.initMax ? Qt::WindowMaximized : Qt::WindowNoState);

    // 5. View size.
    work_.settings.ComputeViewSize();

    // 6 (crop records) belongs to the crop editor's hook.

    // 7. Displays take no keyboard focus.
    for (PictureView* view : {LeadIn})
        view->setFocusPolicy(Qt::NoFocus);

    // 8. Application icon.
    setWindowIcon(ApplicationIcon());
    QGuiApplication::setWindowIcon(windowIcon());
}

void TForm1::runStartupSteps()
{
    // B1, B2: shape and colours.
    applyWindowShape();
    applyChromeColors();

    // B3

    // B4 (the crop record part belongs to the crop editor's hook).
    work_.workMode = WorkMode::None;

    // B5: the source viewer.
    LeadIn->SetScaleMode(kViewerScaleMode);
    LeadIn->SetPaintSizeMode(kViewerPaintSizeMode);
    LeadIn->SetDrawMode(kDrawNotXorPen);
    LeadIn->SetDrawPenColor(QColor(255, 255, 255));
    LeadIn->SetPaintZoomFactor(kViewerZoom);
    LeadIn->SetDrawPenWidth(1);

    // B6
    udGetFrm->SetMaximum(kFramesToCreateMax);
    udGetFrm->SetPosition(kFramesToCreatePreset);

    // B7: blank previews in the button face colour.
    const QColor face = palette().color(QPalette::Button);
    QImage blank(std::max(work_.settings.viewWidth, 1), std::max(work_.settings.viewHeight, 1), QImage::Format_RGB888);
    blank.fill(face);
    effects_->ShowBlankPreviews(blank);
    textPreview_->ShowBlank(blank);

    // B8
    RefreshControls(kRefreshStartup);

    // B9, B10
    loadMessageCatalog();
    createConfirmDialog();

    // B11 belongs to the crop editor's hook.

    // B12
    text_->SelectFirstItems();
    selectItem(cbCutK, 0);
    effects_->SelectFirstChoices();
    selectItem(cbScale, kZoomItemAtStart);

    // B13, B14
    text_->FillFontList(work_.catalog.fontName);
    text_->SelectFirstColour();

    // B16
    SelectTab(SelectedTabIndex::Source);

    // B17
    work_.startFolder = DocumentsFolder();
    work_.settings.dirPicIn = work_.startFolder;
    work_.settings.dirImg = work_.startFolder;

    // B18
    FrmNoUpDn->SetRange(1, 1);
    FrmNoUpDn->SetPosition(1);
}

void TForm1::loadMessageCatalog()
{
    work_.catalog = LoadMessageCatalog(ResolveDataFile(QStringLiteral(".MSG")));
    ApplyCatalogToControls(work_.catalog, [this](const QString& name) { return controls_.Find(name); });
    // The owner-drawn colour list replaces the plain one.
    text_->UseColourSwatches();
    commandBar_->SetHelpCaptions(work_.catalog.helpCaption, work_.catalog.aboutCaption);
}

void TForm1::createConfirmDialog()
{
    const ConfirmTexts texts = ReadConfirmTexts(ResolveDataFile(QStringLiteral(".MSG")));
    // Owned by the application, not by the window: no parent.
    confirm_ = std::make_unique<TConfirm>(nullptr);
    confirm_->SetTexts(texts);
    KeepConfirmCaptions(work_.catalog, texts);
    work_.okCaption = texts.ok;
    work_.cancelCaption = texts.cancel;
    if (realModal_) {
        TConfirm* dialog = confirm_.get();
        realModal_->SetConfirmPresenter([dialog](QWidget*, const QString& text) { return dialog->Ask(text); });
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!AskQuit(work_.Modal(), work_.catalog)) {
        event->ignore();
        return;
    }
    writeSettingsBack();
    confirm_.reset();
    if (realModal_)
        realModal_->SetConfirmPresenter({});
    event->accept();
}

void TForm1::writeSettingsBack()
{
    const QRect frame = isMaximized() ? normalGeometry() : geometry();
    work_.settings.top = frame.top();
    work_.settings.left = frame.left();
    work_.settings.caption = windowTitle();
    work_.settings.initMax = isMaximized();
    // A missing "Color" folder or a read-only file ends the write-back
    // silently; the program ends either way.
    SaveSettings(ResolveDataFile(QStringLiteral(".INI")), work_.settings);
}

void TForm1::loadArtwork()
{
    wallpaper_ = WallpaperImage();
    keyColor_ = KeyColorOf(wallpaper_);
    for (PictureButton* button : findChildren<PictureButton*>())
        button->SetGlyph(GlyphStrip(button->objectName()));
}

}  // namespace frameloom
