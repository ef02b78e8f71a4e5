#pragma once

// ProgressWindow: the real seam's WorkProgress. For the first half second of
// the work nothing is shown and no event is handled, so short work looks as
// it always did. After that a small application-modal window shows what is
// being done, a bar and a cancel button; the main window keeps painting
// under it but takes no input, so nothing can change the work's data while
// it runs. Cancel (or Escape, or closing the window) makes the next
// Continue return false.
//
// Work on the interface thread is painted and answered from its Continue
// calls; work on a worker thread from a loop here that waits for it.

#include "appcore/modal_seam.h"

#include <QElapsedTimer>

#include <atomic>
#include <memory>

class QProgressDialog;
class QThread;
class QWidget;

namespace frameloom {

class ProgressWindow final : public WorkProgress {
public:
    enum : int {
        kShowAfterMs = 500,  // work shorter than this shows no window
        kPaintEveryMs = 30,  // the window is painted and answered this often
    };

    // The parent is the main window (may be null), which this window does not own.
    ProgressWindow(QWidget* owner, const ProgressRequest& request, int showAfterMs = kShowAfterMs);
    ~ProgressWindow() override;

    bool Continue(std::int64_t done, std::int64_t total) override;
    void Run(const std::function<void()>& work, WorkThread where) override;
    [[nodiscard]] bool Cancelled() const override { return cancelled_.load(); }

    // Whether the window has appeared.
    [[nodiscard]] bool Shown() const { return dialog_ != nullptr; }

private:
    [[nodiscard]] bool onInterfaceThread() const;
    // Shows the window once the work has lasted long enough, moves the bar
    // and lets the window paint and take a click.
    void serviceWindow();

    QWidget* owner_;
    ProgressRequest request_;
    int showAfterMs_;
    QThread* interfaceThread_;
    QElapsedTimer started_;
    QElapsedTimer lastService_;
    std::atomic<std::int64_t> done_{0};
    std::atomic<std::int64_t> total_{1};
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace frameloom
