/*
 * Writes the pictures of a panel file that has already been read as PNG files in one folder.
 * ExportPictures opens a staging area, ExportRun encodes and stages the pictures run by run, and a
 * single Commit at the end puts them in place. The list of names is shared across the runs and
 * serves as progress count, result count and JSON file list. NoPictureToExport is the check to
 * make beforehand, since ExportPictures itself accepts contents without pictures and would report
 * 0 written.
 */
#include "cli/export_command.h"

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/terminal_progress.h"
#include "fileio/folder_staging.h"
#include "panelfile/panel_file_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace frameloom {

namespace {

// Each picture is made 24-bit only while its PNG is encoded, and staged:
// none replaces a picture of the folder before all are written, so a full
// disk or a kill leaves the folder as it was.
bool ExportRun(const PanelRun& run, FolderStaging& staging, QStringList& names, TerminalProgress& progress, int total,
               const QDir& folder)
{
    const QString prefix = run.large ? QStringLiteral("large") : QStringLiteral("small");
    for (std::size_t i = 0; i < run.pictures.size(); ++i) {
        // Numbers start at 1 and are padded to two digits, so i = 0 gives "large-01.png" and i =
        // 99 gives "large-100.png". Numbering restarts in the next run, and the prefix keeps a
        // large and a small picture with the same number apart.
        const QString name = QStringLiteral("%1-%2.png").arg(prefix).arg(i + 1, 2, 10, QChar('0'));
        const QString path = folder.filePath(name);
        // names still holds the pictures finished so far, earlier runs included, so the progress
        // runs from 0 up across the whole export.
        progress.Continue(names.size(), total);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!run.pictures[i].convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG")) {
            PrintFileError(path, QStringLiteral("%1 picture %2 cannot be encoded as PNG").arg(prefix).arg(i + 1));
            return false;
        }
        // Under its final name, but not yet in place; that happens in Commit.
        const FileResult result = staging.Add(name, png);
        if (!result) {
            PrintFileError(path, QStringLiteral("cannot write %1 picture %2: %3; no picture written")
                                     .arg(prefix)
                                     .arg(i + 1)
                                     .arg(result.reason));
            return false;
        }
        names << name;
    }
    return true;
}

}  // namespace

QString NoPictureToExport(const PanelFileContents& contents)
{
    // One picture in whichever run is enough to export. Without one, the message quotes the first
    // run's error if it has one, and otherwise says that the file holds none.
    for (const PanelRun& run : contents.runs)
        if (!run.pictures.empty())
            return {};
    if (!contents.runs.empty() && !contents.runs.front().error.isEmpty())
        return QStringLiteral("no picture can be read (%1); nothing written").arg(contents.runs.front().error);
    return QStringLiteral("holds no picture; nothing written");
}

int ExportPictures(const PanelFileContents& contents, const QString& folderName)
{
    // The pictures stay 8-bit until each is written: a file of many small
    // records costs a third of what 24-bit copies of all of them would.
    const QDir folder(folderName);
    int total = 0;
    // Counted over the runs beforehand, so that progress has a fixed total from the first picture
    // on.
    for (const PanelRun& run : contents.runs)
        total += int(run.pictures.size());
    FolderStaging staging(folderName);
    if (const FileResult opened = staging.Open(); !opened) {
        PrintFileError(folderName, QStringLiteral("cannot write: %1").arg(opened.reason));
        return kCliFailed;
    }
    TerminalProgress progress(QStringLiteral("exporting to %1").arg(Named(folderName)));
    QStringList names;
    for (const PanelRun& run : contents.runs) {
        // ExportRun has already printed the reason. Returning here skips Commit, so pictures
        // staged earlier are not put in place.
        if (!ExportRun(run, staging, names, progress, total, folder))
            return kCliFailed;
    }
    QString failed;
    // Commit can stop partway, unlike the staging before it, so the message says how many pictures
    // were already placed. If the third of five fails after two were placed, it reads "2 pictures
    // put in place before it".
    if (const FileResult placed = staging.Commit(&failed); !placed) {
        const QString written = staging.Placed() == 0
                                    ? QStringLiteral("no picture written")
                                    : QStringLiteral("%1 pictures put in place before it").arg(staging.Placed());
        PrintFileError(failed, placed.error == FileError::NotRegular
                                   ? QStringLiteral("not a regular file; left as it is, %1").arg(written)
                                   : QStringLiteral("cannot write: %1; %2").arg(placed.reason, written));
        return kCliFailed;
    }
    QJsonArray files;
    // Bare file names; the folder stands once beside them in the JSON object.
    for (const QString& name : names)
        files.append(name);
    PrintResult(QStringLiteral("%1 pictures written to %2").arg(names.size()).arg(Named(folderName)),
                QJsonObject{{"folder", GivenName(folderName)}, {"files", files}});
    return kCliOk;
}

}  // namespace frameloom
