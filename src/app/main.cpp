// Program entry: the command line, the language, the application object and
// the main window (which makes the bulk-save dialog with its output
// handlers), then the event loop.

#include "app/command_line_files.h"
#include "app/frameloom_application.h"
#include "app/main_window.h"
#include "appcore/messages.h"
#include "appcore/qt_options.h"
#include "appcore/startup.h"
#include "fileio/file_size_signal.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <optional>

namespace {

void SetApplicationNames()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(frameloom::kApplicationTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral(FRAMELOOM_VERSION));
}

}  // namespace

int main(int argc, char** argv)
{
    using frameloom::WindowCommandLine;
    frameloom::IgnoreFileSizeSignal();
    // The command line is checked before the window's application object,
    // which needs a display, exists: --help, --version and a wrong option
    // are answered without one.
    const WindowCommandLine early =
        frameloom::ParseWindowCommandLine(frameloom::WithoutQtOptions(frameloom::RawArguments(argc, argv)));
    if (early.action != WindowCommandLine::Action::Run) {
        QCoreApplication core(argc, argv);
        SetApplicationNames();
        return frameloom::AnswerWithoutWindow(early);
    }

    QCoreApplication::setApplicationName(QString::fromLatin1(frameloom::kApplicationTitle));
    std::optional<frameloom::DisplayRequired> display(std::in_place);
    frameloom::FrameloomApplication app(argc, argv);
    display.reset();
    SetApplicationNames();
    // Qt has taken its own options (-platform, -style, ...) out by now.
    const WindowCommandLine commandLine = frameloom::ParseWindowCommandLine(QCoreApplication::arguments());
    if (commandLine.action != WindowCommandLine::Action::Run)
        return frameloom::AnswerWithoutWindow(commandLine);
    QString error;
    if (!frameloom::PrepareWindowStart(app, commandLine, error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(error));
        return frameloom::kCommandLineError;
    }

    try {
        frameloom::MainWindow window;
        window.show();
        // Once the window is up and the event loop runs: what the user must
        // know about the settings, then the files the command line names.
        const frameloom::StartupFiles files = frameloom::SortStartupFiles(commandLine.files, QDir::currentPath());
        QTimer::singleShot(0, &window, [&window, files] {
            window.ReportMessageFileProblem();
            window.ReportSettingsProblem();
            frameloom::OpenCommandLineFiles(window, files);
        });
        return QApplication::exec();
    } catch (const std::exception& failure) {
        // A failure while creating the window or outside any handler.
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromLocal8Bit(failure.what()));
        return 1;
    }
}
