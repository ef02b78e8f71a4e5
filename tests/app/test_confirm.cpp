/*
 * Checks the geometry and the answers of the confirmation dialog, first as bare arithmetic in
 * ComputeConfirmLayout, then on the real widget. One dialog is given several questions in turn,
 * and its label, buttons and size are read back after each. Text widths are measured in the
 * label's own font, so the expected numbers hold for whatever face the machine supplies. The last
 * test runs the questions of both message files through the same dialog class.
 */
#include "app/confirm.h"
#include "appcore/message_catalog.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QtMath>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// The label is as wide as the text within 300 to 480, and the dialog 35 wider. The buttons stand
// 12 to either side of the middle (labelWidth + 36) / 2: at 300 that is 168, so OK starts at 168 -
// 12 - 89 = 67 and Cancel at 180. The label is at least 37 high, the buttons start 22 below that
// height and the dialog ends 65 below it.
TEST(ConfirmLayout, FollowsTheTextWidthUpToABoundAndGrowsDownForAWrappedText)
{
    struct Case {
        int textWidth;
        int wrappedHeight;
        ConfirmLayout expected;
    };
    // The cases sit on and beside the bounds: widths 299, 300, 301 and 480, 481, heights 37 and
    // 38. At 301 the halving rounds down, so the buttons stay where they are at 300.
    const Case cases[] = {
        {0, 0, {300, 335, 67, 180, 37, 59, 102}},      {299, 17, {300, 335, 67, 180, 37, 59, 102}},
        {300, 0, {300, 335, 67, 180, 37, 59, 102}},    {301, 0, {301, 336, 67, 180, 37, 59, 102}},
        {480, 37, {480, 515, 157, 270, 37, 59, 102}},  {481, 38, {480, 515, 157, 270, 38, 60, 103}},
        {2000, 54, {480, 515, 157, 270, 54, 76, 119}},
    };
    for (const Case& c : cases) {
        // 89 is the width of a button, as the dialog test below finds it on the OK button.
        const ConfirmLayout l = ComputeConfirmLayout(c.textWidth, 89, c.wrappedHeight);
        EXPECT_EQ(l.labelWidth, c.expected.labelWidth) << c.textWidth;
        EXPECT_EQ(l.dialogWidth, c.expected.dialogWidth) << c.textWidth;
        EXPECT_EQ(l.okLeft, c.expected.okLeft) << c.textWidth;
        EXPECT_EQ(l.cancelLeft, c.expected.cancelLeft) << c.textWidth;
        EXPECT_EQ(l.labelHeight, c.expected.labelHeight) << c.textWidth;
        EXPECT_EQ(l.buttonTop, c.expected.buttonTop) << c.textWidth;
        EXPECT_EQ(l.dialogHeight, c.expected.dialogHeight) << c.textWidth;
    }
}

TEST(ConfirmDialog, LaysOutEachQuestionAndAnswersOkOrCancel)
{
    ConfirmDialog dialog;
    dialog.SetTexts({"確認", "OK", "キャンセル"});
    EXPECT_EQ(dialog.windowTitle(), "確認");
    EXPECT_EQ(dialog.CancelButton()->text(), "キャンセル");
    EXPECT_EQ(dialog.size(), QSize(372, 102));

    // As many W as make one line wider than 300 pixels in whatever face the
    // machine gives the label.
    const QFontMetricsF metrics(dialog.QuestionLabel()->font());
    QString wideText;
    while (metrics.horizontalAdvance(wideText) <= 300)
        wideText += QChar('W');
    dialog.SetQuestion(wideText);
    // Rounded up to whole pixels, since a label narrower than its text would wrap or cut it.
    const int w = qCeil(metrics.horizontalAdvance(wideText));
    ASSERT_GT(w, 300);
    // The next checks describe a label as wide as its text, which holds only below the bound; a
    // very wide W could step past it.
    ASSERT_LT(w, kConfirmMaxLabelWidth);
    EXPECT_EQ(dialog.width(), w + 35);
    EXPECT_EQ(dialog.QuestionLabel()->geometry(), QRect(12, 12, w, 37));
    EXPECT_EQ(dialog.OkButton()->geometry(), QRect((w + 36) / 2 - 89 - 12, 59, 89, 25));
    EXPECT_EQ(dialog.CancelButton()->geometry().topLeft(), QPoint((w + 36) / 2 + 12, 59));

    // Words that fit within the bound stay on one line.
    QString oneLine = QStringLiteral("Www");
    while (QFontMetricsF(dialog.QuestionLabel()->font()).horizontalAdvance(oneLine + QStringLiteral(" Www")) < 400)
        oneLine += QStringLiteral(" Www");
    dialog.SetQuestion(oneLine);
    // At 10000 pixels the text is surely one line, so equal heights mean that it did not wrap at
    // the label's real width.
    EXPECT_EQ(dialog.QuestionLabel()->heightForWidth(dialog.QuestionLabel()->width()),
              dialog.QuestionLabel()->heightForWidth(10000))
        << dialog.QuestionLabel()->width();

    // A text wider than the bound is wrapped in the bound: it is held whole by
    // the label, and the buttons stay below it inside the dialog.
    // Wide enough for more lines than 37 pixels hold in the label's face.
    const QFontMetricsF labelMetrics(dialog.QuestionLabel()->font());
    // With a line spacing of 12 this is 3 + 2 = 5, and five such lines are 60 pixels high, more
    // than the 37 of the smallest label.
    const int linesNeeded = qFloor(37 / labelMetrics.lineSpacing()) + 2;
    // Built from words, because word wrap needs spaces to break at.
    QString longText = QStringLiteral("Www");
    while (labelMetrics.horizontalAdvance(longText) <= linesNeeded * kConfirmMaxLabelWidth)
        longText += QStringLiteral(" Www");
    dialog.SetQuestion(longText);
    const QLabel* label = dialog.QuestionLabel();
    EXPECT_EQ(dialog.width(), kConfirmMaxLabelWidth + 35);
    EXPECT_EQ(label->width(), kConfirmMaxLabelWidth);
    EXPECT_GT(label->height(), 37);
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // QRect::bottom is the last row inside, hence the + 1. The smallest label ends at 12 + 37 = 49
    // and its buttons start at 59, so the distance is 10 at other heights too.
    EXPECT_EQ(dialog.OkButton()->y(), label->geometry().bottom() + 1 + 59 - 49);
    EXPECT_EQ(dialog.CancelButton()->y(), dialog.OkButton()->y());
    // Likewise the buttons end at 59 + 25 = 84 in a dialog 102 high, which leaves 18 below them.
    EXPECT_EQ(dialog.height(), dialog.OkButton()->geometry().bottom() + 1 + 102 - 84);

    // The dialog must shrink again after a long question, not keep the larger size.
    dialog.SetQuestion("short");
    EXPECT_EQ(dialog.width(), 335);

    // open returns at once, unlike exec, so the test can press the buttons itself.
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

// Every question the window asks, in both message files, stays within the
// bound and is held whole by its label.
TEST(ConfirmDialog, EveryQuestionOfBothLanguagesFitsItsDialog)
{
    for (const char* path : {FRAMELOOM_MSG_JA, FRAMELOOM_MSG_EN}) {
        const MessageCatalog catalog = LoadMessageCatalog(QString::fromUtf8(path));
        const QString questions[] = {
            catalog.startPosQuestion,
            catalog.endPosQuestion,
            catalog.clearUnsavedQuestion,
            catalog.deleteAllSourcesQuestion,
            catalog.Text(Caution::DropWork),
            catalog.Text(Caution::LoadReplacesPair),
            catalog.Text(Caution::LoadReplacesOne),
        };
        ConfirmDialog dialog;
        dialog.SetTexts(ReadConfirmTexts(QString::fromUtf8(path)));
        for (const QString& question : questions) {
            // An empty text would pass the geometry checks below without testing anything.
            ASSERT_FALSE(question.isEmpty()) << path;
            dialog.SetQuestion(question);
            const QLabel* label = dialog.QuestionLabel();
            EXPECT_LE(dialog.width(), kConfirmMaxLabelWidth + 35) << question.toStdString();
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << question.toStdString();
            EXPECT_LE(label->geometry().right(), dialog.width()) << question.toStdString();
            EXPECT_GT(dialog.OkButton()->y(), label->geometry().bottom()) << question.toStdString();
            EXPECT_LE(dialog.CancelButton()->geometry().bottom(), dialog.height()) << question.toStdString();
        }
    }
}

}  // namespace
}  // namespace frameloom
