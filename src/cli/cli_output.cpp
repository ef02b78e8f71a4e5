#include "cli/cli_output.h"

#include "panelfile/panel_file_kind.h"

namespace frameloom {

void PrintLine(std::FILE* out, const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
    std::fputc('\n', out);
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
