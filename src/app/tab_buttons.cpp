/*
 * Builds three tab buttons side by side and turns a click into tabClicked. A button's place in the
 * array is also its SelectedTabIndex value, so the keys, the signal and the latching all depend on
 * one order.
 */
#include "app/tab_buttons.h"

#include "ui/picture_button.h"

namespace frameloom {

namespace {
enum TabMetrics : int { kTabTop = 116, kTabWidth = 84, kTabHeight = 24 };
}

TabButtons::TabButtons(QWidget* window, ControlBuilder& build)
{
    const ButtonStyle tab{ClickLatch::Unchanged, false, CaptionShift::Pressed, GreyShadow()};
    const char* const keys[] = {"SozaiBtn", "KoukaBtn", "TextBtn"};
    for (int i = 0; i < 3; ++i) {
        buttons_[size_t(i)] =
            build.Button(window, keys[i], QRect(28 + i * kTabWidth, kTabTop, kTabWidth, kTabHeight), tab);
        connect(buttons_[size_t(i)], &QAbstractButton::clicked, this,
                [this, i] { emit tabClicked(SelectedTabIndex(i)); });
    }
}

void TabButtons::Latch(SelectedTabIndex tab)
{
    // Setting every button, not just the chosen one, releases the tab latched before.
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(int(i) == int(tab));
}

void TabButtons::SetEffectAndTextShown(bool shown)
{
    buttons_[size_t(SelectedTabIndex::Effect)]->setVisible(shown);
    buttons_[size_t(SelectedTabIndex::Text)]->setVisible(shown);
}

}  // namespace frameloom
