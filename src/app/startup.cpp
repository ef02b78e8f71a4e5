/*
 * Handles the start of the program around its window. RawArguments turns the arguments into Qt
 * strings, AnswerWithoutWindow deals with command lines that need no window, and
 * PrepareWindowStart sets up the settings file and the language for those that do.
 */
#include "app/startup.h"

#include "app/data_files.h"
#include "app/language.h"

#include <QCoreApplication>

#include <cstdio>

namespace frameloom {

QStringList RawArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Returns the exit code. Run also gives 0, just as help and version do, so the caller must look at
// the action to know whether to go on.
int AnswerWithoutWindow(const WindowCommandLine& commandLine)
{
    switch (commandLine.action) {
    case WindowCommandLine::Action::Help:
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

bool PrepareWindowStart(QCoreApplication& app, const WindowCommandLine& commandLine, QString& error)
{
    const DataLocations locations = CurrentDataLocations();
    // A failure is only reported and the start goes on. Seeding comes before the language key is
    // read from the same file below.
    if (SeedSettingsFile(locations) == SeedResult::Failed)
        std::fprintf(stderr, "%s: could not create the settings file %s\n",
                     qPrintable(QCoreApplication::applicationName()),
                     SettingsFilePath(locations).toLocal8Bit().constData());

    QString requested = commandLine.language;
    if (!requested.isEmpty()) {
        // A language asked for on the command line must have a message file, or the start fails
        // with the installed ones listed.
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
    // Empty when neither the command line nor the settings named an installed language.
    SetRequestedLanguage(requested);
    InstallQtTranslations(app, CurrentLanguage());
    return true;
}

}  // namespace frameloom
