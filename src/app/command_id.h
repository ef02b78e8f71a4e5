#pragma once

// The user's actions, one command each (command_table.h). Buttons and keys
// name these ids; the workspace keeps whether each is enabled.

namespace frameloom {

enum class CommandId : int {
    // the command bar
    Open,  // load a panel file
    Save,
    BulkSave,  // every still of the sequence as a picture file
    DeleteSource,
    ClearSources,
    MovieMode,  // choose the mode, then import
    StillMode,
    LinkMode,
    HelpMenu,  // the help button's menu: the manual, About
    WebPage,
    Quit,
    // the source tab
    SourcePlay,
    SourceStop,
    SourceBack,
    SourceNext,
    MarkStart,
    MarkEnd,
    ResetCropSize,
    Create,
    // the output column
    DeleteLargeFrame,
    ClearLargeFrames,
    DeleteSmallFrame,
    ClearSmallFrames,
    Play,
    Stop,
    OutputBack,
    OutputNext,
    // the effect and text tabs
    ApplyToAll,
    InsertText,       // into the current frame
    InsertTextRange,  // into frames the user chooses
    Undo,
    // keys that stand for one of the above as the window is now
    Manual,       // the manual itself, without the menu
    DeleteFrame,  // of the current size
    StepBack,     // the source on the source tab, else the output
    StepForward,
    FirstFrame,
    LastFrame,
    PlayStop,  // play, or stop while playing
};
inline constexpr int kCommandCount = int(CommandId::PlayStop) + 1;

}  // namespace frameloom
