/*
 * Builds three upper and three lower panels, each set sharing one rectangle, and switches them by
 * array index, which must match the numeric value of SelectedTabIndex. Select stores the tab in
 * the workspace before it refreshes the controls and emits tabSelected, so both find the new tab
 * there.
 */
#include "app/page_stack.h"

#include "app/size_selector.h"
#include "app/tab_buttons.h"
#include "ui/bevel_panel.h"
#include "ui/chrome_colors.h"

namespace frameloom {

PageStack::PageStack(QWidget* window, Workspace& work, TabButtons& tabs, SizeSelector& sizes, ControlBuilder& build)
    : work_(work), tabs_(tabs), sizes_(sizes)
{
    const QRect page(28, 140, 469, 365);
    const QRect commands(24, 508, 753, 69);
    upper_ = {build.Panel(window, "SozaiPnl", page, ChromeColors::PageFace()),
              build.Panel(window, "EffectPnl", page, ChromeColors::PageFace()),
              build.Panel(window, "TextPnl", page, ChromeColors::PageFace())};
    lower_ = {build.Panel(window, "SozaiPnl2", commands, ChromeColors::CommandFace()),
              build.Panel(window, "EffectPnl2", commands, ChromeColors::CommandFace()),
              build.Panel(window, "TextPnl2", commands, ChromeColors::CommandFace())};
    // The pair at index 0 is left unhidden as the starting page; the later panels would otherwise
    // lie over it.
    for (size_t i = 1; i < upper_.size(); ++i) {
        upper_[i]->hide();
        lower_[i]->hide();
    }
    connect(&tabs_, &TabButtons::tabClicked, this, &PageStack::Select);
}

void PageStack::Select(SelectedTabIndex tab)
{
    sizes_.SetShown(tab == SelectedTabIndex::Source);
    work_.selectedTab = tab;
    tabs_.Latch(tab);
    for (size_t i = 0; i < upper_.size(); ++i) {
        upper_[i]->setVisible(int(i) == int(tab));
        lower_[i]->setVisible(int(i) == int(tab));
    }
    work_.RefreshControls(kRefreshTabChanged);
    emit work_.tabSelected(tab);
}

}  // namespace frameloom
