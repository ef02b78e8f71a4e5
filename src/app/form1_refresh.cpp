// The control-state refresh: each state change names a reason, and only the
// command groups that kind of change affects are recomputed.

#include "app/form1.h"

#include "ui/chrome_colors.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include <initializer_list>

namespace frameloom {

namespace {

// Decides which commands are available from the frame counts, work mode, playback and selected
// tab. RefreshControls takes a reason, reads the state once, and switches the affected groups
// through SetGroup, while the end button goes through SetEndButton with its own conditions.
// Handlers should change the work state first and refresh afterwards, as the decision rests on
// what is stored at that moment. When no source or output frames remain, refreshStepR drops the
// work mode, which can lead back into this code.
void enable(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* control : controls)
        control->setEnabled(on);
}

}  // namespace

// The selector is the one place asked for the current size; Generate uses the same answer when it
// describes the frame to create.
bool TForm1::LargeIsCurrent() const
{
    return sizeSelector_->LargeIsCurrent();
}

// Maps a group to its widgets or to the object that owns them. Most groups take the value as
// given, so the conditions belong to the caller.
void TForm1::SetGroup(CommandGroup group, bool value)
{
    switch (group) {
    case CommandGroup::Mode:
        commandBar_->Modes().SetEnabled(value);
        break;
    case CommandGroup::SourceDelete:
        commandBar_->SetSourceCommandsEnabled(value);
        break;
    case CommandGroup::Load:
        commandBar_->SetLoadEnabled(value);
        break;
    case CommandGroup::Save:
        commandBar_->SetSaveEnabled(value);
        // Saving all needs more than the group's value: in Still mode with 2 frames it follows the
        // value, with 1 frame or in another mode it stays off.
        commandBar_->SetSaveAllEnabled(value && work_.workMode == WorkMode::Still && CurrentFrameCount() > 1);
        break;
    case CommandGroup::SourcePlay:
        enable({abbInFrameStop, abbInFramePlay, abbInFrameBack, abbInFrameNext}, value);
        break;
    case CommandGroup::Start:
        enable({abbCutS, abbAreaResize}, value);
        break;
    case CommandGroup::Execute:
        abbExecute->setEnabled(value);
        break;
    case CommandGroup::Apply:
        // One group spans two tabs, so applying an effect and inserting text are switched
        // together, as are their undo buttons below.
        effects_->SetApplyEnabled(value);
        text_->SetInsertEnabled(value);
        break;
    case CommandGroup::OutputPlay:
        player_->SetEnabled(value);
        break;
    case CommandGroup::OutputEdit:
        output_->SetEditEnabled(value);
        break;
    case CommandGroup::SmallEdit:
        output_->SetSmallEditEnabled(value);
        break;
    case CommandGroup::Undo:
        effects_->SetUndoEnabled(value);
        text_->SetUndoEnabled(value);
        break;
    }
}

// The argument is a wish, not the outcome: the button comes on only in Movie mode, with a list in
// the source viewer, nothing playing and room left. With a limit of 50, 49 LARGE frames still
// allow it and 50 do not.
void TForm1::SetEndButton(bool requested)
{
    const bool outputPlaying = player_->PlayEnabled() && player_->IsPlaying();
    const bool on = requested && work_.workMode == WorkMode::Movie && work_.sourceViewerHasList && !outputPlaying
                    && !abbInFramePlay->isChecked() && work_.largeFrameCount < work_.frameLimit;
    abbCutE->setEnabled(on);
}

// Returns the window to no work mode once the source, LARGE and SMALL counts are all zero; a
// single remaining frame of any kind prevents it.
void TForm1::refreshStepR()
{
    // The reset empties the sequences, whose own refresh comes back here:
    // one reset at a time.
    static thread_local bool resetting = false;
    if (resetting || work_.sourceFrameCount != 0 || work_.largeFrameCount != 0 || work_.smallFrameCount != 0)
        return;
    resetting = true;
    work_.workMode = WorkMode::None;
    ResetWork(true);
    // Set again so that the mode ends as None whatever the reset did to it on the way.
    work_.workMode = WorkMode::None;
    resetting = false;
}

void TForm1::RefreshControls(int reason)
{
    // These values are copies from entry. Steps below that change the frames do not update them,
    // which is why refreshStepR comes after the decisions that use them.
    const int S = work_.sourceFrameCount;
    const int L = work_.largeFrameCount;
    const int M = work_.smallFrameCount;
    const int C = CurrentFrameCount();
    const bool SP = abbInFramePlay->isChecked();
    const bool OP = player_->IsPlaying();
    // Both sizes count towards the maximum: with a maximum of 50, 30 LARGE and 20 SMALL frames are
    // full. Without a work mode it is never full.
    const bool full = work_.workMode != WorkMode::None && L + M >= work_.MaxFramesForModeValue(int(work_.workMode));

    switch (reason) {
    case kRefreshStartup:
        for (CommandGroup g : {CommandGroup::Mode, CommandGroup::SourceDelete, CommandGroup::Save,
                               CommandGroup::SourcePlay, CommandGroup::Start, CommandGroup::Execute,
                               CommandGroup::Apply, CommandGroup::OutputPlay, CommandGroup::OutputEdit,
                               CommandGroup::SmallEdit, CommandGroup::Undo})
            SetGroup(g, false);
        SetEndButton(false);
        // Loading is the one command that makes sense with nothing loaded, so it alone comes on.
        SetGroup(CommandGroup::Load, true);
        break;

    case kRefreshSourcesChanged: {
        bool v = S > 0 && !(SP || (player_->PlayEnabled() && OP));
        SetGroup(CommandGroup::SourceDelete, v);
        // A full output only blocks creating more; deleting and playing sources were decided above
        // and keep their state. With S = 1 and room left, deleting is on but playing is off.
        SetGroup(CommandGroup::SourcePlay, v && S > 1);
        if (full)
            v = false;
        SetGroup(CommandGroup::Start, v);
        SetEndButton(v);
        SetGroup(CommandGroup::Execute, v);
        refreshStepR();
        break;
    }

    case kRefreshSourcePlayback: {
        // The end of output playback raises this reason on any tab; the mode
        // buttons still belong to the source tab only.
        SetGroup(CommandGroup::Mode, !SP && work_.selectedTab == SelectedTabIndex::Source);
        bool v = S > 0 && !SP;
        SetGroup(CommandGroup::SourceDelete, v);
        // Output playback is added only after the delete group is set, so here it holds back
        // marking and creating but not deleting sources.
        v = v && !OP;
        SetGroup(CommandGroup::Start, v);
        SetEndButton(v);
        SetGroup(CommandGroup::Execute, v);
        break;
    }

    case kRefreshFramesToCreateChanged:
        // In Movie mode the request is true for any number of frames; in other modes SetEndButton
        // keeps the button off whatever is requested.
        SetEndButton(!(work_.workMode != WorkMode::Movie && udGetFrm->Position() <= 1));
        break;

    case kRefreshOutputChanged: {
        commandBar_->SetSaveAllEnabled(work_.workMode == WorkMode::Still && C > 1);
        // Link mode may hold frames in both sizes, so availability is judged by L and M separately
        // and not by the current size's count.
        if (work_.workMode == WorkMode::Link) {
            const bool v = L > 0 || M > 0;
            SetGroup(CommandGroup::Save, v);
            SetGroup(CommandGroup::Apply, v);
            SetGroup(CommandGroup::OutputPlay, false);
            SetGroup(CommandGroup::OutputEdit, L > 0);
            SetGroup(CommandGroup::SmallEdit, M > 0);
            const int n = L + M;
            if (n == 0) {
                sizeSelector_->SetState(kSizeAllOn);
            } else if (n == 1) {
                sizeSelector_->SetState(kSizeAllOn);
                // With a single frame present, the output moves to the size that has none: L = 1
                // and M = 0 selects SMALL.
                output_->SelectSize(L > 0 ? FrameSize::Small : FrameSize::Large);
                sizeSelector_->SetInputEnabled(false);
            } else {
                sizeSelector_->SetState(kSizeAllOff);
            }
        } else {
            const bool v = C > 0;
            // A single movie frame can be neither played nor saved.
            if (work_.workMode != WorkMode::Movie || C > 1) {
                SetGroup(CommandGroup::OutputPlay, v);
                SetGroup(CommandGroup::Save, v);
            } else {
                SetGroup(CommandGroup::Save, false);
                SetGroup(CommandGroup::OutputPlay, false);
            }
            // Applying needs just one frame, so a lone movie frame can be edited although it can
            // be neither played nor saved.
            SetGroup(CommandGroup::Apply, v);
            // The edit group of the size not shown is left as it was.
            if (LargeIsCurrent())
                SetGroup(CommandGroup::OutputEdit, v);
            else
                SetGroup(CommandGroup::SmallEdit, v);
        }
        // Creating and marking need both room in the output and a loaded source; either one
        // missing turns them off.
        bool w = !full;
        SetGroup(CommandGroup::Load, true);
        if (S == 0)
            w = false;
        SetGroup(CommandGroup::Execute, w);
        SetGroup(CommandGroup::Start, w);
        SetEndButton(w);
        SetGroup(CommandGroup::Undo, work_.undoAvailable);
        sizeSelector_->SetState(L > 0 || M > 0 ? kSizeCurrentOnly : kSizeAllOn);
        refreshStepR();
        // Undo stays available while the preview plays; what it changes must
        // not bring back the commands that playback keeps disabled.
        if (player_->PlayEnabled() && player_->IsPlaying())
            RefreshControls(kRefreshOutputPlayback);
        break;
    }

    case kRefreshOutputPlayback: {
        // During playback v is false and everything derived from it goes off; after the stop the
        // frame counts decide what returns.
        bool v = !OP;
        // Stopping gives back what playback took, and only that: the stop of
        // an idle or empty preview (every mode change runs one) must not
        // enable commands for frames that do not exist.
        const bool link = work_.workMode == WorkMode::Link;
        const bool frames = link ? L > 0 || M > 0 : C > 0;
        // A movie of one frame stays unsavable after the stop, the same rule as for a changed
        // output.
        SetGroup(CommandGroup::Save, work_.workMode == WorkMode::Movie && C <= 1 ? false : v && frames);
        SetGroup(CommandGroup::Apply, v && frames);
        SetGroup(CommandGroup::OutputEdit, v && (link ? L > 0 : frames));
        if (link)
            SetGroup(CommandGroup::SmallEdit, v && M > 0);
        if (full)
            v = false;
        // Set before the source check on purpose: loading is how S rises above 0, so a missing
        // source must not disable it, while a full output does.
        SetGroup(CommandGroup::Load, v);
        if (S == 0)
            v = false;
        SetGroup(CommandGroup::Start, v);
        SetEndButton(v);
        SetGroup(CommandGroup::Execute, v);
        break;
    }

    case kRefreshTabChanged:
        SetGroup(CommandGroup::Mode, work_.selectedTab == SelectedTabIndex::Source);
        break;

    case kRefreshEffectChanged:
        effects_->ShowStrengthForEffect();
        break;

    // The reason is a plain int, so a value without a case is possible; it leaves the controls as
    // they are.
    default:
        break;
    }
}

}  // namespace frameloom
