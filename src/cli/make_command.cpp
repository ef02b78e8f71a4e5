#include "cli/make_command.h"

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "generate/creation_pattern.h"
#include "generate/crop_geometry.h"
#include "generate/frame_control_source.h"
#include "generate/frame_generator.h"
#include "output/output_sequences.h"
#include "output/panel_save.h"
#include "panelfile/panel_file_writer.h"
#include "source/frame_control.h"
#include "source/import_rules.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace frameloom {

namespace {

enum MakeDefaults : int {
    kDefaultMovieFrames = 55,   // the preset of the frames-to-create field
    kDefaultFrameHeight = 54,   // the settings file's default Panel/Height
    kMaxZoomPercent = 6400,
};

enum MakeResult : int { kMakeOk = 0, kMakeFailed = 1 };

struct RectArgument {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::optional<int> frame;
};

struct MakeOptions {
    QString out;
    QStringList sources;
    std::optional<RectArgument> start;
    std::optional<RectArgument> end;
    int zoom = 100;
    std::optional<int> frames;
    int pattern = 0;
    std::optional<quint32> seed;
    int height = kDefaultFrameHeight;
};

int usage(const QString& problem)
{
    PrintLine(stderr, QStringLiteral("frameloom-cli make: %1").arg(problem));
    PrintLine(stderr, QStringLiteral(
        "usage: frameloom-cli make -o OUT.qpa|.qpb|.qpl|.qpm SOURCE... [--start L,T,R,B[@FRAME]] "
        "[--end L,T,R,B[@FRAME]] [--zoom PCT] [--frames N] [--pattern 0..7] [--seed S] [--height ROWS]"));
    return kCliUsageError;
}

std::optional<long long> number(const QString& text)
{
    bool ok = false;
    const long long v = text.toLongLong(&ok);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

std::optional<RectArgument> parseRect(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d+),(\\d+),(\\d+),(\\d+)(?:@(\\d+))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    RectArgument r;
    int* fields[] = {&r.left, &r.top, &r.right, &r.bottom};
    for (int i = 0; i < 4; ++i) {
        const std::optional<long long> v = number(m.captured(i + 1));
        if (!v || *v > kMaxPictureSide * (kMaxZoomPercent / 100))
            return std::nullopt;
        *fields[i] = int(*v);
    }
    if (m.hasCaptured(5)) {
        const std::optional<long long> f = number(m.captured(5));
        if (!f || *f < 1 || *f > 1'000'000'000)
            return std::nullopt;
        r.frame = int(*f);
    }
    if (r.left >= r.right || r.top >= r.bottom)
        return std::nullopt;
    return r;
}

// Parses the arguments; nullopt after printing the usage error.
std::optional<MakeOptions> parse(const QStringList& arguments, int& status)
{
    MakeOptions o;
    status = kCliUsageError;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        auto bounded = [&](long long lo, long long hi) -> std::optional<long long> {
            const std::optional<QString> v = value();
            const std::optional<long long> n = v ? number(*v) : std::nullopt;
            if (!n || *n < lo || *n > hi)
                return std::nullopt;
            return n;
        };
        if (a == QLatin1String("-o")) {
            const std::optional<QString> v = value();
            if (!v)
                return usage(QStringLiteral("-o needs a file name")), std::nullopt;
            o.out = *v;
        } else if (a == QLatin1String("--start") || a == QLatin1String("--end")) {
            const std::optional<QString> v = value();
            const std::optional<RectArgument> r = v ? parseRect(*v) : std::nullopt;
            if (!r)
                return usage(QStringLiteral("%1 needs L,T,R,B[@FRAME] with L < R and T < B").arg(a)),
                       std::nullopt;
            (a == QLatin1String("--start") ? o.start : o.end) = r;
        } else if (a == QLatin1String("--zoom")) {
            const auto v = bounded(1, kMaxZoomPercent);
            if (!v)
                return usage(QStringLiteral("--zoom needs a percentage 1..%1").arg(int(kMaxZoomPercent))),
                       std::nullopt;
            o.zoom = int(*v);
        } else if (a == QLatin1String("--frames")) {
            const auto v = bounded(1, kMovieMaxFrames);
            if (!v)
                return usage(QStringLiteral("--frames needs a number 1..%1").arg(int(kMovieMaxFrames))),
                       std::nullopt;
            o.frames = int(*v);
        } else if (a == QLatin1String("--pattern")) {
            const auto v = bounded(0, kCreationPatternCount - 1);
            if (!v)
                return usage(QStringLiteral("--pattern needs 0..%1").arg(kCreationPatternCount - 1)),
                       std::nullopt;
            o.pattern = int(*v);
        } else if (a == QLatin1String("--seed")) {
            const auto v = bounded(0, 0xFFFFFFFFLL);
            if (!v)
                return usage(QStringLiteral("--seed needs a number 0..4294967295")), std::nullopt;
            o.seed = quint32(*v);
        } else if (a == QLatin1String("--height")) {
            const auto v = bounded(0, FrameGeometry::kHeight);
            if (!v)
                return usage(QStringLiteral("--height needs 0..%1 rows").arg(int(FrameGeometry::kHeight))),
                       std::nullopt;
            o.height = int(*v);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return usage(QStringLiteral("unknown option \"%1\"").arg(a)), std::nullopt;
        } else {
            o.sources << a;
        }
    }
    if (o.out.isEmpty())
        return usage(QStringLiteral("-o OUT is missing")), std::nullopt;
    if (o.sources.isEmpty())
        return usage(QStringLiteral("no SOURCE given")), std::nullopt;
    status = kMakeOk;
    return o;
}

// Commits a rectangle on its frame as the window does when its button comes
// up: frame, zoom and the size of the picture it was marked on.
std::optional<CropRect> commit(const RectArgument& a, int frame, int zoom, TFrameControl& list,
                               const QString& which)
{
    if (frame < 1 || frame > list.TotalFrames()) {
        PrintLine(stderr, QStringLiteral("frameloom-cli make: the %1 frame %2 is not among the %3 "
                                         "source frames")
                              .arg(which)
                              .arg(frame)
                              .arg(list.TotalFrames()));
        return std::nullopt;
    }
    const ImagingEngine* cache = list.SelectFrame(frame - 1);
    if (!cache || !cache->HasBitmap()) {
        PrintLine(stderr, QStringLiteral("frameloom-cli make: source frame %1 cannot be decoded")
                              .arg(frame));
        return std::nullopt;
    }
    CropRect r;
    r.Left = a.left;
    r.Top = a.top;
    r.Right = a.right;
    r.Bottom = a.bottom;
    r.Frame = frame;
    r.Zoom = zoom;
    r.ImageWidth = cache->SrcWidth() > 0 ? cache->SrcWidth() : cache->BitmapWidth();
    r.ImageHeight = cache->SrcHeight() > 0 ? cache->SrcHeight() : cache->BitmapHeight();
    r.Marked = true;
    return r;
}

}  // namespace

int RunMakeCommand(const QStringList& arguments)
{
    int status = kMakeOk;
    const std::optional<MakeOptions> parsed = parse(arguments, status);
    if (!parsed)
        return status;
    const MakeOptions& o = *parsed;

    const std::optional<PanelFileKind> kind = PanelFileKindFromFileName(o.out);
    if (!kind || *kind == PanelFileKind::Pair)
        return usage(QStringLiteral("%1: make writes .qpa .qpb .qpl or .qpm files").arg(o.out));
    const PanelFileKindInfo& info = KindInfo(*kind);
    const bool large = info.hasLarge;
    const WorkMode mode = info.animation ? WorkMode::Movie : WorkMode::Still;
    const int n = o.frames.value_or(info.animation ? int(kDefaultMovieFrames) : 1);
    if (!info.animation && n != 1)
        return usage(QStringLiteral("a still is one frame; --frames must be 1 for %1").arg(o.out));

    // Each source is test-loaded first, so a damaged file is named and
    // nothing is generated from a list with holes in it.
    if (CheckImportLimits(o.sources) != ImportLimit::Ok) {
        PrintLine(stderr, QStringLiteral("frameloom-cli make: too many or too large sources "
                                         "(fewer than %1 files, under 1 GiB in all)")
                              .arg(int(kMaxImportFiles)));
        return kMakeFailed;
    }
    TFrameControl list;
    for (const QString& source : o.sources) {
        ImagingEngine work;
        const int loaded = TestLoadSource(work, source, SystemImportClock());
        if (loaded != 0) {
            PrintLine(stderr, QStringLiteral("%1: cannot read the source (code %2)").arg(source).arg(loaded));
            return kMakeFailed;
        }
        list.InsertAfter(source, o.zoom);
    }
    if (list.TotalFrames() == 0) {
        PrintLine(stderr, QStringLiteral("frameloom-cli make: the sources hold no frames"));
        return kMakeFailed;
    }

    // Without --start, the rectangle the window starts with after an import:
    // the largest frame-shaped one at the top-left of the first picture.
    const ImagingEngine* first = list.SelectFrame(0);
    RectArgument startArg;
    if (o.start) {
        startArg = *o.start;
    } else {
        const CropRect d = DefaultCropRect(large, first ? first->BitmapWidth() * o.zoom / 100 : 0,
                                           first ? first->BitmapHeight() * o.zoom / 100 : 0);
        startArg.right = d.Right;
        startArg.bottom = d.Bottom;
    }
    RectArgument endArg = o.end.value_or(startArg);
    if (!o.end)
        endArg.frame.reset();
    const std::optional<CropRect> start =
        commit(startArg, startArg.frame.value_or(1), o.zoom, list, QStringLiteral("start"));
    const std::optional<CropRect> end =
        commit(endArg, endArg.frame.value_or(mode == WorkMode::Movie ? list.TotalFrames() : start ? start->Frame : 1),
               o.zoom, list, QStringLiteral("end"));
    if (!start || !end)
        return kMakeFailed;

    OutputSequences sequences(FrameGeometry::kLargeWidth, o.height);
    sequences.SelectSize(large ? FrameSize::Large : FrameSize::Small, mode);
    GeneratorFrame frame;
    frame.large = large;
    frame.frameWidth = sequences.FrameWidth();
    frame.frameHeight = sequences.FrameHeight();

    FrameControlSource frames(list);
    SeededRandom random(o.seed.value_or(ClockSeed()));
    FrameGenerator generator(frames, sequences.Current(), random);
    if (!generator.CutEnds(*start, *end, frame)) {
        PrintLine(stderr, QStringLiteral("frameloom-cli make: the start or end picture cannot be cut"));
        return kMakeFailed;
    }
    generator.Run(n, o.pattern, 0);
    sequences.UpdateFrameRange(mode);

    ImagingEngine largeList;
    ImagingEngine smallList;
    CollectSaveLists(sequences, mode, largeList, smallList);
    PrintingSizeLimitReporter reporter(o.out);
    QString reason;
    const int result = WritePanelFile(o.out, largeList, smallList, &reporter, &reason);
    if (result != kPanelFileOk) {
        if (!reporter.Reported())
            PrintLine(stderr, QStringLiteral("%1: %2").arg(o.out, reason));
        return kMakeFailed;
    }
    PrintLine(stdout, QStringLiteral("%1: %2 of %3 frames written")
                          .arg(o.out, QLatin1String(info.description))
                          .arg(sequences.Current().Count()));
    return kMakeOk;
}

}  // namespace frameloom
