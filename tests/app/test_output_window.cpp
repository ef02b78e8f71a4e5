/*
 * Drives the output preview of a form through its widgets and handlers, then checks which picture
 * is shown, which frame is current and which buttons are enabled. Tests that need frames set a
 * work mode first and then call AddFrames. Each stripe frame is recognised by the colour of its
 * first pixel, so a wrong frame in view shows up as a wrong colour. Controls and CurrentFrame()
 * count frames from 1, while StripeStart and the sequence's own accessors count from 0. A test
 * that changes the sequence directly calls SyncOutputState and then RefreshControls before it
 * reads the controls.
 */
#include "test_output_fixture.h"

#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

namespace frameloom::test {
namespace {

using Window = OutputWindow;

// The first pixel of stripe frame k as shown (the stripe colours are exact).
QRgb StripeStart(int k)
{
    // An 8 x 8 picture is enough because only its corner is read. The comparisons hold as long as
    // the corner colour of a stripe frame depends on k and not on the picture's size.
    return Stripes(8, 8, k).pixel(0, 0);
}

TEST_F(Window, StartState)
{
    EXPECT_TRUE(Button(*form, "LargeBtn")->isChecked());
    // With no frames held the slider runs from 1 to 1, not from 0, so the frame field still reads
    // 1.
    EXPECT_EQ(Slider(*form, "tbOutPre")->minimum(), 1);
    EXPECT_EQ(Slider(*form, "tbOutPre")->maximum(), 1);
    EXPECT_EQ(Field(*form, "OutPreFrm")->text(), "1");
    EXPECT_FALSE(Timer(*form, "TimerOutPre")->isActive());
}

TEST_F(Window, DeleteFirstFrameShowsTheNextAndKeepsSaving)
{
    SetMode(WorkMode::Movie);
    AddFrames(5);
    Button(*form, "abbOutPreDel")->click();
    // The position stays at 1 while the sequence closes up under it, so the picture shown is the
    // former second frame, index 1, and four of the five frames are left.
    EXPECT_EQ(form->Work().CurrentFrame(), 1);
    EXPECT_EQ(Slider(*form, "tbOutPre")->maximum(), 4);
    EXPECT_EQ(Shown(View(*form, "LeadLarge")), StripeStart(1));
    EXPECT_TRUE(Button(*form, "abbFSave")->isEnabled());
}

TEST_F(Window, DeleteLastFrameMovesToTheNewLast)
{
    SetMode(WorkMode::Movie);
    AddFrames(5);
    Slider(*form, "tbOutPre")->setValue(5);
    Button(*form, "abbOutPreDel")->click();
    // Position 5 does not exist among four frames, so the current frame falls back to 4, which is
    // the frame with index 3 both before and after the deletion.
    EXPECT_EQ(form->Work().CurrentFrame(), 4);
    EXPECT_EQ(Field(*form, "OutPreFrm")->text(), "4");
    EXPECT_EQ(Shown(View(*form, "LeadLarge")), StripeStart(3));
}

TEST_F(Window, DeleteOnlyFrameEmptiesDisplayAndResetsEffectList)
{
    SetMode(WorkMode::Movie);
    AddFrames(1);
    // The list may hold fewer than two entries here. Where it can, the test leaves the first entry
    // so that the reset to index 0 is visible.
    if (Combo(*form, "cbEffect")->count() > 1)
        Combo(*form, "cbEffect")->setCurrentIndex(1);
    // Puts a step in the history, so that finding it empty after the deletion is a result of the
    // deletion.
    form->Work().undo.RecordApplyAll(form->Work().outputSequences.Current());
    Button(*form, "abbOutPreDel")->click();
    EXPECT_TRUE(form->Work().outputSequences.Large().IsEmpty());
    EXPECT_EQ(Slider(*form, "tbOutPre")->maximum(), 1);
    EXPECT_FALSE(View(*form, "LeadLarge")->HasPicture());
    // QComboBox reports -1 as the current index of an empty list, so the expected value depends on
    // whether the list has entries.
    EXPECT_EQ(Combo(*form, "cbEffect")->currentIndex(), Combo(*form, "cbEffect")->count() > 0 ? 0 : -1);
    EXPECT_TRUE(form->Work().undo.empty());
    EXPECT_FALSE(Button(*form, "abbUndo")->isEnabled());
}

TEST_F(Window, ClearDropsTheSequence)
{
    SetMode(WorkMode::Movie);
    AddFrames(3);
    // Moves off frame 1 first, otherwise the check for frame 1 after clearing would pass without
    // any move.
    Slider(*form, "tbOutPre")->setValue(3);
    Button(*form, "abbOutPreClr")->click();
    EXPECT_TRUE(form->Work().outputSequences.Large().IsEmpty());
    EXPECT_FALSE(View(*form, "LeadLarge")->HasPicture());
    EXPECT_EQ(form->Work().CurrentFrame(), 1);
    EXPECT_FALSE(Button(*form, "abbFSave")->isEnabled());
}

TEST_F(Window, FrameFieldTypingRules)
{
    SetMode(WorkMode::Movie);
    AddFrames(12);
    // Starts between the two ends, so that both corrections below have to move the frame.
    Slider(*form, "tbOutPre")->setValue(5);

    // setText sends no key event, so the key handler is called by hand. Numbers outside the range
    // are pulled to the nearer end: 0 becomes 1, and 999 becomes 12 with twelve frames.
    Field(*form, "OutPreFrm")->setText("0");
    form->Parts().output.FrameFieldKeyUp();
    EXPECT_EQ(Field(*form, "OutPreFrm")->text(), "1");
    EXPECT_EQ(form->Work().CurrentFrame(), 1);

    Field(*form, "OutPreFrm")->setText("999");
    form->Parts().output.FrameFieldKeyUp();
    EXPECT_EQ(Field(*form, "OutPreFrm")->text(), "12");
    EXPECT_EQ(form->Work().CurrentFrame(), 12);

    Field(*form, "OutPreFrm")->setText("-3");  // not digits: ignored while typing
    form->Parts().output.FrameFieldKeyUp();
    EXPECT_EQ(form->Work().CurrentFrame(), 12);
    // Leaving the field replaces text that is no frame number with the number of the current
    // frame.
    form->Parts().output.FrameFieldLeft();
    EXPECT_EQ(Field(*form, "OutPreFrm")->text(), "12");

    // No handler is called here: the change of text alone has to move the preview, to frame 7 with
    // index 6.
    Field(*form, "OutPreFrm")->setText("7");  // a valid number moves at once
    EXPECT_EQ(form->Work().CurrentFrame(), 7);
    EXPECT_EQ(Shown(View(*form, "LeadLarge")), StripeStart(6));
}

TEST_F(Window, SelectSizeSwitchesPanelsAndIsRefusedWithFrames)
{
    SetMode(WorkMode::Movie);
    form->Parts().output.SelectSize(FrameSize::Small);
    EXPECT_TRUE(Button(*form, "SmallBtn")->isChecked());
    EXPECT_FALSE(Button(*form, "LargeBtn")->isChecked());
    // isVisibleTo tells whether the panel would be visible if the form were shown, so the test
    // does not have to open the window.
    EXPECT_FALSE(Panel(*form, "LargePnl")->isVisibleTo(form.get()));
    EXPECT_TRUE(Panel(*form, "SmallPnl")->isVisibleTo(form.get()));
    EXPECT_EQ(form->Work().settings.width, 64);
    EXPECT_EQ(form->Work().settings.viewWidth, form->Work().settings.viewHeight);

    AddFrames(2);
    // Two small frames are held, so the request for the large size must leave the button and the
    // current sequence as they were.
    form->Parts().output.SelectSize(FrameSize::Large);
    EXPECT_TRUE(Button(*form, "SmallBtn")->isChecked());
    EXPECT_EQ(form->Work().outputSequences.CurrentSize(), FrameSize::Small);

    SetMode(WorkMode::Link);  // in link mode the size changes whatever is held
    form->Parts().output.SelectSize(FrameSize::Large);
    EXPECT_TRUE(Button(*form, "LargeBtn")->isChecked());
    EXPECT_EQ(form->Work().settings.width, 256);
}

TEST_F(Window, SelectSizeResetsTheStartRectangleToTheSourcePicture)
{
    struct Case {
        FrameSize size;
        QSize picture;
        QSize rect;
    };
    // Small frames are square and large ones 256 x 64, or 4:1, and the start rectangle is the
    // largest of that shape inside the picture. 40 x 30 gives 30 x 30, 200 x 100 gives 200 x 50,
    // and 300 x 40 is limited by its height to 160 x 40. The last two rows also show that choosing
    // the same size again resets the rectangle.
    const Case cases[] = {
        {FrameSize::Small, {40, 30}, {30, 30}},
        {FrameSize::Large, {200, 100}, {200, 50}},
        {FrameSize::Large, {300, 40}, {160, 40}},
    };
    SetMode(WorkMode::Movie);
    for (const Case& c : cases) {
        View(*form, "LeadIn")->SetPicture(Flat(c.picture.width(), c.picture.height(), Shade(1)));
        form->Parts().output.SelectSize(c.size);
        const CropRect& start = form->Parts().crop.Editor().StartRect;
        EXPECT_EQ(QSize(start.ImageWidth, start.ImageHeight), c.rect);
        // Right and Bottom are the last pixels inside the rectangle, so a width of 30 ends at 29.
        EXPECT_EQ(start.Right, c.rect.width() - 1);
        EXPECT_EQ(start.Bottom, c.rect.height() - 1);
        EXPECT_FALSE(start.Marked);
        // Start and end are equal after the reset, so the crop neither travels nor zooms until one
        // of them is changed.
        EXPECT_EQ(form->Parts().crop.Editor().EndRect, start);
    }
}

TEST_F(Window, ElevenAppliesAndUndos)
{
    SetMode(WorkMode::Movie);
    AddFrames(2);
    OutputSequence& s = form->Work().outputSequences.Current();
    for (int k = 0; k < 11; ++k) {
        // Recording comes before painting, so each step holds the look before its round: the
        // stripes for round 0, and Shade(20 + k - 1) for a later round k.
        form->Work().undo.RecordApplyAll(s);
        for (int i = 0; i < s.Count(); ++i)
            s.SetEditedFrame(i, Flat(256, 64, Shade(20 + k)));
        form->Work().SyncOutputState();
        form->Work().RefreshControls(kRefreshOutputChanged);
    }
    EXPECT_TRUE(Button(*form, "abbUndo")->isEnabled());
    // Eleven steps were recorded but ten can be undone. The first undo shows Shade(29) and the
    // tenth Shade(20); the stripes recorded in round 0 have dropped out of the history.
    for (int k = 10; k >= 1; --k) {
        ASSERT_TRUE(Button(*form, "abbUndo")->isEnabled()) << k;
        Button(*form, "abbUndo")->click();
        EXPECT_EQ(Shown(View(*form, "LeadLarge")), Shade(20 + k - 1)) << k;
    }
    EXPECT_FALSE(Button(*form, "abbUndo")->isEnabled());
    EXPECT_FALSE(Button(*form, "abbUndo2")->isEnabled());
    // A disabled button ignores click(), so the handler is called directly to show that an empty
    // history changes nothing.
    form->Parts().output.Undo();  // the eleventh finds the history empty
    EXPECT_EQ(Shown(View(*form, "LeadLarge")), Shade(20));
}

TEST_F(Window, TextUndoRestoresOneFrameAndTheAppliedEffect)
{
    SetMode(WorkMode::Movie);
    AddFrames(5);
    Slider(*form, "tbOutPre")->setValue(3);
    OutputSequence& s = form->Work().outputSequences.Current();
    const AppliedEffect applied{2, 100, 1, 1};
    form->Work().appliedEffect = applied;
    // The index counts from 0, so 2 is the frame the slider calls 3. The step must be recorded
    // before the frame and the applied effect are changed, as it holds both for the undo.
    form->Work().undo.RecordTextFrame(s, 2, form->Work().appliedEffect);
    s.SetEditedFrame(2, Flat(256, 64, Shade(40)));  // the text drawn into frame 3
    s.SetEditedFrame(3, Flat(256, 64, Shade(41)));  // changed afterwards, not recorded
    form->Work().appliedEffect = AppliedEffect{};
    form->Work().SyncOutputState();
    form->Work().RefreshControls(kRefreshOutputChanged);
    ASSERT_TRUE(Button(*form, "abbUndo2")->isEnabled());

    Button(*form, "abbUndo2")->click();
    EXPECT_EQ(s.EditedFrame(2).pixel(0, 0), StripeStart(2));
    // The undo puts back the recorded frame alone; a later change to its neighbour stays.
    EXPECT_EQ(s.EditedFrame(3).pixel(0, 0), Shade(41));
    EXPECT_EQ(s.BaseFrame(2).pixel(0, 0), StripeStart(2));
    EXPECT_EQ(form->Work().appliedEffect, applied);
    EXPECT_EQ(Shown(View(*form, "LeadLarge")), StripeStart(2));
    EXPECT_FALSE(Button(*form, "abbUndo")->isEnabled());
}

TEST_F(Window, PlayStopRepeat)
{
    SetMode(WorkMode::Movie);
    AddFrames(3);
    form->Parts().player.Play();
    EXPECT_TRUE(Button(*form, "abbOutPrePlay")->isChecked());
    EXPECT_TRUE(Timer(*form, "TimerOutPre")->isActive());
    EXPECT_EQ(Timer(*form, "TimerOutPre")->interval(), 100);
    EXPECT_FALSE(Button(*form, "abbOutPreDel")->isEnabled());  // editing waits while playing
    EXPECT_TRUE(Button(*form, "abbOutPreStop")->isEnabled());

    // Ticks are given by hand, so the test neither waits for the timer nor depends on its speed.
    // Two of them lead from frame 1 to frame 3.
    form->Parts().player.Tick();
    form->Parts().player.Tick();
    EXPECT_EQ(form->Work().CurrentFrame(), 3);
    EXPECT_EQ(Shown(View(*form, "LeadLarge")), StripeStart(2));
    form->Parts().player.Tick();  // past the end without repeat: stops
    EXPECT_FALSE(Timer(*form, "TimerOutPre")->isActive());
    EXPECT_FALSE(Button(*form, "abbOutPrePlay")->isChecked());
    EXPECT_TRUE(Button(*form, "abbOutPreDel")->isEnabled());

    Button(*form, "abbOutPreRep")->setChecked(true);
    form->Parts().player.Play();  // at the last frame: restarts at 1
    EXPECT_EQ(form->Work().CurrentFrame(), 1);
    // With three frames the ticks lead from 1 to 2, to 3 and back to 1, and the timer keeps
    // running.
    form->Parts().player.Tick();
    form->Parts().player.Tick();
    form->Parts().player.Tick();  // repeat wraps
    EXPECT_EQ(form->Work().CurrentFrame(), 1);
    EXPECT_TRUE(Timer(*form, "TimerOutPre")->isActive());
    form->Parts().player.Stop();
    EXPECT_FALSE(Timer(*form, "TimerOutPre")->isActive());
    EXPECT_FALSE(Button(*form, "abbOutPrePlay")->isChecked());
    EXPECT_TRUE(Button(*form, "abbOutPreDel")->isEnabled());
}

TEST_F(Window, StillModeIntervalAndStepping)
{
    SetMode(WorkMode::Still);
    AddFrames(2);
    form->Parts().player.Play();
    // Still mode shows each frame for a second, where movie mode uses 100 ms.
    EXPECT_EQ(Timer(*form, "TimerOutPre")->interval(), 1000);
    form->Parts().player.Stop();
    form->Parts().player.Next();
    EXPECT_EQ(form->Work().CurrentFrame(), 2);
    // Stepping stops at both ends: Next stays on frame 2 of two, and the second Back below stays
    // on frame 1.
    form->Parts().player.Next();
    EXPECT_EQ(form->Work().CurrentFrame(), 2);
    form->Parts().player.Back();
    form->Parts().player.Back();
    EXPECT_EQ(form->Work().CurrentFrame(), 1);
}

TEST_F(Window, StoppingThePreviewOffTheSourceTabLeavesTheModeButtonsOff)
{
    SetMode(WorkMode::Movie);
    form->Work().sourceFrameCount = 10;
    AddFrames(3);
    for (PictureButton* tab : {Button(*form, "KoukaBtn"), Button(*form, "TextBtn")}) {
        tab->click();
        // The buttons must already be off on this tab, otherwise the checks after Stop would not
        // show that stopping left them alone.
        ASSERT_FALSE(Button(*form, "abbInPic")->isEnabled());
        form->Parts().player.Play();
        form->Parts().player.Stop();
        EXPECT_FALSE(Button(*form, "abbInPic")->isEnabled()) << tab->objectName().toStdString();
        EXPECT_FALSE(Button(*form, "PictBtn")->isEnabled());
        EXPECT_FALSE(Button(*form, "LinkBtn")->isEnabled());
    }
    // The same play and stop on this tab leaves the button enabled, so the tab decides the state
    // and not the playback.
    Button(*form, "SozaiBtn")->click();
    form->Parts().player.Play();
    form->Parts().player.Stop();
    EXPECT_TRUE(Button(*form, "abbInPic")->isEnabled());
}

TEST_F(Window, UndoWhilePlayingKeepsTheEditingCommandsOff)
{
    SetMode(WorkMode::Movie);
    AddFrames(3);
    OutputSequence& s = form->Work().outputSequences.Current();
    form->Work().undo.RecordApplyAll(s);
    for (int i = 0; i < s.Count(); ++i)
        s.SetEditedFrame(i, Flat(256, 64, Shade(30)));
    form->Work().SyncOutputState();
    form->Work().RefreshControls(kRefreshOutputChanged);
    form->Parts().player.Play();
    // Undo stays available during playback, unlike the editing commands listed below.
    ASSERT_TRUE(Button(*form, "abbUndo")->isEnabled());

    Button(*form, "abbUndo")->click();
    EXPECT_TRUE(Button(*form, "abbOutPrePlay")->isChecked());
    EXPECT_TRUE(Button(*form, "abbOutPreStop")->isEnabled());
    // The undo refreshes the controls while frames are held, which would normally enable these
    // commands. The refresh has to take the running playback into account as well.
    for (QWidget* w : std::initializer_list<QWidget*>{Button(*form, "abbFSave"), Button(*form, "abbFLoad"),
                                                      Button(*form, "abbDesideEfA"), Button(*form, "abbInsFont"),
                                                      Button(*form, "abbOutPreDel"), Button(*form, "abbOutPreClr")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    form->Parts().player.Stop();
    EXPECT_TRUE(Button(*form, "abbFSave")->isEnabled());
    EXPECT_TRUE(Button(*form, "abbOutPreDel")->isEnabled());
}

TEST_F(Window, EffectPreviewsStayCentredInTheirFramesForEitherSize)
{
    for (FrameSize size : {FrameSize::Small, FrameSize::Large}) {
        form->Parts().output.SelectSize(size);
        const int width = size == FrameSize::Large ? 256 : 64;
        for (PictureView* preview : {View(*form, "LeadEfColor"), View(*form, "LeadEfMono")}) {
            EXPECT_EQ(preview->width(), width);
            // The offset uses integer division, so with an odd remainder the extra pixel falls on
            // the right.
            EXPECT_EQ(preview->x(), (preview->parentWidget()->width() - width) / 2);
        }
    }
}

}  // namespace
}  // namespace frameloom::test
