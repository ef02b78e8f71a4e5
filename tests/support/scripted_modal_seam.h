#pragma once

// ScriptedModalSeam: the seam the widget tests install on the main window,
// and the tests of the message boxes and help give to those functions. Each kind of question
// answers from its own queue, first in first out; every question is recorded
// in order, with the full request, so tests can check what was asked.
//
// An empty queue gives the cancelling answer (Confirm false, message box
// Cancel/No where offered else OK, dialogs cancelled, help menu closed) and
// counts the question as unanswered, so a test can fail on questions it did
// not expect.
//
// The progress of long work is recorded step by step; a queued cancel stops
// the next work at a chosen step, as a press of its cancel button would.
// Work asked to run on a worker thread runs on one.

#include "appcore/modal_seam.h"

#include <QStringList>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace frameloom {

enum class ModalKind : int {
    Confirm,
    Message,
    OpenFiles,
    SaveFile,
    InsertPosition,
    FrameRange,
    BulkSave,
    HelpMenu,
    About,
    Progress,
};

// What one long work reported through its progress.
struct ProgressLog {
    ProgressRequest request;
    int cancelAtStep = 0;  // the Continue call (1-based) that answered false; 0: none
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;  // (done, total) of every Continue
    std::vector<WorkThread> runs;                              // where each Run asked its work to run
    bool stepOffInterfaceThread = false;                       // a Continue came from another thread
    std::thread::id interfaceThread = std::this_thread::get_id();
    std::mutex mutex;

    bool Cancelled()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return cancelAtStep > 0 && int(steps.size()) >= cancelAtStep;
    }
};

class ScriptedWorkProgress final : public WorkProgress {
public:
    explicit ScriptedWorkProgress(std::shared_ptr<ProgressLog> log) : log_(std::move(log)) {}
    bool Continue(std::int64_t done, std::int64_t total) override
    {
        const std::lock_guard<std::mutex> lock(log_->mutex);
        log_->steps.emplace_back(done, total);
        if (std::this_thread::get_id() != log_->interfaceThread)
            log_->stepOffInterfaceThread = true;
        return log_->cancelAtStep == 0 || int(log_->steps.size()) < log_->cancelAtStep;
    }
    void Run(const std::function<void()>& work, WorkThread where) override
    {
        {
            const std::lock_guard<std::mutex> lock(log_->mutex);
            log_->runs.push_back(where);
        }
        if (where == WorkThread::Interface) {
            work();
            return;
        }
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        worker.join();
        if (failure)
            std::rethrow_exception(failure);
    }
    bool Cancelled() const override { return log_->Cancelled(); }

private:
    std::shared_ptr<ProgressLog> log_;
};

class ScriptedModalSeam : public ModalSeam {
public:
    using Request = std::variant<QString, MessageRequest, FileDialogRequest, InsertPositionRequest, FrameRangeRequest,
                                 BulkSaveRequest, HelpMenuRequest, AboutRequest, ProgressRequest>;
    struct Asked {
        ModalKind kind;
        Request request;
        bool answered;  // false: the queue was empty
    };

    // ---- script ---------------------------------------------------------
    void QueueConfirm(bool ok) { confirms_.push_back(ok); }
    void QueueMessage(int buttonId) { messages_.push_back(buttonId); }
    void QueueOpenFiles(const QStringList& files, int filterIndex = 1)
    {
        opens_.push_back({!files.isEmpty(), files, filterIndex});
    }
    void QueueSaveFile(const QString& file, int filterIndex = 1)
    {
        saves_.push_back({!file.isEmpty(), file.isEmpty() ? QStringList{} : QStringList{file}, filterIndex});
    }
    void QueueInsertPosition(InsertPosition position) { inserts_.push_back(position); }
    void QueueFrameRange(const FrameRangeAnswer& answer) { ranges_.push_back(answer); }
    void QueueBulkSave(const BulkSaveAnswer& answer) { bulkSaves_.push_back(answer); }
    void QueueHelpChoice(HelpMenuChoice choice) { helps_.push_back(choice); }
    // The next long work begun stops at its step-th Continue (1-based; 0:
    // runs to its end); each work begun takes one entry.
    void QueueProgressCancel(int step) { progressCancels_.push_back(step); }

    // ---- record ---------------------------------------------------------
    const std::vector<Asked>& History() const { return history_; }
    // The texts of every message box asked for, in order.
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const Asked& asked : history_)
            if (asked.kind == ModalKind::Message)
                texts << std::get<MessageRequest>(asked.request).text;
        return texts;
    }
    int CountOf(ModalKind kind) const
    {
        int n = 0;
        for (const Asked& a : history_)
            n += a.kind == kind;
        return n;
    }
    int Unanswered() const
    {
        int n = 0;
        for (const Asked& a : history_)
            n += !a.answered;
        return n;
    }
    // The last request of a kind; nullptr when none was asked.
    template <typename T> const T* Last(ModalKind kind) const
    {
        for (auto it = history_.rbegin(); it != history_.rend(); ++it)
            if (it->kind == kind)
                return std::get_if<T>(&it->request);
        return nullptr;
    }
    // Every request of a kind, in order.
    template <typename T> std::vector<T> Requests(ModalKind kind) const
    {
        std::vector<T> requests;
        for (const Asked& asked : history_)
            if (asked.kind == kind)
                requests.push_back(std::get<T>(asked.request));
        return requests;
    }
    std::vector<MessageRequest> Messages() const { return Requests<MessageRequest>(ModalKind::Message); }
    std::vector<HelpMenuRequest> HelpMenus() const { return Requests<HelpMenuRequest>(ModalKind::HelpMenu); }
    std::vector<AboutRequest> Abouts() const { return Requests<AboutRequest>(ModalKind::About); }
    const MessageRequest* LastMessage() const { return Last<MessageRequest>(ModalKind::Message); }
    const QString* LastConfirm() const { return Last<QString>(ModalKind::Confirm); }
    void ClearHistory()
    {
        history_.clear();
        progresses_.clear();
    }
    // Every long work begun, in order.
    const std::vector<std::shared_ptr<ProgressLog>>& Progresses() const { return progresses_; }

    // ---- ModalSeam -------------------------------------------------------
    bool Confirm(const QString& text) override { return take(ModalKind::Confirm, text, confirms_, false); }

    int ShowMessage(const MessageRequest& request) override
    {
        int fallback = kIdOk;
        if (request.buttons == MessageButtons::OkCancel || request.buttons == MessageButtons::YesNoCancel)
            fallback = kIdCancel;
        else if (request.buttons == MessageButtons::YesNo)
            fallback = kIdNo;
        else if (request.buttons == MessageButtons::AbortRetryIgnore)
            fallback = kIdAbort;
        return take(ModalKind::Message, request, messages_, fallback);
    }
    FileDialogAnswer OpenFiles(const FileDialogRequest& request) override
    {
        return take(ModalKind::OpenFiles, request, opens_, FileDialogAnswer{});
    }
    FileDialogAnswer SaveFile(const FileDialogRequest& request) override
    {
        return take(ModalKind::SaveFile, request, saves_, FileDialogAnswer{});
    }
    InsertPosition AskInsertPosition(const InsertPositionRequest& request) override
    {
        return take(ModalKind::InsertPosition, request, inserts_, InsertPosition::Cancel);
    }
    FrameRangeAnswer AskFrameRange(const FrameRangeRequest& request) override
    {
        return take(ModalKind::FrameRange, request, ranges_, FrameRangeAnswer{FrameRangeResult::Cancel, 0, 0});
    }
    BulkSaveAnswer AskBulkSave(const BulkSaveRequest& request) override
    {
        return take(ModalKind::BulkSave, request, bulkSaves_, BulkSaveAnswer{});
    }
    HelpMenuChoice ShowHelpMenu(const HelpMenuRequest& request) override
    {
        return take(ModalKind::HelpMenu, request, helps_, HelpMenuChoice::None);
    }
    void ShowAbout(const AboutRequest& request) override { history_.push_back({ModalKind::About, request, true}); }
    std::unique_ptr<WorkProgress> BeginProgress(const ProgressRequest& request) override
    {
        // Progress is no question: it counts as answered either way.
        history_.push_back({ModalKind::Progress, request, true});
        auto log = std::make_shared<ProgressLog>();
        log->request = request;
        if (!progressCancels_.empty()) {
            log->cancelAtStep = progressCancels_.front();
            progressCancels_.pop_front();
        }
        progresses_.push_back(log);
        return std::make_unique<ScriptedWorkProgress>(log);
    }

private:
    template <typename Answer, typename Req>
    Answer take(ModalKind kind, const Req& request, std::deque<Answer>& queue, Answer fallback)
    {
        const bool answered = !queue.empty();
        history_.push_back({kind, Request(request), answered});
        if (!answered)
            return fallback;
        Answer answer = queue.front();
        queue.pop_front();
        return answer;
    }

    std::deque<bool> confirms_;
    std::deque<int> messages_;
    std::deque<FileDialogAnswer> opens_;
    std::deque<FileDialogAnswer> saves_;
    std::deque<InsertPosition> inserts_;
    std::deque<FrameRangeAnswer> ranges_;
    std::deque<BulkSaveAnswer> bulkSaves_;
    std::deque<HelpMenuChoice> helps_;
    std::deque<int> progressCancels_;
    std::vector<Asked> history_;
    std::vector<std::shared_ptr<ProgressLog>> progresses_;
};

}  // namespace frameloom
