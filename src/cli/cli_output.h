#pragma once

// What frameloom-cli prints. A command's result goes to standard output: a
// line of text, or with --json one JSON object, or nothing with --quiet.
// Problems go to standard error in the GNU form "frameloom-cli: NAME:
// reason". File names in text are shown as given, quoted the shell's way
// where they hold characters that need it (see encoding/shell_quoting.h), so
// a name holding a newline or an escape sequence can neither split a line
// nor act on the terminal; in JSON they are strings, a byte that is not
// UTF-8 written as \udcXX (the surrogate escape scripting languages read
// back as the byte).

#include "panelfile/panel_file_reader.h"
#include "panelfile/size_limit_reporter.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <optional>

namespace frameloom {

struct OutputOptions {
    bool quiet = false;  // -q: no result, no progress
    bool json = false;   // --json: the result as one JSON object
};

// The run's choice, set when a command's arguments are parsed.
OutputOptions& CurrentOutputOptions();

// text as it goes out: every stand-in name of CliFiles replaced by the
// quoted name it stands for, in the command line's bytes.
QByteArray ShownBytes(const QString& text);

// One line, UTF-8, with every stand-in name of CliFiles replaced by the
// quoted name it stands for.
void PrintLine(std::FILE* out, const QString& line);

// "frameloom-cli: text" on standard error.
void PrintError(const QString& text);

// "frameloom-cli: NAME: problem" on standard error. problem may be a
// library's message that begins with the name the library was given
// ("NAME: why"); that name is not said twice.
void PrintFileError(const QString& name, const QString& problem);

// name as a message shows it: as given on the command line, quoted where
// needed.
QString Named(const QString& name);
// name exactly as given on the command line, for JSON.
QString GivenName(const QString& name);

// The command's result: text on one or more lines, or json with --json;
// nothing with --quiet. Goes to standard error instead while standard output
// carries a written file (OUT given as "-").
void PrintResult(const QString& text, const QJsonObject& json);

// "NAME: what is wrong with it", in words, for a source whose test load gave
// code (an ImportError or an EngineResult). A file that is missing or that
// may not be read is said to be so, whatever code the loader gave.
QString SourceProblem(const QString& fileName, int code);

// The panel file a command reads, named as on the command line: read whole,
// or only its first picture. When it cannot be read, nullopt after
// "frameloom-cli: NAME: why" on standard error; the command then ends with
// kCliUnreadable.
std::optional<PanelFileContents> ReadNamedPanelFile(const QString& name, bool firstPictureOnly = false);

// Prints the writer's size-limit warning for fileName on stderr and remembers
// that it did, so a command can tell a refusal for size from other failures.
class PrintingSizeLimitReporter : public SizeLimitReporter {
public:
    explicit PrintingSizeLimitReporter(const QString& fileName) : fileName_(fileName) {}
    void ReportSizeLimit(PanelFileKind kind, qint64 fileSize, qint64 limit) override;
    [[nodiscard]] bool Reported() const { return reported_; }

private:
    QString fileName_;
    bool reported_ = false;
};

}  // namespace frameloom
