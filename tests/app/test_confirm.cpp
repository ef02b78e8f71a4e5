#include "app/confirm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

TEST(ConfirmLayout, FollowsTheTextWidth)
{
    struct Case {
        int textWidth;
        ConfirmLayout expected;
    };
    const Case cases[] = {
        {0, {300, 335, 67, 180}},
        {299, {300, 335, 67, 180}},
        {300, {300, 335, 67, 180}},
        {301, {301, 336, 67, 180}},
        {500, {500, 535, 167, 280}},
    };
    for (const Case& c : cases) {
        const ConfirmLayout l = ComputeConfirmLayout(c.textWidth, 89);
        EXPECT_EQ(l.labelWidth, c.expected.labelWidth) << c.textWidth;
        EXPECT_EQ(l.dialogWidth, c.expected.dialogWidth) << c.textWidth;
        EXPECT_EQ(l.okLeft, c.expected.okLeft) << c.textWidth;
        EXPECT_EQ(l.cancelLeft, c.expected.cancelLeft) << c.textWidth;
    }
}

TEST(ConfirmDialog, LaysOutEachQuestionAndAnswersOkOrCancel)
{
    ConfirmDialog dialog;
    dialog.SetTexts({"確認", "OK", "キャンセル"});
    EXPECT_EQ(dialog.windowTitle(), "確認");
    EXPECT_EQ(dialog.CancelButton()->text(), "キャンセル");
    EXPECT_EQ(dialog.size(), QSize(372, 102));

    const QString longText(120, QChar('W'));
    dialog.SetQuestion(longText);
    const int w = QFontMetrics(dialog.QuestionLabel()->font()).horizontalAdvance(longText);
    ASSERT_GT(w, 300);
    EXPECT_EQ(dialog.width(), w + 35);
    EXPECT_EQ(dialog.QuestionLabel()->geometry(), QRect(12, 12, w, 37));
    EXPECT_EQ(dialog.OkButton()->geometry(), QRect((w + 36) / 2 - 89 - 12, 59, 89, 25));
    EXPECT_EQ(dialog.CancelButton()->geometry().topLeft(), QPoint((w + 36) / 2 + 12, 59));

    dialog.SetQuestion("short");
    EXPECT_EQ(dialog.width(), 335);

    dialog.open();
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), ConfirmDialog::kResultOk);
    dialog.open();
    dialog.reject();  // the close box
    EXPECT_EQ(dialog.result(), ConfirmDialog::kResultCancel);
    dialog.open();
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), ConfirmDialog::kResultCancel);
}

}  // namespace
}  // namespace frameloom
