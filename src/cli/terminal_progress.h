#pragma once

// The progress of a command's long work on standard error, as a line redrawn
// in place ("frameloom-cli: making walk.qpa: generating 12/55"), at most ten
// times a second, and wiped when the work ends. Only while standard error is
// a terminal and --quiet is not given: a pipe, a file or a log gets nothing.

#include "engine/task_progress.h"

#include <QElapsedTimer>
#include <QString>

#include <mutex>

namespace frameloom {

class TerminalProgress final : public TaskProgress {
public:
    // what: the work as the line begins ("making walk.qpa").
    explicit TerminalProgress(const QString& what);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // The step of the work the counts that follow belong to ("generating").
    void SetStep(const QString& step);

    // Never asks to stop.
    bool Continue(std::int64_t done, std::int64_t total) override;

private:
    void draw(std::int64_t done, std::int64_t total);

    const bool shown_;  // standard error a terminal, no -q
    const QString what_;
    QString step_;
    QElapsedTimer sinceDrawn_;
    qsizetype drawnWidth_ = 0;
    std::mutex drawing_;
};

}  // namespace frameloom
