/*
 * Checks the frame range rules on their own, then the dialog that asks for a range, then the fit
 * of its button captions. The dialog is driven by calling its methods directly and reading its
 * public fields, with no clicks.
 */
#include "app/frame_range_dialog.h"
#include "appcore/message_catalog.h"
#include "ui/picture_button.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// Both ends must be numbers from 1 to the count, here 10, so 3..11 fails on its end and 0..5 on
// its start. Order is free: 8..3 passes.
TEST(FrameRangeCheck, Cases)
{
    const struct {
        const char* start;
        const char* end;
        bool accepted;
    } cases[] = {
        {"3", "10", true},  {"3", "11", false}, {"0", "5", false}, {"8", "3", true},
        {"-2", "4", false}, {"x", "4", false},  {"2", "", false},  {"1", "1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckFrameRange(c.start, c.end, 10).accepted, c.accepted) << c.start << ".." << c.end;
    // A reversed range comes back as typed, not swapped to 3..8.
    EXPECT_EQ(CheckFrameRange("8", "3", 10).start, 8);
    EXPECT_EQ(CheckFrameRange("8", "3", 10).end, 3);
}

class FrameRangeQuestion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before FillFields, which copies them into the edit fields.
        dialog.startFrame = 4;
        dialog.endFrame = 10;
        dialog.FillFields();
    }
    FrameRangeDialog dialog;
};

TEST_F(FrameRangeQuestion, OpensWithTheCurrentFrameAndTheCount)
{
    EXPECT_EQ(dialog.startField->text(), "4");
    EXPECT_EQ(dialog.endField->text(), "10");
    EXPECT_EQ(dialog.result, FrameRangeChoice::None);
    EXPECT_EQ(dialog.size(), QSize(348, 125));
}

TEST_F(FrameRangeQuestion, InvalidRangesKeepItOpen)
{
    for (auto [start, end] : {std::pair{"1", "11"}, std::pair{"0", "5"}, std::pair{"a", "5"}}) {
        dialog.startField->setText(start);
        dialog.endField->setText(end);
        // Nothing resets result between passes, so one accepted range would fail the later passes
        // too.
        dialog.ChooseRange();
        EXPECT_EQ(dialog.result, FrameRangeChoice::None) << start << ".." << end;
    }
}

TEST_F(FrameRangeQuestion, ButtonsCloseWithTheirResult)
{
    dialog.startField->setText("8");
    dialog.endField->setText("3");
    dialog.ChooseRange();
    EXPECT_EQ(dialog.result, FrameRangeChoice::Range);
    EXPECT_EQ(dialog.startFrame, 8);
    EXPECT_EQ(dialog.endFrame, 3);

    dialog.FillFields();
    // Unreadable text shows that choosing all frames does not depend on the fields.
    dialog.startField->setText("nonsense");
    dialog.ChooseAllFrames();
    EXPECT_EQ(dialog.result, FrameRangeChoice::AllFrames);
    dialog.Cancel();
    EXPECT_EQ(dialog.result, FrameRangeChoice::Cancel);
}

// Each button's caption, in either language, fits inside the button's plate
// with room on both sides, and the buttons stay inside the dialog.
TEST(FrameRangeDialogTexts, EveryCaptionFitsItsButtonInBothLanguages)
{
    for (const char* path : {FRAMELOOM_MSG_JA, FRAMELOOM_MSG_EN}) {
        FrameRangeDialog dialog;
        dialog.SetTexts(ReadFrameRangeTexts(QString::fromUtf8(path)));
        int right = 0;
        for (const PictureButton* button : {dialog.allFramesButton, dialog.rangeButton, dialog.cancelButton}) {
            // An empty caption has no width and would pass the fit check below.
            ASSERT_FALSE(button->text().isEmpty()) << path;
            const int textWidth = QFontMetrics(button->font()).horizontalAdvance(button->text());
            // Eight spare pixels: a 60-pixel button takes a caption of at most 52.
            EXPECT_LE(textWidth + 8, button->width()) << button->text().toStdString() << " in " << path;
            EXPECT_GE(button->x(), right) << button->text().toStdString();
            // QRect::right() is x + width - 1, the button's last pixel column.
            right = button->geometry().right();
        }
        EXPECT_LT(right, dialog.width()) << path;
    }
}

}  // namespace
}  // namespace frameloom
