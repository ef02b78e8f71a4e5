/*
 * Shows one frame enlarged on black, with a context menu and keys for scale, look and saving.
 * frame_ and drawing_ are the inputs: redraw() derives drawn_ from them and pictureSize() the
 * size, so a change to either must be followed by redraw() before the next paint, which only
 * copies drawn_. Menu actions, keys and callers all go through SetScale and SetDots, which keep
 * the menu's marks, the picture and the change signals in step. Saving is only requested by
 * signal.
 */
#include "ui/unit_view_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace frameloom {

namespace {

enum UnitViewLayout : int {
    kMargin = 8,        // dark border around the picture
    kNoteHeight = 20,   // strip below it for the not-reduced mark
    kEmptyWidth = 256,  // the picture's size before any frame: a LARGE frame
    kEmptyHeight = 64,
};

constexpr QRgb kBackground = qRgb(0, 0, 0);
constexpr QRgb kNoteColour = qRgb(224, 176, 64);

// The order must be that of AnimationFormat's values: SaveAction() and the texts index
// formatActions_ by them, while the action at i requests kFormats[i].
constexpr AnimationFormat kFormats[] = {AnimationFormat::Gif, AnimationFormat::Apng, AnimationFormat::Webp,
                                        AnimationFormat::Mp4};

}  // namespace

UnitViewWindow::UnitViewWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("UnitView"));
    // Qt does not clear the background with this attribute, so paintEvent must fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    menu_ = new QMenu(this);
    saveMenu_ = menu_->addMenu(QString());
    for (std::size_t i = 0; i < formatActions_.size(); ++i) {
        formatActions_[i] = saveMenu_->addAction(QString());
        const AnimationFormat format = kFormats[i];
        connect(formatActions_[i], &QAction::triggered, this, [this, format] { emit SaveAnimationRequested(format); });
    }
    menu_->addSeparator();
    dotsAction_ = menu_->addAction(QString());
    dotsAction_->setCheckable(true);
    // Checked before the connection is made, so that building the menu does not call SetDots.
    dotsAction_->setChecked(true);
    connect(dotsAction_, &QAction::toggled, this, [this](bool on) { SetDots(on); });
    scaleGroup_ = new QActionGroup(this);
    for (int s = kUnitScaleMin; s <= kUnitScaleMax; ++s) {
        QAction* action = menu_->addAction(QString());
        action->setCheckable(true);
        action->setActionGroup(scaleGroup_);
        // triggered, unlike toggled, is not emitted by setChecked, so the mark set in SetScale
        // does not call it again.
        connect(action, &QAction::triggered, this, [this, s] { SetScale(s); });
        scaleActions_[std::size_t(s - 1)] = action;
    }
    scaleActions_[kUnitScaleDefault - 1]->setChecked(true);
    applyTexts();
    resize(sizeHint());
}

UnitViewWindow::~UnitViewWindow() = default;

void UnitViewWindow::ShowFrame(const QImage& frame)
{
    // Only a change of the picture's size refits the window: the first LARGE
    // frame keeps the size a window restored from the settings was given.
    const QSize before = pictureSize();
    frame_ = frame;
    // Judged before the repaint, as paintEvent reads the flag for the note. A null frame is never
    // marked.
    notReduced_ = !frame_.isNull() && !ShowsReducedColours(frame_);
    redraw();
    // Without a frame the size counts as 256 x 64, so a first frame of 64 x 64 refits the window
    // and one of 256 x 64 does not.
    if (pictureSize() != before)
        fitToPicture();
    update();
}

void UnitViewWindow::SetScale(int scale)
{
    // Keys may ask for one step too many: from 8, plus asks for 9, which becomes 8 again and ends
    // below without a signal.
    scale = std::clamp(scale, int(kUnitScaleMin), int(kUnitScaleMax));
    scaleActions_[std::size_t(scale - 1)]->setChecked(true);
    if (scale == drawing_.scale)
        return;
    drawing_.scale = scale;
    redraw();
    fitToPicture();
    update();
    emit ScaleChanged(scale);
}

void UnitViewWindow::SetDots(bool dots)
{
    // setChecked emits toggled at once, so the nested call does the work and emits DotsChanged;
    // back here Dots() already equals dots and the outer call returns. The signal is thus emitted
    // once.
    if (dotsAction_->isChecked() != dots)
        dotsAction_->setChecked(dots);  // comes back here through toggled
    if (dots == Dots())
        return;
    drawing_.look = dots ? UnitLook::Dots : UnitLook::Plain;
    redraw();
    update();
    emit DotsChanged(dots);
}

QRect UnitViewWindow::Placement() const
{
    return geometry();
}

void UnitViewWindow::SetPlacement(const QRect& placement)
{
    if (!placement.isValid())
        return;
    QRect place = placement;
    // A place saved on a screen that is gone comes back on the primary one.
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Any overlap with a screen is enough: a window partly off the edge stays where it was.
    // Otherwise only the corner moves and the size is kept.
    const bool onScreen = std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        return screen->availableGeometry().intersects(place);
    });
    if (!onScreen && QGuiApplication::primaryScreen())
        place.moveTopLeft(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    setGeometry(place);
}

void UnitViewWindow::SetSaveEnabled(bool on)
{
    saveMenu_->setEnabled(on);
}

bool UnitViewWindow::SaveEnabled() const
{
    return saveMenu_->isEnabled();
}

void UnitViewWindow::SetTexts(const UnitViewTexts& texts)
{
    texts_ = texts;
    applyTexts();
    update();
}

QSize UnitViewWindow::pictureSize() const
{
    const QSize frame = frame_.isNull() ? QSize(kEmptyWidth, kEmptyHeight) : frame_.size();
    return UnitPictureSize(frame, drawing_);
}

QSize UnitViewWindow::sizeHint() const
{
    // A picture of 768 x 192 needs 784 x 228: 8 on each side, and 20 more below for the note.
    return pictureSize() + QSize(2 * kMargin, 2 * kMargin + kNoteHeight);
}

void UnitViewWindow::redraw()
{
    if (frame_.isNull())
        drawn_ = QImage();
    else
        DrawUnitFrame(frame_, drawing_, drawn_);
}

void UnitViewWindow::fitToPicture()
{
    // The minimum comes first: when the picture shrinks, the old, larger minimum would hold the
    // resize back.
    setMinimumSize(sizeHint());
    resize(sizeHint());
}

void UnitViewWindow::applyTexts()
{
    setWindowTitle(texts_.title);
    saveMenu_->setTitle(texts_.saveAnimation);
    for (std::size_t i = 0; i < formatActions_.size(); ++i)
        formatActions_[i]->setText(texts_.formats[i]);
    dotsAction_->setText(texts_.dots);
    for (int s = kUnitScaleMin; s <= kUnitScaleMax; ++s)
        scaleActions_[std::size_t(s - 1)]->setText(texts_.scale.arg(s));
}

void UnitViewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kBackground));
    const QSize picture = pictureSize();
    // Centred, but never nearer to the edge than the margin; in a window too small for it the
    // picture is cut at the right and bottom instead. At the fitted 784 x 228, a picture of 768 x
    // 192 lands at (8, 8).
    const int left = std::max(int(kMargin), (width() - picture.width()) / 2);
    const int top = std::max(int(kMargin), (height() - kNoteHeight - picture.height()) / 2);
    if (!drawn_.isNull())
        painter.drawImage(left, top, drawn_);
    if (MarkedNotReduced()) {
        painter.setPen(QColor::fromRgb(kNoteColour));
        // The note also takes the bottom margin: under that picture it covers rows 200 to 227,
        // down to the window's edge.
        painter.drawText(QRect(kMargin, top + picture.height(), width() - 2 * kMargin, kNoteHeight + kMargin),
                         Qt::AlignCenter, texts_.notReduced);
    }
}

void UnitViewWindow::contextMenuEvent(QContextMenuEvent* event)
{
    menu_->popup(event->globalPos());
}

void UnitViewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    // The plus sign shares a key with = on many keyboards, so it works without Shift.
    case Qt::Key_Equal:
        SetScale(drawing_.scale + 1);
        break;
    case Qt::Key_Minus:
        SetScale(drawing_.scale - 1);
        break;
    case Qt::Key_D:
        SetDots(!Dots());
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void UnitViewWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit Closed();
}

}  // namespace frameloom
