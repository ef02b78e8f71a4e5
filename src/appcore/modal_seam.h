#pragma once

// ModalSeam: every modal interaction of the main window goes through this
// one interface — the yes/no confirmation, message boxes, the file dialogs,
// the insertion-position, frame-range and bulk-save dialogs, the help menu,
// the About box and the progress window of long work. The main window owns
// exactly one; the program installs QtModalSeam (real dialogs), widget tests
// install ScriptedModalSeam, which answers from a queue and records what was
// asked.
//
// Commands never create a modal dialog or message box themselves.

#include "engine/task_progress.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace frameloom {

// ---- message boxes ---------------------------------------------------------

enum class MessageIcon : int {
    None = 0,
    Warning,
    Error,
    Information,
    Question,
};

enum class MessageButtons : int {
    Ok = 0,
    OkCancel,
    YesNo,
    YesNoCancel,
    AbortRetryIgnore,
};

// Identifiers of the pressed button, numbered as the platform numbers them.
enum MessageResult : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
};

struct MessageRequest {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// ---- file dialogs ----------------------------------------------------------

struct FileDialogRequest {
    QString title;     // empty: the dialog's default title
    QString folder;    // start folder
    QString fileName;  // preselected name; empty for none
    // Filter as the commands build it: "description|patterns|description|
    // patterns..." with patterns separated by ';' (a trailing '|' is allowed).
    QString filter;
    int filterIndex = 1;           // 1-based entry of filter selected at start
    QString defaultSuffix;         // without '.', added when the typed name has none
    bool multiple = false;         // open: several files may be chosen
    bool overwritePrompt = false;  // save: ask before replacing a file
    // Open dialogs for source pictures show a preview panel with a check box
    // of this caption (the picture open dialog).
    bool picturePreview = false;
    QString previewCaption;
    // Open dialogs: files to choose from in a list of recent files (most
    // recent first; empty: no list), under recentCaption.
    QStringList recentFiles;
    QString recentCaption;
};

struct FileDialogAnswer {
    bool accepted = false;  // false: cancelled (files is then empty)
    QStringList files;      // absolute paths, in the order the user chose them
    int filterIndex = 1;    // the filter entry selected when accepted
};

// ---- the program's own dialogs ---------------------------------------------

// The insertion-position dialog: where frames or files go relative to the
// current frame.
enum class InsertPosition : int {
    Cancel = 0,
    Before = 1,
    After = 2,
};

struct InsertPositionRequest {
    int frameCount = 0;
    QString countText;      // the count as shown, e.g. "12 Frames"
    QString caption;        // Messages/0
    QString groupCaption;   // Messages/1
    QString beforeText;     // Messages/2
    QString afterText;      // Messages/3
    QString okCaption;      // the confirmation dialog's OK caption
    QString cancelCaption;  // and its CANCEL caption
};

// The frame-range dialog of text insertion. Its own texts are read from the
// message file each time it is made, by the dialog.
struct FrameRangeRequest {
    int frameCount = 0;    // frames of the current sequence
    int currentFrame = 1;  // 1-based
    // The frames the fields first hold when above 0 (a moving text's frames);
    // else the current frame and the frame count. The end is checked against
    // the frame count either way.
    int proposedStart = 0;
    int proposedEnd = 0;
};

enum class FrameRangeResult : int {
    None = 0,
    AllFrames = 1,
    Range = 2,
    Cancel = 3,
};

struct FrameRangeAnswer {
    FrameRangeResult result = FrameRangeResult::None;
    int startFrame = 0;  // 1-based, valid for Range
    int endFrame = 0;
};

// The bulk-save dialog: a folder and a base name of at most six characters.
struct BulkSaveRequest {
    QString folder;  // start folder
};

struct BulkSaveAnswer {
    bool accepted = false;
    QString folder;
    QString baseName;
};

// ---- help ------------------------------------------------------------------

enum class HelpMenuChoice : int {
    None = 0,
    Help = 1,
    About = 2,
};

struct HelpMenuRequest {
    QPoint screenPos;      // top-left corner of the pop-up menu
    QString helpCaption;   // menu item Help1
    QString aboutCaption;  // menu item About1
};

struct AboutRequest {
    QString title;
    QString text;  // e.g. "Frameloom Ver1.0.0"
    // What a program under a free licence shows of itself: its copyright
    // notice, the licence in words (with the licence's address) and the
    // product's home page.
    QString copyright;
    QString licence;
    QString licenceAddress;
    QString homepage;
};

// ---- the progress of long work ---------------------------------------------

// Where the work of a WorkProgress runs.
enum class WorkThread : int {
    Interface,  // on the interface thread; each Continue keeps the window painted
    Worker,     // on a thread of its own, while the interface thread waits and paints
};

struct ProgressRequest {
    QString title;          // what is being done ("Saving leaf.qpa…")
    QString cancelCaption;  // the cancel button
};

// One command's long work as the user sees it: nothing while it lasts under
// half a second, then a window with a bar and a cancel button that stays
// until the object is destroyed. The work reports through Continue (from
// whichever thread it runs on) and stops when that returns false; the
// command then leaves everything as it was before it began.
class WorkProgress : public TaskProgress {
public:
    // Runs work to its end where asked and returns when it has ended; an
    // exception work throws is thrown again here, on the interface thread.
    virtual void Run(const std::function<void()>& work, WorkThread where) = 0;
    // Whether the user has asked to stop.
    [[nodiscard]] virtual bool Cancelled() const = 0;
};

// Shows nothing and never cancels; runs every work where it is called.
class QuietWorkProgress final : public WorkProgress {
public:
    bool Continue(std::int64_t, std::int64_t) override { return true; }
    void Run(const std::function<void()>& work, WorkThread) override { work(); }
    [[nodiscard]] bool Cancelled() const override { return false; }
};

// ---- the seam --------------------------------------------------------------

class ModalSeam {
public:
    virtual ~ModalSeam() = default;

    // The reusable yes/no confirmation dialog: true exactly for OK.
    virtual bool Confirm(const QString& text) = 0;
    // A message box; returns the MessageResult of the pressed button.
    virtual int ShowMessage(const MessageRequest& request) = 0;
    virtual FileDialogAnswer OpenFiles(const FileDialogRequest& request) = 0;
    virtual FileDialogAnswer SaveFile(const FileDialogRequest& request) = 0;
    virtual InsertPosition AskInsertPosition(const InsertPositionRequest& request) = 0;
    virtual FrameRangeAnswer AskFrameRange(const FrameRangeRequest& request) = 0;
    virtual BulkSaveAnswer AskBulkSave(const BulkSaveRequest& request) = 0;
    virtual HelpMenuChoice ShowHelpMenu(const HelpMenuRequest& request) = 0;
    virtual void ShowAbout(const AboutRequest& request) = 0;
    // The progress of long work, from now until the object is destroyed.
    virtual std::unique_ptr<WorkProgress> BeginProgress(const ProgressRequest&)
    {
        return std::make_unique<QuietWorkProgress>();
    }
};

}  // namespace frameloom
