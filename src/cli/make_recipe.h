#pragma once

// What make does after generating, as the window's effect and text tabs do
// it: the effect tab's apply to all (with its shared palette), then the text
// tab's insertion into a range of frames. Both run the same library calls as
// the window (ApplyEffectToAll, PrepareTextLayer, InsertMovingText).

#include "cli/command_arguments.h"
#include "effects/effect_choice.h"
#include "text/text_motion.h"
#include "text/text_style.h"

#include <QPoint>
#include <QSize>
#include <QStringList>

#include <optional>

namespace frameloom {

class TaskProgress;

class OutputSequence;

struct MakeRecipe {
    std::optional<EffectChoice> effect;  // set when any effect option was given
    bool stableApply = true;
    QStringList textLines;  // empty: no text
    TextStyle text;
    QPoint at;           // frame pixels of the text's top-left (the start of a motion)
    TextMotion motion;   // how it moves over its frames
    int firstFrame = 1;  // 1-based, inclusive; lastFrame 0 = the last frame
    int lastFrame = 0;
};

// Adds the options of the effect and text tabs and --list.
void DeclareRecipeOptions(CommandArguments& line);

// True when --text or --list was given: both need fonts, so the caller makes
// a QGuiApplication before ParseRecipe.
bool RecipeNeedsFonts(const CommandArguments& line);

// Prints every name the options take (--list), with --json as one object
// of a list of names per option; returns 0.
int PrintRecipeNames();

// Reads the options; textRange is the A-B of --frames, empty for none.
// Prints the usage error and returns nullopt on a bad value.
std::optional<MakeRecipe> ParseRecipe(const CommandArguments& line, const QString& textRange);

// Runs the recipe on sequence's frames; progress (may be null) hears of
// each frame the effect is applied to. False with a one-line reason when an
// engine step failed or the text's frames are not in the sequence.
bool ApplyRecipe(const MakeRecipe& recipe, OutputSequence& sequence, QString* reason, TaskProgress* progress = nullptr);

}  // namespace frameloom
