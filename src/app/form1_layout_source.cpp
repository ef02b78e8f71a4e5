// The source page: the viewing area with the source viewer, its navigation
// strip, and the lower command panel with the crop and creation controls.

#include "app/form1.h"
#include "app/control_table.h"
#include "ui/chrome_colors.h"
#include "ui/picture_view.h"
#include "ui/up_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

namespace frameloom {

namespace {
// Builds the source page: the viewer, the navigation strip below it, and the lower panel with the
// crop and creation controls. The parents SozaiPnl and SozaiPnl2 must exist first, and
// connectGenerateHandlers can run only afterwards, since it connects MkFrm and abbExecute. Other
// parts of the window read state straight from these widgets: the play button's checked state, the
// spinner's position and the index of cbCutK.
enum SourceTimerDefaults : int { kSourceTimerStartMs = 100 };
}

void TForm1::createSourcePage()
{
    ControlBuilder build(controls_);
    PanelIn = build.Panel(SozaiPnl, "PanelIn", QRect(4, 4, 461, 286), ChromeColors::ViewFace(),
                        PanelBevel::Lowered);
    // Inset by one pixel on every side, 461 - 2 = 459 and 286 - 2 = 284, so the viewer that fills
    // it does not cover the edge of PanelIn.
    Panel10 = build.Panel(PanelIn, "Panel10", QRect(1, 1, 459, 284), ChromeColors::ViewFace());
    LeadIn = build.Place(new PictureView(Panel10), "LeadIn", QRect(0, 0, 459, 284));

    Panel12 = build.Panel(SozaiPnl, "Panel12", QRect(4, 294, 461, 67), ChromeColors::ViewFace(),
                        PanelBevel::Raised);
    Label1 = build.Label(Panel12, "Label1", QRect(8, 7, 70, 20));
    FrmNo = build.Place(new QLineEdit(Panel12), "FrmNo", QRect(80, 6, 52, 22));
    FrmNo->setMaxLength(8);
    FrmNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FrmNo->setText(QStringLiteral("1"));
    FrmNoUpDn = build.Place(new UpDown(Panel12), "FrmNoUpDn", QRect(132, 6, 16, 22));
    // Field, spinner and slider all begin at frame 1 with a range of one frame; whatever widens
    // one range has to widen the other.
    FrmNoUpDn->SetRange(1, 1);
    tbInFrame = build.Place(new QSlider(Qt::Horizontal, Panel12), "tbInFrame", QRect(158, 5, 295, 26));
    tbInFrame->setRange(1, 1);
    tbInFrame->setTickPosition(QSlider::TicksBelow);

    // The latch matters beyond looks: RefreshControls and SetEndButton take a checked
    // abbInFramePlay to mean that the source is playing.
    const ButtonStyle play{ClickLatch::Toggles, true, CaptionShift::DownOrPressed, Qt::black};
    const ButtonStyle step{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, Qt::black};
    abbInFrameBack = build.Button(Panel12, "abbInFrameBack", QRect(8, 35, 27, 27), step);
    abbInFramePlay = build.Button(Panel12, "abbInFramePlay", QRect(40, 35, 27, 27), play);
    abbInFrameStop = build.Button(Panel12, "abbInFrameStop", QRect(72, 35, 27, 27), step);
    abbInFrameNext = build.Button(Panel12, "abbInFrameNext", QRect(104, 35, 27, 27), step);

    Label2 = build.Label(Panel12, "Label2", QRect(236, 38, 100, 20), Qt::AlignRight | Qt::AlignVCenter);
    cbScale = build.Place(new QComboBox(Panel12), "cbScale", QRect(340, 36, 80, 24));
    Label5 = build.Label(Panel12, "Label5", QRect(424, 38, 32, 20));

    TimerIn = build.Name(new QTimer(this), "TimerIn");
    // Sets the interval only; the timer is not started here.
    TimerIn->setInterval(kSourceTimerStartMs);

    // Lower panel: crop frame and creation.
    Panel6 = build.Panel(SozaiPnl2, "Panel6", QRect(6, 4, 340, 16), ChromeColors::CommandFace());
    Panel6->SetCaptionAlignment(Qt::AlignLeft);
    // The marking buttons latch, so their checked state persists between clicks; abbExecuteClick
    // clears it by hand before calling their handlers.
    const ButtonStyle mark{ClickLatch::Toggles, true, CaptionShift::Pressed, NavyShadow()};
    abbCutS = build.Button(SozaiPnl2, "abbCutS", QRect(6, 23, 72, 40), mark);
    abbCutE = build.Button(SozaiPnl2, "abbCutE", QRect(82, 23, 72, 40), mark);
    // Resizing is a single action rather than a state, so this button does not latch.
    abbAreaResize = build.Button(SozaiPnl2, "abbAreaResize", QRect(158, 23, 72, 40),
                               ButtonStyle{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, Qt::white});
    ckFix = build.Place(new QCheckBox(SozaiPnl2), "ckFix", QRect(238, 33, 112, 20));
    ckFix->setChecked(true);

    Panel28 = build.Panel(SozaiPnl2, "Panel28", QRect(362, 4, 290, 16), ChromeColors::CommandFace());
    Panel28->SetCaptionAlignment(Qt::AlignLeft);
    Label3 = build.Label(SozaiPnl2, "Label3", QRect(362, 22, 112, 16));
    MkFrm = build.Place(new QLineEdit(SozaiPnl2), "MkFrm", QRect(362, 40, 40, 22));
    // Two characters cap what can be typed at 99, whatever the spinner allows.
    MkFrm->setMaxLength(2);
    MkFrm->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No range is set at this point. The field rules read it from the spinner at the time of use,
    // through FramesRange, so a later change of range takes effect there.
    udGetFrm = build.Place(new UpDown(SozaiPnl2), "udGetFrm", QRect(402, 40, 16, 22));
    udGetFrm->SetBuddy(MkFrm);
    Label10 = build.Label(SozaiPnl2, "Label10", QRect(422, 43, 70, 16));
    Label10->hide();
    Label4 = build.Label(SozaiPnl2, "Label4", QRect(500, 22, 150, 16));
    // The index chosen here goes unchanged to FrameGenerator::Run, so the order of the entries is
    // part of the contract with the generator.
    cbCutK = build.Place(new QComboBox(SozaiPnl2), "cbCutK", QRect(500, 39, 150, 24));

    abbExecute = build.Button(SozaiPnl2, "abbExecute", QRect(660, 8, 86, 54),
                            ButtonStyle{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, NavyShadow()});
}

}  // namespace frameloom
