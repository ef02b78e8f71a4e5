#include "cli/export_command.h"

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "engine/imaging_engine.h"
#include "panelfile/engine_pictures.h"
#include "panelfile/panel_file_reader.h"

#include <QDir>

namespace frameloom {

namespace {

enum ExportExitStatus : int {
    kExportWriteFailed = 1,
};

bool ExportList(const ImagingEngine& list, const QDir& folder, const QString& prefix, int& written)
{
    const std::vector<QImage> pictures = PicturesOf(list);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QString name = QStringLiteral("%1-%2.png").arg(prefix).arg(i + 1, 2, 10, QChar('0'));
        const QString path = folder.filePath(name);
        if (!pictures[i].convertToFormat(QImage::Format_RGB888).save(path, "PNG")) {
            PrintLine(stderr, QStringLiteral("%1: cannot write the picture").arg(path));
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
    ImagingEngine large;
    ImagingEngine small;
    QString reason;
    const int result = ReadPanelFile(arguments[0], large, small, &reason);
    if (result != kPanelFileOk) {
        PrintLine(stderr, reason);
        return result;
    }
    QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        PrintLine(stderr, QStringLiteral("%1: cannot create the folder").arg(arguments[1]));
        return kExportWriteFailed;
    }
    int written = 0;
    if (!ExportList(large, folder, QStringLiteral("large"), written)
        || !ExportList(small, folder, QStringLiteral("small"), written))
        return kExportWriteFailed;
    PrintLine(stdout, QStringLiteral("%1 pictures written to %2").arg(written).arg(arguments[1]));
    return result;
}

}  // namespace frameloom
