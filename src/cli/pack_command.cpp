/*
 * Makes a panel file from images. The output name settles the kind, the kind settles which frame
 * sizes are filled, and the pictures gather in two engine lists, large and small, that go to
 * WritePanelFile together. The output path is asked for only after the needed pictures have
 * loaded, so an unreadable image ends the command before anything is written.
 */
#include "cli/pack_command.h"

#include "cli/cli_command.h"
#include "cli/cli_files.h"
#include "cli/cli_output.h"
#include "cli/command_arguments.h"
#include "cli/terminal_progress.h"
#include "encoding/shell_quoting.h"
#include "engine/imaging_engine.h"
#include "panelfile/panel_file_writer.h"
#include "source/import_rules.h"

#include <QFileInfo>

namespace frameloom {

namespace {

// Loads image as a 24-bit picture of exactly width × height into list. The
// picture is read as the window's import reads it: by the file's own decoder,
// so a damaged file is refused rather than read by a laxer loader.
bool AddImage(ImagingEngine& list, const QString& image, int width, int height)
{
    ImagingEngine picture;
    QString reason;
    // The wanted size is passed to the loader, but the bitmap may still come back in another one,
    // hence the check further down.
    const int loaded = TestLoadSource(picture, image, SystemImportClock(), &reason, QSize(width, height));
    if (loaded != kImportOk || !picture.HasBitmap()) {
        PrintFileError(image, QStringLiteral("cannot read the picture: %1").arg(reason));
        return false;
    }
    // Resampling runs only when a dimension differs; a picture already of the frame size goes into
    // the list as loaded.
    if ((picture.BitmapWidth() != width || picture.BitmapHeight() != height)
        && picture.Size(width, height) != kEngineOk) {
        PrintFileError(image, QStringLiteral("cannot resample the picture"));
        return false;
    }
    list.InsertBitmapListItem(-1, picture.Bitmap());
    return true;
}

}  // namespace

const char kPackSynopsis[] = "OUT IMAGE...";
const char kPackSummary[] = "make a panel file of OUT's kind (.qpa .qpb .qpl .qpm .qpw) from images";

int RunPackCommand(const QStringList& arguments)
{
    CommandArguments line("pack", kPackSynopsis, kPackSummary);
    line.AddFormat(QStringLiteral("qpa, qpb, qpl, qpm or qpw"));
    if (const std::optional<int> done = line.Parse(arguments, 2, -1))
        return *done;
    const QString& given = line.Positionals()[0];
    // given stays as typed, for messages and the output path, while the kind and the suffix are
    // taken from kindName; the two differ when OUT is "-".
    const std::optional<QString> kindName = line.FormatName(given);
    if (!kindName)
        return kCliUsageError;
    const std::optional<PanelFileKind> kind = PanelFileKindFromFileName(*kindName);
    if (!kind)
        return line.UsageError(
            QStringLiteral("%1 is not a panel file name (.qpa .qpb .qpl .qpm .qpw)").arg(QuotedArgument(*kindName)));
    const PanelFileKindInfo& info = KindInfo(*kind);
    // The count includes OUT, so a pair needs three; Parse has only made sure of two.
    if (*kind == PanelFileKind::Pair && line.Positionals().size() < 3)
        return line.UsageError(QStringLiteral("a pair needs two images, a large and a small one"));

    CliFiles& files = *CliFiles::Current();
    QStringList images;
    for (const QString& image : line.Positionals().mid(1))
        images << files.ForReading(image);
    TerminalProgress progress(QStringLiteral("packing %1").arg(Named(given)));

    ImagingEngine large;
    ImagingEngine small;
    bool loaded = true;
    if (*kind == PanelFileKind::Pair) {
        // A failed large picture skips the small one, so just one error is printed. Images after
        // the second are not loaded.
        loaded = AddImage(large, images[0], kLargeFrameWidth, kLargeFrameHeight)
                 && AddImage(small, images[1], kSmallFrameWidth, kSmallFrameHeight);
    } else {
        // Only one list is filled here; the other stays empty but is still handed to the writer.
        ImagingEngine& list = info.hasLarge ? large : small;
        const int width = info.hasLarge ? kLargeFrameWidth : kSmallFrameWidth;
        const int height = info.hasLarge ? kLargeFrameHeight : kSmallFrameHeight;
        // A still given five images loads the first alone, and its progress counts to 1 rather
        // than 5.
        const qsizetype used = info.animation ? images.size() : 1;
        progress.SetStep(QStringLiteral("reading pictures"));
        for (qsizetype i = 0; i < used && loaded; ++i) {
            progress.Continue(i, used);
            loaded = AddImage(list, images[i], width, height);
        }
    }
    // AddImage has already printed the reason.
    if (!loaded)
        return kCliFailed;

    const QString out = files.ForWriting(given, QLatin1Char('.') + QFileInfo(*kindName).suffix());
    PrintingSizeLimitReporter reporter(out);
    QString reason;
    progress.SetStep(QStringLiteral("encoding"));
    const PanelFileStatus result = WritePanelFile(out, large, small, &reporter, &reason, nullptr, &progress);
    if (result != PanelFileStatus::Ok) {
        // The reporter may have printed the size limit message already; a second error for the
        // same failure is left out.
        if (!reporter.Reported())
            PrintFileError(out, reason);
        return kCliFailed;
    }
    const int pictures = large.BitmapListCount() + small.BitmapListCount();
    PrintResult(QStringLiteral("%1: %2 written").arg(Named(out), QLatin1String(info.description)),
                QJsonObject{{"file", GivenName(out)},
                            {"kind", QLatin1String(info.code)},
                            {"kind_description", QLatin1String(info.description)},
                            {"pictures", pictures},
                            {"bytes", QFileInfo(out).size()}});
    return kCliOk;
}

}  // namespace frameloom
