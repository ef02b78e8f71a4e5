/*
 * Runs the export command, which writes either one animation file or a folder of PNGs.
 * RunExportDispatch parses the arguments and chooses by OUT: a dash, --format or an animation
 * extension leads to exportAnimation, and other names are taken as a folder for ExportPictures.
 * Both paths read the panel file through ReadNamedPanelFile before they ask CliFiles for the place
 * to write. Usage errors, unreadable input and failed writes end in different exit codes.
 */
#include "cli/export_dispatch.h"

#include "animation/unit_animation.h"
#include "cli/cli_command.h"
#include "cli/cli_files.h"
#include "cli/cli_output.h"
#include "cli/command_arguments.h"
#include "cli/export_command.h"
#include "cli/terminal_progress.h"
#include "panelfile/panel_file_reader.h"

#include <QFileInfo>

namespace frameloom {

namespace {

void declare(CommandArguments& line)
{
    // The ranges and defaults in these help texts are typed out, while the checks use constants
    // such as kUnitScaleMin and kMaxFrameMs. A change to a constant has to be repeated here.
    line.AddValue(QStringLiteral("scale"), QStringLiteral("N"),
                  QStringLiteral("enlarge by N whole pixels, 1..8 (default 1, or 3 with --dots)"));
    line.AddFlag(QStringLiteral("dots"),
                 QStringLiteral("draw the unit's dot matrix: each pixel a dot, with dark gaps between them"));
    line.AddValue(QStringLiteral("rate"), QStringLiteral("MS"),
                  QStringLiteral("milliseconds a frame, 1..65535 (default 100, the preview's period; "
                                 "1000 for stills)"));
    line.AddFlag(QStringLiteral("small"),
                 QStringLiteral("of a pair (.qpw), the small picture instead of the large one"));
    line.AddFormat(QStringLiteral("gif, apng, webp or mp4"));
}

// Needs a line already parsed with two positionals. formatName differs from OUT when writing to
// standard output: OUT is "-" while formatName is, for example, "-.gif".
int exportAnimation(const CommandArguments& line, const QString& formatName, AnimationFormat format)
{
    CliFiles& files = *CliFiles::Current();
    const QString& in = line.Positionals()[0];
    const QString& out = line.Positionals()[1];
    const bool dots = line.IsSet(QStringLiteral("dots"));
    // Checked before the file is read, since it depends on the arguments alone. The rate has to
    // wait, because its default depends on the kind of file.
    const std::optional<long long> scale =
        line.Number(QStringLiteral("scale"), kUnitScaleMin, kUnitScaleMax, dots ? kUnitScaleDefault : 1);
    if (!scale)
        return kCliUsageError;

    const std::optional<PanelFileContents> read = ReadNamedPanelFile(in);
    if (!read)
        return kCliUnreadable;
    const PanelFileContents& contents = *read;
    const bool small = line.IsSet(QStringLiteral("small"));
    if (small && contents.kind != PanelFileKind::Pair)
        return line.UsageError(QStringLiteral("--small is for pairs (.qpw)"));
    // In a pair, run 0 is the large picture and run 1 the small one. The size test below comes
    // first so that runs[which] is not touched when the second run is absent.
    const std::size_t which = small ? 1 : 0;
    if (contents.runs.size() <= which || contents.runs[which].pictures.empty()) {
        PrintFileError(in, QStringLiteral("holds no picture that can be read; nothing written"));
        return kCliUnreadable;
    }
    const PanelRun& run = contents.runs[which];
    // A run that stopped early is not a failure as long as it holds a picture: the warning goes to
    // standard error and the animation is made from what was read. With 3 of 5 pictures read, it
    // has 3 frames and the command can still return kCliOk.
    if (!run.complete)
        PrintFileError(in, QStringLiteral("%1 of %2 pictures read (%3); the animation holds those")
                               .arg(run.pictures.size())
                               .arg(run.expected)
                               .arg(run.error));

    const bool animation = KindInfo(contents.kind).animation;
    // The fallback follows the file's kind, not the number of pictures: kinds marked as animation
    // get the preview's period, the others the longer still period.
    const std::optional<long long> rate =
        line.Number(QStringLiteral("rate"), kMinFrameMs, kMaxFrameMs, animation ? kAnimationFrameMs : kStillFrameMs);
    if (!rate)
        return kCliUsageError;

    AnimationRequest request;
    request.format = format;
    // The narrowing to int is harmless because Number has already limited scale, and likewise
    // rate, to small ranges.
    request.drawing = UnitDrawing{int(*scale), dots ? UnitLook::Dots : UnitLook::Plain};
    request.frameMilliseconds = int(*rate);
    QString reason;
    // The suffix comes from formatName because OUT may be "-", which has none: "-.gif" gives
    // ".gif". The returned path is the one to write to and to measure afterwards, while messages
    // about success name OUT.
    const QString written = files.ForWriting(out, QLatin1Char('.') + QFileInfo(formatName).suffix());
    TerminalProgress progress(QStringLiteral("writing %1").arg(Named(out)));
    if (!WriteUnitAnimation(written, run.pictures, request, &reason, &progress)) {
        // The path handed to the writer is passed here, not OUT, so that PrintFileError can strip
        // it if the reason begins with it.
        PrintFileError(written, reason);
        return kCliFailed;
    }
    // Computed from the first picture with the same drawing settings as the request, so the
    // reported size includes the enlargement.
    const QSize size = UnitPictureSize(run.pictures.front().size(), request.drawing);
    // Built after the write has succeeded, because "bytes" is read from the finished file.
    PrintResult(QStringLiteral("%1: %2 of %3 frames, %4 x %5, %6 ms a frame, written")
                    .arg(Named(out), QLatin1String(AnimationDescription(format)))
                    .arg(run.pictures.size())
                    .arg(size.width())
                    .arg(size.height())
                    .arg(*rate),
                QJsonObject{{"file", GivenName(out)},
                            {"format", QLatin1String(AnimationExtension(format))},
                            {"format_description", QLatin1String(AnimationDescription(format))},
                            {"frames", qint64(run.pictures.size())},
                            {"width", size.width()},
                            {"height", size.height()},
                            {"frame_ms", qint64(*rate)},
                            {"bytes", QFileInfo(written).size()}});
    return kCliOk;
}

}  // namespace

// The header declares both constants extern, and including it is what makes them visible to other
// sources. A const at namespace scope would otherwise be local to this one.
const char kExportSynopsis[] = "FILE OUT.gif|.apng|.webp|.mp4 [--scale N] [--dots] [--rate MS] | FILE DIR";
const char kExportSummary[] =
    "write a panel file's pictures as one animation in the colours the unit shows (GIF keeps the "
    "palette exactly, APNG and WebP are lossless, MP4 is H.264), or each picture as a PNG into DIR";

int RunExportDispatch(const QStringList& arguments)
{
    CommandArguments line("export", kExportSynopsis, kExportSummary);
    declare(line);
    // A value here means the command is over, including status 0 after --help, so it is returned
    // as it is.
    if (const std::optional<int> done = line.Parse(arguments, 2, 2))
        return *done;
    const QString& out = line.Positionals()[1];
    // --format leads here even when OUT is a plain name, so that FormatName can compare the two.
    // "--format gif pics" is therefore a usage error and does not create a folder called pics.
    if (out == QLatin1String("-") || line.IsSet(QStringLiteral("format"))) {
        const std::optional<QString> formatName = line.FormatName(out);
        if (!formatName)
            return kCliUsageError;
        const std::optional<AnimationFormat> format = AnimationFormatFromFileName(*formatName);
        if (!format)
            return line.UsageError(QStringLiteral("--format takes gif, apng, webp or mp4"));
        return exportAnimation(line, *formatName, *format);
    }
    if (const std::optional<AnimationFormat> format = AnimationFormatFromFileName(out))
        return exportAnimation(line, out, *format);
    // These options have no effect on PNG export, so they are refused rather than silently
    // ignored. --quiet and --json are not in the list because they apply to both forms.
    for (const char* option : {"scale", "dots", "rate", "small"})
        if (line.IsSet(QLatin1String(option)))
            return line.UsageError(
                QStringLiteral("--%1 is for animations (OUT ending in .gif .apng .webp or .mp4)").arg(option));

    // The file is read first: nothing is made for a file that cannot be read.
    const QString& in = line.Positionals()[0];
    const std::optional<PanelFileContents> contents = ReadNamedPanelFile(in);
    if (!contents)
        return kCliUnreadable;
    // A file read whole that holds no picture (a still whose one picture is
    // damaged) is as unreadable to an export as one that cannot be opened.
    if (const QString none = NoPictureToExport(*contents); !none.isEmpty()) {
        PrintFileError(in, none);
        return kCliUnreadable;
    }
    QString reason;
    // An empty path signals failure, with the cause in reason. On success the returned path, not
    // OUT, goes to ExportPictures, which turns it back into the given name for its messages.
    const QString folder = CliFiles::Current()->ForFolder(out, &reason);
    if (folder.isEmpty()) {
        PrintFileError(out, QStringLiteral("cannot create the folder: %1").arg(reason));
        return kCliFailed;
    }
    return ExportPictures(*contents, folder);
}

}  // namespace frameloom
