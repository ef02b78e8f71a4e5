// frameloom-cli's command line: every command, its --help, and the exit
// status of each kind of mistake.

#include "run_cli.h"

#include <gtest/gtest.h>

namespace frameloom::test {
namespace {

// Runs the program once per row or flag and checks its exit status and which stream the text
// arrives on. Help that was asked for comes on standard output with status 0; a command line that
// cannot be accepted gives kUsage, an empty standard output and the usage text on standard error.
// The rows name files that are not created here, so a mistake has to be found before a file is
// opened, or the failure to open it would decide the status instead.
constexpr int kUsage = 2;

TEST(CliArguments, HelpAndVersion)
{
    const CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so an extra line fails. The literals are joined at compile
    // time, which requires FRAMELOOM_VERSION to be a string literal.
    EXPECT_EQ(version.out, QByteArray("frameloom-cli " FRAMELOOM_VERSION "\n"));
    for (const char* flag : {"--help", "-h"}) {
        const CliResult help = RunCli({flag});
        EXPECT_EQ(help.status, 0) << flag;
        // The line break and two spaces before the name and the space after it accept a command
        // only where it starts an entry, as in "\n  info ", not where running text mentions it.
        for (const char* command : {"info", "export", "pack", "make", "thumbnail"})
            EXPECT_TRUE(help.out.contains(QByteArray("\n  ") + command + ' ')) << command;
        EXPECT_TRUE(help.err.isEmpty());
    }
    // Each command's own help names its options.
    struct Case {
        const char* command;
        const char* mentions;
    };
    for (const Case& c :
         {Case{"info", "usage: frameloom-cli info FILE"}, Case{"pack", "usage: frameloom-cli pack OUT IMAGE..."},
          Case{"export", "usage: frameloom-cli export FILE"}, Case{"make", "--pattern 0..7"},
          Case{"thumbnail", "usage: frameloom-cli thumbnail IN OUT SIZE"}}) {
        const CliResult help = RunCli({c.command, "--help"});
        EXPECT_EQ(help.status, 0) << c.command;
        EXPECT_TRUE(help.out.contains(c.mentions)) << c.command << ": " << help.out.constData();
    }
}

TEST(CliArguments, MistakesAreUsageErrorsWithAMessage)
{
    // The first row is an empty list and runs the program with no arguments at all. Among the
    // ranges, --pattern 8 is one past the 0..7 that the help of make states.
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"--frobnicate"},
        {"info"},
        {"info", "a.qpa", "b.qpa"},
        {"info", "--frobnicate", "a.qpa"},
        {"pack", "x.qpa"},
        {"pack", "out.txt", "src.png"},
        {"pack", "pair.qpw", "src.png"},
        {"pack", "-", "src.png"},
        {"pack", "-", "src.png", "--format", "txt"},
        {"pack", "x.qpa", "src.png", "--format", "qpb"},
        {"export", "a.qpa", "-"},
        {"export", "a.qpa", "-", "--format", "png"},
        {"export", "a.qpa", "out.gif", "--format", "mp4"},
        {"make", "-o", "-", "src.png"},
        {"make", "-o", "-", "src.png", "--format", "qpw"},
        {"export", "a.qpa"},
        {"make", "-o"},
        {"make", "-o", "x.qpa"},
        {"make", "src.png"},
        {"make", "-o", "x.qpa", "src.png", "--zoom", "0"},
        {"make", "-o", "x.qpa", "src.png", "--zoom", "ten"},
        {"make", "-o", "x.qpa", "src.png", "--frames", "61"},
        {"make", "-o", "x.qpa", "src.png", "--pattern", "8"},
        {"make", "-o", "x.qpa", "src.png", "--seed", "-1"},
        {"make", "-o", "x.qpa", "src.png", "--height", "65"},
        {"make", "-o", "x.qpa", "src.png", "--start", "5,5,4,9"},
        {"make", "-o", "x.qpw", "src.png"},
        {"make", "-o", "x.qpl", "src.png", "--frames", "2"},
    };
    // The checks do not stop the loop, so one run reports each failing row, named by its joined
    // arguments.
    for (const QStringList& arguments : cases) {
        const CliResult run = RunCli(arguments);
        EXPECT_EQ(run.status, kUsage) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage: frameloom-cli")) << arguments.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace frameloom::test
