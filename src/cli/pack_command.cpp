/*
 * Builds a panel file directly from pictures, with the output name's extension deciding the kind.
 * RunPackCommand loads the pictures through AddImage into a large list, a small list or both, each
 * picture brought to the frame size of its list. Both lists then go to WritePanelFile, and one
 * that the kind does not use is passed without pictures. Nothing is written unless every picture
 * needed was loaded.
 */
#include "cli/pack_command.h"

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "engine/imaging_engine.h"
#include "panelfile/panel_file_writer.h"
#include "source/import_rules.h"

namespace frameloom {

namespace {

// Loads image as a 24-bit picture of exactly width × height into list. The
// picture is read as the window's import reads it: by the file's own decoder,
// so a damaged file is refused rather than read by a laxer loader.
bool AddImage(ImagingEngine& list, const QString& image, int width, int height)
{
    ImagingEngine picture;
    QString reason;
    const int loaded = TestLoadSource(picture, image, SystemImportClock(), &reason);
    if (loaded != kImportOk || !picture.HasBitmap()) {
        PrintLine(stderr, QStringLiteral("%1: cannot read the picture: %2").arg(image, reason));
        return false;
    }
    // A picture that already has the right size skips the resampling and keeps its pixels.
    if ((picture.BitmapWidth() != width || picture.BitmapHeight() != height)
        && picture.Size(width, height) != kEngineOk) {
        PrintLine(stderr, QStringLiteral("%1: cannot resample the picture").arg(image));
        return false;
    }
    list.InsertBitmapListItem(-1, picture.Bitmap());
    return true;
}

}  // namespace

int RunPackCommand(const QStringList& arguments)
{
    // From here on there is an output name and at least one image, so arguments[0] and images[0]
    // exist.
    if (arguments.size() < 2) {
        PrintLine(stderr, QStringLiteral("usage: frameloom-cli pack OUT IMAGE..."));
        return kCliUsageError;
    }
    const QString out = arguments[0];
    const QStringList images = arguments.mid(1);
    const std::optional<PanelFileKind> kind = PanelFileKindFromFileName(out);
    if (!kind) {
        PrintLine(stderr, QStringLiteral("%1: not a panel file extension (.qpa .qpb .qpl .qpm .qpw)")
                              .arg(out));
        return kPanelWriteFailed;
    }
    const PanelFileKindInfo& info = KindInfo(*kind);

    ImagingEngine large;
    ImagingEngine small;
    bool loaded = true;
    // The order matters: the first image fills the large list and the second the small one.
    // Further images are not read.
    if (*kind == PanelFileKind::Pair) {
        if (images.size() < 2) {
            PrintLine(stderr, QStringLiteral("%1: a pair needs two images, a large and a small one")
                                  .arg(out));
            return kPanelWriteFailed;
        }
        loaded = AddImage(large, images[0], kLargeFrameWidth, kLargeFrameHeight)
                 && AddImage(small, images[1], kSmallFrameWidth, kSmallFrameHeight);
    } else {
        ImagingEngine& list = info.hasLarge ? large : small;
        const int width = info.hasLarge ? kLargeFrameWidth : kSmallFrameWidth;
        const int height = info.hasLarge ? kLargeFrameHeight : kSmallFrameHeight;
        // A still takes only the first image, so three images given for a still leave two unread.
        // An animation takes them all, in the order given.
        const qsizetype used = info.animation ? images.size() : 1;
        // Loading stops at the first failure, which AddImage has already printed.
        for (qsizetype i = 0; i < used && loaded; ++i)
            loaded = AddImage(list, images[i], width, height);
    }
    if (!loaded)
        return kPanelWriteFailed;

    PrintingSizeLimitReporter reporter(out);
    QString reason;
    const int result = WritePanelFile(out, large, small, &reporter, &reason);
    if (result != kPanelFileOk) {
        // The reporter may have printed the problem already, and a second message is then left
        // out. The writer's result code becomes the return value.
        if (!reporter.Reported())
            PrintLine(stderr, reason);
        return result;
    }
    PrintLine(stdout, QStringLiteral("%1: %2 written").arg(out, QLatin1String(info.description)));
    return result;
}

}  // namespace frameloom
