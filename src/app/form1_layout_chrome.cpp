// The chrome of the main window: the command bar, the tabs, the LARGE/SMALL
// selector, the page panels and the status band.

#include "app/form1.h"
#include "app/control_table.h"
#include "ui/chrome_colors.h"

namespace frameloom {

void TForm1::createChrome()
{
    ControlBuilder build(controls_);
    commandBar_ = std::make_unique<CommandBar>(this, work_, build);
    tabs_ = std::make_unique<PageTabs>(this, build);
    sizeSelector_ = std::make_unique<SizeSelector>(this, build);

    SozaiPnl = build.Panel(this, "SozaiPnl", QRect(28, 140, 469, 365), ChromeColors::PageFace());
    EffectPnl = build.Panel(this, "EffectPnl", QRect(28, 140, 469, 365), ChromeColors::PageFace());
    TextPnl = build.Panel(this, "TextPnl", QRect(28, 140, 469, 365), ChromeColors::PageFace());
    SozaiPnl2 = build.Panel(this, "SozaiPnl2", QRect(24, 508, 753, 69), ChromeColors::CommandFace());
    EffectPnl2 = build.Panel(this, "EffectPnl2", QRect(24, 508, 753, 69), ChromeColors::CommandFace());
    TextPnl2 = build.Panel(this, "TextPnl2", QRect(24, 508, 753, 69), ChromeColors::CommandFace());
    for (BevelPanel* hidden : {EffectPnl, TextPnl, EffectPnl2, TextPnl2})
        hidden->hide();

    statusBand_ = std::make_unique<StatusBand>(this, build);
}

}  // namespace frameloom
