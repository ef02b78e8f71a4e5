// The control-state refresh on the real controls: the situations users meet,
// one table.

#include "support/window_test.h"

#include "app/window_commands.h"

#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <functional>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using namespace test;

// Every control of the command groups, for "only these are enabled" checks.
std::vector<QWidget*> GroupControls(MainWindow& f)
{
    // The start-up case walks this list and expects all but four entries to be disabled, so a new
    // command button is covered there only once it is added here. The size selector's LargeBtn and
    // SmallBtn are not in the list, and that case says nothing about them.
    return {Button(f, "abbInPic"),       Button(f, "PictBtn"),        Button(f, "LinkBtn"),
            Button(f, "abbDelPic"),      Button(f, "abbInClr"),       Button(f, "abbFLoad"),
            Button(f, "abbFSave"),       Button(f, "abbFSaveAll"),    Button(f, "abbInFrameStop"),
            Button(f, "abbInFramePlay"), Button(f, "abbInFrameBack"), Button(f, "abbInFrameNext"),
            Button(f, "abbCutS"),        Button(f, "abbAreaResize"),  Button(f, "abbCutE"),
            Button(f, "abbExecute"),     Button(f, "sbDesideEf"),     Button(f, "abbDesideEfA"),
            Button(f, "abbInsFont"),     Button(f, "abbInsFontA"),    Button(f, "abbOutPreStop"),
            Button(f, "abbOutPrePlay"),  Button(f, "abbOutPreBack"),  Button(f, "abbOutPreNext"),
            Button(f, "abbOutPreRep"),   Button(f, "abbOutPreDel"),   Button(f, "abbOutPreClr"),
            Button(f, "SmlDelBtn"),      Button(f, "SmlClrBtn"),      Button(f, "abbUndo"),
            Button(f, "abbUndo2")};
}

// A window in movie mode with sources loaded and the given output frames.
void Movie(MainWindow& f, int large, int small = 0)
{
    // Writes the counters and the mode directly and puts no real frames into the sequences. The
    // controls keep their old state until the caller runs RefreshControls with a reason. Cases for
    // another mode must overwrite workMode and frameLimit after this call, not before it.
    f.Work().workMode = WorkMode::Movie;
    f.Work().frameLimit = kMovieFrameLimit;
    f.Work().sourceFrameCount = 10;
    f.Work().sourceViewerHasList = true;
    f.Work().largeFrameCount = large;
    f.Work().smallFrameCount = small;
}

// One row of the table: act brings a new window into the situation, check then looks at its
// controls. The situation text is the trace printed with a failure. Some acts also hold
// expectations of their own, for a state that is gone again by the time check runs.
struct RefreshCase {
    const char* situation;
    std::function<void(MainWindow&)> act;
    std::function<void(MainWindow&)> check;
};

// Runs each row on its own window and then, for every row, compares the commands' enabled states
// with those of their buttons. A rule that disables a button but leaves its command enabled
// therefore fails here, even if the row's own check does not mention that button.
TEST(RefreshControls, Situations)
{
    const RefreshCase cases[] = {
        {"after start-up only load and, on the source tab, the mode buttons are enabled", [](MainWindow&) {},
         [](MainWindow& f) {
             for (QWidget* w : GroupControls(f)) {
                 // Comparing pointers names the four buttons that may be enabled; for every other
                 // widget in the list the expected value is false.
                 const bool expected = w == Button(f, "abbFLoad") || w == Button(f, "abbInPic")
                                       || w == Button(f, "PictBtn") || w == Button(f, "LinkBtn");
                 EXPECT_EQ(w->isEnabled(), expected) << w->objectName().toStdString();
             }
         }},
        {"movie with one output frame can neither save nor play",
         [](MainWindow& f) {
             // One frame is enough to delete or to apply an effect to, but a movie needs a second
             // one before it can be saved or played.
             Movie(f, 1);
             f.Work().RefreshControls(kRefreshOutputChanged);
         },
         [](MainWindow& f) {
             EXPECT_FALSE(Button(f, "abbFSave")->isEnabled());
             EXPECT_FALSE(Button(f, "abbOutPrePlay")->isEnabled());
             EXPECT_TRUE(Button(f, "abbDesideEfA")->isEnabled());
             EXPECT_TRUE(Button(f, "abbOutPreDel")->isEnabled());
         }},
        {"movie with two output frames saves and plays",
         [](MainWindow& f) {
             // Two is the smallest count at which saving and playing become available; the row
             // above shows one to be too few.
             Movie(f, 2);
             f.Work().RefreshControls(kRefreshOutputChanged);
         },
         [](MainWindow& f) {
             EXPECT_TRUE(Button(f, "abbFSave")->isEnabled());
             EXPECT_TRUE(Button(f, "abbOutPrePlay")->isEnabled());
             EXPECT_TRUE(Button(f, "abbOutPreStop")->isEnabled());
             EXPECT_FALSE(Button(f, "abbFSaveAll")->isEnabled());  // bulk save is for stills
         }},
        {"still mode with 16 frames: create, start and end are disabled",
         [](MainWindow& f) {
             // Movie() sets movie mode and its limit, so the next lines replace both and keep the
             // 16 frames. The sequence is then full for still mode, though it would not be for a
             // movie of up to 60.
             Movie(f, 16);
             f.Work().workMode = WorkMode::Still;
             f.Work().frameLimit = kStillFrameLimit;
             f.Work().RefreshControls(kRefreshOutputChanged);
         },
         [](MainWindow& f) {
             EXPECT_FALSE(Button(f, "abbExecute")->isEnabled());
             EXPECT_FALSE(Button(f, "abbCutS")->isEnabled());
             EXPECT_FALSE(Button(f, "abbCutE")->isEnabled());
             EXPECT_TRUE(Button(f, "abbFSave")->isEnabled());
             EXPECT_TRUE(Button(f, "abbFSaveAll")->isEnabled());  // still mode, more than one frame
             EXPECT_TRUE(Label(f, "SaveAllChk")->isEnabled());
         }},
        {"link mode with only the large picture switches to SMALL",
         [](MainWindow& f) {
             // Only the large half of the pair exists. The refresh itself must move the selector
             // to the missing size and lock it there, as nothing in this act touches the buttons.
             // Saving is already possible with this single frame, unlike in movie mode.
             f.Work().workMode = WorkMode::Link;
             f.Work().frameLimit = kLinkFrameLimit;
             f.Work().sourceFrameCount = 1;
             f.Work().largeFrameCount = 1;
             f.Work().RefreshControls(kRefreshOutputChanged);
         },
         [](MainWindow& f) {
             EXPECT_TRUE(Button(f, "SmallBtn")->isChecked());
             EXPECT_FALSE(Button(f, "LargeBtn")->isChecked());
             EXPECT_TRUE(Button(f, "SmallBtn")->isEnabled());
             EXPECT_FALSE(Button(f, "LargeBtn")->isEnabled());
             EXPECT_FALSE(Panel(f, "SozaiPnl3")->InputEnabled());
             EXPECT_TRUE(Button(f, "abbFSave")->isEnabled());
             EXPECT_FALSE(Button(f, "abbOutPrePlay")->isEnabled());  // nothing plays in link mode
         }},
        {"deleting the last source with empty outputs returns to no mode",
         [](MainWindow& f) {
             Movie(f, 0);
             // The mode is dropped only when both sides are empty: no sources here and no output
             // frames from Movie(f, 0). The next row keeps ten sources, and the mode stays.
             f.Work().sourceFrameCount = 0;
             f.Work().sourceViewerHasList = false;
             f.Work().RefreshControls(kRefreshSourcesChanged);
         },
         [](MainWindow& f) {
             // RefreshControls writes the mode as well as reading it, so callers can't count on
             // workMode being unchanged after a refresh.
             EXPECT_EQ(f.Work().workMode, WorkMode::None);
             EXPECT_FALSE(Button(f, "abbDelPic")->isEnabled());
             EXPECT_FALSE(Button(f, "abbCutS")->isEnabled());
         }},
        {"sources but no output frames keep the mode",
         [](MainWindow& f) {
             Movie(f, 0);
             f.Work().RefreshControls(kRefreshSourcesChanged);
         },
         [](MainWindow& f) {
             EXPECT_EQ(f.Work().workMode, WorkMode::Movie);
             EXPECT_TRUE(Button(f, "abbDelPic")->isEnabled());
             EXPECT_TRUE(Button(f, "abbInFramePlay")->isEnabled());
             EXPECT_TRUE(Button(f, "abbCutE")->isEnabled());
         }},
        {"while the source viewer plays the mode buttons are disabled, after it stops enabled",
         [](MainWindow& f) {
             Movie(f, 0);
             // The checked state of the play button is what tells the refresh that the viewer is
             // playing; nothing else differs between the two calls in this act.
             Button(f, "abbInFramePlay")->setChecked(true);
             f.Work().RefreshControls(kRefreshSourcePlayback);
             // These are checked inside act because the second refresh enables the same buttons
             // again before check runs.
             EXPECT_FALSE(Button(f, "abbInPic")->isEnabled());
             EXPECT_FALSE(Button(f, "abbCutS")->isEnabled());
             EXPECT_FALSE(Button(f, "abbCutE")->isEnabled());
             Button(f, "abbInFramePlay")->setChecked(false);
             f.Work().RefreshControls(kRefreshSourcePlayback);
         },
         [](MainWindow& f) {
             EXPECT_TRUE(Button(f, "abbInPic")->isEnabled());
             EXPECT_TRUE(Button(f, "PictBtn")->isEnabled());
             EXPECT_TRUE(Button(f, "abbCutS")->isEnabled());
             EXPECT_TRUE(Button(f, "abbCutE")->isEnabled());
         }},
        {"the end button counts LargeSequence even while SMALL is current and full",
         [](MainWindow& f) {
             // No large frames and 60 small ones, which is the movie limit. If the rule counted
             // the current sequence, the end button would be off; it counts the large one, 0 of
             // 60, and stays on.
             Movie(f, 0, 60);
             // Both buttons are set by hand, so the row does not depend on one of them releasing
             // the other.
             Button(f, "LargeBtn")->setChecked(false);
             Button(f, "SmallBtn")->setChecked(true);
             f.Work().RefreshControls(kRefreshFramesToCreateChanged);
         },
         [](MainWindow& f) { EXPECT_TRUE(Button(f, "abbCutE")->isEnabled()); }},
        {"the end button is off outside movie mode",
         [](MainWindow& f) {
             Movie(f, 0);
             // The counters are those of a movie with no output, where the end button is enabled;
             // the mode alone turns it off.
             f.Work().workMode = WorkMode::Still;
             f.Work().RefreshControls(kRefreshFramesToCreateChanged);
         },
         [](MainWindow& f) { EXPECT_FALSE(Button(f, "abbCutE")->isEnabled()); }},
        {"output playback keeps stop available and releases nothing",
         [](MainWindow& f) {
             Movie(f, 5);
             // This first refresh enables save, play and apply, so the disabled states checked
             // later come from the playback refresh and not from start-up.
             f.Work().RefreshControls(kRefreshOutputChanged);
             Button(f, "abbOutPrePlay")->setChecked(true);
             f.Work().RefreshControls(kRefreshOutputPlayback);
         },
         [](MainWindow& f) {
             EXPECT_TRUE(Button(f, "abbOutPreStop")->isEnabled());
             // Play must stay checked while the other commands are locked. A refresh that released
             // it would end the very state it is reacting to.
             EXPECT_TRUE(Button(f, "abbOutPrePlay")->isChecked());
             EXPECT_FALSE(Button(f, "abbFSave")->isEnabled());
             EXPECT_FALSE(Button(f, "abbDesideEfA")->isEnabled());
             EXPECT_FALSE(Button(f, "abbFLoad")->isEnabled());
             EXPECT_FALSE(Button(f, "abbExecute")->isEnabled());
         }},
        {"disabling output playback releases play and repeat",
         [](MainWindow& f) {
             Movie(f, 5);
             f.Work().RefreshControls(kRefreshOutputChanged);
             Button(f, "abbOutPrePlay")->setChecked(true);
             Button(f, "abbOutPreRep")->setChecked(true);
             // Going from five frames to one falls below the two that playback needs. The refresh
             // then disables the playback group and must also uncheck play and repeat, or they
             // would stay pressed with nothing to play.
             f.Work().largeFrameCount = 1;
             f.Work().RefreshControls(kRefreshOutputChanged);
         },
         [](MainWindow& f) {
             EXPECT_FALSE(Button(f, "abbOutPrePlay")->isChecked());
             EXPECT_FALSE(Button(f, "abbOutPreRep")->isChecked());
         }},
        {"output frames lock the size selector to the current size",
         [](MainWindow& f) {
             // With frames present the size can't change: the current size's button stays enabled
             // and checked, the other one is disabled and the panel takes no input.
             Movie(f, 3);
             f.Work().RefreshControls(kRefreshOutputChanged);
         },
         [](MainWindow& f) {
             EXPECT_TRUE(Button(f, "LargeBtn")->isEnabled());
             EXPECT_FALSE(Button(f, "SmallBtn")->isEnabled());
             EXPECT_FALSE(Panel(f, "SozaiPnl3")->InputEnabled());
             EXPECT_TRUE(Button(f, "LargeBtn")->isChecked());
         }},
        {"bulk save needs more than one still",
         [](MainWindow& f) {
             Movie(f, 1);
             f.Work().workMode = WorkMode::Still;
             f.Work().frameLimit = kStillFrameLimit;
             f.Work().RefreshControls(kRefreshOutputChanged);
             // Checked before the count goes to two, so the row shows both sides of the limit: one
             // still can be saved singly but not in bulk.
             EXPECT_FALSE(Button(f, "abbFSaveAll")->isEnabled()) << "one still";
             EXPECT_TRUE(Button(f, "abbFSave")->isEnabled());
             f.Work().largeFrameCount = 2;
             f.Work().RefreshControls(kRefreshOutputChanged);
         },
         [](MainWindow& f) { EXPECT_TRUE(Button(f, "abbFSaveAll")->isEnabled()); }},
        {"the source viewer stopping gives back no crop or create command while the output preview plays",
         [](MainWindow& f) {
             Movie(f, 5);
             f.Work().RefreshControls(kRefreshOutputChanged);
             Button(f, "abbOutPrePlay")->setChecked(true);
             f.Work().RefreshControls(kRefreshOutputPlayback);
             // The source viewer reports a stop while the output play button is still checked. On
             // its own such a stop enables crop and create again, so the refresh has to look at
             // the output preview too. Deleting sources is not held back by it.
             Button(f, "abbInFramePlay")->setChecked(false);
             f.Work().RefreshControls(kRefreshSourcePlayback);
         },
         [](MainWindow& f) {
             EXPECT_FALSE(Button(f, "abbCutS")->isEnabled());
             EXPECT_FALSE(Button(f, "abbCutE")->isEnabled());
             EXPECT_FALSE(Button(f, "abbExecute")->isEnabled());
             EXPECT_TRUE(Button(f, "abbDelPic")->isEnabled());
         }},
        {"the output preview stopping on a full sequence gives back no load, crop or create",
         [](MainWindow& f) {
             // The large count equals the frame limit, so there is no room for another frame. The
             // two playback refreshes below stand for the preview's start and its stop.
             Movie(f, kMovieFrameLimit);
             f.Work().RefreshControls(kRefreshOutputChanged);
             Button(f, "abbOutPrePlay")->setChecked(true);
             f.Work().RefreshControls(kRefreshOutputPlayback);
             // Stopping must work out the states anew from the counts. Simply enabling all that
             // the start disabled would offer load and create on a full sequence.
             Button(f, "abbOutPrePlay")->setChecked(false);
             f.Work().RefreshControls(kRefreshOutputPlayback);
         },
         [](MainWindow& f) {
             EXPECT_FALSE(Button(f, "abbFLoad")->isEnabled());
             EXPECT_FALSE(Button(f, "abbCutS")->isEnabled());
             EXPECT_FALSE(Button(f, "abbCutE")->isEnabled());
             EXPECT_FALSE(Button(f, "abbExecute")->isEnabled());
             EXPECT_TRUE(Button(f, "abbFSave")->isEnabled()) << "what the stop gives back";
             EXPECT_TRUE(Button(f, "abbDesideEfA")->isEnabled());
         }},
        {"an unknown reason changes nothing",
         [](MainWindow& f) {
             Movie(f, 5);
             // Five frames would enable save under kRefreshOutputChanged. Save staying disabled
             // shows that the value 3 was ignored.
             f.Work().RefreshControls(3);
         },
         [](MainWindow& f) { EXPECT_FALSE(Button(f, "abbFSave")->isEnabled()); }},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.situation);
        // A new window for each row keeps modes, counters and checked buttons from leaking into
        // the next one.
        ScriptedWindow fixture;
        c.act(*fixture.form);
        c.check(*fixture.form);
        // The commands' enabled states, which the keys follow, are the
        // buttons' own.
        for (const CommandButton& b : CommandButtons())
            EXPECT_EQ(fixture.form->Commands().IsEnabled(b.command), Button(*fixture.form, b.key)->isEnabled())
                << b.key;
    }
}

TEST(RefreshControls, StrengthSliderFollowsTheEffect)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    // The list is refilled with eleven plain entries, so the indexes 0 to 10 exist whatever the
    // window had put there.
    Combo(f, "cbEffect")->clear();
    for (int i = 0; i < 11; ++i)
        Combo(f, "cbEffect")->addItem(QString::number(i));
    // Indexed by the effect's position in the list: the slider is hidden for 0, 4, 5 and 6 and
    // shown for the rest.
    const bool shown[] = {false, true, true, true, false, false, false, true, true, true, true};
    // The effect page's own handler would reset the list (no frames): only
    // the refresh rule is under test here.
    const QSignalBlocker quiet(Combo(f, "cbEffect"));
    for (int i = 0; i < 11; ++i) {
        Combo(f, "cbEffect")->setCurrentIndex(i);
        f.Work().RefreshControls(kRefreshEffectChanged);
        // isHidden reads the slider's own flag. isVisible would also depend on its parents being
        // shown, and could be false for every effect.
        EXPECT_EQ(!Slider(f, "tbEffect")->isHidden(), shown[i]) << i;
    }
}

TEST(RefreshControls, MenuLabelsFollowTheirGroups)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    // No refresh is called here: at start-up load is enabled and save is not, so the two labels
    // show the enabled and the disabled colour.
    EXPECT_EQ(Label(f, "MenuLbl9")->palette().color(QPalette::WindowText), QColor(255, 255, 255));   // load
    EXPECT_EQ(Label(f, "MenuLbl10")->palette().color(QPalette::WindowText), QColor(121, 118, 118));  // save
    // The size group is driven directly through SetState, without RefreshControls. Its label has a
    // disabled colour of its own, different from that of the menu labels above.
    f.Parts().sizes.SetState(kSizeAllOff);
    EXPECT_EQ(Label(f, "LargeLbl")->palette().color(QPalette::WindowText), QColor(180, 183, 186));
    EXPECT_FALSE(Button(f, "LargeBtn")->isEnabled());
    f.Parts().sizes.SetState(kSizeAllOn);
    EXPECT_TRUE(Button(f, "SmallBtn")->isEnabled());
    EXPECT_TRUE(Panel(f, "SozaiPnl3")->InputEnabled());
}

TEST(MaxFramesForMode, ModesAndTheCurrentOne)
{
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    // The values 0, 1 and 2 each have a fixed limit, whatever mode the window is in.
    EXPECT_EQ(f.Work().MaxFramesForModeValue(0), 60);
    EXPECT_EQ(f.Work().MaxFramesForModeValue(1), 16);
    EXPECT_EQ(f.Work().MaxFramesForModeValue(2), 2);
    // A value outside 0 to 2 falls back to the window's current mode, which gives 0 while there is
    // none.
    EXPECT_EQ(f.Work().MaxFramesForModeValue(-1), 0);  // current mode: none
    f.Work().workMode = WorkMode::Still;
    // 7 is outside the range too, so the answer follows the still mode set above: 16, the same as
    // for the value 1.
    EXPECT_EQ(f.Work().MaxFramesForModeValue(7), 16);
}

}  // namespace
}  // namespace frameloom
