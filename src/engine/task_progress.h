#pragma once

// Long work (import of many files or a long clip, generate, apply to all,
// save with its size fitting, load, bulk save) reports how far it has come
// and asks whether to go on, through this interface rather than a dialog:
// the window shows a progress bar with a cancel button, the command line
// prints nothing or a line, tests script a cancel at a chosen step.

#include <cstdint>

namespace frameloom {

class TaskProgress {
public:
    virtual ~TaskProgress() = default;

    // done of total units of the work are finished (0 <= done <= total,
    // total > 0; total may grow between calls when the work learns its size).
    // Returns false when the user asked to stop: the caller then leaves
    // everything as it was before the command and returns a cancelled result.
    // Called on the thread that does the work.
    virtual bool Continue(std::int64_t done, std::int64_t total) = 0;
};

// For callers with nobody to ask: never cancels.
class NoTaskProgress final : public TaskProgress {
public:
    bool Continue(std::int64_t, std::int64_t) override { return true; }
};

}  // namespace frameloom
