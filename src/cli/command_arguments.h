#pragma once

// One command's arguments, parsed by QCommandLineParser: its options, its
// positional arguments, --help, -q/--quiet and --json (see cli_output.h),
// and the usage errors every command reports the same way ("frameloom-cli
// CMD: problem", the usage line, exit 2).

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <vector>

namespace frameloom {

class CommandArguments {
public:
    // synopsis: the positional arguments and options as --help shows them.
    CommandArguments(const char* command, const char* synopsis, const char* summary);

    // Options are declared before Parse.
    void Add(const QCommandLineOption& option);
    // A flag (no value) and an option taking one value.
    void AddFlag(const QString& name, const QString& description);
    void AddValue(const QString& name, const QString& valueName, const QString& description);

    // Parses arguments (those after the command's name). Returns the exit
    // status when the command is done already: 0 after --help, kCliUsageError
    // after a usage error (printed); nullopt when the command should run.
    // maxPositionals < 0 allows any number.
    std::optional<int> Parse(const QStringList& arguments, int minPositionals, int maxPositionals);

    [[nodiscard]] const QStringList& Positionals() const { return positionals_; }
    [[nodiscard]] bool IsSet(const QString& name) const { return parser_.isSet(name); }
    [[nodiscard]] QString Value(const QString& name) const { return parser_.value(name); }
    [[nodiscard]] QStringList Values(const QString& name) const { return parser_.values(name); }

    // Prints "frameloom-cli CMD: problem" and the usage line to stderr;
    // returns kCliUsageError.
    int UsageError(const QString& problem) const;  // NOLINT(modernize-use-nodiscard): printing is the point

    // Declares --format EXT for a command that writes one file OUT, whose
    // extension picks what is written; choices lists them for --help.
    void AddFormat(const QString& choices);
    // The name whose extension picks what is written to out: out itself,
    // or for "-" (standard output) "-.EXT" of --format. Prints the usage
    // error and returns nullopt when "-" has no --format, when standard
    // output is a terminal, or when --format disagrees with out's extension.
    [[nodiscard]] std::optional<QString> FormatName(const QString& out) const;

    // An integer option in lo..hi; fallback when not given. Prints the usage
    // error and returns nullopt when the value is not such a number.
    [[nodiscard]] std::optional<long long> Number(const QString& name, long long lo, long long hi,
                                                  long long fallback) const;

    // The command's --help text: usage, summary, options.
    [[nodiscard]] QString Help() const;

private:
    const char* command_;
    const char* synopsis_;
    const char* summary_;
    QCommandLineParser parser_;
    std::vector<QCommandLineOption> options_;
    QStringList positionals_;
};

// A whole number, or nullopt.
std::optional<long long> ParseNumber(const QString& text);

}  // namespace frameloom
