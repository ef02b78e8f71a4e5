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

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace {

using frameloom::CliCommand;
using frameloom::CliFiles;
using frameloom::CommandArguments;

constexpr const char kInfoSynopsis[] = "FILE";
constexpr const char kInfoSummary[] = "show a panel file's kind, count, runs and pictures";
constexpr const char kPackSynopsis[] = "OUT IMAGE...";
constexpr const char kPackSummary[] = "make a panel file of OUT's kind (.qpa .qpb .qpl .qpm .qpw) from images";

int RunInfo(const QStringList& arguments)
{
    CommandArguments line("info", kInfoSynopsis, kInfoSummary);
    if (const std::optional<int> done = line.Parse(arguments, 1, 1))
        return *done;
    return frameloom::RunInfoCommand({CliFiles::Current()->ForReading(line.Positionals()[0])});
}

int RunPack(const QStringList& arguments)
{
    CommandArguments line("pack", kPackSynopsis, kPackSummary);
    if (const std::optional<int> done = line.Parse(arguments, 2, -1))
        return *done;
    CliFiles& files = *CliFiles::Current();
    QStringList names{files.ForWriting(line.Positionals()[0])};
    for (const QString& image : line.Positionals().mid(1))
        names << files.ForReading(image);
    return frameloom::RunPackCommand(names);
}

// One entry per command.
constexpr CliCommand kCommands[] = {
    {"info", kInfoSynopsis, kInfoSummary, RunInfo},
    {"export", frameloom::kExportSynopsis, frameloom::kExportSummary, frameloom::RunExportDispatch},
    {"pack", kPackSynopsis, kPackSummary, RunPack},
    {"make", frameloom::kMakeSynopsis, frameloom::kMakeSummary, frameloom::RunMakeCommand},
    {"thumbnail", frameloom::kThumbnailSynopsis, frameloom::kThumbnailSummary,
     frameloom::RunThumbnailCommand},
};

void PrintUsage(std::FILE* out)
{
    QString usage = QStringLiteral("usage: frameloom-cli COMMAND ARGUMENTS...\n"
                                   "       frameloom-cli COMMAND --help\n"
                                   "       frameloom-cli --version | --help\n\ncommands:");
    for (const CliCommand& command : kCommands)
        usage += QStringLiteral("\n  %1 %2\n      %3")
                     .arg(QLatin1String(command.name), QLatin1String(command.synopsis),
                          QLatin1String(command.summary));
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
    if (!parser.parse(arguments)) {
        frameloom::PrintLine(stderr, QStringLiteral("frameloom-cli: %1").arg(parser.errorText()));
        PrintUsage(stderr);
        return frameloom::kCliUsageError;
    }
    const QStringList positionals = parser.positionalArguments();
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
        if (name == QLatin1String(command.name))
            return command.run(positionals.mid(1));
    }
    frameloom::PrintLine(stderr, QStringLiteral("frameloom-cli: unknown command \"%1\"").arg(name));
    PrintUsage(stderr);
    return frameloom::kCliUsageError;
}

}  // namespace

int main(int argc, char** argv)
{
    // File names are taken as the system gives them, byte for byte.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << frameloom::DecodeNativeName(QByteArray(argv[i]));
    CliFiles files;
    return files.Finish(Run(arguments));
}
