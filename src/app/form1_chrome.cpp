// The chrome of the main window: its shape, the colour scheme, dragging by
// the top band, the title buttons, the mode lamps, the tab switch and the
// LARGE/SMALL keyboard shortcut.

#include "app/form1.h"

#include "app/help.h"

#include "ui/artwork.h"
#include "ui/chrome_colors.h"
#include "ui/opaque_region.h"
#include "ui/picture_view.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace frameloom {

namespace {

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

}  // namespace

void TForm1::applyWindowShape()
{
    // A failure leaves the window rectangular; start-up goes on either way.
    shape_ = QRegion();
    if (wallpaper_.size() != QSize(kWallpaperWidth, kWallpaperHeight))
        return;
    shape_ = OpaqueRegion(wallpaper_, 0, 0, kWallpaperWidth, kWallpaperHeight);
    if (shape_.isEmpty())
        return;
    // Window masks need a windowing system that supports them (X11 does);
    // elsewhere Qt ignores the request and the window stays a rectangle.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setMask(shape_);
    update();
}

void TForm1::applyChromeColors()
{
    for (BevelPanel* panel : {SozaiPnl, EffectPnl, TextPnl})
        panel->SetColor(ChromeColors::PageFace());
    for (BevelPanel* panel : {SozaiPnl2, EffectPnl2, TextPnl2, Panel6})
        panel->SetColor(ChromeColors::CommandFace());
    for (BevelPanel* panel : {PanelIn, Panel12})
        panel->SetColor(ChromeColors::ViewFace());
    for (PictureView* view : {LeadIn})
        view->SetBackColor(ChromeColors::ViewFace());

    setTextColour(Label4, ChromeColors::CommandText());
    Panel6->SetFontColor(ChromeColors::CommandText());
    setTextColour(ckFix, ChromeColors::CommandText());
    abbAreaResize->SetFontColor(ChromeColors::CommandText());
}

void TForm1::connectChrome()
{
    connect(tabs_.get(), &PageTabs::tabClicked, this, &TForm1::SelectTab);
    // The window previews every key press before the focused control.
    qApp->installEventFilter(this);
}

void TForm1::SelectTab(SelectedTabIndex tab)
{
    sizeSelector_->SetShown(tab == SelectedTabIndex::Source);
    work_.selectedTab = tab;
    BevelPanel* const upper[] = {SozaiPnl, EffectPnl, TextPnl};
    BevelPanel* const lower[] = {SozaiPnl2, EffectPnl2, TextPnl2};
    tabs_->Latch(tab);
    for (int i = 0; i < 3; ++i) {
        upper[i]->setVisible(i == int(tab));
        lower[i]->setVisible(i == int(tab));
    }
    RefreshControls(kRefreshTabChanged);
    if (work_.selectedTab == SelectedTabIndex::Effect) {
        effects_->RefreshPreview();
    } else if (work_.selectedTab == SelectedTabIndex::Text) {
        output_->SetCurrentIndexFromSlider();
        text_->Draw();
    }
}

SizeShortcut TForm1::HandleShortcutKey(int key)
{
    const SizeShortcut size =
        SizeShortcutFor(key, work_.selectedTab == SelectedTabIndex::Source, sizeSelector_->InputEnabled());
    if (size == SizeShortcut::Large)
        output_->SelectSize(FrameSize::Large);
    else if (size == SizeShortcut::Small)
        output_->SelectSize(FrameSize::Small);
    return size;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        // A key press travels up from the focused control to its parents;
        // preview it once, at its first receiver, and only for this window.
        const bool firstReceiver = target == QApplication::focusWidget()
                                   || (!QApplication::focusWidget() && target == this);
        if (firstReceiver && (target == this || isAncestorOf(target)))
            HandleShortcutKey(static_cast<QKeyEvent*>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, wallpaper_);
}

void TForm1::mousePressEvent(QMouseEvent* event)
{
    // Only the window's own surface reaches here; child controls take their
    // own presses. Outside the drag band the surface takes no input.
    raise();
    if (!dragger_.Press(event))
        event->ignore();
}

void TForm1::mouseMoveEvent(QMouseEvent* event)
{
    if (dragger_.Move(event))
        return;
    if (!isActiveWindow())
        raise();
    event->ignore();
}

void TForm1::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragger_.Release(event))
        event->ignore();
}

}  // namespace frameloom
