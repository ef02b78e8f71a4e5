#include "cli/export_dispatch.h"

#include "animation/unit_animation.h"
#include "cli/cli_command.h"
#include "cli/cli_files.h"
#include "cli/cli_output.h"
#include "cli/command_arguments.h"
#include "cli/export_command.h"
#include "panelfile/panel_file_reader.h"

namespace frameloom {

namespace {

enum ExportAnimationResult : int {
    kExportFailed = 1,   // as the picture loop's write failure
};

void declare(CommandArguments& line)
{
    line.AddValue(QStringLiteral("scale"), QStringLiteral("N"),
                  QStringLiteral("enlarge by N whole pixels, 1..8 (default 1, or 3 with --dots)"));
    line.AddFlag(QStringLiteral("dots"),
                 QStringLiteral("draw the unit's dot matrix: each pixel a dot, with dark gaps between them"));
    line.AddValue(QStringLiteral("rate"), QStringLiteral("MS"),
                  QStringLiteral("milliseconds a frame, 1..65535 (default 100, the preview's period; "
                                 "1000 for stills)"));
    line.AddFlag(QStringLiteral("small"), QStringLiteral("of a pair (.qpw), the small picture instead of the large one"));
}

int exportAnimation(const CommandArguments& line, AnimationFormat format)
{
    CliFiles& files = *CliFiles::Current();
    const QString& in = line.Positionals()[0];
    const QString& out = line.Positionals()[1];
    const bool dots = line.IsSet(QStringLiteral("dots"));
    const std::optional<long long> scale =
        line.Number(QStringLiteral("scale"), kUnitScaleMin, kUnitScaleMax, dots ? kUnitScaleDefault : 1);
    if (!scale)
        return kCliUsageError;

    const PanelFileContents contents = ReadPanelContents(files.ForReading(in));
    if (contents.result != kPanelFileOk) {
        PrintLine(stderr, contents.error);
        return contents.result;
    }
    const bool small = line.IsSet(QStringLiteral("small"));
    if (small && contents.kind != PanelFileKind::Pair)
        return line.UsageError(QStringLiteral("--small is for pairs (.qpw)"));
    const std::size_t which = small ? 1 : 0;
    if (contents.runs.size() <= which || contents.runs[which].pictures.empty()) {
        PrintLine(stderr, QStringLiteral("%1: holds no picture that can be read; nothing written").arg(in));
        return kPanelReadFailed;
    }
    const PanelRun& run = contents.runs[which];
    if (!run.complete)
        PrintLine(stderr, QStringLiteral("%1: %2 of %3 pictures read (%4); the animation holds those")
                              .arg(in)
                              .arg(run.pictures.size())
                              .arg(run.expected)
                              .arg(run.error));

    const bool animation = KindInfo(contents.kind).animation;
    const std::optional<long long> rate = line.Number(QStringLiteral("rate"), kMinFrameMs, kMaxFrameMs,
                                                      animation ? kAnimationFrameMs : kStillFrameMs);
    if (!rate)
        return kCliUsageError;

    AnimationRequest request;
    request.format = format;
    request.drawing = UnitDrawing{int(*scale), dots ? UnitLook::Dots : UnitLook::Plain};
    request.frameMilliseconds = int(*rate);
    QString reason;
    if (!WriteUnitAnimation(files.ForWriting(out), run.pictures, request, &reason)) {
        PrintLine(stderr, reason);
        return kExportFailed;
    }
    const QSize size = UnitPictureSize(run.pictures.front().size(), request.drawing);
    PrintLine(stdout, QStringLiteral("%1: %2 of %3 frames, %4 x %5, %6 ms a frame, written")
                          .arg(out, QLatin1String(AnimationDescription(format)))
                          .arg(run.pictures.size())
                          .arg(size.width())
                          .arg(size.height())
                          .arg(*rate));
    return 0;
}

}  // namespace

const char kExportSynopsis[] = "FILE OUT.gif|.apng|.webp|.mp4 [--scale N] [--dots] [--rate MS] | FILE DIR";
const char kExportSummary[] =
    "write a panel file's pictures as one animation in the colours the unit shows (GIF keeps the "
    "palette exactly, APNG and WebP are lossless, MP4 is H.264), or each picture as a PNG into DIR";

int RunExportDispatch(const QStringList& arguments)
{
    CommandArguments line("export", kExportSynopsis, kExportSummary);
    declare(line);
    if (const std::optional<int> done = line.Parse(arguments, 2, 2))
        return *done;
    if (const std::optional<AnimationFormat> format = AnimationFormatFromFileName(line.Positionals()[1]))
        return exportAnimation(line, *format);
    for (const char* option : {"scale", "dots", "rate", "small"})
        if (line.IsSet(QLatin1String(option)))
            return line.UsageError(
                QStringLiteral("--%1 is for animations (OUT ending in .gif .apng .webp or .mp4)").arg(option));

    CliFiles& files = *CliFiles::Current();
    const QString folder = files.ForFolder(line.Positionals()[1]);
    if (folder.isEmpty()) {
        PrintLine(stderr, QStringLiteral("%1: cannot create the folder").arg(line.Positionals()[1]));
        return kExportFailed;
    }
    return RunExportCommand({files.ForReading(line.Positionals()[0]), folder});
}

}  // namespace frameloom
