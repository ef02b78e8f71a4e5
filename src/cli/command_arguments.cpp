/*
 * Declares, parses and checks the arguments of one command, and reports mistakes in them. A
 * command constructs the object, adds its own options, calls Parse, and goes on to read
 * positionals and values only if Parse returned nullopt. Parse also fills in the shared output
 * options that PrintResult consults later. The checks that fail print through UsageError, and the
 * caller then has to return kCliUsageError itself where it was handed a nullopt.
 */
#include "cli/command_arguments.h"

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "encoding/shell_quoting.h"

#include <unistd.h>

namespace frameloom {

// The three strings are kept as pointers, not copied, so they must outlive the object; string
// literals and namespace-scope arrays do.
CommandArguments::CommandArguments(const char* command, const char* synopsis, const char* summary)
    : command_(command), synopsis_(synopsis), summary_(summary)
{
    Add(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help")));
    Add(QCommandLineOption({QStringLiteral("q"), QStringLiteral("quiet")},
                           QStringLiteral("print nothing on success (warnings still go to standard error)")));
    AddFlag(QStringLiteral("json"), QStringLiteral("print the result as one JSON object"));
}

void CommandArguments::AddFormat(const QString& choices)
{
    AddValue(QStringLiteral("format"), QStringLiteral("EXT"),
             QStringLiteral("what to write when OUT is - (standard output): %1").arg(choices));
}

std::optional<QString> CommandArguments::FormatName(const QString& out) const
{
    const QString format = parser_.value(QStringLiteral("format"));
    if (out == QLatin1String("-")) {
        if (format.isEmpty())
            return UsageError(QStringLiteral("with - as OUT, --format EXT says what to write")), std::nullopt;
        if (::isatty(STDOUT_FILENO))
            return UsageError(QStringLiteral("standard output is a terminal; "
                                             "send it to a file or a pipe")),
                   std::nullopt;
        // The made-up name lets standard output go through the same choice by extension as a real
        // file: --format gif yields "-.gif".
        return QStringLiteral("-.") + format;
    }
    // For a real file --format is a cross-check and changes nothing: gif with "a.GIF" passes,
    // because case is ignored, while gif with "a.png" is refused.
    if (!format.isEmpty() && !out.endsWith(QLatin1Char('.') + format, Qt::CaseInsensitive))
        return UsageError(QStringLiteral("--format %1 is not the extension of %2").arg(format, QuotedName(out))),
               std::nullopt;
    return out;
}

void CommandArguments::Add(const QCommandLineOption& option)
{
    // The option goes to two places: the parser recognises it, and options_ keeps the order of
    // declaration for Help to list. An option added to the parser alone would work but be missing
    // from the help text.
    parser_.addOption(option);
    options_.push_back(option);
}

void CommandArguments::AddFlag(const QString& name, const QString& description)
{
    Add(QCommandLineOption(name, description));
}

void CommandArguments::AddValue(const QString& name, const QString& valueName, const QString& description)
{
    Add(QCommandLineOption(name, description, valueName));
}

std::optional<int> CommandArguments::Parse(const QStringList& arguments, int minPositionals, int maxPositionals)
{
    // The parser skips the first entry as the program's name.
    if (!parser_.parse(QStringList{QStringLiteral("frameloom-cli")} + arguments))
        return UsageError(parser_.errorText());
    // Set before the checks below, and before --help is looked at. Help goes through PrintLine,
    // which ignores these settings, so it appears even with --quiet.
    CurrentOutputOptions().quiet = parser_.isSet(QStringLiteral("quiet"));
    CurrentOutputOptions().json = parser_.isSet(QStringLiteral("json"));
    // Help is answered before positionals are counted, so "--help" works without the required
    // arguments.
    if (parser_.isSet(QStringLiteral("help"))) {
        const QString help = Help();
        // PrintLine adds a newline of its own, so the one that ends the help text is cut off
        // first.
        PrintLine(stdout, help.chopped(help.endsWith(QLatin1Char('\n')) ? 1 : 0));
        return 0;
    }
    positionals_ = parser_.positionalArguments();
    const int count = int(positionals_.size());
    if (count < minPositionals)
        return UsageError(count == 0 ? QStringLiteral("arguments are missing") : QStringLiteral("too few arguments"));
    // Indexing with the maximum finds the first surplus argument: with a maximum of 2 and three
    // given, positionals_[2] is the third. A negative maximum skips the test before it could serve
    // as an index.
    if (maxPositionals >= 0 && count > maxPositionals)
        return UsageError(QStringLiteral("too many arguments: %1").arg(QuotedArgument(positionals_[maxPositionals])));
    return std::nullopt;
}

int CommandArguments::UsageError(const QString& problem) const
{
    PrintLine(stderr, QStringLiteral("frameloom-cli %1: %2").arg(QLatin1String(command_), problem));
    PrintLine(stderr, QStringLiteral("usage: frameloom-cli %1 %2 (--help for more)")
                          .arg(QLatin1String(command_), QLatin1String(synopsis_)));
    return kCliUsageError;
}

std::optional<long long> CommandArguments::Number(const QString& name, long long lo, long long hi,
                                                  long long fallback) const
{
    // The fallback is returned without a range check, so the caller must pass one it can use.
    if (!parser_.isSet(name))
        return fallback;
    const std::optional<long long> v = ParseNumber(parser_.value(name));
    // Both bounds are included: with 1..8, a value of 8 passes and 9 prints "needs a whole number
    // 1..8, not 9".
    if (!v || *v < lo || *v > hi) {
        UsageError(QStringLiteral("--%1 needs a whole number %2..%3, not %4")
                       .arg(name)
                       .arg(lo)
                       .arg(hi)
                       .arg(QuotedArgument(parser_.value(name))));
        return std::nullopt;
    }
    return v;
}

QString CommandArguments::Help() const
{
    QString help = QStringLiteral("usage: frameloom-cli %1 %2\n\n%3\n")
                       .arg(QLatin1String(command_), QLatin1String(synopsis_), QLatin1String(summary_));
    if (options_.size() > 1)
        help += QStringLiteral("\noptions:\n");
    for (const QCommandLineOption& option : options_) {
        QStringList names;
        for (const QString& n : option.names())
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QLatin1Char(' ') + option.valueName();
        help += QStringLiteral("  %1\n      %2\n").arg(left, option.description());
    }
    return help;
}

std::optional<long long> ParseNumber(const QString& text)
{
    bool ok = false;
    // Decimal, with an optional sign. Empty text, stray letters and values too large for 64 bits
    // clear ok, so they become nullopt and not zero.
    const long long v = text.toLongLong(&ok);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

}  // namespace frameloom
