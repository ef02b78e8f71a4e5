/*
 * Turns each request of the modal seam into a Qt dialog belonging to the owner window and
 * translates the outcome back into the seam's answer types. Questions with a registered presenter
 * are handed on with the owner and the request. File requests pass through shared steps, which the
 * picture open dialog uses too: the filter string is cut into entries, rewritten as Qt name
 * filters and applied together with folder and title, then the dialog is run and its choice read
 * back. Progress is the one request that does not wait for the user; its window goes to the
 * caller.
 */
#include "app/modal_qt.h"

#include "app/about_dialog.h"
#include "app/progress_window.h"
#include "app/recent_files_choice.h"
#include "ui/window_placement.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace frameloom {

// Walks the parts two at a time and stops when a pair is incomplete: "A|*.a;*.b|B" splits into
// three parts, index 0 yields A with two patterns, and index 2 fails the test 3 < 3. An empty
// filter splits into one empty part and so gives no entry.
std::vector<DialogFilterEntry> DialogFilterEntries(const QString& filter)
{
    std::vector<DialogFilterEntry> entries;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Skipping empty parts keeps a trailing or doubled semicolon from adding an empty pattern.
        DialogFilterEntry entry{parts[i].trimmed(), parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)};
        for (QString& p : entry.patterns)
            p = p.trimmed();
        entries.push_back(std::move(entry));
    }
    return entries;
}

QStringList QtNameFilters(const QString& filter)
{
    QStringList result;
    for (const DialogFilterEntry& entry : DialogFilterEntries(filter)) {
        if (entry.patterns.isEmpty())
            continue;
        QString description = entry.description;
        // The commands write the patterns into the description as well;
        // Qt shows its own list, so one copy is dropped.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // Only a parenthesis that closes the description is cut, whatever it holds: in "Pictures
        // (*.bmp)" the bracket opens at 9, and left(9) trimmed gives "Pictures". One in the middle
        // of the text stays.
        if (description.endsWith(QLatin1Char(')')) && open >= 0)
            description = description.left(open).trimmed();
        // Both places are filled by one arg call, so a "%2" inside a description is not taken for
        // a place marker.
        result << QStringLiteral("%1 (%2)").arg(description, entry.patterns.join(QLatin1Char(' ')));
    }
    return result;
}

bool QtModalSeam::Confirm(const QString& text)
{
    if (confirm_)
        return confirm_(owner_, text);
    // Closing the box with Escape or its close button counts as Cancel, so only Ok gives true.
    return QMessageBox::question(owner_, QApplication::applicationName(), text, QMessageBox::Ok | QMessageBox::Cancel)
           == QMessageBox::Ok;
}

// One table of button and id pairs drives the whole box: which buttons it shows, which is the
// default, and which id a pressed button stands for.
int QtModalSeam::ShowMessage(const MessageRequest& request)
{
    QMessageBox box(owner_);
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    switch (request.icon) {
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int id;
    };
    std::vector<Choice> choices;
    // Each value of the enumeration must fill the table, because front() is called on it below; a
    // new button set needs its own case here.
    switch (request.buttons) {
    case MessageButtons::Ok:
        choices = {{QMessageBox::Ok, kIdOk}};
        break;
    case MessageButtons::OkCancel:
        choices = {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}};
        break;
    case MessageButtons::YesNo:
        choices = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}};
        break;
    case MessageButtons::YesNoCancel:
        choices = {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}, {QMessageBox::Cancel, kIdCancel}};
        break;
    case MessageButtons::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, kIdAbort}, {QMessageBox::Retry, kIdRetry}, {QMessageBox::Ignore, kIdIgnore}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    // The first entry is what Enter presses, so the order within each set matters: Ok, Yes or
    // Abort.
    box.setDefaultButton(choices.front().button);
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const Choice& c : choices)
        if (c.button == pressed)
            return c.id;
    // Closed by the window's close box: the cancelling answer where there is one.
    for (const Choice& c : choices)
        if (c.id == kIdCancel || c.id == kIdNo)
            return c.id;
    // Reached when the set has neither Cancel nor No: Ok alone answers Ok, and Abort/Retry/Ignore
    // answers Abort.
    return choices.front().id;
}

void ApplyFileDialogRequest(QFileDialog& dialog, const FileDialogRequest& request)
{
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.setDirectory(request.folder);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts entries from 1 and the list from 0. Values out of range move to the
        // nearest end: with two filters, 0 selects index 0 and 5 selects index 1. The clamp needs
        // the list to be non-empty, which the test above ensures.
        const int index = std::clamp(request.filterIndex, 1, int(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.acceptMode() == QFileDialog::AcceptOpen)
        AddRecentFilesChoice(dialog, request.recentFiles, request.filter, request.recentCaption);
}

FileDialogAnswer RunFileDialog(QFileDialog& dialog)
{
    FileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.files = dialog.selectedFiles();
    answer.accepted = !answer.files.isEmpty();
    // A filter that is not found gives -1 + 1 = 0, which is raised to 1 below, so the answer uses
    // the same counting from 1 as the request.
    answer.filterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
    if (answer.filterIndex < 1)
        answer.filterIndex = 1;
    return answer;
}

FileDialogAnswer QtModalSeam::OpenFiles(const FileDialogRequest& request)
{
    // The picture dialog needs both the request's wish and a presenter; otherwise the plain dialog
    // below serves the request without a preview.
    if (request.picturePreview && openPicture_)
        return openPicture_(owner_, request);
    QFileDialog dialog(owner_);
    ApplyFileDialogRequest(dialog, request);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return RunFileDialog(dialog);
}

FileDialogAnswer QtModalSeam::SaveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(owner_);
    ApplyFileDialogRequest(dialog, request);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting by default and the option switches that off, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    return RunFileDialog(dialog);
}

InsertPosition QtModalSeam::AskInsertPosition(const InsertPositionRequest& request)
{
    return insert_ ? insert_(owner_, request) : InsertPosition::Cancel;
}

FrameRangeAnswer QtModalSeam::AskFrameRange(const FrameRangeRequest& request)
{
    return frameRange_ ? frameRange_(owner_, request) : FrameRangeAnswer{FrameRangeResult::Cancel, 0, 0};
}

BulkSaveAnswer QtModalSeam::AskBulkSave(const BulkSaveRequest& request)
{
    return bulkSave_ ? bulkSave_(owner_, request) : BulkSaveAnswer{};
}

HelpMenuChoice QtModalSeam::ShowHelpMenu(const HelpMenuRequest& request)
{
    QMenu menu(owner_);
    QAction* help = menu.addAction(request.helpCaption);
    QAction* about = menu.addAction(request.aboutCaption);
    // Closing the menu without a choice returns null, which matches neither action and ends in
    // None.
    QAction* chosen = menu.exec(request.screenPos);
    if (chosen == help)
        return HelpMenuChoice::Help;
    if (chosen == about)
        return HelpMenuChoice::About;
    return HelpMenuChoice::None;
}

void QtModalSeam::ShowAbout(const AboutRequest& request)
{
    MakeAboutDialog(owner_, request)->exec();
}

std::unique_ptr<WorkProgress> QtModalSeam::BeginProgress(const ProgressRequest& request)
{
    return std::make_unique<ProgressWindow>(owner_, request);
}

}  // namespace frameloom
