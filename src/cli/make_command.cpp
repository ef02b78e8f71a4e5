/*
 * Turns one command line into one panel file, in stages that each stop the run when they fail. The
 * arguments first become a MakePlan, so usage errors end the command before a source is opened.
 * The sources then fill a SourceList, two crop rectangles are committed on its frames, and the
 * generator fills the current sequence of an OutputSequences. The recipe of effect and text is
 * applied to that sequence, and only then are the output's folder and file written. The plan, the
 * source list and the sequences live in RunMakeCommand and are passed by reference from stage to
 * stage.
 */
#include "cli/make_command.h"

#include "cli/cli_command.h"
#include "cli/cli_files.h"
#include "cli/cli_output.h"
#include "cli/command_arguments.h"
#include "cli/make_names.h"
#include "cli/make_recipe.h"
#include "cli/terminal_progress.h"
#include "encoding/shell_quoting.h"
#include "generate/create_frames.h"
#include "generate/creation_pattern.h"
#include "generate/crop_geometry.h"
#include "generate/source_list_frames.h"
#include "output/output_sequences.h"
#include "output/panel_save.h"
#include "panelfile/panel_file_writer.h"
#include "source/import_rules.h"
#include "source/movie_frames.h"
#include "source/source_list.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QRegularExpression>

#include <optional>
#include <variant>

namespace frameloom {

namespace {

// The enumeration is unscoped so that its values work as plain ints. kMaxZoomPercent bounds --zoom
// and also, as a factor of 6400 / 100 = 64, the coordinates parseRect accepts.
enum MakeDefaults : int {
    kDefaultMovieFrames = 55,  // the preset of the frames-to-create field
    kDefaultFrameHeight = 54,  // the settings file's default Panel/Height
    kMaxZoomPercent = 6400,
};

// A rectangle as typed, before it is tied to a picture. frame counts from 1 and stays empty
// without @FRAME, because the start and the end rectangle fall back to different frames.
struct RectArgument {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::optional<int> frame;
};

// The optional members keep "not given" apart from any value, since their defaults depend on
// things known later: frames on the kind of the file, end on start, seed on the clock. readSources
// replaces the entries of sources with the names it reads from.
struct MakeOptions {
    QString out;
    QStringList sources;
    std::optional<RectArgument> start;
    std::optional<RectArgument> end;
    int zoom = 100;
    std::optional<int> frames;
    CreationPattern pattern = CreationPattern::TrackOneWay;
    std::optional<quint32> seed;
    int height = kDefaultFrameHeight;
    QString textRange;  // the A-B of --frames: the frames the text goes into
};

// Returns nullopt for anything malformed and leaves the message to the caller. "10,20,109,73@3"
// gives left 10, top 20, right 109, bottom 73 and frame 3; "10,20,10,73" is refused because left
// is not below right.
std::optional<RectArgument> parseRect(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+),(\\d+),(\\d+),(\\d+)(?:@(\\d+))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    RectArgument r;
    int* fields[] = {&r.left, &r.top, &r.right, &r.bottom};
    for (int i = 0; i < 4; ++i) {
        const std::optional<long long> v = ParseNumber(m.captured(i + 1));
        // Coordinates may be in viewer pixels, so the limit is the largest picture side times the
        // largest zoom factor. The test comes before the cast, which keeps the value within int.
        if (!v || *v > kMaxPictureSide * (kMaxZoomPercent / 100))
            return std::nullopt;
        *fields[i] = int(*v);
    }
    // Group 5 is captured only when @FRAME was typed. The upper bound just keeps the number in an
    // int; whether the sources have such a frame is tested in commit, once they are read.
    if (m.hasCaptured(5)) {
        const std::optional<long long> f = ParseNumber(m.captured(5));
        if (!f || *f < 1 || *f > 1'000'000'000)
            return std::nullopt;
        r.frame = int(*f);
    }
    // Right and bottom are the last column and row, not one past them, so this asks for at least
    // two columns and two rows.
    if (r.left >= r.right || r.top >= r.bottom)
        return std::nullopt;
    return r;
}

// Declares the options of cutting and creating only; DeclareRecipeOptions adds those of effect and
// text to the same line. The names must match the strings parse asks for.
void declare(CommandArguments& line)
{
    line.Add(QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")},
                                QStringLiteral("the panel file to write; its extension picks the kind"),
                                QStringLiteral("OUT")));
    line.AddValue(QStringLiteral("start"), QStringLiteral("L,T,R,B[@FRAME]"),
                  QStringLiteral("the start rectangle: left, top, last column and last row, on source "
                                 "frame FRAME (default 1)"));
    line.AddValue(QStringLiteral("end"), QStringLiteral("L,T,R,B[@FRAME]"),
                  QStringLiteral("the end rectangle (default the start rectangle on the last frame)"));
    line.AddValue(QStringLiteral("zoom"), QStringLiteral("PCT"),
                  QStringLiteral("the viewer zoom the rectangles are given at (default 100)"));
    line.AddValue(QStringLiteral("frames"), QStringLiteral("N|A-B"),
                  QStringLiteral("N: frames to create (default 55 for animations, 1 for stills); A-B: the "
                                 "frames the text goes into (default all)"));
    line.AddValue(QStringLiteral("pattern"), QStringLiteral("0..7|NAME"), QStringLiteral("the creation pattern"));
    line.AddValue(QStringLiteral("seed"), QStringLiteral("S"), QStringLiteral("the dissolve's random seed"));
    line.AddValue(QStringLiteral("height"), QStringLiteral("ROWS"),
                  QStringLiteral("rows the dissolve and wipes work on (default 54)"));
    line.AddFormat(QStringLiteral("qpa, qpb, qpl or qpm"));
}

// Reads the options; nullopt after printing the usage error.
std::optional<MakeOptions> parse(const CommandArguments& line)
{
    MakeOptions o;
    o.out = line.Value(QStringLiteral("o"));
    o.sources = line.Positionals();
    for (const char* which : {"start", "end"}) {
        const QString name = QLatin1String(which);
        if (!line.IsSet(name))
            continue;
        const std::optional<RectArgument> r = parseRect(line.Value(name));
        // The comma expression prints the message, drops the status UsageError returns and yields
        // nullopt; planOf turns that into kCliUsageError. The same form is used for the other
        // errors below.
        if (!r)
            return line.UsageError(QStringLiteral("--%1 needs L,T,R,B[@FRAME] with L < R and T < B").arg(name)),
                   std::nullopt;
        (name == QLatin1String("start") ? o.start : o.end) = r;
    }
    // --frames has two meanings and may be given once for each: "--frames 20 --frames 5-12"
    // creates 20 frames and puts the text into 5 to 12. Of several values of the same form the
    // last one counts.
    for (const QString& value : line.Values(QStringLiteral("frames"))) {
        // A minus at position 0 is a sign, not a range, so "-5" goes on to the number test and is
        // refused there. The range itself is checked later, in ParseRecipe.
        if (value.indexOf(QLatin1Char('-')) > 0) {
            o.textRange = value;
            continue;
        }
        const std::optional<long long> n = ParseNumber(value);
        if (!n || *n < 1 || *n > kMovieMaxFrames)
            return line.UsageError(QStringLiteral("--frames needs a number 1..%1 or a range A-B, not %2")
                                       .arg(int(kMovieMaxFrames))
                                       .arg(QuotedArgument(value))),
                   std::nullopt;
        o.frames = int(*n);
    }
    // A name is tried first and anything else is read as a number, so "wipe-down" and "4" choose
    // the same pattern.
    const std::optional<int> named = ItemNamed(PatternNames(), line.Value(QStringLiteral("pattern")));
    const auto pattern = named ? std::optional<long long>(*named)
                               : line.Number(QStringLiteral("pattern"), 0, kCreationPatternCount - 1, 0);
    const auto zoom = line.Number(QStringLiteral("zoom"), 1, kMaxZoomPercent, 100);
    const auto height = line.Number(QStringLiteral("height"), 0, FrameGeometry::kHeight, kDefaultFrameHeight);
    const auto seed = line.Number(QStringLiteral("seed"), 0, 0xFFFFFFFFLL, 0);
    // The four values are read before any is tested, so one wrong number does not keep the others
    // from being looked at.
    if (!zoom || !pattern || !height || !seed)
        return std::nullopt;
    o.zoom = int(*zoom);
    o.pattern = CreationPattern(*pattern);
    o.height = int(*height);
    // The seed is stored only when given, because --seed 0 is a seed of its own while no --seed
    // means a seed from the clock in createFrames.
    if (line.IsSet(QStringLiteral("seed")))
        o.seed = quint32(*seed);
    if (o.out.isEmpty())
        return line.UsageError(QStringLiteral("-o OUT is missing")), std::nullopt;
    if (o.sources.isEmpty())
        return line.UsageError(QStringLiteral("no SOURCE given")), std::nullopt;
    return o;
}

// Commits a rectangle on its frame as the window does when its button comes
// up: frame, zoom and the size of the picture it was marked on.
std::optional<CropRect> commit(const RectArgument& a, int frame, int zoom, SourceList& list, const QString& which)
{
    // Frames count from 1 on the command line and in CropRect, but from 0 in
    // SourceList::FrameSize, hence the frame - 1 further down. This test keeps that index in
    // range.
    if (frame < 1 || frame > list.TotalFrames()) {
        PrintError(QStringLiteral("the %1 frame %2 is not among the %3 source frames")
                       .arg(which)
                       .arg(frame)
                       .arg(list.TotalFrames()));
        return std::nullopt;
    }
    // The frame's size without decoding it: the generator decodes it once,
    // with the others it needs, and says so when it cannot.
    const QSize size = list.FrameSize(frame - 1);
    if (size.isEmpty()) {
        PrintError(QStringLiteral("source frame %1 cannot be decoded").arg(frame));
        return std::nullopt;
    }
    // The coordinates are stored as given and not divided by the zoom; the zoom and the picture's
    // size travel with them, so whoever reads the rectangle must take them together.
    CropRect r;
    r.Left = a.left;
    r.Top = a.top;
    r.Right = a.right;
    r.Bottom = a.bottom;
    r.Frame = frame;
    r.Zoom = zoom;
    r.ImageWidth = size.width();
    r.ImageHeight = size.height();
    r.Marked = true;
    return r;
}

}  // namespace

// Both strings are declared extern in the header. Without that earlier declaration a const at
// namespace scope would be local to this file, and the command table in main.cpp would not link.
const char kMakeSynopsis[] =
    "-o OUT SOURCE... [--start L,T,R,B[@FRAME]] [--end L,T,R,B[@FRAME]] [--zoom PCT] [--frames N] "
    "[--pattern 0..7] [--seed S] [--height ROWS] [--effect NAME] [--strength S] [--dither NAME] "
    "[--reduce colour|grey] [--text TEXT [--font F] [--size PT|Npx] [--color NAME] [--decoration NAME] "
    "[--angle DEG] [--at X,Y] [--to X,Y | --scroll left|right|up|down] [--frames A-B]] | --list";
const char kMakeSummary[] = "cut, generate and save frames from pictures and clips as the create button does";

namespace {

// Text is drawn with the system's fonts, which need a GUI application; the
// offscreen platform needs no display.
std::unique_ptr<QGuiApplication> fontsFor(const CommandArguments& line)
{
    // Null is a normal result here: a make without text or --list runs with no application object.
    // When there is one, the caller must keep it for as long as fonts are used.
    if (!RecipeNeedsFonts(line))
        return nullptr;
    // A platform the user has set is kept. The variable has to be in place before the
    // QGuiApplication is built, since its constructor picks the platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they must outlive it; static storage
    // sees to that after this function has returned.
    static int argc = 1;
    static char name[] = "frameloom-cli";
    static char* argv[] = {name, nullptr};
    // The platform's remarks (no runtime folder, no session) are not the
    // command's output; real failures still come through.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Debug, info and warning messages are dropped. The handler is set for the whole process
        // and is not put back.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            PrintError(message);
    });
    return std::make_unique<QGuiApplication>(argc, argv);
}

// What one make writes: the options, the file's kind and the recipe.
struct MakePlan {
    MakeOptions o;
    QString kindName;  // the name the kind comes from (OUT or --format's)
    // Not owned. planOf points it at what KindInfo returns before it hands out a plan, so the
    // later stages use it without a null test.
    const PanelFileKindInfo* info = nullptr;
    MakeRecipe recipe;
    WorkMode mode = WorkMode::Movie;
    // The number of frames to generate, which planOf holds at 1 for a still.
    int frames = 1;
};

// The plan of the parsed arguments, or the exit status of a usage error.
std::variant<MakePlan, int> planOf(const CommandArguments& line)
{
    // The steps go from the general to the particular: the options, then the kind of the file,
    // then the recipe and the frame count. No source has been opened yet, so a usage error costs
    // no decoding.
    const std::optional<MakeOptions> parsed = parse(line);
    if (!parsed)
        return int(kCliUsageError);
    MakePlan plan;
    plan.o = *parsed;
    const std::optional<QString> kindName = line.FormatName(plan.o.out);
    if (!kindName)
        return int(kCliUsageError);
    plan.kindName = *kindName;
    const std::optional<PanelFileKind> kind = PanelFileKindFromFileName(*kindName);
    if (!kind || *kind == PanelFileKind::Pair)
        return line.UsageError(
            QStringLiteral("%1: make writes .qpa .qpb .qpl or .qpm files").arg(QuotedArgument(*kindName)));
    plan.info = &KindInfo(*kind);
    // The A-B form of --frames was set aside by parse and is handed over here, because it limits
    // the text and not the number of frames created.
    const std::optional<MakeRecipe> recipe = ParseRecipe(line, plan.o.textRange);
    if (!recipe)
        return int(kCliUsageError);
    plan.recipe = *recipe;
    plan.mode = plan.info->animation ? WorkMode::Movie : WorkMode::Still;
    // Without --frames N, OUT.qpa gets 55 frames and OUT.qpl gets 1. An explicit count other than
    // 1 for a still is an error rather than being cut down, so "-o a.qpl --frames 5" stops here.
    plan.frames = plan.o.frames.value_or(plan.info->animation ? int(kDefaultMovieFrames) : 1);
    if (!plan.info->animation && plan.frames != 1)
        return line.UsageError(
            QStringLiteral("a still is one frame; --frames must be 1 for %1").arg(Named(plan.o.out)));
    return plan;
}

// Each source is test-loaded first, so a damaged file is named and nothing
// is generated from a list with holes in it; the ones that load join list.
bool readSources(MakeOptions& o, SourceList& list, TerminalProgress& progress)
{
    // The limits are tested on the names as given, before any source is loaded.
    if (CheckImportLimits(o.sources) != ImportLimit::Ok) {
        PrintError(QStringLiteral("too many or too large sources (fewer than %1 files, under 1 GiB in all)")
                       .arg(int(kMaxImportFiles)));
        return false;
    }
    // Each name is replaced in place by what ForReading returns, so the trial, the list and the
    // error message below work with that name. This is why o is not const.
    for (QString& source : o.sources)
        source = CliFiles::Current()->ForReading(source);
    progress.SetStep(QStringLiteral("reading sources"));
    const ImportTrial trial = TestLoadSources(
        o.sources, SystemImportClock(), &progress, [&](const QString& source) { list.InsertAfter(source, o.zoom); },
        true);
    // One failure is enough to stop, and only the first is printed. Its own reason is preferred;
    // without one the text comes from the failure's code.
    if (!trial.failures.empty()) {
        const ImportTrial::Failure& f = trial.failures.front();
        PrintFileError(f.file, f.reason.isEmpty() ? SourceProblem(f.file, f.code) : f.reason);
        return false;
    }
    // Sources can load and still give no frame. cropRects asks for the size of frame 0 without a
    // test of its own, so an empty list has to stop here.
    if (list.TotalFrames() == 0) {
        PrintError(QStringLiteral("the sources hold no frames"));
        return false;
    }
    return true;
}

// The start and end rectangles, committed on their frames.
std::optional<std::pair<CropRect, CropRect>> cropRects(const MakePlan& plan, SourceList& list)
{
    const MakeOptions& o = plan.o;
    // Without --start, the rectangle the window starts with after an import:
    // the largest frame-shaped one at the top-left of the first picture.
    const QSize first = list.FrameSize(0);
    RectArgument startArg;
    if (o.start) {
        startArg = *o.start;
    } else {
        // Rectangles are in viewer pixels, so the picture's size is scaled by the zoom first: a
        // 640 by 480 picture at zoom 50 is passed as 320 by 240. Left and top keep their 0 from
        // RectArgument.
        const CropRect d =
            DefaultCropRect(plan.info->hasLarge, first.width() * o.zoom / 100, first.height() * o.zoom / 100);
        startArg.right = d.Right;
        startArg.bottom = d.Bottom;
    }
    // Without --end the start's coordinates are reused but its frame is dropped, so that the end
    // falls on the default frame. With "--start 0,0,99,49@3" and 20 source frames, an animation
    // runs from frame 3 to frame 20, while a still uses frame 3 for both.
    RectArgument endArg = o.end.value_or(startArg);
    if (!o.end)
        endArg.frame.reset();
    const std::optional<CropRect> start =
        commit(startArg, startArg.frame.value_or(1), o.zoom, list, QStringLiteral("start"));
    // A still takes the end from the start's own frame. When the start could not be committed, 1
    // stands in so that the end is still checked and its error printed too; the test below then
    // gives up.
    const int lastFrame = plan.mode == WorkMode::Movie ? list.TotalFrames() : start ? start->Frame : 1;
    const std::optional<CropRect> end =
        commit(endArg, endArg.frame.value_or(lastFrame), o.zoom, list, QStringLiteral("end"));
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, *end};
}

// {3, 7} becomes "3, 7", and an empty vector an empty string, which createFrames uses as its sign
// that nothing failed to decode.
QString frameNumbers(const std::vector<int>& frames)
{
    QStringList numbers;
    for (const int f : frames)
        numbers << QString::number(f);
    return numbers.join(QStringLiteral(", "));
}

// Create as the window's button runs it, into the current sequence.
std::optional<CreateOutcome> createFrames(const MakePlan& plan, SourceList& list, OutputSequences& sequences,
                                          TerminalProgress& progress)
{
    const std::optional<std::pair<CropRect, CropRect>> rects = cropRects(plan, list);
    if (!rects)
        return std::nullopt;
    CreateJob job;
    // The job holds pointers into rects, so rects has to stay alive and unchanged until
    // CreateFrames returns.
    job.start = &rects->first;
    job.end = &rects->second;
    job.frame.large = plan.info->hasLarge;
    // The frame size is read from the sequences, so SelectSize must have been called before this
    // function.
    job.frame.frameWidth = sequences.FrameWidth();
    job.frame.frameHeight = sequences.FrameHeight();
    job.frames = plan.frames;
    job.pattern = plan.o.pattern;
    SourceListFrames frames(list);
    // A given seed goes to the generator unchanged; without one the clock supplies it, so two such
    // runs may differ where the pattern uses random numbers.
    SeededRandom random(plan.o.seed.value_or(ClockSeed()));
    // Every source frame the run shows is decoded once, in order.
    const CreateOutcome created = CreateFrames(
        frames, sequences.Current(), random, job, [](int) { return std::optional<int>(0); },
        [&progress](CreatePhase phase, const auto& work) {
            // The step is named before the phase's work runs, and the result of the work is passed
            // back to the generator unchanged.
            progress.SetStep(phase == CreatePhase::Cutting ? QStringLiteral("decoding source frames")
                                                           : QStringLiteral("generating frames"));
            return work(&progress);
        });
    const QString undecoded = frameNumbers(created.undecoded);
    // Undecoded frames are fatal only when the generator could not create the run at all.
    // Otherwise the message below is a warning: the make goes on, and the frames are listed again
    // in the result.
    if (created.status != CreateStatus::Created) {
        PrintError(undecoded.isEmpty()
                       ? QStringLiteral("the start or end picture cannot be cut")
                       : QStringLiteral("the start or end picture cannot be cut: source frame %1 cannot be decoded")
                             .arg(undecoded));
        return std::nullopt;
    }
    if (!undecoded.isEmpty())
        PrintError(
            QStringLiteral("source frames %1 cannot be decoded; black frames stand in their place").arg(undecoded));
    return created;
}

// Writes the sequence as the plan's file and says what was written.
int writeMade(const MakePlan& plan, const OutputSequences& sequences, const CreateOutcome& created, int sourceFrames,
              TerminalProgress& progress)
{
    // CollectSaveLists fills these two lists from the sequences for the plan's mode, and the
    // writer is given both.
    ImagingEngine largeList;
    ImagingEngine smallList;
    CollectSaveLists(sequences, plan.mode, largeList, smallList);
    // The output's folder is made when missing, as export makes its DIR: a
    // script's loop may write "out/NAME.qpa" before anything made out/. Only
    // now, so a make that fails leaves no folder behind.
    const QString& given = plan.o.out;
    // "out/a.qpa" has its folder "out" made. A slash at position 0, as in "/a.qpa", leaves no
    // folder name to make, and a name without a slash gives -1.
    if (const qsizetype slash = given.lastIndexOf(QLatin1Char('/')); slash > 0 && given != QLatin1String("-")) {
        QString reason;
        // An empty result is the sign of failure, and reason then goes into the message.
        if (CliFiles::Current()->ForFolder(given.left(slash), &reason).isEmpty()) {
            PrintFileError(given, QStringLiteral("cannot make its folder: %1").arg(reason));
            return kCliFailed;
        }
    }
    // The suffix comes from kindName and not from OUT, so a kind chosen by --format is passed on
    // even when OUT has another extension or none. From here the returned name is written and
    // measured, while the result names OUT as given.
    const QString out =
        CliFiles::Current()->ForWriting(plan.o.out, QLatin1Char('.') + QFileInfo(plan.kindName).suffix());
    PrintingSizeLimitReporter reporter(out);
    QString reason;
    progress.SetStep(QStringLiteral("encoding"));
    // stableApply goes to the writer as well as to ApplyRecipe, so the two stages work under the
    // same setting.
    const PanelFileStatus result =
        WritePanelFile(out, largeList, smallList, &reporter, &reason, nullptr, &progress, plan.recipe.stableApply);
    if (result != PanelFileStatus::Ok) {
        // The reporter may already have printed the failure; the test keeps it from being printed
        // twice.
        if (!reporter.Reported())
            PrintFileError(out, reason);
        return kCliFailed;
    }
    QJsonArray undecodedFrames;
    for (const int f : created.undecoded)
        undecodedFrames.append(f);
    const PanelFileKindInfo& info = *plan.info;
    // The size under "bytes" is read from the file here, after the writer has returned Ok.
    PrintResult(QStringLiteral("%1: %2 of %3 frames written")
                    .arg(Named(plan.o.out), QLatin1String(info.description))
                    .arg(sequences.Current().Count()),
                QJsonObject{{"file", GivenName(plan.o.out)},
                            {"kind", QLatin1String(info.code)},
                            {"kind_description", QLatin1String(info.description)},
                            {"frames", sequences.Current().Count()},
                            {"bytes", QFileInfo(out).size()},
                            {"source_frames", sourceFrames},
                            {"undecoded_source_frames", undecodedFrames}});
    return kCliOk;
}

}  // namespace

// Runs the stages in order and holds what they share. The recipe is applied between creating and
// writing, so a failure in any stage before writeMade leaves no output file written by this
// command.
int RunMakeCommand(const QStringList& arguments)
{
    CommandArguments line("make", kMakeSynopsis, kMakeSummary);
    declare(line);
    DeclareRecipeOptions(line);
    // A value from Parse means the command is already finished and is its exit status; an empty
    // result means go on.
    if (const std::optional<int> done = line.Parse(arguments, 0, -1))
        return *done;
    // Comes before --list and planOf because both may query the font database, and planOf reads
    // the palette when there is text. The object lives to the end of the function, past the
    // drawing in ApplyRecipe.
    const std::unique_ptr<QGuiApplication> fonts = fontsFor(line);
    // Served before planOf, which would ask for -o and a SOURCE that --list does not need.
    if (line.IsSet(QStringLiteral("list")))
        return PrintRecipeNames();
    std::variant<MakePlan, int> planned = planOf(line);
    if (const int* usage = std::get_if<int>(&planned))
        return *usage;
    // A reference and not a copy: readSources rewrites the source names inside this plan.
    MakePlan& plan = std::get<MakePlan>(planned);

    // A clip's test load and its place in the list share one reader: the
    // clip is opened once and its first frame decoded once.
    const ReuseMovieReaders reuse;
    SourceList list;
    // No block of the viewer is decoded: the run plans the frames it needs.
    list.SetDecodeOnInsert(false);
    TerminalProgress progress(QStringLiteral("making %1").arg(Named(plan.o.out)));
    if (!readSources(plan.o, list, progress))
        return kCliFailed;

    OutputSequences sequences(FrameGeometry::kLargeWidth, plan.o.height);
    // Must come before createFrames, which takes the frame width and height from the sequences.
    sequences.SelectSize(plan.info->hasLarge ? FrameSize::Large : FrameSize::Small, plan.mode);
    const std::optional<CreateOutcome> created = createFrames(plan, list, sequences, progress);
    if (!created)
        return kCliFailed;
    sequences.UpdateFrameRange(plan.mode);
    QString failure;
    progress.SetStep(QStringLiteral("applying"));
    // The recipe changes the generated frames in place, so it needs the created sequence and has
    // to finish before writeMade collects the frames.
    if (!ApplyRecipe(plan.recipe, sequences.Current(), &failure, &progress)) {
        PrintError(failure);
        return kCliFailed;
    }
    return writeMade(plan, sequences, *created, list.TotalFrames(), progress);
}

}  // namespace frameloom
