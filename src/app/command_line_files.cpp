#include "app/command_line_files.h"

#include "app/main_window.h"
#include "app/window_commands.h"
#include "appcore/data_files.h"
#include "appcore/message_catalog.h"
#include "appcore/messages.h"
#include "appcore/settings.h"
#include "encoding/shell_quoting.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace frameloom {

namespace {

// The real seam with the next open dialog answered by the given files; every
// other question goes to the user as usual.
class AnsweredOpenSeam final : public ModalSeam {
public:
    AnsweredOpenSeam(ModalSeam& user, const QStringList& files) : user_(user), files_(files) {}

    FileDialogAnswer OpenFiles(const FileDialogRequest& request) override
    {
        // One answer per object: a second open request during the same click reaches the user
        // instead of getting the same files again.
        if (answered_)
            return user_.OpenFiles(request);
        answered_ = true;
        return {true, files_, request.filterIndex};
    }
    bool Confirm(const QString& text) override { return user_.Confirm(text); }
    int ShowMessage(const MessageRequest& request) override { return user_.ShowMessage(request); }
    FileDialogAnswer SaveFile(const FileDialogRequest& request) override { return user_.SaveFile(request); }
    InsertPosition AskInsertPosition(const InsertPositionRequest& request) override
    {
        return user_.AskInsertPosition(request);
    }
    FrameRangeAnswer AskFrameRange(const FrameRangeRequest& request) override { return user_.AskFrameRange(request); }
    BulkSaveAnswer AskBulkSave(const BulkSaveRequest& request) override { return user_.AskBulkSave(request); }
    HelpMenuChoice ShowHelpMenu(const HelpMenuRequest& request) override { return user_.ShowHelpMenu(request); }
    void ShowAbout(const AboutRequest& request) override { user_.ShowAbout(request); }

private:
    // Borrowed, so the user's seam must outlive this object.
    ModalSeam& user_;
    QStringList files_;
    bool answered_ = false;
};

// Runs the command with its open dialog answered by files; a command that is
// not enabled now opens nothing.
void RunWithFiles(MainWindow& window, CommandId command, const QStringList& files)
{
    Workspace& work = window.Work();
    ModalSeam& user = work.Modal();
    AnsweredOpenSeam answered(user, files);
    work.SetModal(answered);
    window.Commands().Run(command);
    work.SetModal(user);
}

CommandId ImportCommandFor(WorkMode mode)
{
    switch (mode) {
    case WorkMode::Still:
        return CommandId::StillMode;
    case WorkMode::Link:
        return CommandId::LinkMode;
    case WorkMode::Movie:
    case WorkMode::None:
        break;
    }
    return CommandId::MovieMode;
}

void ReportMissing(MainWindow& window, const QStringList& missing)
{
    // Quoted where a name holds a newline or a control character, so that
    // each name stays on its one line.
    QStringList names;
    for (const QString& name : missing)
        names << QuotedName(name);
    for (const QString& name : names)
        std::fprintf(stderr, "%s: %s: No such file or directory\n", qPrintable(QCoreApplication::applicationName()),
                     name.toLocal8Bit().constData());
    QString text = ReadDialogMessage(ResolveDataFile(QStringLiteral(".MSG")), QStringLiteral("FilesNotFound"),
                                     QStringLiteral("These files were not found and were not opened: %1"));
    text.replace(QLatin1String("%1"), u'\n' + names.join(u'\n'));
    Workspace& work = window.Work();
    ShowCautionText(work.Modal(), work.catalog, text);
}

}  // namespace

void OpenCommandLineFiles(MainWindow& window, const StartupFiles& files)
{
    if (!files.missing.isEmpty())
        ReportMissing(window, files.missing);
    // A fatal error on the way ends the program: open nothing more.
    for (const QString& file : files.panelFiles) {
        if (SettingsWriteBackBlocked())
            return;
        RunWithFiles(window, CommandId::Open, {file});
    }
    if (!files.sources.isEmpty() && !SettingsWriteBackBlocked())
        RunWithFiles(window, ImportCommandFor(window.Work().workMode), files.sources);
}

}  // namespace frameloom
