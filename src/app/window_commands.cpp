/*
 * Builds the table through which buttons, shortcuts and other callers run the window's actions by
 * id. The constructor adds one row per action, pairing an enabled test with a call into one of the
 * window's parts. BindButtons later ties the on-screen buttons to those rows by catalogue key. The
 * rows for keyboard commands come last and hold little logic: most pick another row from the
 * current size, tab or playing state and pass both the test and the run on to it.
 */
#include "app/window_commands.h"

#include "app/control_table.h"
#include "app/window_parts.h"
#include "app/workspace.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QWidget>

namespace frameloom {

namespace {

// Two keys may name one command: abbUndo and abbUndo2 both run the Undo row. Commands that exist
// for the keyboard alone, such as DeleteFrame or StepBack, have no entry, since the buttons are
// bound to the specific rows behind them. abbHelp opens the help menu, while the Manual command is
// a separate row.
constexpr CommandButton kButtons[] = {
    {"abbFLoad", CommandId::Open},
    {"abbFSave", CommandId::Save},
    {"abbFSaveAll", CommandId::BulkSave},
    {"abbDelPic", CommandId::DeleteSource},
    {"abbInClr", CommandId::ClearSources},
    {"abbInPic", CommandId::MovieMode},
    {"PictBtn", CommandId::StillMode},
    {"LinkBtn", CommandId::LinkMode},
    {"abbHelp", CommandId::HelpMenu},
    {"abbHPAccess", CommandId::WebPage},
    {"abbEnd", CommandId::Quit},
    {"abbInFramePlay", CommandId::SourcePlay},
    {"abbInFrameStop", CommandId::SourceStop},
    {"abbInFrameBack", CommandId::SourceBack},
    {"abbInFrameNext", CommandId::SourceNext},
    {"abbCutS", CommandId::MarkStart},
    {"abbCutE", CommandId::MarkEnd},
    {"abbAreaResize", CommandId::ResetCropSize},
    {"abbExecute", CommandId::Create},
    {"abbOutPreDel", CommandId::DeleteLargeFrame},
    {"abbOutPreClr", CommandId::ClearLargeFrames},
    {"SmlDelBtn", CommandId::DeleteSmallFrame},
    {"SmlClrBtn", CommandId::ClearSmallFrames},
    {"abbOutPrePlay", CommandId::Play},
    {"abbOutPreStop", CommandId::Stop},
    {"abbOutPreBack", CommandId::OutputBack},
    {"abbOutPreNext", CommandId::OutputNext},
    {"abbDesideEfA", CommandId::ApplyToAll},
    {"abbInsFont", CommandId::InsertText},
    {"abbInsFontA", CommandId::InsertTextRange},
    {"abbUndo", CommandId::Undo},
    {"abbUndo2", CommandId::Undo},
};

}  // namespace

// The span views the constant array above, which lives as long as the program, so callers may keep
// it without copying.
std::span<const CommandButton> CommandButtons()
{
    return kButtons;
}

// The rows' functions capture this and reach the parts and the workspace through its references
// when they run. The object must therefore stay at its address, and the parts and the workspace
// must outlive any use of the table.
WindowCommands::WindowCommands(QWidget* window, Workspace& work, WindowParts& parts, const ControlTable& controls)
    : window_(window), work_(work), parts_(parts), controls_(controls), manualViewer_(HelpWindowViewer())
{
    addCommandBar();
    addSourceTab();
    addOutput();
    addEffectAndText();
    addKeyCommands();
}

void WindowCommands::BindButtons()
{
    // An entry whose key finds no button is passed over, and its command stays in the table, where
    // it can still be run by id.
    for (const CommandButton& b : kButtons) {
        if (auto* button = controls_.Find<QAbstractButton>(QString::fromLatin1(b.key)))
            table_.Bind(button, b.command);
    }
}

// The enabled test asks the workspace each time it is called, so a row keeps no copy of the flag
// that could go stale. The id is captured by value because the test outlives this call.
Command WindowCommands::flagged(CommandId id, std::function<void()> execute) const
{
    return {id, [this, id] { return work_.IsCommandEnabled(id); }, std::move(execute)};
}

void WindowCommands::addCommandBar()
{
    table_.Add(flagged(CommandId::Open, [this] { parts_.files.Load(); }));
    table_.Add(flagged(CommandId::Save, [this] { parts_.files.Save(); }));
    table_.Add(flagged(CommandId::BulkSave, [this] { parts_.files.SaveAllStills(); }));
    table_.Add(flagged(CommandId::DeleteSource, [this] { parts_.sourceCommands.DeleteSource(); }));
    table_.Add(flagged(CommandId::ClearSources, [this] { parts_.sourceCommands.ClearSourcesByUser(); }));
    table_.Add(flagged(CommandId::MovieMode, [this] { parts_.sourceCommands.SwitchMode(WorkMode::Movie, true); }));
    table_.Add(flagged(CommandId::StillMode, [this] { parts_.sourceCommands.SwitchMode(WorkMode::Still, true); }));
    table_.Add(flagged(CommandId::LinkMode, [this] { parts_.sourceCommands.SwitchMode(WorkMode::Link, true); }));
    // This row and the next two give nullptr in place of an enabled test: no workspace flag is
    // consulted for help, the web page or quitting.
    table_.Add({CommandId::HelpMenu, nullptr, [this] { parts_.commandBar.ShowHelpMenu(); }});
    table_.Add({CommandId::WebPage, nullptr, [this] { OpenWebPage(work_.Modal(), work_.settings.animeUrl); }});
    // Quitting goes through the window's close(), so its close event is delivered and may still
    // refuse, just as when the user closes the window from its frame.
    table_.Add({CommandId::Quit, nullptr, [this] { window_->close(); }});
}

void WindowCommands::addSourceTab()
{
    table_.Add(flagged(CommandId::SourcePlay, [this] { parts_.source.Play(); }));
    table_.Add(flagged(CommandId::SourceStop, [this] { parts_.source.Stop(); }));
    table_.Add(flagged(CommandId::SourceBack, [this] { parts_.source.Back(); }));
    table_.Add(flagged(CommandId::SourceNext, [this] { parts_.source.Next(); }));
    table_.Add(flagged(CommandId::MarkStart, [this] { parts_.crop.MarkStart(); }));
    table_.Add(flagged(CommandId::MarkEnd, [this] { parts_.crop.MarkEnd(); }));
    table_.Add(flagged(CommandId::ResetCropSize, [this] { parts_.crop.ResetFrameSize(); }));
    table_.Add(flagged(CommandId::Create, [this] { parts_.create.Create(); }));
}

void WindowCommands::addOutput()
{
    // Large and small frames share the functions but have separate ids, so that each size is
    // enabled by its own flag. The DeleteFrame key command chooses between the two delete rows.
    table_.Add(flagged(CommandId::DeleteLargeFrame, [this] { parts_.output.DeleteFrame(FrameSize::Large); }));
    table_.Add(flagged(CommandId::ClearLargeFrames, [this] { parts_.output.ClearByUser(FrameSize::Large); }));
    table_.Add(flagged(CommandId::DeleteSmallFrame, [this] { parts_.output.DeleteFrame(FrameSize::Small); }));
    table_.Add(flagged(CommandId::ClearSmallFrames, [this] { parts_.output.ClearByUser(FrameSize::Small); }));
    table_.Add(flagged(CommandId::Play, [this] { parts_.player.Play(); }));
    table_.Add(flagged(CommandId::Stop, [this] { parts_.player.Stop(); }));
    table_.Add(flagged(CommandId::OutputBack, [this] { parts_.player.Back(); }));
    table_.Add(flagged(CommandId::OutputNext, [this] { parts_.player.Next(); }));
}

void WindowCommands::addEffectAndText()
{
    table_.Add(flagged(CommandId::ApplyToAll, [this] { parts_.effects.ApplyToAll(); }));
    table_.Add(flagged(CommandId::InsertText, [this] { parts_.text.InsertIntoCurrentFrame(); }));
    table_.Add(flagged(CommandId::InsertTextRange, [this] { parts_.text.ChooseFramesAndInsert(); }));
    table_.Add(flagged(CommandId::Undo, [this] { parts_.output.Undo(); }));
}

bool WindowCommands::sourceTab() const
{
    return work_.selectedTab == SelectedTabIndex::Source;
}

// Moves the slider of the viewer in use to one end. With a range of 0 to 11 and the slider at 4,
// last gives 11 and otherwise 0. On the effect and text tabs it is the output slider that moves,
// as sourceTab() is false there.
bool WindowCommands::step(bool last)
{
    QAbstractSlider* slider =
        controls_.Find<QAbstractSlider>(QString::fromLatin1(sourceTab() ? "tbInFrame" : "tbOutPre"));
    // Without the slider there is nothing to move, and false tells the caller so.
    if (!slider)
        return false;
    // The slider's change handler shows the frame.
    slider->setValue(last ? slider->maximum() : slider->minimum());
    // True also when the slider already stood at that end; setValue then signals no change and the
    // handler does not run again.
    return true;
}

// The helpers below are evaluated when a key command is tested or run, not when its row is added,
// so a change of tab or size takes effect at the next key press. They are locals of this function,
// so the rows capture them by value. With the text tab shown and large frames current, StepBack
// means OutputBack and DeleteFrame means DeleteLargeFrame.
void WindowCommands::addKeyCommands()
{
    // Each stands for the command of the size, tab or playing state now.
    const auto deleteFrame = [this] {
        return work_.outputSequences.CurrentSize() == FrameSize::Large ? CommandId::DeleteLargeFrame
                                                                       : CommandId::DeleteSmallFrame;
    };
    const auto back = [this] { return sourceTab() ? CommandId::SourceBack : CommandId::OutputBack; };
    const auto forward = [this] { return sourceTab() ? CommandId::SourceNext : CommandId::OutputNext; };
    // While the output plays, PlayStop is enabled as the Stop row is; otherwise it follows the
    // Play row.
    const auto playStop = [this] { return parts_.player.IsPlaying() ? CommandId::Stop : CommandId::Play; };
    // One open direction is enough: with back disabled and forward enabled, both FirstFrame and
    // LastFrame count as enabled.
    const auto stepsEnabled = [this, back, forward] { return table_.IsEnabled(back()) || table_.IsEnabled(forward()); };

    // The viewer is read from the member when the command runs, so one set after construction
    // through SetManualViewer is used.
    table_.Add({CommandId::Manual, nullptr, [this] { ShowManual(work_.Modal(), manualViewer_); }});
    table_.Add({CommandId::DeleteFrame, [this, deleteFrame] { return table_.IsEnabled(deleteFrame()); },
                [this, deleteFrame] { table_.Run(deleteFrame()); }});
    table_.Add(
        {CommandId::StepBack, [this, back] { return table_.IsEnabled(back()); }, [this, back] { table_.Run(back()); }});
    table_.Add({CommandId::StepForward, [this, forward] { return table_.IsEnabled(forward()); },
                [this, forward] { table_.Run(forward()); }});
    // These two have no button row to pass on to, so they move the slider directly.
    table_.Add({CommandId::FirstFrame, stepsEnabled, [this] { step(false); }});
    table_.Add({CommandId::LastFrame, stepsEnabled, [this] { step(true); }});
    table_.Add({CommandId::PlayStop, [this, playStop] { return table_.IsEnabled(playStop()); },
                [this, playStop] { table_.Run(playStop()); }});
}

}  // namespace frameloom
