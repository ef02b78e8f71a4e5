// frameloom-cli: reads and writes panel files without a window, on the same
// libraries as the program.

#include "cli/cli_command.h"
#include "cli/cli_files.h"
#include "cli/cli_output.h"
#include "cli/command_arguments.h"
#include "cli/export_dispatch.h"
#include "cli/info_command.h"
#include "cli/make_command.h"
#include "cli/native_names.h"
#include "cli/pack_command.h"
#include "cli/thumbnail_command.h"
#include "encoding/shell_quoting.h"
#include "fileio/file_size_signal.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace {

using frameloom::CliCommand;
using frameloom::CliFiles;

// One entry per command.
constexpr CliCommand kCommands[] = {
    {"info", frameloom::kInfoSynopsis, frameloom::kInfoSummary, frameloom::RunInfoCommand},
    {"export", frameloom::kExportSynopsis, frameloom::kExportSummary, frameloom::RunExportDispatch},
    {"pack", frameloom::kPackSynopsis, frameloom::kPackSummary, frameloom::RunPackCommand},
    {"make", frameloom::kMakeSynopsis, frameloom::kMakeSummary, frameloom::RunMakeCommand},
    {"thumbnail", frameloom::kThumbnailSynopsis, frameloom::kThumbnailSummary, frameloom::RunThumbnailCommand},
};

// The caller picks the stream: help that was asked for goes to stdout with status 0, while a usage
// error prints the same text to stderr.
void PrintUsage(std::FILE* out)
{
    QString usage = QStringLiteral("usage: frameloom-cli COMMAND ARGUMENTS...\n"
                                   "       frameloom-cli COMMAND --help\n"
                                   "       frameloom-cli --version | --help\n\ncommands:");
    // The three strings go into one arg call, so they are put in together and a percent sign in a
    // synopsis or summary is not taken for a place marker.
    for (const CliCommand& command : kCommands)
        usage += QStringLiteral("\n  %1 %2\n      %3")
                     .arg(QLatin1String(command.name), QLatin1String(command.synopsis), QLatin1String(command.summary));
    frameloom::PrintLine(out, usage);
}

int Run(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Everything from the command's name on belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    // parse returns false on an unknown option, where process would end the program itself; the
    // status can so still pass through Finish in main.
    if (!parser.parse(arguments)) {
        frameloom::PrintError(parser.errorText());
        PrintUsage(stderr);
        return frameloom::kCliUsageError;
    }
    const QStringList positionals = parser.positionalArguments();
    // --version and --help count here only when no command is named; with both given, --version
    // wins. In "info --help" the option follows the name, so it is a positional and reaches info.
    if (positionals.isEmpty()) {
        if (parser.isSet(version)) {
            std::printf("frameloom-cli %s\n", FRAMELOOM_VERSION);
            return 0;
        }
        if (parser.isSet(help)) {
            PrintUsage(stdout);
            return 0;
        }
        PrintUsage(stderr);
        return frameloom::kCliUsageError;
    }
    const QString& name = positionals.first();
    for (const CliCommand& command : kCommands) {
        // The match is exact and case-sensitive, and mid(1) drops the command's name: "make -o
        // a.qpa b.png" calls RunMakeCommand with "-o a.qpa b.png".
        if (name == QLatin1String(command.name))
            return command.run(positionals.mid(1));
    }
    frameloom::PrintError(QStringLiteral("unknown command %1").arg(frameloom::QuotedArgument(name)));
    PrintUsage(stderr);
    return frameloom::kCliUsageError;
}

}  // namespace

int main(int argc, char** argv)
{
    frameloom::IgnoreFileSizeSignal();
    // File names are taken as the system gives them, byte for byte.
    QStringList arguments;
    // argv[0] stays in the list because QCommandLineParser::parse takes the first element for the
    // program's name and skips it.
    for (int i = 0; i < argc; ++i)
        arguments << frameloom::DecodeNativeName(QByteArray(argv[i]));
    // Made before Run, because make reaches its files through CliFiles::Current() without a null
    // test. Finish is given the command's status, and what it returns is the exit status of the
    // process.
    CliFiles files;
    return files.Finish(Run(arguments));
}
