#include "cli/cli_output.h"

#include "cli/cli_files.h"
#include "cli/native_names.h"
#include "engine/imaging_engine.h"
#include "panelfile/panel_file_kind.h"
#include "source/import_rules.h"

#include <QFileInfo>

namespace frameloom {

// Works before a CliFiles exists too; the line is then printed without replacing names.
void PrintLine(std::FILE* out, const QString& line)
{
    const CliFiles* files = CliFiles::Current();
    const QByteArray bytes = EncodeNativeName(files ? files->Shown(line) : line);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
    std::fputc('\n', out);
}

QString SourceProblem(const QString& fileName, int code)
{
    const QFileInfo file(fileName);
    QString why;
    if (!file.exists())
        why = QStringLiteral("no such file");
    else if (file.isDir())
        why = QStringLiteral("a folder, not a picture or clip");
    else if (!file.isReadable())
        why = QStringLiteral("permission denied");
    else if (code == kImportTooLarge || code == kEngineTooLarge)
        why = QStringLiteral("too large: over %1 pixels a side or %2 megapixels")
                  .arg(kMaxPictureSide)
                  .arg(kMaxPicturePixels / (1024 * 1024));
    else if (code == kEngineOutOfMemory)
        why = QStringLiteral("not enough memory to read it");
    else
        why = QStringLiteral("not a picture or clip this program can read, or damaged");
    // Both values go in with one arg call, so a "%2" inside the file name is not taken for a place
    // marker.
    return QStringLiteral("%1: %2").arg(fileName, why);
}

void PrintingSizeLimitReporter::ReportSizeLimit(PanelFileKind kind, qint64 fileSize, qint64 limit)
{
    PrintLine(stderr, QStringLiteral("%1: the %2 would be %3 bytes, over its limit of %4 bytes; "
                                     "nothing written")
                          .arg(fileName_, QLatin1String(KindInfo(kind).description))
                          .arg(fileSize)
                          .arg(limit));
    reported_ = true;
}

}  // namespace frameloom
