#include "app/unit_view_controller.h"

#include "animation/unit_animation.h"
#include "app/output_column.h"
#include "appcore/messages.h"
#include "appcore/report_texts.h"
#include "output/output_playback.h"
#include "output/panel_save.h"
#include "ui/busy_cursor.h"
#include "ui/unit_miniature.h"
#include "ui/unit_view_window.h"
#include "ui/window_placement.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace frameloom {

namespace {

// The recess of the unit's panel in the window's artwork, between the output
// panels and the frame panel.
const QRect kMiniaturePlace(509, 270, 258, 72);

enum UnitViewPlacement : int {
    kGapUnderWindow = 8,
    // A kept place further out than this, or larger, is a damaged or hostile
    // settings file: it is cut to these bounds before any arithmetic on it.
    kMaxCoordinate = 1 << 20,
    kMaxSide = 1 << 14,
};

// The extension of format without its dot ("gif").
QString suffixOf(AnimationFormat format)
{
    return QString::fromLatin1(AnimationExtension(format)).mid(1);
}

// The union of the screens' available areas; empty without screens.
QRect screensArea()
{
    QRect area;
    for (const QScreen* screen : QGuiApplication::screens())
        area = area.united(screen->availableGeometry());
    return area;
}

}  // namespace

UnitViewController::UnitViewController(QWidget* window, Workspace& work, ControlBuilder& build)
    : window_(window), work_(work)
{
    miniature_ = build.Place(new UnitMiniature(window), "UnitMiniature", kMiniaturePlace);
    // Below every other control: in link mode the SMALL panel lies over the
    // recess and must cover the miniature.
    miniature_->lower();

    view_ = new UnitViewWindow(window);
    // The main window alone decides when the program ends.
    view_->setAttribute(Qt::WA_QuitOnClose, false);

    openAction_ = new QAction(window);
    openAction_->setShortcut(QKeySequence(QString::fromLatin1(kUnitViewShortcut)));
    openAction_->setShortcutContext(Qt::WindowShortcut);
    window->addAction(openAction_);
}

UnitViewController::~UnitViewController() = default;

void UnitViewController::Connect(OutputColumn& output)
{
    connect(&work_, &Workspace::frameShown, this, &UnitViewController::followOutput);
    connect(&work_, &Workspace::framesChanged, this, &UnitViewController::followOutput);
    connect(&work_, &Workspace::tabSelected, this, &UnitViewController::followOutput);
    connect(&work_, &Workspace::previewChanged, this, &UnitViewController::followPreview);
    connect(&output, &OutputColumn::sizeChanged, this, &UnitViewController::followOutput);
    connect(&output, &OutputColumn::sequenceCleared, this, &UnitViewController::followOutput);

    connect(miniature_, &UnitMiniature::clicked, this, &UnitViewController::Open);
    connect(openAction_, &QAction::triggered, this, &UnitViewController::Open);
    connect(view_, &UnitViewWindow::SaveAnimationRequested, this, &UnitViewController::SaveAnimation);
    connect(view_, &UnitViewWindow::ScaleChanged, this, [this](int scale) { work_.settings.unitViewScale = scale; });
    connect(view_, &UnitViewWindow::DotsChanged, this, [this](bool dots) { work_.settings.unitViewDots = dots; });
    connect(view_, &UnitViewWindow::Closed, this, [this] { work_.settings.unitViewOpen = false; });
    view_->installEventFilter(this);
    window_->installEventFilter(this);

    applyTexts();
    RestoreFromSettings();
    followOutput();
}

QString UnitViewController::text(int index, const QString& fallback) const
{
    const QString t = work_.catalog.UnitViewText(index);
    return t.isEmpty() ? fallback : t;
}

void UnitViewController::applyTexts()
{
    UnitViewTexts texts;
    texts.title = text(kUnitViewTitle, texts.title);
    texts.saveAnimation = text(kUnitViewSaveAnimation, texts.saveAnimation);
    for (std::size_t i = 0; i < texts.formats.size(); ++i)
        texts.formats[i] = text(kUnitViewGifChoice + int(i), texts.formats[i]);
    texts.dots = text(kUnitViewDots, texts.dots);
    texts.scale = text(kUnitViewScale, texts.scale);
    texts.notReduced = text(kUnitViewNotReduced, texts.notReduced);
    view_->SetTexts(texts);
    miniature_->SetHints(text(kUnitViewMiniatureHint, QString()), texts.notReduced);
    openAction_->setText(texts.title);
}

// ---- what it shows -----------------------------------------------------------

void UnitViewController::followOutput()
{
    const OutputSequence& sequence = work_.outputSequences.Current();
    const QImage& frame = sequence.EditedFrame(work_.CurrentFrame() - 1);
    miniature_->ShowFrame(frame);
    // On the effect and text tabs the page's preview of this frame follows
    // (see followPreview); without a frame there is none to wait for.
    if (work_.selectedTab == SelectedTabIndex::Source || frame.isNull())
        view_->ShowFrame(frame);
    view_->SetSaveEnabled(!sequence.IsEmpty());
}

void UnitViewController::followPreview(SelectedTabIndex page, const QImage& picture)
{
    if (page == work_.selectedTab)
        view_->ShowFrame(picture);
}

// ---- opening and the settings ------------------------------------------------------

bool UnitViewController::IsOpen() const
{
    return view_->isVisible();
}

void UnitViewController::Open()
{
    // Where the window system places windows itself (Wayland), it places the
    // view over the window it belongs to.
    if (!view_->isVisible() && (work_.settings.unitViewWidth <= 0 || work_.settings.unitViewHeight <= 0)
        && CanPlaceWindows())
        placeUnderWindow();
    view_->show();
    view_->raise();
    view_->activateWindow();
    work_.settings.unitViewOpen = true;
    keepPlacement();
}

void UnitViewController::placeUnderWindow()
{
    const QSize size = view_->size();
    const QRect frame = window_->frameGeometry();
    QPoint at(frame.left(), frame.bottom() + 1 + kGapUnderWindow);
    const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Kept on the window's screen; over the bottom of the window when the
        // screen has no room under it.
        const QRect area = screen->availableGeometry();
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
    }
    view_->move(at);
}

void UnitViewController::RestoreFromSettings()
{
    const Settings& kept = work_.settings;
    // The scale first: it fits the window to the picture, which the kept
    // size then overrides.
    view_->SetScale(kept.unitViewScale);
    view_->SetDots(kept.unitViewDots);
    work_.settings.unitViewScale = view_->Scale();
    if (kept.unitViewWidth > 0 && kept.unitViewHeight > 0) {
        const int left = std::clamp(kept.unitViewLeft, -int(kMaxCoordinate), int(kMaxCoordinate));
        const int top = std::clamp(kept.unitViewTop, -int(kMaxCoordinate), int(kMaxCoordinate));
        QSize size(std::min(kept.unitViewWidth, int(kMaxSide)), std::min(kept.unitViewHeight, int(kMaxSide)));
        // Never larger than the screens together (each pixel costs memory).
        const QRect area = screensArea();
        if (!area.isEmpty())
            size = size.boundedTo(area.size());
        // Only the size where the window system keeps places to itself.
        if (CanPlaceWindows())
            view_->SetPlacement(QRect(QPoint(left, top), size));
        else
            view_->resize(size);
    }
    openWhenShown_ = kept.unitViewOpen;
    if (openWhenShown_ && window_->isVisible()) {
        openWhenShown_ = false;
        Open();
    }
}

void UnitViewController::keepPlacement()
{
    if (!view_->isVisible())
        return;
    const QRect place = view_->Placement();
    // A place the window system does not tell is no place to keep: the one
    // kept from an earlier session stays.
    if (CanPlaceWindows()) {
        work_.settings.unitViewLeft = place.left();
        work_.settings.unitViewTop = place.top();
    }
    work_.settings.unitViewWidth = place.width();
    work_.settings.unitViewHeight = place.height();
}

bool UnitViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        keepPlacement();
    else if (watched == window_ && event->type() == QEvent::Show && openWhenShown_) {
        openWhenShown_ = false;
        Open();
    }
    return QObject::eventFilter(watched, event);
}

// ---- saving the animation -------------------------------------------------------

void UnitViewController::SaveAnimation(AnimationFormat format)
{
    const OutputSequence& sequence = work_.outputSequences.Current();
    if (sequence.IsEmpty())
        return;
    const QString suffix = suffixOf(format);
    FileDialogRequest request;
    request.title = text(kUnitViewSaveTitle, QStringLiteral("Save animation"));
    request.folder = animationFolder_.isEmpty() ? work_.settings.dirImg : animationFolder_;
    request.filter =
        QStringLiteral("%1 (*.%2)|*.%2|")
            .arg(text(kUnitViewGifFiles + int(format), QString::fromLatin1(AnimationDescription(format))), suffix);
    request.defaultSuffix = suffix;
    request.overwritePrompt = true;
    const FileDialogAnswer answer = work_.Modal().SaveFile(request);
    if (!answer.accepted || answer.files.isEmpty())
        return;

    // The format chosen in the menu decides; a name with another ending gets
    // the format's, and a file of that new name is replaced only when the user
    // agrees (the dialog asked about the name without it).
    QString file = answer.files.front();
    if (!file.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive)) {
        file += QLatin1Char('.') + suffix;
        if (QFileInfo::exists(file)
            && !work_.Modal().Confirm(text(kUnitViewReplaceQuestion, QStringLiteral("%1 already exists. Replace it?"))
                                          .arg(QFileInfo(file).fileName())))
            return;
    }
    animationFolder_ = QFileInfo(file).absolutePath();

    const AnimationRequest wanted{format, view_->Drawing(), PlaybackIntervalFor(work_.workMode)};
    QString reason;
    BusyCursor busy;
    // The frames as the unit shows them once saved: before an apply they are
    // reduced onto one palette as a save reduces them, so any sequence can
    // be written, a GIF too.
    const std::vector<QImage> frames = PicturesAsSaved(sequence, work_.settings.stableApply);
    const bool written = WriteUnitAnimation(file, frames, wanted, &reason);
    busy.Restore();
    if (!written) {
        ShowAppMessage(work_.Modal(),
                       text(kUnitViewSaveFailed, QStringLiteral("The animation could not be saved."))
                           + QLatin1Char('\n') + reason,
                       AppMessageType::Error, kButtonOk);
        return;
    }
    emit work_.workReported(SavedText(work_.catalog, file, int(frames.size()), QFileInfo(file).size()));
}

}  // namespace frameloom
