#pragma once

// One command of frameloom-cli. main() looks the first argument up in its
// table of these; adding a command is one entry there.

#include <QStringList>

namespace frameloom {

struct CliCommand {
    const char* name;      // first argument that selects the command
    const char* synopsis;  // arguments, shown by --help
    const char* summary;   // one line, shown by --help
    // Runs the command with the arguments after its name; returns the exit
    // status. Usage errors print a line to stderr and return kCliUsageError.
    int (*run)(const QStringList& arguments);
};

// The exit status of every command.
enum CliExitStatus : int {
    kCliOk = 0,
    kCliFailed = 1,      // a source could not be read, or OUT not written
    kCliUsageError = 2,  // the arguments are wrong: nothing was read or written
    kCliUnreadable = 7,  // the panel file cannot be read (the reader's result)
};

}  // namespace frameloom
