/*
 * Checks two input rules by value alone, with no widget involved: the rows that belong to the drag
 * band, and the keys that choose a preview size.
 */
#include "ui/size_shortcut.h"
#include "ui/window_drag.h"

#include <Qt>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

TEST(DragBand, EndsAtRow36)
{
    EXPECT_TRUE(InDragBand(0));
    // The band includes its last row: 36 still drags, 37 does not.
    EXPECT_TRUE(InDragBand(36));
    EXPECT_FALSE(InDragBand(37));
}

TEST(SizeShortcut, OnlyLAndSOnTheSourceTabWithTheSelectorEnabled)
{
    struct Case {
        int key;
        bool sourceTab, panelEnabled;
        SizeShortcut expected;
    };
    const Case cases[] = {
        {Qt::Key_L, true, true, SizeShortcut::Large}, {Qt::Key_S, true, true, SizeShortcut::Small},
        {Qt::Key_S, false, true, SizeShortcut::None},  // effect or text tab
        {Qt::Key_L, true, false, SizeShortcut::None},  // selector disabled: output frames exist
        {Qt::Key_A, true, true, SizeShortcut::None},  {Qt::Key_Shift, true, true, SizeShortcut::None},
    };
    // Cases with one flag off use a key that otherwise works, so their None comes from the flag.
    for (const Case& c : cases)
        EXPECT_EQ(SizeShortcutFor(c.key, c.sourceTab, c.panelEnabled), c.expected) << c.key;
}

}  // namespace
}  // namespace frameloom
