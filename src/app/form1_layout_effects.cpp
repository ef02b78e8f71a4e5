// The effect page: effect, strength, dithering and reduction selectors, the
// two previews, and the lower panel with apply and undo.

#include "app/form1.h"
#include "app/control_table.h"
#include "ui/chrome_colors.h"
#include "ui/picture_view.h"

#include <QComboBox>
#include <QSlider>

namespace frameloom {

namespace {

// Builds the effect page once, as children of the EffectPnl and EffectPnl2 panels that
// createChrome must already have made. Captions and selectors go in the upper box, the two
// previews in the lowered box beneath it, and the command buttons in the lower panel. Widgets are
// created through a ControlBuilder over controls_ and kept in members; signals and list entries
// are not set up here.
BevelPanel* captionPanel(ControlBuilder& build, QWidget* parent, const char* name, const QRect& geometry)
{
    BevelPanel* panel = build.Panel(parent, name, geometry, ChromeColors::PageFace());
    panel->SetCaptionAlignment(Qt::AlignLeft);
    return panel;
}

}  // namespace

void TForm1::createEffectPage()
{
    ControlBuilder build(controls_);
    Panel18 = build.Panel(EffectPnl, "Panel18", QRect(4, 4, 461, 138), ChromeColors::PageFace(),
                        PanelBevel::Raised);
    // Positions are relative to Panel18. The rows step by 32 pixels (8, 40, 72, 104), and a
    // caption ends at 128, four pixels before its selector at 132, so a new row needs a taller
    // panel.
    Panel14 = captionPanel(build, Panel18, "Panel14", QRect(8, 8, 120, 24));
    cbEffect = build.Place(new QComboBox(Panel18), "cbEffect", QRect(132, 8, 210, 24));
    Panel19 = captionPanel(build, Panel18, "Panel19", QRect(8, 40, 120, 24));
    tbEffect = build.Place(new QSlider(Qt::Horizontal, Panel18), "tbEffect", QRect(132, 40, 320, 26));
    // Eleven positions, 0 to 10, with the slider starting at 0.
    tbEffect->setRange(0, 10);
    tbEffect->setTickPosition(QSlider::TicksBelow);
    tbEffect->hide();
    Panel16 = captionPanel(build, Panel18, "Panel16", QRect(8, 72, 120, 24));
    cbDither = build.Place(new QComboBox(Panel18), "cbDither", QRect(132, 72, 210, 24));
    DecColorPnl = captionPanel(build, Panel18, "DecColorPnl", QRect(8, 104, 120, 24));
    cbDecColor = build.Place(new QComboBox(Panel18), "cbDecColor", QRect(132, 104, 210, 24));
    // Made visible by the start-up steps.
    DecColorPnl->hide();
    cbDecColor->hide();

    // The upper box ends at 4 + 138 = 142, which leaves a gap of 6; this one ends at 148 + 213 =
    // 361, inside the page height of 365.
    EffectPnl3 = build.Panel(EffectPnl, "EffectPnl3", QRect(4, 148, 461, 213), ChromeColors::ViewFace(),
                           PanelBevel::Lowered);
    Label8 = build.Label(EffectPnl3, "Label8", QRect(10, 6, 300, 18));
    Panel22 = build.Panel(EffectPnl3, "Panel22", QRect(8, 26, 445, 74), ChromeColors::ViewFace(),
                        PanelBevel::Lowered);
    // The 256 by 64 view is centred in its 445 by 74 frame: (445 - 256) / 2 gives 94 and (74 - 64)
    // / 2 gives 5. LeadEfMono uses the same offsets, so the two previews line up.
    LeadEfColor = build.Place(new PictureView(Panel22), "LeadEfColor", QRect(94, 5, 256, 64));
    Panel33 = build.Panel(EffectPnl3, "Panel33", QRect(8, 106, 300, 18), ChromeColors::ViewFace());
    Panel33->SetCaptionAlignment(Qt::AlignLeft);
    Panel24 = build.Panel(EffectPnl3, "Panel24", QRect(8, 126, 445, 74), ChromeColors::ViewFace(),
                        PanelBevel::Lowered);
    LeadEfMono = build.Place(new PictureView(Panel24), "LeadEfMono", QRect(94, 5, 256, 64));

    // Shared by the three buttons below; with ClickLatch::Unchanged a click does not leave them
    // checked.
    const ButtonStyle command{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, NavyShadow()};
    abbDesideEfA = build.Button(EffectPnl2, "abbDesideEfA", QRect(6, 8, 120, 54), command);
    abbUndo = build.Button(EffectPnl2, "abbUndo", QRect(132, 8, 96, 54), command);
    // Enabled with the apply group; it has no command of its own, so it is
    // not shown.
    sbDesideEf = build.Button(EffectPnl2, "sbDesideEf", QRect(234, 8, 27, 27), command);
    sbDesideEf->hide();
}

}  // namespace frameloom
