// What keeps the user's output frames: Delete and Clear go into the undo
// history, Clear of frames not saved, Delete all sources while frames exist
// and quitting with frames not saved ask first.

#include "test_output_fixture.h"

#include "panelfile/panel_file_writer.h"

#include <QTemporaryDir>

namespace frameloom::test {
namespace {

// Drives delete, clear, save, load, source deletion and quitting through the real window, then
// checks which question was asked and what undo brings back. The fixture gives the questions texts
// of their own, so a test can tell which one appeared. AddFrames empties the undo history, which
// therefore starts with the test's own changes; ApplyToAll records a step first and then paints.
// Answers have to be queued before the action, because an unscripted confirm counts as no.
class Safety : public OutputWindow {
protected:
    void SetUp() override
    {
        // The base goes first: it prepares the window and the catalogue that the lines below write
        // to.
        OutputWindow::SetUp();
        MessageCatalog& c = form->Work().catalog;
        c.clearUnsavedQuestion = "ClearUnsaved";
        c.deleteAllSourcesQuestion = "DeleteAllSources";
        c.quitText = "EndConfirm";
        c.quitUnsavedText = "EndConfirmUnsaved";
        // A source keeps the window in its mode when the output empties.
        form->Work().sourceFrameCount = 10;
        SetMode(WorkMode::Movie);
    }

    // Paints every edited frame with c as an apply to all would, recorded.
    void ApplyToAll(QRgb c)
    {
        OutputSequence& s = form->Work().outputSequences.Current();
        // Recorded before the loop paints, so that the history holds the frames as they were.
        // Recording afterwards would make undo bring back the painted ones.
        form->Work().undo.RecordApplyAll(s);
        // Only the edited frames are painted; the base frames keep their pictures. The width is
        // taken from each frame, so this works for either size.
        for (int i = 0; i < s.Count(); ++i)
            s.SetEditedFrame(i, Flat(s.EditedFrame(i).width(), 64, c));
        // The counters are brought up to date before the refresh, which decides the enabled states
        // from them.
        form->Work().SyncOutputState();
        form->Work().RefreshControls(kRefreshOutputChanged);
        // AddFrames does not send this signal, so a test that uses AddFrames alone and needs it
        // must emit it itself.
        emit form->Work().framesChanged(form->Work().outputSequences.CurrentSize());
    }

    // The first pixel of each edited frame of the current sequence.
    QList<QRgb> EditedStarts() const
    {
        QList<QRgb> starts;
        const OutputSequence& s = form->Work().outputSequences.Current();
        for (int i = 0; i < s.Count(); ++i)
            starts << s.EditedFrame(i).pixel(0, 0);
        return starts;
    }
};

QRgb StripeStart(int k)
{
    // Taken from an 8 by 8 pattern but compared with frames up to 256 wide, so the corner pixel
    // must depend on k and not on the size.
    return Stripes(8, 8, k).pixel(0, 0);
}

// Builds three steps, apply, delete and clear, and takes them back in reverse, checking the frames
// and the controls after each one.
TEST_F(Safety, DeleteAndClearAreTakenBackNewestFirst)
{
    AddFrames(5);
    ApplyToAll(Shade(30));
    // After the apply all edited frames look alike. Marking the base of index 2 makes the deleted
    // frame recognisable when it returns.
    form->Work().outputSequences.Current().SetBaseFrame(2, Flat(256, 64, Shade(7)));
    // The slider counts from 1, so 3 selects index 2, the marked frame.
    Slider(*form, "tbOutPre")->setValue(3);
    Button(*form, "abbOutPreDel")->click();
    ASSERT_EQ(form->Work().outputSequences.Current().Count(), 4);
    EXPECT_TRUE(Button(*form, "abbUndo")->isEnabled());

    // The frames are not saved, so Clear asks. Without this queued yes it would be cancelled and
    // the next assert would fail.
    seam->QueueConfirm(true);
    Button(*form, "abbOutPreClr")->click();
    ASSERT_TRUE(form->Work().outputSequences.Current().IsEmpty());
    EXPECT_TRUE(Button(*form, "abbUndo")->isEnabled());
    EXPECT_TRUE(Button(*form, "abbUndo2")->isEnabled());

    // Clear back: the four frames, the slider over them.
    Button(*form, "abbUndo")->click();
    EXPECT_EQ(EditedStarts(), QList<QRgb>(4, Shade(30)));
    EXPECT_EQ(Slider(*form, "tbOutPre")->maximum(), 4);
    EXPECT_TRUE(Button(*form, "abbOutPreDel")->isEnabled());
    EXPECT_TRUE(Button(*form, "abbFSave")->isEnabled());

    // Delete back: the third frame at its place, base and edited, shown.
    Button(*form, "abbUndo")->click();
    EXPECT_EQ(EditedStarts(), QList<QRgb>(5, Shade(30)));
    EXPECT_EQ(form->Work().outputSequences.Current().BaseFrame(2).pixel(0, 0), Shade(7));
    // CurrentFrame counts from 1 like the slider, so index 2 is frame 3.
    EXPECT_EQ(form->Work().CurrentFrame(), 3);
    EXPECT_EQ(Field(*form, "OutPreFrm")->text(), "3");
    EXPECT_EQ(Slider(*form, "tbOutPre")->maximum(), 5);

    // And the apply before them.
    Button(*form, "abbUndo")->click();
    EXPECT_EQ(EditedStarts(),
              (QList<QRgb>{StripeStart(0), StripeStart(1), StripeStart(2), StripeStart(3), StripeStart(4)}));
    // Three steps were recorded and three taken back. Adding the frames is not a step, so undo
    // can't go on to remove them.
    EXPECT_FALSE(Button(*form, "abbUndo")->isEnabled());
}

TEST_F(Safety, ClearTakesBackTheAppliedEffectAndReturnsToItsSize)
{
    // Cleared LARGE frames come back as LARGE even after the selector moved
    // to SMALL on the empty output.
    AddFrames(2);
    // Four different values, so that a field restored into the wrong place would show.
    form->Work().appliedEffect = AppliedEffect{3, 40, 2, 1};
    seam->QueueConfirm(true);
    Button(*form, "abbOutPreClr")->click();
    // Clear resets the effect's other three values to 0. The strength is compared with itself, so
    // the test leaves open what happens to it.
    EXPECT_EQ(form->Work().appliedEffect, (AppliedEffect{0, form->Work().appliedEffect.strength, 0, 0}));
    // The selector can move because the output is empty; with frames present it is locked to their
    // size.
    form->Parts().output.SelectSize(FrameSize::Small);
    ASSERT_EQ(form->Work().outputSequences.CurrentSize(), FrameSize::Small);

    form->Parts().output.Undo();
    EXPECT_EQ(form->Work().outputSequences.CurrentSize(), FrameSize::Large);
    EXPECT_TRUE(Button(*form, "LargeBtn")->isChecked());
    EXPECT_EQ(form->Work().outputSequences.Large().Count(), 2);
    EXPECT_TRUE(form->Work().outputSequences.Small().IsEmpty());
    // The effect belongs to the undo step: it returns together with the frames it was applied to.
    EXPECT_EQ(form->Work().appliedEffect, (AppliedEffect{3, 40, 2, 1}));
    EXPECT_EQ(Shown(View(*form, "LeadLarge")), StripeStart(0));
}

TEST_F(Safety, LinkModeDeleteOfTheOtherSizeComesBackThere)
{
    SetMode(WorkMode::Link);
    form->Parts().output.LayOutForMode(WorkMode::Link, true);
    form->Work().outputSequences.Large().InsertFrame(-1, Stripes(256, 64, 1));
    form->Work().outputSequences.Small().InsertFrame(-1, Stripes(64, 64, 2));
    form->Work().SyncOutputState();
    form->Work().RefreshControls(kRefreshOutputChanged);
    // The refresh may move the selector in link mode, so the test reads the current size and works
    // on the other one instead of assuming which it is.
    const FrameSize current = form->Work().outputSequences.CurrentSize();
    const FrameSize other = current == FrameSize::Large ? FrameSize::Small : FrameSize::Large;
    // Each size has its own delete button, so a frame can be deleted without its size being
    // current.
    const char* otherDelete = other == FrameSize::Large ? "abbOutPreDel" : "SmlDelBtn";

    Button(*form, otherDelete)->click();
    ASSERT_TRUE(form->Work().outputSequences.Sequence(other).IsEmpty());
    form->Parts().output.Undo();
    ASSERT_EQ(form->Work().outputSequences.Sequence(other).Count(), 1);
    // The large frame was made with stripe 1 and the small one with stripe 2, so a frame restored
    // to the wrong size is noticed.
    EXPECT_EQ(form->Work().outputSequences.Sequence(other).EditedFrame(0).pixel(0, 0),
              StripeStart(other == FrameSize::Large ? 1 : 2));
    // Undo must leave the current size's frame alone, neither removing nor doubling it.
    EXPECT_EQ(form->Work().outputSequences.Sequence(current).Count(), 1);
    EXPECT_TRUE(View(*form, other == FrameSize::Large ? "LeadLarge" : "LeadSmall")->HasPicture());
}

TEST_F(Safety, ClearAsksOnlyForFramesNotSaved)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool saved;
        bool answer;
        bool asked;
        bool cleared;
    };
    const Case cases[] = {
        {"not saved, cancelled", false, false, true, false},
        {"not saved, confirmed", false, true, true, true},
        {"just saved", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties what the last case left behind; the cancelled one keeps its three frames.
        form->Parts().output.ClearSequence(FrameSize::Large);
        AddFrames(3);
        ApplyToAll(Shade(50));
        if (c.saved) {
            seam->QueueSaveFile(dir.filePath("kept.qpa"));
            form->Parts().files.Save();
            // Makes sure the file was really written, so the missing question below is due to a
            // save that worked.
            ASSERT_TRUE(QFileInfo::exists(dir.filePath("kept.qpa")));
        }
        // Dropped after the save, so the count below covers the click on Clear only.
        seam->ClearHistory();
        // Queued only where a question is expected, so no unused answer is left over for a later
        // one.
        if (c.asked)
            seam->QueueConfirm(c.answer);
        Button(*form, "abbOutPreClr")->click();
        EXPECT_EQ(seam->CountOf(ModalKind::Confirm), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(*seam->LastConfirm(), "ClearUnsaved");
        }
        EXPECT_EQ(form->Work().outputSequences.Large().IsEmpty(), c.cleared);
    }
}

TEST_F(Safety, AChangeAfterSavingOrLoadingCountsAsNotSaved)
{
    QTemporaryDir dir;
    AddFrames(3);
    seam->QueueSaveFile(dir.filePath("out.qpa"));
    form->Parts().files.Save();
    EXPECT_TRUE(form->Work().AllOutputSaved());
    // Any change after the save counts, even one that only removes a frame.
    Button(*form, "abbOutPreDel")->click();
    EXPECT_FALSE(form->Work().AllOutputSaved());
    form->Parts().output.Undo();
    EXPECT_FALSE(form->Work().AllOutputSaved());  // the undo is a change too

    // A file loaded into an empty output is as saved; a failed save is not.
    form->Parts().output.ClearSequence(FrameSize::Large);
    seam->QueueOpenFiles({dir.filePath("out.qpa")});
    form->Parts().files.Load();
    ASSERT_EQ(form->Work().outputSequences.Large().Count(), 3);
    EXPECT_TRUE(form->Work().AllOutputSaved());
    // The apply makes the loaded frames unsaved again. The save below then fails for want of its
    // folder and must not mark them as saved.
    ApplyToAll(Shade(60));
    seam->QueueSaveFile(dir.filePath("no-such-folder/out.qpa"));
    form->Parts().files.Save();
    EXPECT_FALSE(form->Work().AllOutputSaved());
}

TEST_F(Safety, DeleteAllSourcesAsksWhileOutputFramesExist)
{
    struct Case {
        const char* name;
        int outputFrames;
        bool answer;
        bool asked;
    };
    const Case cases[] = {
        {"no output frames", 0, false, false},
        {"frames, cancelled", 2, false, true},
        {"frames, confirmed", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Parts().output.ClearSequence(FrameSize::Large);
        form->Work().sources.InsertAfter(QStringLiteral("/nonexistent/a.png"), 100);
        // The counter is kept beside the source list and set by hand for each case, so a case that
        // deleted the sources does not change how the next one starts.
        form->Work().sourceFrameCount = 10;
        if (c.outputFrames > 0)
            AddFrames(c.outputFrames);
        seam->ClearHistory();
        if (c.asked)
            seam->QueueConfirm(c.answer);
        form->Parts().sourceCommands.ClearSourcesByUser();
        EXPECT_EQ(seam->CountOf(ModalKind::Confirm), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(*seam->LastConfirm(), "DeleteAllSources");
        }
        // Not asked means deleted at once; asked means the answer decides. The three cases give
        // true, false and true.
        const bool deleted = !c.asked || c.answer;
        EXPECT_EQ(form->Work().sources.IsEmpty(), deleted);
        // Deleting the sources never touches the output: two frames stay two, whichever answer was
        // given.
        EXPECT_EQ(form->Work().outputSequences.Large().Count(), c.outputFrames);
    }
}

TEST_F(Safety, TheQuitQuestionSaysWhenFramesAreNotSaved)
{
    QTemporaryDir dir;
    // Shown first, so that the visibility check at the end proves that every close was refused.
    form->show();
    // No answer is queued, so the seam returns cancel and the window stays open for the next
    // attempt.
    EXPECT_FALSE(form->close());  // nothing to lose: the plain question
    ASSERT_NE(seam->LastMessage(), nullptr);
    EXPECT_EQ(seam->LastMessage()->text, "EndConfirm");

    AddFrames(2);
    // AddFrames does not announce its frames; this does, as a real change would.
    emit form->Work().framesChanged(FrameSize::Large);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(seam->LastMessage()->text, "EndConfirmUnsaved");
    EXPECT_EQ(seam->LastMessage()->caption, form->Work().catalog.quitCaption);

    seam->QueueSaveFile(dir.filePath("out.qpa"));
    form->Parts().files.Save();
    EXPECT_FALSE(form->close());
    // Saving brings the plain question back: the choice follows whether the frames are saved, not
    // whether there are any.
    EXPECT_EQ(seam->LastMessage()->text, "EndConfirm");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Safety, LinkModeOpenOffersEveryKindAndSwitchesModeAfterTheModeQuestion)
{
    QTemporaryDir dir;
    // The small engine stays empty, so the file holds three large frames only, a movie and not a
    // pair.
    ImagingEngine large, small;
    for (int i = 0; i < 3; ++i)
        large.InsertBitmapListItem(-1, Stripes(256, 64, 30 + i));
    const QString movie = dir.filePath("clip.qpa");
    ASSERT_EQ(WritePanelFile(movie, large, small, nullptr), PanelFileStatus::Ok);

    struct Case {
        const char* name;
        bool switchAnswer;
    };
    for (const Case& c : {Case{"mode question cancelled", false}, Case{"mode question confirmed", true}}) {
        SCOPED_TRACE(c.name);
        form->Parts().output.ClearSequence(FrameSize::Large);
        form->Parts().output.ClearSequence(FrameSize::Small);
        SetMode(WorkMode::Link);
        form->Parts().output.LayOutForMode(WorkMode::Link, true);
        // One frame of each size makes a full pair, which is what the load has to ask about first.
        form->Work().outputSequences.Large().InsertFrame(-1, Stripes(256, 64, 1));
        form->Work().outputSequences.Small().InsertFrame(-1, Stripes(64, 64, 2));
        form->Work().SyncOutputState();
        form->Work().RefreshControls(kRefreshOutputChanged);
        seam->ClearHistory();

        seam->QueueConfirm(true);  // the load replaces the pair
        seam->QueueOpenFiles({movie});
        // Confirm answers are used in the order they were queued: the yes above goes to the
        // replace question, this one to the mode question.
        seam->QueueConfirm(c.switchAnswer);
        form->Parts().files.Load();

        const auto* asked = seam->Last<FileDialogRequest>(ModalKind::OpenFiles);
        ASSERT_NE(asked, nullptr);
        // In link mode the pair filter comes first, followed by one that covers every kind; that
        // is how a movie can be picked here at all.
        EXPECT_TRUE(asked->filter.startsWith("Pair(*.qpw)|*.qpw|All(*.qpa;*.qpb;*.qpl;*.qpm;*.qpw)|"))
            << asked->filter.toStdString();
        ASSERT_EQ(seam->CountOf(ModalKind::Confirm), 2);
        EXPECT_EQ(*seam->LastConfirm(), form->Work().catalog.Text(Caution::DropWork));
        // With a yes the three movie frames replace the pair and the small sequence is emptied.
        // With a no the pair and the mode stay as they were, although the replace question had
        // already been confirmed.
        if (c.switchAnswer) {
            EXPECT_EQ(form->Work().workMode, WorkMode::Movie);
            EXPECT_TRUE(Button(*form, "abbInPic")->isChecked());
            ASSERT_EQ(form->Work().outputSequences.Large().Count(), 3);
            EXPECT_EQ(form->Work().outputSequences.Large().EditedFrame(0).pixel(0, 0), Stripes(8, 8, 30).pixel(0, 0));
            EXPECT_TRUE(form->Work().outputSequences.Small().IsEmpty());
        } else {
            EXPECT_EQ(form->Work().workMode, WorkMode::Link);
            EXPECT_EQ(form->Work().outputSequences.Large().Count(), 1);
            EXPECT_EQ(form->Work().outputSequences.Small().Count(), 1);
        }
    }
}

}  // namespace
}  // namespace frameloom::test
