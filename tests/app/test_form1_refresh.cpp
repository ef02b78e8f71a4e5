// The control-state refresh on the real controls: the situations users meet,
// one table.

#include "support/window_test.h"

#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QLabel>
#include <QSlider>

#include <functional>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using test::ScriptedWindow;

// Every control of the command groups, for "only these are enabled" checks.
std::vector<QWidget*> GroupControls(TForm1& f)
{
    // The pointers stay owned by f. A command button missing from this list is not covered by the
    // start-up check, so new ones belong here. SaveAllChk and the size buttons are left out and
    // are looked at in separate cases.
    return {f.abbInPic, f.PictBtn, f.LinkBtn, f.abbDelPic, f.abbInClr, f.abbFLoad, f.abbFSave,
            f.abbFSaveAll, f.abbInFrameStop, f.abbInFramePlay, f.abbInFrameBack, f.abbInFrameNext,
            f.abbCutS, f.abbAreaResize, f.abbCutE, f.abbExecute, f.sbDesideEf, f.abbDesideEfA,
            f.abbInsFont, f.abbInsFontA, f.abbOutPreStop, f.abbOutPrePlay, f.abbOutPreBack,
            f.abbOutPreNext, f.abbOutPreRep, f.abbOutPreDel, f.abbOutPreClr, f.SmlDelBtn, f.SmlClrBtn,
            f.abbUndo, f.abbUndo2};
}

// A window in movie mode with sources loaded and the given output frames.
void Movie(TForm1& f, int large, int small = 0)
{
    // Only counts and flags are set. No pictures are loaded, and the controls are not brought up
    // to date until a refresh is requested.
    f.workMode = WorkMode::Movie;
    f.frameLimit = kMovieFrameLimit;
    f.sourceFrameCount = 10;
    f.sourceViewerHasList = true;
    f.largeFrameCount = large;
    f.smallFrameCount = small;
}

// act brings a new window into the situation, including any refresh; check then looks at the
// controls. situation is the text shown with a failure.
struct RefreshCase {
    const char* situation;
    std::function<void(TForm1&)> act;
    std::function<void(TForm1&)> check;
};

TEST(RefreshControls, Situations)
{
    const RefreshCase cases[] = {
        {"after start-up only load and, on the source tab, the mode buttons are enabled",
         [](TForm1&) {},
         [](TForm1& f) {
             // This case requests no refresh, so this is the state the window has once it is
             // built.
             for (QWidget* w : GroupControls(f)) {
                 const bool expected = w == f.abbFLoad || w == f.abbInPic || w == f.PictBtn || w == f.LinkBtn;
                 EXPECT_EQ(w->isEnabled(), expected) << w->objectName().toStdString();
             }
         }},
        {"movie with one output frame can neither save nor play",
         [](TForm1& f) { Movie(f, 1); f.RefreshControls(kRefreshOutputChanged); },
         [](TForm1& f) {
             // One frame can be edited or deleted, but saving and playing a movie need two.
             EXPECT_FALSE(f.abbFSave->isEnabled());
             EXPECT_FALSE(f.abbOutPrePlay->isEnabled());
             EXPECT_TRUE(f.abbDesideEfA->isEnabled());
             EXPECT_TRUE(f.abbOutPreDel->isEnabled());
         }},
        {"movie with two output frames saves and plays",
         [](TForm1& f) { Movie(f, 2); f.RefreshControls(kRefreshOutputChanged); },
         [](TForm1& f) {
             EXPECT_TRUE(f.abbFSave->isEnabled());
             EXPECT_TRUE(f.abbOutPrePlay->isEnabled());
             EXPECT_TRUE(f.abbOutPreStop->isEnabled());
             EXPECT_FALSE(f.abbFSaveAll->isEnabled());   // bulk save is for stills
         }},
        {"still mode with 16 frames: create, start and end are disabled",
         [](TForm1& f) {
             // Movie supplies the sources and 16 large frames; then the mode and the limit are
             // changed, so the sequence is exactly full.
             Movie(f, 16);
             f.workMode = WorkMode::Still;
             f.frameLimit = kStillFrameLimit;
             f.RefreshControls(kRefreshOutputChanged);
         },
         [](TForm1& f) {
             EXPECT_FALSE(f.abbExecute->isEnabled());
             EXPECT_FALSE(f.abbCutS->isEnabled());
             EXPECT_FALSE(f.abbCutE->isEnabled());
             EXPECT_TRUE(f.abbFSave->isEnabled());
             EXPECT_TRUE(f.abbFSaveAll->isEnabled());   // still mode, more than one frame
             EXPECT_TRUE(f.SaveAllChk->isEnabled());
         }},
        {"link mode with only the large picture switches to SMALL",
         [](TForm1& f) {
             // A pair needs one picture of each size. The large one exists, so the refresh moves
             // the selector to the missing small one and locks it there.
             f.workMode = WorkMode::Link;
             f.frameLimit = kLinkFrameLimit;
             f.sourceFrameCount = 1;
             f.largeFrameCount = 1;
             f.RefreshControls(kRefreshOutputChanged);
         },
         [](TForm1& f) {
             EXPECT_TRUE(f.SmallBtn->isChecked());
             EXPECT_FALSE(f.LargeBtn->isChecked());
             EXPECT_TRUE(f.SmallBtn->isEnabled());
             EXPECT_FALSE(f.LargeBtn->isEnabled());
             EXPECT_FALSE(f.SozaiPnl3->InputEnabled());
             // Save is enabled although the small picture is absent; Save itself refuses with a
             // caution until both are there.
             EXPECT_TRUE(f.abbFSave->isEnabled());
             EXPECT_FALSE(f.abbOutPrePlay->isEnabled());   // nothing plays in link mode
         }},
        {"deleting the last source with empty outputs returns to no mode",
         [](TForm1& f) {
             // Sources and output are both empty here, and the mode is dropped. The next case
             // keeps its 10 sources, has no output frames either, and stays in movie mode.
             Movie(f, 0);
             f.sourceFrameCount = 0;
             f.sourceViewerHasList = false;
             f.RefreshControls(kRefreshSourcesChanged);
         },
         [](TForm1& f) {
             EXPECT_EQ(f.workMode, WorkMode::None);
             EXPECT_FALSE(f.abbDelPic->isEnabled());
             EXPECT_FALSE(f.abbCutS->isEnabled());
         }},
        {"sources but no output frames keep the mode",
         [](TForm1& f) { Movie(f, 0); f.RefreshControls(kRefreshSourcesChanged); },
         [](TForm1& f) {
             EXPECT_EQ(f.workMode, WorkMode::Movie);
             EXPECT_TRUE(f.abbDelPic->isEnabled());
             EXPECT_TRUE(f.abbInFramePlay->isEnabled());
             EXPECT_TRUE(f.abbCutE->isEnabled());
         }},
        {"while the source viewer plays the mode buttons are disabled, after it stops enabled",
         [](TForm1& f) {
             Movie(f, 0);
             // The checked play button is what tells the refresh that the viewer is playing. The
             // first checks are made here in act because the second refresh ends that state.
             f.abbInFramePlay->setChecked(true);
             f.RefreshControls(kRefreshSourcePlayback);
             EXPECT_FALSE(f.abbInPic->isEnabled());
             EXPECT_FALSE(f.abbCutS->isEnabled());
             EXPECT_FALSE(f.abbCutE->isEnabled());
             f.abbInFramePlay->setChecked(false);
             f.RefreshControls(kRefreshSourcePlayback);
         },
         [](TForm1& f) {
             EXPECT_TRUE(f.abbInPic->isEnabled());
             EXPECT_TRUE(f.PictBtn->isEnabled());
             EXPECT_TRUE(f.abbCutS->isEnabled());
             EXPECT_TRUE(f.abbCutE->isEnabled());
         }},
        {"the end button counts LargeSequence even while SMALL is current and full",
         [](TForm1& f) {
             // Large has 0 frames and small has 60, the movie limit. If the end button counted the
             // current size, it would be disabled.
             Movie(f, 0, 60);
             f.LargeBtn->setChecked(false);
             f.SmallBtn->setChecked(true);
             f.RefreshControls(kRefreshFramesToCreateChanged);
         },
         [](TForm1& f) { EXPECT_TRUE(f.abbCutE->isEnabled()); }},
        {"the end button is off outside movie mode",
         [](TForm1& f) {
             // frameLimit keeps the movie value and there is room for frames, so it is the mode
             // that has to disable the button.
             Movie(f, 0);
             f.workMode = WorkMode::Still;
             f.RefreshControls(kRefreshFramesToCreateChanged);
         },
         [](TForm1& f) { EXPECT_FALSE(f.abbCutE->isEnabled()); }},
        {"output playback keeps stop available and releases nothing",
         [](TForm1& f) {
             Movie(f, 5);
             // This first refresh enables saving and editing. Without it those buttons would be
             // disabled from the start, and the checks would prove nothing about playback.
             f.RefreshControls(kRefreshOutputChanged);
             f.abbOutPrePlay->setChecked(true);
             f.RefreshControls(kRefreshOutputPlayback);
         },
         [](TForm1& f) {
             EXPECT_TRUE(f.abbOutPreStop->isEnabled());
             EXPECT_TRUE(f.abbOutPrePlay->isChecked());
             EXPECT_FALSE(f.abbFSave->isEnabled());
             EXPECT_FALSE(f.abbDesideEfA->isEnabled());
             EXPECT_FALSE(f.abbFLoad->isEnabled());
             EXPECT_FALSE(f.abbExecute->isEnabled());
         }},
        {"disabling output playback releases play and repeat",
         [](TForm1& f) {
             Movie(f, 5);
             f.RefreshControls(kRefreshOutputChanged);
             f.abbOutPrePlay->setChecked(true);
             f.abbOutPreRep->setChecked(true);
             // Going from 5 frames to 1 falls below the two that playback needs. The refresh must
             // then also uncheck play and repeat, since a checked play button reads as playing.
             f.largeFrameCount = 1;
             f.RefreshControls(kRefreshOutputChanged);
         },
         [](TForm1& f) {
             EXPECT_FALSE(f.abbOutPrePlay->isChecked());
             EXPECT_FALSE(f.abbOutPreRep->isChecked());
         }},
        {"output frames lock the size selector to the current size",
         [](TForm1& f) { Movie(f, 3); f.RefreshControls(kRefreshOutputChanged); },
         [](TForm1& f) {
             // Large frames exist, so the selector is held on that size: its button stays enabled
             // and checked, the other is disabled.
             EXPECT_TRUE(f.LargeBtn->isEnabled());
             EXPECT_FALSE(f.SmallBtn->isEnabled());
             EXPECT_FALSE(f.SozaiPnl3->InputEnabled());
             EXPECT_TRUE(f.LargeBtn->isChecked());
         }},
        {"an unknown reason changes nothing",
         [](TForm1& f) { Movie(f, 5); f.RefreshControls(3); },
         [](TForm1& f) { EXPECT_FALSE(f.abbFSave->isEnabled()); }},
    };
    // Each case gets its own window, so no state passes from one to the next. The last case passes
    // reason 3 with 5 frames, which would enable Save if the output rules ran.
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.situation);
        ScriptedWindow fixture;
        c.act(*fixture.form);
        c.check(*fixture.form);
    }
}

TEST(RefreshControls, StrengthSliderFollowsTheEffect)
{
    ScriptedWindow fixture;
    TForm1& f = *fixture.form;
    // Only the index counts for the rule, so plain numbers replace the list's entries.
    f.cbEffect->clear();
    for (int i = 0; i < 11; ++i)
        f.cbEffect->addItem(QString::number(i));
    // Indexed by the effect's place in the list: the slider shows for 1 to 3 and 7 to 10.
    const bool shown[] = {false, true, true, true, false, false, false, true, true, true, true};
    // The effect page's own handler would reset the list (no frames): only
    // the refresh rule is under test here.
    const QSignalBlocker quiet(f.cbEffect);
    for (int i = 0; i < 11; ++i) {
        f.cbEffect->setCurrentIndex(i);
        f.RefreshControls(kRefreshEffectChanged);
        // isHidden is used because isVisible is also false for a child whose window is not on
        // screen.
        EXPECT_EQ(!f.tbEffect->isHidden(), shown[i]) << i;
    }
}

TEST(RefreshControls, MenuLabelsFollowTheirGroups)
{
    ScriptedWindow fixture;
    TForm1& f = *fixture.form;
    // Right after start-up loading is possible and saving is not, so the first label is white and
    // the second grey.
    EXPECT_EQ(f.MenuLbl9->palette().color(QPalette::WindowText), QColor(255, 255, 255));   // load
    EXPECT_EQ(f.MenuLbl10->palette().color(QPalette::WindowText), QColor(121, 118, 118));  // save
    f.SetSizeButtons(kSizeAllOff);
    EXPECT_EQ(f.LargeLbl->palette().color(QPalette::WindowText), QColor(180, 183, 186));
    EXPECT_FALSE(f.LargeBtn->isEnabled());
    f.SetSizeButtons(kSizeAllOn);
    EXPECT_TRUE(f.SmallBtn->isEnabled());
    // Input on the panel comes back together with the buttons; while frames lock the size it stays
    // off.
    EXPECT_TRUE(f.SozaiPnl3->InputEnabled());
}

TEST(MaxFramesForMode, ModesAndTheCurrentOne)
{
    ScriptedWindow fixture;
    TForm1& f = *fixture.form;
    EXPECT_EQ(f.MaxFramesForModeValue(0), 60);
    EXPECT_EQ(f.MaxFramesForModeValue(1), 16);
    EXPECT_EQ(f.MaxFramesForModeValue(2), 2);
    EXPECT_EQ(f.MaxFramesForModeValue(-1), 0);   // current mode: none
    f.workMode = WorkMode::Still;
    // Like -1 above, 7 falls back to the current mode, which is now still: 16.
    EXPECT_EQ(f.MaxFramesForModeValue(7), 16);
}

}  // namespace
}  // namespace frameloom
