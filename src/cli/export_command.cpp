#include "cli/export_command.h"

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/terminal_progress.h"
#include "fileio/file_replacement.h"
#include "panelfile/panel_file_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace frameloom {

namespace {

// Each picture is made 24-bit only while its PNG is encoded, and the PNG is
// written through ReplaceFile: a full disk fails the picture it hits instead
// of leaving an empty file behind a report of success.
bool ExportRun(const PanelRun& run, const QDir& folder, QStringList& written, TerminalProgress& progress,
               int total)
{
    const QString prefix = run.large ? QStringLiteral("large") : QStringLiteral("small");
    for (std::size_t i = 0; i < run.pictures.size(); ++i) {
        const QString name = QStringLiteral("%1-%2.png").arg(prefix).arg(i + 1, 2, 10, QChar('0'));
        const QString path = folder.filePath(name);
        progress.Continue(written.size(), total);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!run.pictures[i].convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG")) {
            PrintFileError(path, QStringLiteral("%1 picture %2 cannot be encoded as PNG").arg(prefix).arg(i + 1));
            return false;
        }
        const FileResult result = ReplaceFile(path, png);
        if (!result) {
            PrintFileError(path, QStringLiteral("cannot write %1 picture %2: %3; %4 pictures written before it")
                                     .arg(prefix)
                                     .arg(i + 1)
                                     .arg(result.reason)
                                     .arg(written.size()));
            return false;
        }
        written << path;
    }
    return true;
}

}  // namespace

int ExportPictures(const PanelFileContents& contents, const QString& folderName)
{
    // The pictures stay 8-bit until each is written: a file of many small
    // records costs a third of what 24-bit copies of all of them would.
    const QDir folder(folderName);
    int total = 0;
    for (const PanelRun& run : contents.runs)
        total += int(run.pictures.size());
    TerminalProgress progress(QStringLiteral("exporting to %1").arg(Named(folderName)));
    QStringList written;
    for (const PanelRun& run : contents.runs) {
        if (!ExportRun(run, folder, written, progress, total))
            return kCliFailed;
    }
    QJsonArray files;
    for (const QString& path : written)
        files.append(QFileInfo(path).fileName());
    PrintResult(QStringLiteral("%1 pictures written to %2").arg(written.size()).arg(Named(folderName)),
                QJsonObject{{"folder", GivenName(folderName)}, {"files", files}});
    return kCliOk;
}

}  // namespace frameloom
