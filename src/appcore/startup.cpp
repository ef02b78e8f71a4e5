/*
 * Carries the program from its raw arguments to the point where a window can be made. A parsed
 * command line either gets its printed answer and exit code, or goes on to PrepareWindowStart,
 * which needs the application object to exist. While that object is being made, DisplayRequired
 * swaps in a message handler that holds Qt's remarks in a static list. A fatal message ends the
 * process inside that handler; otherwise the destructor replays the list.
 */
#include "appcore/startup.h"

#include "appcore/data_files.h"
#include "appcore/language.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace frameloom {

// Keeps argv[0], because ParseWindowCommandLine expects the program's name first.
QStringList RawArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int AnswerWithoutWindow(const WindowCommandLine& commandLine)
{
    switch (commandLine.action) {
    case WindowCommandLine::Action::Help:
        // Passed as data, not as a format, so a percent sign in the text prints as it stands.
        std::fputs(commandLine.helpText.toLocal8Bit().constData(), stdout);
        return 0;
    case WindowCommandLine::Action::Version:
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    case WindowCommandLine::Action::Error:
        std::fprintf(stderr, "%s: %s\n\n%s", qPrintable(QCoreApplication::applicationName()),
                     commandLine.error.toLocal8Bit().constData(), commandLine.helpText.toLocal8Bit().constData());
        return kCommandLineError;
    case WindowCommandLine::Action::Run:
        break;
    }
    return 0;
}

namespace {

// The handler to put back. There is one variable for it, so only one DisplayRequired may live at a
// time.
QtMessageHandler previousHandler = nullptr;

QStringList& heldRemarks()
{
    static QStringList remarks;
    return remarks;
}

void noDisplayHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        heldRemarks() << message;
        return;
    }
    // Qt's remarks say which display was tried ("could not connect to
    // display :9"); its plugin list and advice to reinstall are no help.
    QStringList aboutTheDisplay;
    for (const QString& remark : heldRemarks())
        if (remark.contains(QLatin1String("display")))
            aboutTheDisplay << remark.trimmed();
    const QString detail = aboutTheDisplay.join(QStringLiteral("; "));
    std::fprintf(stderr,
                 "%s: no display found%s%s%s: the window needs an X11 or Wayland session "
                 "(DISPLAY or WAYLAND_DISPLAY); --help and --version need none\n",
                 qPrintable(QCoreApplication::applicationName()), detail.isEmpty() ? "" : " (",
                 detail.toLocal8Bit().constData(), detail.isEmpty() ? "" : ")");
    // std::_Exit need not flush the stdio buffers.
    std::fflush(stderr);
    // Qt aborts once a fatal message's handler returns, so this must not return. _Exit also skips
    // static destructors and exit handlers while the application object is half made.
    std::_Exit(kCommandLineError);
}

}  // namespace

DisplayRequired::DisplayRequired()
{
    previousHandler = qInstallMessageHandler(noDisplayHandler);
}

DisplayRequired::~DisplayRequired()
{
    // Restored before the replay: with noDisplayHandler still installed, each qWarning would
    // append to the list being walked.
    qInstallMessageHandler(previousHandler);
    for (const QString& remark : heldRemarks())
        qWarning("%s", qPrintable(remark));
    heldRemarks().clear();
}

bool PrepareWindowStart(QCoreApplication& app, const WindowCommandLine& commandLine, QString& error)
{
    const DataLocations locations = CurrentDataLocations();
    // A failed seeding is reported but does not stop the start.
    if (SeedSettingsFile(locations) == SeedResult::Failed)
        std::fprintf(stderr, "%s: could not create the settings file %s\n",
                     qPrintable(QCoreApplication::applicationName()),
                     SettingsFilePath(locations).toLocal8Bit().constData());

    QString requested = commandLine.language;
    if (!requested.isEmpty()) {
        // An explicit --lang must have its message file; otherwise the start ends here, before any
        // translation is installed.
        if (LanguageMessageFile(locations, requested).isEmpty()) {
            const QStringList available = AvailableLanguages(locations);
            error = QStringLiteral("there is no message file for the language '%1' (installed: %2).")
                        .arg(requested, available.isEmpty() ? QStringLiteral("none") : available.join(u", "));
            return false;
        }
    } else {
        // A settings key naming a language without a file is passed over.
        requested = ReadLanguageKey(SettingsFilePath(locations));
        if (LanguageMessageFile(locations, requested).isEmpty())
            requested.clear();
    }
    // Empty when neither --lang nor the settings gave a usable language. The request is stored
    // before CurrentLanguage is asked below.
    SetRequestedLanguage(requested);
    InstallQtTranslations(app, CurrentLanguage());
    PreferFontsOfLanguage(CurrentLanguage());
    return true;
}

}  // namespace frameloom
