/*
 * Answers modal requests without showing a window and keeps the requests in public vectors for the
 * test to read. A test fills messageAnswers or helpAnswers first, then runs the code that asks.
 * Answers are taken from the front, one for each request, so they must be queued in the order the
 * questions come.
 */
#pragma once
// A modal seam for the application-core tests: message boxes and menus
// answer from a queue (OK / closed when empty) and every request is recorded.

#include "app/modal_seam.h"

#include <deque>
#include <vector>

namespace frameloom::test {

class RecordingSeam : public ModalSeam {
public:
    std::vector<MessageRequest> messages;
    std::vector<QString> confirms;
    std::vector<HelpMenuRequest> helpMenus;
    std::vector<AboutRequest> abouts;
    std::deque<int> messageAnswers;
    std::deque<HelpMenuChoice> helpAnswers;

    bool Confirm(const QString& text) override
    {
        // There is no queue for confirms: the text is kept and the answer is no.
        confirms.push_back(text);
        return false;
    }
    int ShowMessage(const MessageRequest& request) override
    {
        messages.push_back(request);
        // An empty queue has to be caught here, since front() on an empty deque is undefined.
        if (messageAnswers.empty())
            return kIdOk;
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // The file, insert, range and bulk-save requests are not recorded and get a default or Cancel
    // answer.
    FileDialogAnswer OpenFiles(const FileDialogRequest&) override { return {}; }
    FileDialogAnswer SaveFile(const FileDialogRequest&) override { return {}; }
    InsertPosition AskInsertPosition(const InsertPositionRequest&) override { return InsertPosition::Cancel; }
    FrameRangeAnswer AskFrameRange(const FrameRangeRequest&) override { return {}; }
    BulkSaveAnswer AskBulkSave(const BulkSaveRequest&) override { return {}; }
    HelpMenuChoice ShowHelpMenu(const HelpMenuRequest& request) override
    {
        helpMenus.push_back(request);
        if (helpAnswers.empty())
            return HelpMenuChoice::None;
        const HelpMenuChoice answer = helpAnswers.front();
        helpAnswers.pop_front();
        return answer;
    }
    void ShowAbout(const AboutRequest& request) override { abouts.push_back(request); }
};

}  // namespace frameloom::test
