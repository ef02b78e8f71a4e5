// The real seam's file filters and the scripted seam's bookkeeping.

#include "app/modal_qt.h"
#include "support/scripted_modal_seam.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// Checks the two modal seams apart from any window. The first test feeds command-style filter
// strings to QtNameFilters and compares whole lists. The second drives ScriptedModalSeam through
// queued and unqueued requests, then reads its history.
TEST(QtNameFilters, TurnsCommandFiltersIntoQtFilters)
{
    struct Case {
        QString filter;
        QStringList expected;
    };
    // The patterns come from the part after the bar, so "Pairs|*.qpw" gains its "(*.qpw)". A
    // bracketed list already in the description is not doubled. A trailing bar adds no entry, and
    // empty patterns yield none.
    const Case cases[] = {
        {QStringLiteral("Animations(*.qpa)|*.qpa"), {QStringLiteral("Animations (*.qpa)")}},
        {QStringLiteral("Animations(*.qpa,*.qpb)|*.qpa;*.qpb|"), {QStringLiteral("Animations (*.qpa *.qpb)")}},
        {QStringLiteral("All(*.jpg,*.png)|*.jpg;*.png|Movies(*.avi)|*.avi"),
         {QStringLiteral("All (*.jpg *.png)"), QStringLiteral("Movies (*.avi)")}},
        {QStringLiteral("Pairs|*.qpw"), {QStringLiteral("Pairs (*.qpw)")}},
        {QStringLiteral("|*.qpl"), {QStringLiteral(" (*.qpl)")}},  // missing description text
        {QStringLiteral("Nothing|"), {}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter.toStdString();
}

TEST(ScriptedModalSeam, AnswersInOrderAndCancelsWhenUnscripted)
{
    ScriptedModalSeam seam;
    seam.QueueConfirm(true);
    seam.QueueOpenFiles({QStringLiteral("/a.png")}, 2);
    EXPECT_TRUE(seam.Confirm(QStringLiteral("first")));
    EXPECT_FALSE(seam.Confirm(QStringLiteral("second")));  // queue empty: no
    const FileDialogAnswer files = seam.OpenFiles(FileDialogRequest{});
    EXPECT_TRUE(files.accepted);
    EXPECT_EQ(files.filterIndex, 2);
    EXPECT_EQ(
        seam.ShowMessage({QStringLiteral("t"), QStringLiteral("c"), MessageIcon::Question, MessageButtons::OkCancel}),
        kIdCancel);
    EXPECT_EQ(seam.AskInsertPosition({}), InsertPosition::Cancel);
    // Two confirms, one file dialog, one message and one insert question make five.
    EXPECT_EQ(seam.History().size(), 5u);
    // The second confirm, the message and the insert question had no queued answer.
    EXPECT_EQ(seam.Unanswered(), 3);
    // The assert ends the test before the null pointer would be dereferenced.
    ASSERT_NE(seam.LastConfirm(), nullptr);
    EXPECT_EQ(*seam.LastConfirm(), QStringLiteral("second"));
}

}  // namespace
}  // namespace frameloom
