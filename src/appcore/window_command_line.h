#pragma once
// The program's command line: Frameloom [--lang CODE] [FILE...], --help,
// --help-all (with Qt's own options) and --version.

#include <QString>
#include <QStringList>

namespace frameloom {

struct WindowCommandLine {
    enum class Action {
        Run,      // start the window
        Help,     // print the help text to standard output and end (exit 0);
                  // also --help-all, whose text lists Qt's options too
        Version,  // print "Frameloom <version>" and end (exit 0)
        Error,    // print `error` and the usage to standard error and end (exit 2)
    };
    Action action = Action::Run;
    QString language;   // --lang; empty: the settings' or the locale's choice
    QStringList files;  // panel files to open or pictures and clips to import, as given
    QString error;      // Action::Error: what was wrong
    QString helpText;   // Help and Error: the text to print
};

// Parses `arguments` (the program's name first). Knows nothing of Qt's own
// options: give it the arguments the application object left, or those
// WithoutQtOptions (qt_options.h) leaves before the object exists.
WindowCommandLine ParseWindowCommandLine(const QStringList& arguments);

// The files of a command line, sorted for the window, each made absolute
// against `workingFolder`: panel files (.qpa .qpb .qpl .qpm .qpw in any case)
// to load, every other file to import as a picture or clip, and the names
// that are no file at all. The order within each list is the given one.
struct StartupFiles {
    QStringList panelFiles;
    QStringList sources;
    QStringList missing;
};
StartupFiles SortStartupFiles(const QStringList& files, const QString& workingFolder);

// Exit code of a command line that could not be understood.
inline constexpr int kCommandLineError = 2;

}  // namespace frameloom
