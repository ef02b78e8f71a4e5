// The real progress window of long work: silent for short work, then a bar
// whose cancel button stops the work, on whichever thread it runs.

#include "app/progress_window.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace frameloom {
namespace {

QProgressDialog* OpenProgressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// More steps than the cancel takes to come; a few seconds' worth.
enum : int { kManySteps = 2000 };

// Work that steps until it is told to stop, at most limit steps.
int StepUntilStopped(ProgressWindow& progress, int limit)
{
    int steps = 0;
    while (steps < limit && progress.Continue(steps, limit)) {
        ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return steps;
}

TEST(ProgressWindowTest, ShortWorkShowsNothing)
{
    ProgressWindow progress(nullptr, {"Saving x.qpa...", "Cancel"});
    int steps = 0;
    progress.Run([&] { steps = StepUntilStopped(progress, 5); }, WorkThread::Worker);
    EXPECT_EQ(steps, 5);
    EXPECT_FALSE(progress.Shown());
    EXPECT_FALSE(progress.Cancelled());
}

TEST(ProgressWindowTest, CancelStopsWorkOnEitherThread)
{
    for (const WorkThread where : {WorkThread::Worker, WorkThread::Interface}) {
        ProgressWindow progress(nullptr, {"Saving x.qpa...", "Cancel"}, 0);
        std::atomic<bool> pressed{false};
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (QProgressDialog* dialog = OpenProgressDialog(); dialog && !pressed) {
                EXPECT_EQ(dialog->labelText(), "Saving x.qpa...");
                pressed = true;
                QPushButton* cancel = dialog->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), "Cancel");
                cancel->click();
            }
        });
        press.start(5);
        std::thread::id ranOn;
        int steps = 0;
        progress.Run(
            [&] {
                ranOn = std::this_thread::get_id();
                steps = StepUntilStopped(progress, kManySteps);
            },
            where);
        EXPECT_TRUE(pressed) << int(where);
        EXPECT_TRUE(progress.Shown());
        EXPECT_TRUE(progress.Cancelled());
        EXPECT_LT(steps, kManySteps);
        EXPECT_EQ(ranOn == std::this_thread::get_id(), where == WorkThread::Interface);
    }
}

TEST(ProgressWindowTest, FailureOfWorkerWorkIsThrownOnTheInterfaceThread)
{
    ProgressWindow progress(nullptr, {"Saving x.qpa...", "Cancel"});
    EXPECT_THROW(progress.Run([] { throw std::runtime_error("disk"); }, WorkThread::Worker), std::runtime_error);
}

}  // namespace
}  // namespace frameloom
