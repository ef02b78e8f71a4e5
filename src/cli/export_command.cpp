#include "cli/export_command.h"

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "fileio/file_replacement.h"
#include "panelfile/panel_file_reader.h"

#include <QBuffer>
#include <QDir>

namespace frameloom {

namespace {

enum ExportExitStatus : int {
    kExportWriteFailed = 1,
};

// Each picture is made 24-bit only while its PNG is encoded, and the PNG is
// written through ReplaceFile: a full disk fails the picture it hits instead
// of leaving an empty file behind a report of success.
bool ExportRun(const PanelRun& run, const QDir& folder, int& written)
{
    const QString prefix = run.large ? QStringLiteral("large") : QStringLiteral("small");
    for (std::size_t i = 0; i < run.pictures.size(); ++i) {
        const QString name = QStringLiteral("%1-%2.png").arg(prefix).arg(i + 1, 2, 10, QChar('0'));
        const QString path = folder.filePath(name);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!run.pictures[i].convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG")) {
            PrintLine(stderr, QStringLiteral("%1: %2 picture %3 cannot be encoded as PNG")
                                  .arg(path, prefix)
                                  .arg(i + 1));
            return false;
        }
        const FileResult result = ReplaceFile(path, png);
        if (!result) {
            PrintLine(stderr, QStringLiteral("%1: cannot write %2 picture %3: %4; %5 pictures written before it")
                                  .arg(path, prefix)
                                  .arg(i + 1)
                                  .arg(result.reason)
                                  .arg(written));
            return false;
        }
        ++written;
    }
    return true;
}

}  // namespace

int RunExportCommand(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        PrintLine(stderr, QStringLiteral("usage: frameloom-cli export FILE DIR"));
        return kCliUsageError;
    }
    // The pictures stay 8-bit until each is written: a file of many small
    // records costs a third of what 24-bit copies of all of them would.
    const PanelFileContents contents = ReadPanelContents(arguments[0]);
    if (contents.result != kPanelFileOk) {
        PrintLine(stderr, contents.error);
        return contents.result;
    }
    QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        PrintLine(stderr, QStringLiteral("%1: cannot create the folder").arg(arguments[1]));
        return kExportWriteFailed;
    }
    int written = 0;
    for (const PanelRun& run : contents.runs) {
        if (!ExportRun(run, folder, written))
            return kExportWriteFailed;
    }
    PrintLine(stdout, QStringLiteral("%1 pictures written to %2").arg(written).arg(arguments[1]));
    return kPanelFileOk;
}

}  // namespace frameloom
