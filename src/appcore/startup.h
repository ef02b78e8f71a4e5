#pragma once
// What the program does before its window exists: answering --help and
// --version, choosing the language, loading Qt's translations for it and
// giving an installed program its settings file.

#include "appcore/window_command_line.h"

#include <QStringList>

class QCoreApplication;

namespace frameloom {

// The command line as the system gave it, decoded as the locale decodes
// file names.
QStringList RawArguments(int argc, char** argv);

// Prints what a Help, Version or Error command line asks for and returns the
// exit code (0, or kCommandLineError).
int AnswerWithoutWindow(const WindowCommandLine& commandLine);

// Held while the window's application object is made. Qt ends a program
// that finds no display with its plugin message and an abort; while this
// lives, the program ends instead with "Frameloom: no display found ..."
// (and what Qt said about the display) and exit kCommandLineError. Qt's
// other remarks on the way are shown as Qt shows them once it is released.
class DisplayRequired {
public:
    DisplayRequired();
    ~DisplayRequired();
    DisplayRequired(const DisplayRequired&) = delete;
    DisplayRequired& operator=(const DisplayRequired&) = delete;
};

// For a command line that starts the window: seeds the user's settings file
// from the installed default when the program keeps its settings there,
// takes the language from --lang or the settings key `Application`/
// `Language`, and loads Qt's translations for the language in use. False,
// with `error` set, when --lang names a language that has no message file.
bool PrepareWindowStart(QCoreApplication& app, const WindowCommandLine& commandLine, QString& error);

}  // namespace frameloom
