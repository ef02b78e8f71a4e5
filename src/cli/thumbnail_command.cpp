#include "cli/thumbnail_command.h"

#include "cli/cli_command.h"
#include "cli/cli_files.h"
#include "cli/cli_output.h"
#include "cli/command_arguments.h"
#include "encoding/shell_quoting.h"
#include "fileio/file_replacement.h"
#include "panelfile/panel_file_reader.h"
#include "unitview/unit_drawing.h"

#include <QBuffer>

#include <algorithm>

namespace frameloom {

namespace {

enum ThumbnailLimits : int {
    kMinThumbnailSize = 1,
    kMaxThumbnailSize = 4096,
};

// picture (1:1 in the unit's colours) made to fit size x size.
QImage Fitted(const QImage& picture, int size)
{
    const int side = std::max(picture.width(), picture.height());
    // Whole factors turn each source pixel into an equal square block: a 96 x 64 picture in 256
    // gets 256 / 96 = 2 and becomes 192 x 128, not the full 256.
    if (side <= size) {
        const int factor = size / side;
        return picture.scaled(picture.width() * factor, picture.height() * factor, Qt::IgnoreAspectRatio,
                              Qt::FastTransformation);
    }
    // The longer side becomes size and the other follows in proportion: 512 x 128 fitted to 256
    // gives 256 x 64.
    return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

const char kThumbnailSynopsis[] = "IN OUT SIZE";
const char kThumbnailSummary[] =
    "write the first picture of a panel file as the unit shows it, as a PNG that fits SIZE x SIZE";

int RunThumbnailCommand(const QStringList& arguments)
{
    CommandArguments line("thumbnail", kThumbnailSynopsis, kThumbnailSummary);
    if (const std::optional<int> done = line.Parse(arguments, 3, 3))
        return *done;
    const std::optional<long long> size = ParseNumber(line.Positionals()[2]);
    if (!size || *size < kMinThumbnailSize || *size > kMaxThumbnailSize)
        return line.UsageError(QStringLiteral("SIZE must be a number of pixels %1..%2, not %3")
                                   .arg(int(kMinThumbnailSize))
                                   .arg(int(kMaxThumbnailSize))
                                   .arg(QuotedArgument(line.Positionals()[2])));
    const QString& in = line.Positionals()[0];
    // The first picture only: file managers run this on every panel file
    // that lands in a folder they show.
    const std::optional<PanelFileContents> read = ReadNamedPanelFile(in, true);
    if (!read)
        return kCliUnreadable;
    const PanelFileContents& contents = *read;
    if (contents.runs.empty() || contents.runs.front().pictures.empty()) {
        const QString why =
            contents.runs.empty() || contents.runs.front().error.isEmpty()
                ? QStringLiteral("holds no picture")
                : QStringLiteral("its first picture cannot be read: %1").arg(contents.runs.front().error);
        PrintFileError(in, QStringLiteral("%1; no thumbnail written").arg(why));
        return kCliUnreadable;
    }
    const QImage shown = DrawUnitFrame(contents.runs.front().pictures.front(), UnitDrawing{1, UnitLook::Plain});
    const QImage thumbnail = Fitted(shown, int(*size)).convertToFormat(QImage::Format_RGB888);

    // Encoded in memory first, so the file is opened only with every byte ready.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (thumbnail.isNull() || !thumbnail.save(&buffer, "PNG")) {
        PrintFileError(line.Positionals()[1], QStringLiteral("cannot encode the thumbnail"));
        return kCliFailed;
    }
    const QString out = CliFiles::Current()->ForWriting(line.Positionals()[1], QStringLiteral(".png"));
    // The one safe replacement of every writer: never over a FIFO or a
    // device, the old file kept whole on a full disk or a file size limit.
    const FileResult written = ReplaceFile(out, png);
    if (!written) {
        PrintFileError(out, QStringLiteral("cannot write: %1").arg(written.reason));
        return kCliFailed;
    }
    PrintResult(QString(),
                QJsonObject{{"file", GivenName(out)}, {"width", thumbnail.width()}, {"height", thumbnail.height()}});
    return kCliOk;
}

}  // namespace frameloom
