// The right-hand output area: the header, the LARGE and SMALL panels with
// their displays and delete/clear buttons, the frame panel and the preview
// buttons.

#include "app/form1.h"
#include "app/control_table.h"
#include "ui/chrome_colors.h"
#include "ui/picture_view.h"

#include <QLineEdit>
#include <QSlider>
#include <QTimer>

namespace frameloom {

// Builds the output column on the right of the window: two size panels with their pictures and
// edit buttons, the frame number strip, and the preview buttons with their timer. The panels and
// preview buttons are children of the window itself, so their rectangles are in window
// coordinates, while the controls inside a panel count from that panel's corner. The frame field
// and slider start in agreement on frame 1. Widgets are only created and styled here; handlers are
// connected elsewhere, after these members exist.
void TForm1::createOutputArea()
{
    ControlBuilder build(controls_);
    Panel29 = build.Panel(this, "Panel29", QRect(504, 116, 268, 22), ChromeColors::HeaderFace());
    Panel29->SetFontColor(Qt::white);

    // One style for the delete and clear buttons of both sizes, so the two panels look and react
    // alike.
    const ButtonStyle edit{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, GreyShadow()};
    LargePnl = build.Panel(this, "LargePnl", QRect(504, 140, 268, 100), ChromeColors::OutputFace(),
                         PanelBevel::Raised);
    LargeLbl2 = build.Label(LargePnl, "LargeLbl2", QRect(8, 5, 130, 18));
    abbOutPreDel = build.Button(LargePnl, "abbOutPreDel", QRect(146, 4, 56, 20), edit);
    abbOutPreClr = build.Button(LargePnl, "abbOutPreClr", QRect(206, 4, 56, 20), edit);
    // The 256 pixel view leaves 6 pixels on both sides of the 268 pixel panel.
    LeadLarge = build.Place(new PictureView(LargePnl), "LeadLarge", QRect(6, 29, 256, 64));

    SmallPnl = build.Panel(this, "SmallPnl", QRect(504, 244, 268, 100), ChromeColors::OutputFace(),
                         PanelBevel::Raised);
    SmallLbl2 = build.Label(SmallPnl, "SmallLbl2", QRect(8, 5, 130, 18));
    SmlDelBtn = build.Button(SmallPnl, "SmlDelBtn", QRect(146, 4, 56, 20), edit);
    SmlClrBtn = build.Button(SmallPnl, "SmlClrBtn", QRect(206, 4, 56, 20), edit);
    // The square view is centred: 102 + 64 + 102 = 268.
    LeadSmall = build.Place(new PictureView(SmallPnl), "LeadSmall", QRect(102, 29, 64, 64));
    SmallPnl->hide();   // LARGE is the current size at start
    for (QLabel* label : {LargeLbl2, SmallLbl2}) {
        // Font and palette are copied, changed and set back, because a label hands out its own as
        // read-only.
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(232, 237, 243));
        label->setPalette(palette);
        // Clicks on the caption pass through to the panel beneath, so the label leaves no dead
        // spot in it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    FlameEdPnl = build.Panel(this, "FlameEdPnl", QRect(509, 373, 258, 53), ChromeColors::OutputFace(),
                           PanelBevel::Lowered);
    Panel30 = build.Panel(FlameEdPnl, "Panel30", QRect(6, 4, 150, 18), ChromeColors::OutputFace());
    Panel30->SetFontColor(Qt::white);
    Panel30->SetCaptionAlignment(Qt::AlignLeft);
    OutPreFrm = build.Place(new QLineEdit(FlameEdPnl), "OutPreFrm", QRect(196, 3, 56, 20));
    OutPreFrm->setMaxLength(8);
    OutPreFrm->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OutPreFrm->setText(QStringLiteral("1"));
    tbOutPre = build.Place(new QSlider(Qt::Horizontal, FlameEdPnl), "tbOutPre", QRect(4, 26, 250, 24));
    // A new slider starts at 0; the range 1 to 1 pulls it to 1, matching the text in OutPreFrm.
    tbOutPre->setRange(1, 1);
    tbOutPre->setTickPosition(QSlider::TicksBelow);

    // Play and repeat stay down after a click and so carry an on/off state; stop, back and next
    // use the step style and do not.
    const ButtonStyle latch{ClickLatch::Toggles, true, CaptionShift::DownOrPressed, Qt::black};
    const ButtonStyle step{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, Qt::black};
    abbOutPrePlay = build.Button(this, "abbOutPrePlay", QRect(526, 444, 50, 50), latch);
    abbOutPreStop = build.Button(this, "abbOutPreStop", QRect(586, 444, 50, 50), step);
    abbOutPreBack = build.Button(this, "abbOutPreBack", QRect(650, 464, 27, 27), step);
    abbOutPreNext = build.Button(this, "abbOutPreNext", QRect(686, 464, 27, 27), step);
    abbOutPreRep = build.Button(this, "abbOutPreRep", QRect(722, 464, 27, 27), latch);

    // A timer has no rectangle, so it is named rather than placed. It is not started here, and the
    // window deletes it as its parent.
    TimerOutPre = build.Name(new QTimer(this), "TimerOutPre");
}

}  // namespace frameloom
