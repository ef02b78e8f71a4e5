#pragma once

// QtModalSeam: the real dialogs. Message boxes, file dialogs, the help menu
// and the About box are built here; the program's own dialogs (the
// confirmation, insertion-position, frame-range, bulk-save and picture open
// dialogs) are registered by their owners as presenters, so this file needs
// none of their headers.
//
// Without a presenter: the confirmation falls back to an OK/Cancel message
// box and the picture open dialog to a plain file dialog; the insertion,
// frame-range and bulk-save questions answer "cancelled".

#include "appcore/modal_seam.h"

#include <QStringList>

#include <functional>
#include <vector>

class QFileDialog;
class QWidget;

namespace frameloom {

class QtModalSeam : public ModalSeam {
public:
    // The dialogs' parent is the main window, which the seam does not own and
    // which must outlive it.
    explicit QtModalSeam(QWidget* owner) : owner_(owner) {}

    using ConfirmPresenter = std::function<bool(QWidget* owner, const QString& text)>;
    using OpenPicturePresenter = std::function<FileDialogAnswer(QWidget* owner, const FileDialogRequest&)>;
    using InsertPositionPresenter = std::function<InsertPosition(QWidget* owner, const InsertPositionRequest&)>;
    using FrameRangePresenter = std::function<FrameRangeAnswer(QWidget* owner, const FrameRangeRequest&)>;
    using BulkSavePresenter = std::function<BulkSaveAnswer(QWidget* owner, const BulkSaveRequest&)>;

    void SetConfirmPresenter(ConfirmPresenter presenter) { confirm_ = std::move(presenter); }
    void SetOpenPicturePresenter(OpenPicturePresenter presenter) { openPicture_ = std::move(presenter); }
    void SetInsertPositionPresenter(InsertPositionPresenter presenter) { insert_ = std::move(presenter); }
    void SetFrameRangePresenter(FrameRangePresenter presenter) { frameRange_ = std::move(presenter); }
    void SetBulkSavePresenter(BulkSavePresenter presenter) { bulkSave_ = std::move(presenter); }

    bool Confirm(const QString& text) override;
    int ShowMessage(const MessageRequest& request) override;
    FileDialogAnswer OpenFiles(const FileDialogRequest& request) override;
    FileDialogAnswer SaveFile(const FileDialogRequest& request) override;
    InsertPosition AskInsertPosition(const InsertPositionRequest& request) override;
    FrameRangeAnswer AskFrameRange(const FrameRangeRequest& request) override;
    BulkSaveAnswer AskBulkSave(const BulkSaveRequest& request) override;
    HelpMenuChoice ShowHelpMenu(const HelpMenuRequest& request) override;
    void ShowAbout(const AboutRequest& request) override;
    std::unique_ptr<WorkProgress> BeginProgress(const ProgressRequest& request) override;

private:
    QWidget* owner_;
    ConfirmPresenter confirm_;
    OpenPicturePresenter openPicture_;
    InsertPositionPresenter insert_;
    FrameRangePresenter frameRange_;
    BulkSavePresenter bulkSave_;
};

// Puts the request's title, start folder, filter entries (with the one it
// names selected) and preselected name onto a Qt file dialog. The picture open
// dialog and the plain ones are set up alike through it.
void ApplyFileDialogRequest(QFileDialog& dialog, const FileDialogRequest& request);
// Runs the dialog; the answer holds the chosen files and the 1-based filter
// entry selected (1 when none is).
FileDialogAnswer RunFileDialog(QFileDialog& dialog);

// The patterns of each entry of a filter "desc|*.a;*.b|desc2|*.c", in order
// ({"*.a", "*.b"}, {"*.c"}), trimmed; a description without its patterns at
// the end is no entry.
struct DialogFilterEntry {
    QString description;
    QStringList patterns;
};
std::vector<DialogFilterEntry> DialogFilterEntries(const QString& filter);

// "desc|*.a;*.b|desc2|*.c" -> {"desc (*.a *.b)", "desc2 (*.c)"}. A
// parenthesised list at the end of a description is replaced by the one Qt
// reads; entries without patterns are dropped.
QStringList QtNameFilters(const QString& filter);

}  // namespace frameloom
