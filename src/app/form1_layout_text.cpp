// The text page: the text preview, the text field, font, size, style,
// colour, decoration and rotation, and the lower panel with the insertion and
// undo buttons.

#include "app/form1.h"
#include "app/control_table.h"
#include "ui/chrome_colors.h"
#include "ui/picture_view.h"
#include "text/text_style.h"
#include "ui/up_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>

namespace frameloom {

namespace {

// Builds the text page: the preview on top, the text field, colour, decoration and rotation on the
// left, fonts, size and styles on the right, and the command buttons in the lower panel. The
// controls hang under TextPnl and TextPnl2, which createChrome must have made before. Limits and
// steps come from named text constants, so the widgets follow a change there. Lists are left empty
// and signals unconnected here.
QLabel* caption(ControlBuilder& build, QWidget* parent, const char* name, const QRect& geometry)
{
    QLabel* label = build.Label(parent, name, geometry);
    // The caption takes no mouse input, so a click on it reaches the widget underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

void TForm1::createTextPage()
{
    ControlBuilder build(controls_);
    TextPnl3 = build.Panel(TextPnl, "TextPnl3", QRect(4, 4, 461, 127), ChromeColors::ViewFace(),
                         PanelBevel::Lowered);
    Panel26 = build.Panel(TextPnl3, "Panel26", QRect(8, 8, 444, 111), ChromeColors::ViewFace());
    // Fills Panel26 exactly, so the two sizes have to change together.
    LeadFont = build.Place(new PictureView(Panel26), "LeadFont", QRect(0, 0, 444, 111));

    Label11 = caption(build, TextPnl, "Label11", QRect(12, 136, 200, 18));
    Memo1 = build.Place(new QPlainTextEdit(TextPnl), "Memo1", QRect(12, 155, 208, 96));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The limit is only stored on the widget as a dynamic property; QPlainTextEdit does not act on
    // it, so the code that limits the lines has to read it.
    Memo1->setProperty("tag", int(kMemoLineLimit));

    Label17 = caption(build, TextPnl, "Label17", QRect(12, 256, 100, 18));
    cbFColor = build.Place(new QComboBox(TextPnl), "cbFColor", QRect(12, 274, 100, 24));
    // Occupies the same rectangle as cbFColor. A later sibling is stacked on top, so if both were
    // visible this list would cover the other.
    cbFontColor = build.Place(new QComboBox(TextPnl), "cbFontColor", QRect(12, 274, 100, 24));
    cbFontColor->hide();   // the catalogue swaps the two lists
    Label19 = caption(build, TextPnl, "Label19", QRect(120, 256, 100, 18));
    cbFEffect = build.Place(new QComboBox(TextPnl), "cbFEffect", QRect(120, 274, 100, 24));

    Panel15 = build.Panel(TextPnl, "Panel15", QRect(12, 304, 208, 18), ChromeColors::PageFace());
    Panel15->SetCaptionAlignment(Qt::AlignLeft);
    tbFontAngle = build.Place(new QSlider(Qt::Horizontal, TextPnl), "tbFontAngle", QRect(8, 324, 216, 30));
    tbFontAngle->setRange(0, kFontAngleMax);
    // Page step and tick marks share one constant, so a page jump from 0 lands on a tick. Dragging
    // is not snapped and can still give the values in between.
    tbFontAngle->setPageStep(kFontAngleStep);
    tbFontAngle->setTickInterval(kFontAngleStep);
    tbFontAngle->setTickPosition(QSlider::TicksBelow);

    Label12 = caption(build, TextPnl, "Label12", QRect(236, 136, 200, 18));
    FontList = build.Place(new QListWidget(TextPnl), "FontList", QRect(236, 155, 229, 122));
    // The list may then measure one entry and reuse its size, which holds only while the entries
    // have equal height; drawing entries in their own fonts would break that.
    FontList->setUniformItemSizes(true);

    Label16 = caption(build, TextPnl, "Label16", QRect(236, 284, 60, 18));
    FontSize = build.Place(new QLineEdit(TextPnl), "FontSize", QRect(298, 282, 40, 22));
    FontSize->setMaxLength(kFontSizeFieldLength);
    FontSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This literal is separate from kFontSizeDefault below, so a new starting size means looking
    // at both.
    FontSize->setText(QStringLiteral("10"));
    udFont = build.Place(new UpDown(TextPnl), "udFont", QRect(338, 282, 16, 22));
    // Range and position are set before the field is attached, so the spinner already holds valid
    // font limits when SetBuddy links the two.
    udFont->SetRange(kFontSizeMin, kFontSizeMax);
    udFont->SetPosition(kFontSizeDefault);
    udFont->SetBuddy(FontSize);

    Panel27 = build.Panel(TextPnl, "Panel27", QRect(236, 308, 229, 50), ChromeColors::ViewFace(),
                        PanelBevel::Lowered);
    // Positions count from Panel27: two columns at 8 and 116, two rows at 4 and 26.
    cboxBold = build.Place(new QCheckBox(Panel27), "cboxBold", QRect(8, 4, 104, 20));
    cboxItalic = build.Place(new QCheckBox(Panel27), "cboxItalic", QRect(116, 4, 108, 20));
    cboxUnderL = build.Place(new QCheckBox(Panel27), "cboxUnderL", QRect(8, 26, 104, 20));
    cboxStrikeOut = build.Place(new QCheckBox(Panel27), "cboxStrikeOut", QRect(116, 26, 108, 20));

    const ButtonStyle command{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, NavyShadow()};
    // The three buttons keep gaps of 6 pixels: 6 + 120 + 6 = 132, then 132 + 120 + 6 = 258. A
    // wider one must push those after it.
    abbInsFont = build.Button(TextPnl2, "abbInsFont", QRect(6, 8, 120, 54), command);
    abbInsFontA = build.Button(TextPnl2, "abbInsFontA", QRect(132, 8, 120, 54), command);
    abbUndo2 = build.Button(TextPnl2, "abbUndo2", QRect(258, 8, 96, 54), command);
}

}  // namespace frameloom
