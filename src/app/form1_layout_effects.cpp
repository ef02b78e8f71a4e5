// The effect page: effect, strength, dithering and reduction selectors, the
// two previews, and the lower panel with apply and undo.

#include "app/form1.h"
#include "app/form1_build.h"
#include "ui/chrome_colors.h"
#include "ui/picture_view.h"

#include <QComboBox>
#include <QSlider>

namespace frameloom {

using namespace form1build;

namespace {

BevelPanel* captionPanel(QWidget* parent, const char* name, const QRect& geometry)
{
    BevelPanel* panel = MakePanel(parent, name, geometry, ChromeColors::PageFace());
    panel->SetCaptionAlignment(Qt::AlignLeft);
    return panel;
}

}  // namespace

void TForm1::createEffectPage()
{
    Panel18 = MakePanel(EffectPnl, "Panel18", QRect(4, 4, 461, 138), ChromeColors::PageFace(),
                        PanelBevel::Raised);
    Panel14 = captionPanel(Panel18, "Panel14", QRect(8, 8, 120, 24));
    cbEffect = Place(new QComboBox(Panel18), "cbEffect", QRect(132, 8, 210, 24));
    Panel19 = captionPanel(Panel18, "Panel19", QRect(8, 40, 120, 24));
    tbEffect = Place(new QSlider(Qt::Horizontal, Panel18), "tbEffect", QRect(132, 40, 320, 26));
    tbEffect->setRange(0, 10);
    tbEffect->setTickPosition(QSlider::TicksBelow);
    tbEffect->hide();
    Panel16 = captionPanel(Panel18, "Panel16", QRect(8, 72, 120, 24));
    cbDither = Place(new QComboBox(Panel18), "cbDither", QRect(132, 72, 210, 24));
    DecColorPnl = captionPanel(Panel18, "DecColorPnl", QRect(8, 104, 120, 24));
    cbDecColor = Place(new QComboBox(Panel18), "cbDecColor", QRect(132, 104, 210, 24));
    // Made visible by the start-up steps.
    DecColorPnl->hide();
    cbDecColor->hide();

    EffectPnl3 = MakePanel(EffectPnl, "EffectPnl3", QRect(4, 148, 461, 213), ChromeColors::ViewFace(),
                           PanelBevel::Lowered);
    Label8 = MakeLabel(EffectPnl3, "Label8", QRect(10, 6, 300, 18));
    Panel22 = MakePanel(EffectPnl3, "Panel22", QRect(8, 26, 445, 74), ChromeColors::ViewFace(),
                        PanelBevel::Lowered);
    LeadEfColor = Place(new PictureView(Panel22), "LeadEfColor", QRect(94, 5, 256, 64));
    Panel33 = MakePanel(EffectPnl3, "Panel33", QRect(8, 106, 300, 18), ChromeColors::ViewFace());
    Panel33->SetCaptionAlignment(Qt::AlignLeft);
    Panel24 = MakePanel(EffectPnl3, "Panel24", QRect(8, 126, 445, 74), ChromeColors::ViewFace(),
                        PanelBevel::Lowered);
    LeadEfMono = Place(new PictureView(Panel24), "LeadEfMono", QRect(94, 5, 256, 64));

    const ButtonStyle command{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, Navy()};
    abbDesideEfA = MakeButton(EffectPnl2, "abbDesideEfA", QRect(6, 8, 120, 54), command);
    abbUndo = MakeButton(EffectPnl2, "abbUndo", QRect(132, 8, 96, 54), command);
    // Enabled with the apply group; it has no command of its own, so it is
    // not shown.
    sbDesideEf = MakeButton(EffectPnl2, "sbDesideEf", QRect(234, 8, 27, 27), command);
    sbDesideEf->hide();
}

}  // namespace frameloom
