/*
 * Turns an argument list into a WindowCommandLine and sorts its file names for the window. Parsing
 * prints nothing and never ends the program: the outcome is left in `action` for the caller to act
 * on. Help is tested first, then version, then parse errors, then the language code, and the first
 * match decides the result.
 */
#include "appcore/window_command_line.h"

#include "appcore/language.h"
#include "appcore/qt_options.h"
#include "panelfile/panel_file_kind.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace frameloom {

namespace {

// `parser` must stay the first member: members are initialised in declaration order, and `help`
// and `version` are made by calls on it.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption language{QStringLiteral("lang"),
                                QStringLiteral("Show the texts in LANGUAGE (ja, en, or any language whose message "
                                               "file is installed) instead of the settings' or the locale's "
                                               "choice."),
                                QStringLiteral("LANGUAGE")};

    Parser() : help(parser.addHelpOption()), version(parser.addVersionOption())
    {
        parser.setApplicationDescription(
            QStringLiteral("Makes panel files for the 256 x 64 and 64 x 64 display of the target unit from "
                           "still pictures and movie clips."));
        parser.addOption(language);
        parser.addPositionalArgument(
            QStringLiteral("FILE"),
            QStringLiteral("Panel files (.qpa .qpb .qpl .qpm .qpw) to open, or pictures and clips to import."),
            QStringLiteral("[FILE...]"));
    }
};

}  // namespace

WindowCommandLine ParseWindowCommandLine(const QStringList& arguments)
{
    Parser p;
    WindowCommandLine result;
    // parse() reports failure through its return value, where process() would print and exit by
    // itself. The result is kept for later so that help and version can be tested first.
    const bool parsed = p.parser.parse(arguments);
    // --help and --version answer even beside an option they do not know.
    if (p.parser.isSet(p.help) || p.parser.isSet(QStringLiteral("help-all"))) {
        result.action = WindowCommandLine::Action::Help;
        result.helpText = p.parser.helpText();
        // Reached with --help-all alone; when --help is given too, the shorter text wins.
        if (!p.parser.isSet(p.help))
            result.helpText += u'\n' + QtOptionsHelp();
        return result;
    }
    if (p.parser.isSet(p.version)) {
        result.action = WindowCommandLine::Action::Version;
        return result;
    }
    if (!parsed) {
        result.action = WindowCommandLine::Action::Error;
        result.error = p.parser.errorText();
        result.helpText = p.parser.helpText();
        return result;
    }
    if (p.parser.isSet(p.language)) {
        result.language = p.parser.value(p.language);
        // Checks the form of the code only; whether a message file exists for it is tested in
        // PrepareWindowStart.
        if (!IsLanguageCode(result.language)) {
            result.action = WindowCommandLine::Action::Error;
            result.error = QStringLiteral("'%1' is not a language code (such as ja or en).").arg(result.language);
            result.helpText = p.parser.helpText();
            return result;
        }
    }
    // `action` still has its default, Run. For example, `--lang en a.qpa b.png` gives language
    // "en" and the files "a.qpa" and "b.png".
    result.files = p.parser.positionalArguments();
    return result;
}

StartupFiles SortStartupFiles(const QStringList& files, const QString& workingFolder)
{
    StartupFiles sorted;
    const QDir folder(workingFolder);
    for (const QString& file : files) {
        // An absolute name ignores the working folder. With the folder "/home/u/a", the name
        // "../b.qpa" becomes "/home/u/b.qpa".
        const QString path = QDir::cleanPath(folder.absoluteFilePath(file));
        // Tested before the extension, so a panel file name that does not exist, or a folder,
        // counts as missing. A name given twice is listed twice.
        if (!QFileInfo(path).isFile())
            sorted.missing << path;
        else if (PanelFileKindFromFileName(path))
            sorted.panelFiles << path;
        else
            sorted.sources << path;
    }
    return sorted;
}

}  // namespace frameloom
