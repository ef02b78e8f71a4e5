/*
 * Draws one progress line on standard error, overwriting it in place with a carriage return.
 * SetStep and Continue share the step, the timer and the drawn width under one mutex, and the
 * destructor blanks the line.
 */
#include "cli/terminal_progress.h"

#include "cli/cli_output.h"

#include <cstdio>

#include <unistd.h>

namespace frameloom {

namespace {

constexpr qint64 kRedrawMilliseconds = 100;

}  // namespace

TerminalProgress::TerminalProgress(const QString& what)
    : shown_(::isatty(STDERR_FILENO) == 1 && !CurrentOutputOptions().quiet), what_(what)
{}

TerminalProgress::~TerminalProgress()
{
    // Zero means nothing was drawn, so a hidden or unused progress writes nothing.
    if (drawnWidth_ > 0) {
        std::fprintf(stderr, "\r%*s\r", int(drawnWidth_), "");
        std::fflush(stderr);
    }
}

void TerminalProgress::SetStep(const QString& step)
{
    const std::lock_guard<std::mutex> lock(drawing_);
    step_ = step;
    sinceDrawn_.invalidate();  // the new step shows at once
}

bool TerminalProgress::Continue(std::int64_t done, std::int64_t total)
{
    if (!shown_)
        return true;
    const std::lock_guard<std::mutex> lock(drawing_);
    // The final count is drawn even within the interval, so the line does not stop short at 11/12.
    if (!sinceDrawn_.isValid() || sinceDrawn_.elapsed() >= kRedrawMilliseconds || done == total)
        draw(done, total);
    return true;
}

// Called with drawing_ held; locking it again here would deadlock.
void TerminalProgress::draw(std::int64_t done, std::int64_t total)
{
    QString line = QStringLiteral("frameloom-cli: ") + what_;
    if (!step_.isEmpty())
        line += QStringLiteral(": ") + step_;
    line += QStringLiteral(" %1/%2").arg(done).arg(total);
    const QByteArray bytes = ShownBytes(line);
    // Blanks wipe what is left of a longer line drawn before.
    const qsizetype width = QString::fromUtf8(bytes).size();
    const int pad = int(std::max<qsizetype>(0, drawnWidth_ - width));
    std::fprintf(stderr, "\r%s%*s", bytes.constData(), pad, "");
    std::fflush(stderr);
    // Keeps the widest line so far, so the destructor's blanks cover all of them.
    drawnWidth_ = std::max(drawnWidth_, width);
    sinceDrawn_.start();
}

}  // namespace frameloom
