// The control-state refresh as one table of rules: each state change names
// a reason, and only the command groups that kind of change affects are
// recomputed from the workspace's counts and the few states of other parts
// (playing, frames to create); every part sets its own controls.

#include "app/control_refresh.h"

#include "app/command_bar.h"
#include "app/create_group.h"
#include "app/crop_group.h"
#include "app/effects_page.h"
#include "app/output_column.h"
#include "app/output_player.h"
#include "app/size_selector.h"
#include "app/source_commands.h"
#include "app/source_page.h"
#include "app/text_page.h"
#include "app/workspace.h"

namespace frameloom {

ControlRefresh::ControlRefresh(Workspace& work) : work_(work) {}

// The peers are kept as references, so the parts must outlive every refresh. They are stored
// before the callback is installed because Run uses p_ without checking that it holds a value.
void ControlRefresh::Connect(const Peers& peers)
{
    p_.emplace(peers);
    work_.SetControlRefresh([this](int reason) { Run(reason); });
}

int ControlRefresh::currentFrameCount() const
{
    return p_->sizes.LargeIsCurrent() ? work_.largeFrameCount : work_.smallFrameCount;
}

void ControlRefresh::setGroup(CommandGroup group, bool value)
{
    switch (group) {
    case CommandGroup::Mode:
        p_->commands.SetModesEnabled(value);
        break;
    case CommandGroup::SourceDelete:
        p_->commands.SetSourceCommandsEnabled(value);
        break;
    case CommandGroup::Load:
        p_->commands.SetLoadEnabled(value);
        break;
    case CommandGroup::Save:
        p_->commands.SetSaveEnabled(value);
        p_->commands.SetSaveAllEnabled(value && work_.workMode == WorkMode::Still && currentFrameCount() > 1);
        break;
    case CommandGroup::SourcePlay:
        p_->source.SetPlaybackEnabled(value);
        break;
    case CommandGroup::Start:
        p_->crop.SetStartEnabled(value);
        break;
    case CommandGroup::Execute:
        p_->create.SetCreateEnabled(value);
        break;
    case CommandGroup::Apply:
        p_->effects.SetApplyEnabled(value);
        p_->text.SetInsertEnabled(value);
        break;
    case CommandGroup::OutputPlay:
        p_->player.SetEnabled(value);
        break;
    case CommandGroup::OutputEdit:
        p_->output.SetEditEnabled(value);
        break;
    case CommandGroup::SmallEdit:
        p_->output.SetSmallEditEnabled(value);
        break;
    case CommandGroup::Undo:
        p_->effects.SetUndoEnabled(value);
        p_->text.SetUndoEnabled(value);
        break;
    }
}

// A request is only the first condition; the others are read afresh on each call. The limit is
// strict and counts the LARGE frames alone: with a limit of 60 the button is possible at 59 frames
// and off at 60. The output player counts as playing only while its play control is enabled.
void ControlRefresh::setEndButton(bool requested)
{
    const bool outputPlaying = p_->player.PlayEnabled() && p_->player.IsPlaying();
    const bool on = requested && work_.workMode == WorkMode::Movie && work_.sourceViewerHasList && !outputPlaying
                    && !p_->source.IsPlaying() && work_.largeFrameCount < work_.frameLimit;
    p_->crop.SetEndEnabled(on);
}

void ControlRefresh::returnToNoMode()
{
    // The reset empties the sequences, whose own refresh comes back here:
    // one reset at a time.
    if (resetting_ || work_.sourceFrameCount != 0 || work_.largeFrameCount != 0 || work_.smallFrameCount != 0)
        return;
    resetting_ = true;
    // The mode is None before ResetWork, so that refreshes raised during the reset see no mode,
    // and is set again afterwards in case the reset changed it.
    work_.workMode = WorkMode::None;
    p_->sourceCommands.ResetWork(true);
    work_.workMode = WorkMode::None;
    resetting_ = false;
}

ControlRefresh::State ControlRefresh::state() const
{
    State s;
    s.S = work_.sourceFrameCount;
    s.L = work_.largeFrameCount;
    s.M = work_.smallFrameCount;
    s.C = currentFrameCount();
    s.SP = p_->source.IsPlaying();
    s.OP = p_->player.IsPlaying();
    s.full = work_.workMode != WorkMode::None && s.L + s.M >= work_.MaxFramesForModeValue(int(work_.workMode));
    return s;
}

void ControlRefresh::Run(int reason)
{
    const State s = state();
    switch (reason) {
    case kRefreshStartup:
        startup();
        break;
    case kRefreshSourcesChanged:
        sourcesChanged(s);
        break;
    case kRefreshSourcePlayback:
        sourcePlayback(s);
        break;
    case kRefreshSourceFrameShown:
        // End marks only a frame the viewer shows: each frame shown decides
        // anew, so a frame that cannot be decoded does not leave End off on
        // the next one that can.
        setEndButton(s.S > 0 && !s.SP && !(p_->player.PlayEnabled() && s.OP) && !s.full);
        break;
    case kRefreshFramesToCreateChanged:
        setEndButton(!(work_.workMode != WorkMode::Movie && p_->create.SpinnerPosition() <= 1));
        break;
    case kRefreshOutputChanged:
        outputChanged(s);
        break;
    case kRefreshOutputPlayback:
        outputPlayback(s);
        break;
    case kRefreshTabChanged:
        setGroup(CommandGroup::Mode, work_.selectedTab == SelectedTabIndex::Source);
        break;
    case kRefreshEffectChanged:
        p_->effects.ShowStrengthForEffect();
        break;
    default:
        break;
    }
}

void ControlRefresh::startup()
{
    for (CommandGroup g : {CommandGroup::Mode, CommandGroup::SourceDelete, CommandGroup::Save, CommandGroup::SourcePlay,
                           CommandGroup::Start, CommandGroup::Execute, CommandGroup::Apply, CommandGroup::OutputPlay,
                           CommandGroup::OutputEdit, CommandGroup::SmallEdit, CommandGroup::Undo})
        setGroup(g, false);
    setEndButton(false);
    setGroup(CommandGroup::Load, true);
}

void ControlRefresh::sourcesChanged(const State& s)
{
    bool v = s.S > 0 && !(s.SP || (p_->player.PlayEnabled() && s.OP));
    setGroup(CommandGroup::SourceDelete, v);
    setGroup(CommandGroup::SourcePlay, v && s.S > 1);
    if (s.full)
        v = false;
    setGroup(CommandGroup::Start, v);
    setEndButton(v);
    setGroup(CommandGroup::Execute, v);
    returnToNoMode();
}

void ControlRefresh::sourcePlayback(const State& s)
{
    // The end of output playback raises this reason on any tab; the mode
    // buttons still belong to the source tab only.
    setGroup(CommandGroup::Mode, !s.SP && work_.selectedTab == SelectedTabIndex::Source);
    bool v = s.S > 0 && !s.SP;
    setGroup(CommandGroup::SourceDelete, v);
    v = v && !s.OP;
    setGroup(CommandGroup::Start, v);
    setEndButton(v);
    setGroup(CommandGroup::Execute, v);
}

void ControlRefresh::linkOutputChanged(const State& s)
{
    const bool v = s.L > 0 || s.M > 0;
    setGroup(CommandGroup::Save, v);
    setGroup(CommandGroup::Apply, v);
    setGroup(CommandGroup::OutputPlay, false);
    setGroup(CommandGroup::OutputEdit, s.L > 0);
    setGroup(CommandGroup::SmallEdit, s.M > 0);
    const int n = s.L + s.M;
    if (n == 0) {
        p_->sizes.SetState(kSizeAllOn);
    } else if (n == 1) {
        p_->sizes.SetState(kSizeAllOn);
        p_->output.SelectSize(s.L > 0 ? FrameSize::Small : FrameSize::Large);
        p_->sizes.SetInputEnabled(false);
    } else {
        p_->sizes.SetState(kSizeAllOff);
    }
}

void ControlRefresh::outputChanged(const State& s)
{
    p_->commands.SetSaveAllEnabled(work_.workMode == WorkMode::Still && s.C > 1);
    if (work_.workMode == WorkMode::Link) {
        linkOutputChanged(s);
    } else {
        const bool v = s.C > 0;
        // A single movie frame can be neither played nor saved.
        if (work_.workMode != WorkMode::Movie || s.C > 1) {
            setGroup(CommandGroup::OutputPlay, v);
            setGroup(CommandGroup::Save, v);
        } else {
            setGroup(CommandGroup::Save, false);
            setGroup(CommandGroup::OutputPlay, false);
        }
        setGroup(CommandGroup::Apply, v);
        if (p_->sizes.LargeIsCurrent())
            setGroup(CommandGroup::OutputEdit, v);
        else
            setGroup(CommandGroup::SmallEdit, v);
    }
    bool w = !s.full;
    setGroup(CommandGroup::Load, true);
    if (s.S == 0)
        w = false;
    setGroup(CommandGroup::Execute, w);
    setGroup(CommandGroup::Start, w);
    setEndButton(w);
    setGroup(CommandGroup::Undo, work_.undoAvailable);
    p_->sizes.SetState(s.L > 0 || s.M > 0 ? kSizeCurrentOnly : kSizeAllOn);
    returnToNoMode();
    // Undo stays available while the preview plays; what it changes must
    // not bring back the commands that playback keeps disabled.
    if (p_->player.PlayEnabled() && p_->player.IsPlaying())
        Run(kRefreshOutputPlayback);
}

void ControlRefresh::outputPlayback(const State& s)
{
    bool v = !s.OP;
    // Stopping gives back what playback took, and only that: the stop of
    // an idle or empty preview (every mode change runs one) must not
    // enable commands for frames that do not exist.
    const bool link = work_.workMode == WorkMode::Link;
    const bool frames = link ? s.L > 0 || s.M > 0 : s.C > 0;
    setGroup(CommandGroup::Save, work_.workMode == WorkMode::Movie && s.C <= 1 ? false : v && frames);
    setGroup(CommandGroup::Apply, v && frames);
    setGroup(CommandGroup::OutputEdit, v && (link ? s.L > 0 : frames));
    if (link)
        setGroup(CommandGroup::SmallEdit, v && s.M > 0);
    if (s.full)
        v = false;
    setGroup(CommandGroup::Load, v);
    if (s.S == 0)
        v = false;
    setGroup(CommandGroup::Start, v);
    setEndButton(v);
    setGroup(CommandGroup::Execute, v);
}

}  // namespace frameloom
