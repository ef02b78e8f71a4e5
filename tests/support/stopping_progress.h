#pragma once

// A TaskProgress that stops at a chosen Continue call and keeps every call,
// for tests that cancel work at each of its steps.

#include "engine/task_progress.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace frameloom {

// Stops at the Continue call `stopAt` (1-based; 0: never) and keeps every call.
class StoppingProgress final : public TaskProgress {
public:
    explicit StoppingProgress(int stopAt) : stopAt_(stopAt) {}
    bool Continue(std::int64_t done, std::int64_t total) override
    {
        steps.emplace_back(done, total);
        return stopAt_ == 0 || int(steps.size()) < stopAt_;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;

private:
    int stopAt_;
};

}  // namespace frameloom
