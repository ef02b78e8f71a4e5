#include "cli/thumbnail_command.h"

#include "cli/cli_command.h"
#include "cli/cli_files.h"
#include "cli/cli_output.h"
#include "cli/command_arguments.h"
#include "panelfile/panel_file_reader.h"
#include "unitview/unit_drawing.h"

#include <QBuffer>
#include <QSaveFile>

#include <algorithm>

namespace frameloom {

namespace {

enum ThumbnailLimits : int {
    kMinThumbnailSize = 1,
    kMaxThumbnailSize = 4096,
};

enum ThumbnailResult : int { kThumbnailWriteFailed = 1 };

// picture (1:1 in the unit's colours) made to fit size x size.
QImage Fitted(const QImage& picture, int size)
{
    const int side = std::max(picture.width(), picture.height());
    if (side <= size) {
        const int factor = size / side;
        return picture.scaled(picture.width() * factor, picture.height() * factor, Qt::IgnoreAspectRatio,
                              Qt::FastTransformation);
    }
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
        return line.UsageError(QStringLiteral("SIZE must be a number of pixels %1..%2, not \"%3\"")
                                   .arg(int(kMinThumbnailSize))
                                   .arg(int(kMaxThumbnailSize))
                                   .arg(line.Positionals()[2]));
    CliFiles& files = *CliFiles::Current();
    const PanelFileContents contents = ReadPanelContents(files.ForReading(line.Positionals()[0]));
    if (contents.result != kPanelFileOk) {
        PrintLine(stderr, contents.error);
        return contents.result;
    }
    if (contents.runs.empty() || contents.runs.front().pictures.empty()) {
        const QString why = contents.runs.empty() || contents.runs.front().error.isEmpty()
                                ? QStringLiteral("holds no picture")
                                : QStringLiteral("its first picture cannot be read: %1")
                                      .arg(contents.runs.front().error);
        PrintLine(stderr, QStringLiteral("%1: %2; no thumbnail written").arg(line.Positionals()[0], why));
        return kPanelReadFailed;
    }
    const QImage shown = DrawUnitFrame(contents.runs.front().pictures.front(), UnitDrawing{1, UnitLook::Plain});
    const QImage thumbnail = Fitted(shown, int(*size)).convertToFormat(QImage::Format_RGB888);

    // Encoded in memory first, so the file is opened only with every byte ready.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (thumbnail.isNull() || !thumbnail.save(&buffer, "PNG")) {
        PrintLine(stderr, QStringLiteral("%1: cannot encode the thumbnail").arg(line.Positionals()[1]));
        return kThumbnailWriteFailed;
    }
    const QString out = files.ForWriting(line.Positionals()[1]);
    QSaveFile file(out);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.flush()
        || !file.commit()) {
        PrintLine(stderr, QStringLiteral("%1: cannot write: %2").arg(out, file.errorString()));
        return kThumbnailWriteFailed;
    }
    return 0;
}

}  // namespace frameloom
