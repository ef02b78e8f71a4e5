#include "app/progress_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace frameloom {

namespace {

// The bar's own range: done / total in thousandths, so that totals beyond
// an int still move it smoothly.
enum : int { kBarSteps = 1000 };

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner, const ProgressRequest& request, int showAfterMs)
    : owner_(owner), request_(request), showAfterMs_(showAfterMs), interfaceThread_(QThread::currentThread())
{
    started_.start();
    lastService_.start();
}

ProgressWindow::~ProgressWindow()
{
    if (dialog_) {
        dialog_->hide();
        // The work is over: the cursor is the busy one of the command again.
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    }
}

bool ProgressWindow::onInterfaceThread() const
{
    return QThread::currentThread() == interfaceThread_;
}

bool ProgressWindow::Continue(std::int64_t done, std::int64_t total)
{
    total_ = std::max<std::int64_t>(1, total);
    done_ = std::clamp<std::int64_t>(done, 0, total_);
    if (onInterfaceThread() && (dialog_ || started_.elapsed() >= showAfterMs_)
        && lastService_.elapsed() >= kPaintEveryMs)
        serviceWindow();
    return !cancelled_.load();
}

void ProgressWindow::serviceWindow()
{
    lastService_.restart();
    if (!dialog_) {
        if (started_.elapsed() < showAfterMs_)
            return;
        dialog_ = std::make_unique<QProgressDialog>(request_.title, request_.cancelCaption, 0, kBarSteps, owner_);
        dialog_->setWindowTitle(QCoreApplication::applicationName());
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        dialog_->setMinimumWidth(320);
        QObject::connect(dialog_.get(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
        // Still busy, but the window can be clicked: the arrow with the busy mark.
        QGuiApplication::changeOverrideCursor(Qt::BusyCursor);
        dialog_->show();
    }
    dialog_->setValue(int(done_.load() * kBarSteps / std::max<std::int64_t>(1, total_.load())));
    QCoreApplication::processEvents(QEventLoop::AllEvents, kPaintEveryMs / 2);
    // Escape and closing the window cancel the dialog without its signal.
    if (dialog_->wasCanceled())
        cancelled_ = true;
}

void ProgressWindow::Run(const std::function<void()>& work, WorkThread where)
{
    if (where == WorkThread::Interface || !onInterfaceThread()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        ended.notify_all();
    });
    {
        // The first half second the interface thread only waits: short work
        // shows no window and handles no event, as if it ran here.
        std::unique_lock<std::mutex> lock(mutex);
        ended.wait_for(lock, std::chrono::milliseconds(std::max(0, showAfterMs_ - int(started_.elapsed()))),
                       [&] { return finished; });
        while (!finished) {
            lock.unlock();
            serviceWindow();
            lock.lock();
            ended.wait_for(lock, std::chrono::milliseconds(kPaintEveryMs / 2), [&] { return finished; });
        }
    }
    worker.join();
    if (dialog_)
        dialog_->setValue(kBarSteps);
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace frameloom
