#pragma once

// PageStack: the panels the tabs switch between: for each of the source,
// effect and text tabs an upper page (the work area) and a lower command
// panel. Selecting a tab shows its two panels (and, on the source tab, the
// size selector), hides the others, lets the control refresh react and then
// announces the tab on the workspace, where the effect and text pages bring
// their previews up to date.

#include "app/control_table.h"
#include "app/workspace.h"

#include <QObject>

#include <array>

namespace frameloom {

class BevelPanel;
class TabButtons;
class SizeSelector;

class PageStack : public QObject {
    Q_OBJECT
public:
    PageStack(QWidget* window, Workspace& work, TabButtons& tabs, SizeSelector& sizes, ControlBuilder& build);

    void Select(SelectedTabIndex tab);
    [[nodiscard]] BevelPanel* Upper(SelectedTabIndex tab) const { return upper_[size_t(tab)]; }
    [[nodiscard]] BevelPanel* Lower(SelectedTabIndex tab) const { return lower_[size_t(tab)]; }

private:
    Workspace& work_;
    TabButtons& tabs_;
    SizeSelector& sizes_;
    std::array<BevelPanel*, 3> upper_{};
    std::array<BevelPanel*, 3> lower_{};
};

}  // namespace frameloom
