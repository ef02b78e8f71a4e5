#include "cli/cli_output.h"

#include "cli/cli_files.h"
#include "cli/native_names.h"
#include "encoding/shell_quoting.h"
#include "engine/imaging_engine.h"
#include "fileio/file_result.h"
#include "panelfile/panel_file_kind.h"
#include "source/import_rules.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>

namespace frameloom {

namespace {

constexpr char kProgram[] = "frameloom-cli";

void Write(std::FILE* out, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
}

}  // namespace

OutputOptions& CurrentOutputOptions()
{
    static OutputOptions options;
    return options;
}

QByteArray ShownBytes(const QString& text)
{
    const CliFiles* files = CliFiles::Current();
    return EncodeNativeName(files ? files->Shown(text) : text);
}

void PrintLine(std::FILE* out, const QString& line)
{
    Write(out, ShownBytes(line) + '\n');
}

void PrintError(const QString& text)
{
    PrintLine(stderr, QStringLiteral("%1: %2").arg(QLatin1String(kProgram), text));
}

void PrintFileError(const QString& name, const QString& problem)
{
    const QString prefix = name + QStringLiteral(": ");
    // The prefix is compared with the name as passed in, before Named translates it, because a
    // library's message repeats the name it was handed. With name "a.qpw", the problem "a.qpw: cut
    // short" becomes "cut short".
    const QString why = problem.startsWith(prefix) ? problem.mid(prefix.size()) : problem;
    PrintError(QStringLiteral("%1: %2").arg(Named(name), why));
}

QString GivenName(const QString& name)
{
    const CliFiles* files = CliFiles::Current();
    return files ? files->Given(name) : name;
}

QString Named(const QString& name)
{
    return QuotedName(GivenName(name));
}

void PrintResult(const QString& text, const QJsonObject& json)
{
    const OutputOptions& options = CurrentOutputOptions();
    if (options.quiet)
        return;
    const CliFiles* files = CliFiles::Current();
    std::FILE* out = files && files->WritesStandardOutput() ? stderr : stdout;
    if (options.json)
        Write(out, QJsonDocument(json).toJson(QJsonDocument::Indented));
    else if (!text.isEmpty())
        PrintLine(out, text);
}

QString SourceProblem(const QString& fileName, int code)
{
    const QFileInfo file(fileName);
    QString why;
    // The file's own state is tested before the loader's code, from missing to folder to
    // unreadable, so the plainest cause is the one reported.
    if (!file.exists())
        why = DescribeSystemError(ENOENT);
    else if (file.isDir())
        why = QStringLiteral("a folder, not a picture or clip");
    else if (!file.isReadable())
        why = DescribeSystemError(EACCES);
    else if (code == kImportTooLarge || code == kEngineTooLarge)
        why = QStringLiteral("too large: over %1 pixels a side or %2 megapixels")
                  .arg(kMaxPictureSide)
                  .arg(kMaxPicturePixels / (1024 * 1024));
    else if (code == kEngineOutOfMemory)
        why = QStringLiteral("not enough memory to read it");
    else
        why = QStringLiteral("not a picture or clip this program can read, or damaged");
    return QStringLiteral("%1: %2").arg(fileName, why);
}

std::optional<PanelFileContents> ReadNamedPanelFile(const QString& name, bool firstPictureOnly)
{
    // A current CliFiles must exist by now; unlike the printing functions, this one does not check
    // for null.
    const QString file = CliFiles::Current()->ForReading(name);
    PanelFileContents contents = firstPictureOnly ? ReadFirstPanelPicture(file) : ReadPanelContents(file);
    if (contents.result != PanelFileStatus::Ok) {
        // The reader's reason begins with the name it was given: the stand-in.
        PrintFileError(file, contents.error);
        return std::nullopt;
    }
    return contents;
}

void PrintingSizeLimitReporter::ReportSizeLimit(PanelFileKind kind, qint64 fileSize, qint64 limit)
{
    PrintFileError(fileName_, QStringLiteral("the %1 would be %2 bytes, over its limit of %3 bytes; "
                                             "nothing written")
                                  .arg(QLatin1String(KindInfo(kind).description))
                                  .arg(fileSize)
                                  .arg(limit));
    reported_ = true;
}

}  // namespace frameloom
