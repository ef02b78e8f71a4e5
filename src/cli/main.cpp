// frameloom-cli: reads and writes panel files without a window, on the same
// libraries as the program.

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/export_command.h"
#include "cli/info_command.h"
#include "cli/make_command.h"
#include "cli/pack_command.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

using frameloom::CliCommand;

// One entry per command.
constexpr CliCommand kCommands[] = {
    {"info", "FILE", "show a panel file's kind, count, runs and pictures", frameloom::RunInfoCommand},
    {"export", "FILE DIR", "write every picture of a panel file as a PNG into DIR",
     frameloom::RunExportCommand},
    {"pack", "OUT IMAGE...", "make a panel file of OUT's kind (.qpa .qpb .qpl .qpm .qpw) from images",
     frameloom::RunPackCommand},
    {"make", "-o OUT SOURCE... [--start L,T,R,B[@FRAME]] [--end L,T,R,B[@FRAME]] [--zoom PCT] [--frames N] [--pattern 0..7] [--seed S] [--height ROWS]",
     "cut, generate and save frames from pictures and clips as the create button does", frameloom::RunMakeCommand},
};

void PrintUsage(std::FILE* out)
{
    std::fputs("usage: frameloom-cli COMMAND ARGUMENTS...\n"
               "       frameloom-cli --version | --help\n\ncommands:\n",
               out);
    for (const CliCommand& command : kCommands)
        std::fprintf(out, "  %s %s\n      %s\n", command.name, command.synopsis, command.summary);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        PrintUsage(stderr);
        return frameloom::kCliUsageError;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    if (name == QLatin1String("--version")) {
        std::printf("frameloom-cli %s\n", FRAMELOOM_VERSION);
        return 0;
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        PrintUsage(stdout);
        return 0;
    }
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    for (const CliCommand& command : kCommands) {
        if (name == QLatin1String(command.name))
            return command.run(arguments);
    }
    frameloom::PrintLine(stderr, QStringLiteral("frameloom-cli: unknown command \"%1\"").arg(name));
    PrintUsage(stderr);
    return frameloom::kCliUsageError;
}
