#pragma once

// ControlRefresh: which commands are available. After a change a part of the
// window asks the workspace for a refresh with the reason of the change
// (RefreshReason); this rule table recomputes the command groups that reason
// affects and asks each part to set its own controls. A refresh that finds
// neither sources nor output frames returns the window to no mode.

#include <QObject>

#include <optional>

namespace frameloom {

class CommandBar;
class CreateGroup;
class CropGroup;
class EffectsPage;
class OutputColumn;
class OutputPlayer;
class SizeSelector;
class SourceCommands;
class SourcePage;
class TextPage;
class Workspace;

// The command groups the refresh sets as a whole.
enum class CommandGroup : int {
    Mode,          // the work-mode buttons
    SourceDelete,  // delete and clear of sources
    Load,
    Save,        // with the bulk save of stills
    SourcePlay,  // the source viewer's playback
    Start,       // start marking and the frame-size reset
    Execute,     // create
    Apply,       // apply the effect, insert the text
    OutputPlay,  // the output preview's playback
    OutputEdit,  // delete and clear of output frames
    SmallEdit,   // delete and clear of SMALL frames
    Undo,
};

class ControlRefresh : public QObject {
    Q_OBJECT
public:
    explicit ControlRefresh(Workspace& work);

    struct Peers {
        CommandBar& commands;
        SizeSelector& sizes;
        SourcePage& source;
        CropGroup& crop;
        CreateGroup& create;
        OutputColumn& output;
        OutputPlayer& player;
        EffectsPage& effects;
        TextPage& text;
        SourceCommands& sourceCommands;
    };
    // The parts whose controls it sets; installs itself as the workspace's
    // refresh. Before the window's start-up, which refreshes first.
    void Connect(const Peers& peers);

    // Recomputes the command groups affected by reason; other values do nothing.
    void Run(int reason);

private:
    // The counts and playing states the rules read, taken once per refresh:
    // S sources, L and M LARGE and SMALL frames, C the current sequence's,
    // SP and OP whether the source and the output play, full: the mode's
    // maximum of frames reached.
    struct State {
        int S = 0, L = 0, M = 0, C = 0;
        bool SP = false, OP = false, full = false;
    };
    [[nodiscard]] State state() const;
    // The rule of each reason.
    void startup();
    void sourcesChanged(const State& s);
    void sourcePlayback(const State& s);
    void outputChanged(const State& s);
    void linkOutputChanged(const State& s);
    void outputPlayback(const State& s);

    void setGroup(CommandGroup group, bool value);
    // The end-marking button through its own rule: movie mode, a picture in
    // the viewer, nothing playing, the LARGE sequence below the limit.
    void setEndButton(bool requested);
    void returnToNoMode();
    // Frames of the current sequence (C).
    [[nodiscard]] int currentFrameCount() const;

    Workspace& work_;
    std::optional<Peers> p_;
    bool resetting_ = false;
};

}  // namespace frameloom
