// frameloom-compare: the small program bench/compare/run times against
// pngquant and ffmpeg. Each command does one job the way the program does it
// and prints "key value" lines (times in microseconds) for the script:
//
//   reduce IN.png OUT.png CODE BITS   ColorRes to 235 colours with dither code
//                                     CODE, choosing among BITS-bit channels
//   strip  IN.png OUT.png CODE        a 256 x 64n strip cut into n frames,
//                                     apply to all (shared palette), stacked
//                                     again into OUT.png
//   save   IN.png OUT.qpa CODE        the same frames applied and saved as a
//                                     large animation
//   decode CLIP.avi FIRST COUNT       one block of frames as the source list
//                                     decodes it
//   step   CLIP.avi                   selecting every frame of the first block
//                                     through the source list
//   mse    SOURCE.png RESULT.png      mean squared error per channel of the
//                                     colours the unit shows (low 3 bits of
//                                     each channel dropped) against SOURCE
//   fit    CODE FILE...               share of large stills within 16384
//                                     bytes at zlib's default level and after
//                                     the save's harder deflate
//
//   cut    CLIP.avi DIR LEFT TOP         60 frames of 256 x 64 cut from the
//                                     clip as make cuts them (the generator,
//                                     start and end rectangle the same), as
//                                     DIR/00.png .. DIR/59.png
//   apply  DIR OUT CODE STABLE        apply to all of DIR's frames (dither
//                                     code CODE, stable apply on or off), the
//                                     results as OUT/NN.png
//   plain  DIR OUT STABLE             DIR's frames as the save reduces them
//                                     without an apply (palette unification,
//                                     stable or each frame alone), as
//                                     OUT/NN.png
//   flicker SOURCE RESULT             over consecutive frames of two such
//                                     folders: share of the pixels whose
//                                     source changed by at most 2 levels in
//                                     every channel whose unit-shown colour
//                                     changed; mean unit-shown MSE
//   bias   IN OUT                     IN (a PNG or a folder of them) with 4
//                                     added to every channel, saturating
//   round  IN.png                     MSE of rounding every pixel to the
//                                     nearest colour the unit shows
//   preview IN.png                    the effect preview (every effect with
//                                     the default dithering): in-process ms
//   ssim   SOURCE.png RESULT.png      1 - SSIM of the colours the unit shows
//                                     against SOURCE (8 x 8 windows, mean
//                                     over windows and channels)
//   deltae SOURCE.png RESULT.png      mean CIEDE2000 of the colours the unit
//                                     shows against SOURCE
//   art    DIR                        drawn pictures that do not fit 235
//                                     colours: anti-aliased flat illustrations
//                                     (art-*), 8-bit gradients (gradient-*),
//                                     window-like greys on #ECECEC (greys-*)
//   synth  DIR                        pictures whose showable colours fit in
//                                     235: grey ramps and ripples, flat
//                                     illustrations
//   jpegscale IN.jpg W H [DW DH]      IN resampled to W x H from its full
//                                     decode and from the DCT-scaled decode
//                                     pack uses (or the one for DW x DH):
//                                     the scale (eighths), mean
//                                     and largest channel difference, share
//                                     of pixels whose unit-shown colour
//                                     differs, decode times (microseconds)
//
// REPEAT in the environment (default 1) repeats the timed job inside the
// process and prints the median; the script runs fresh processes instead and
// takes the median over them, so every figure includes a cold start.

#include "effects/apply_to_all.h"
#include "effects/effect_table.h"
#include "effects/reduction_table.h"
#include "engine/dither.h"
#include "engine/imaging_engine.h"
#include "engine/palette_choice.h"
#include "engine/resample.h"
#include "generate/frame_generator.h"
#include "generate/random_source.h"
#include "generate/source_list_frames.h"
#include "output/output_sequences.h"
#include "panelfile/chunk_codec.h"
#include "panelfile/palette_unify.h"
#include "panelfile/panel_file_kind.h"
#include "panelfile/panel_file_writer.h"
#include "source/jpeg_decoder.h"
#include "source/picture_loader.h"
#include "source/source_list.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace frameloom {
namespace {

// Runs one measuring or picture-making job per process. main picks the job from the first
// argument, the job reads its operands from argv, and its return value becomes the exit code: 1
// for wrong arguments, 2 when input or output fails. Timed jobs pass a lambda to MedianMicros,
// which returns the wall time and leaves the CPU time in g_cpuMicros until the next call
// overwrites it. The lambdas store results in captured variables, so what is saved afterwards
// comes from the last run. Error measures work on 24-bit RGB rows, with the result masked to the
// colours the unit shows.
enum : int {
    kFrameWidth = 256,
    kFrameHeight = 64,
    kColours = 235,
    // Keeps the top five bits of a channel, so shown values are multiples of 8 from 0 to 248: 103
    // becomes 96 and 255 becomes 248.
    kDeviceMask = 0xF8,
    // Bytes that Fit adds in front of an encoded picture record to get a whole still's size: 516.
    kStillHeaderAndPalette = 4 + 512
};

using Clock = std::chrono::steady_clock;

// Text that is not a number gives 0 from atoi, and the clamp turns that into 1, so MedianMicros
// has at least one run to take a median of. The upper end stops a mistyped value at 1000 runs.
int Repeat()
{
    const char* text = std::getenv("REPEAT");
    const int n = text ? std::atoi(text) : 1;
    return std::clamp(n, 1, 1000);
}

// The process clock adds up the time of all threads, so a job that runs in parallel can show more
// CPU time than wall time. Seconds and nanoseconds are both brought to microseconds: 1 s and
// 500000 ns give 1000500.
double CpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Median CPU time of job (all threads of the process) over Repeat() runs, in
// microseconds; printed as inproc_cpu_us by PrintTimes.
double g_cpuMicros = 0;

// Median wall time of job over Repeat() runs, in microseconds.
double MedianMicros(const std::function<void()>& job)
{
    // Wall and CPU times are sorted separately, so the two medians may come from different runs.
    // With an even number of runs the upper of the two middle values is taken: four runs give
    // index 2, the third smallest.
    std::vector<double> times;
    std::vector<double> cpu;
    for (int i = 0; i < Repeat(); ++i) {
        const double cpuStart = CpuMicros();
        const auto start = Clock::now();
        job();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        cpu.push_back(CpuMicros() - cpuStart);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    // Callers print this next to the returned wall time. A second call replaces it, so a job that
    // times two things has to read it in between.
    g_cpuMicros = cpu[cpu.size() / 2];
    // The fastest run goes to stderr, which keeps the "key value" lines on stdout unchanged for
    // whoever parses them.
    if (std::getenv("SHOW_MIN"))
        std::fprintf(stderr, "min_cpu_us %.1f\n", cpu.front());
    return times[times.size() / 2];
}

// Ends the process with code 2 when the picture cannot be read, so callers go on without a null
// check. The fixed RGB888 format is what lets the pixel loops step three bytes per pixel in the
// order red, green, blue.
QImage Load24(const char* path)
{
    QImage picture(QString::fromLocal8Bit(path));
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    return picture.convertToFormat(QImage::Format_RGB888);
}

// Loads both pictures (the result as the unit shows it) or exits.
std::pair<QImage, QImage> SourceAndShown(char** argv)
{
    // Operands 2 and 3 are the source and the result. Just the result is masked below: the source
    // keeps its full 8 bits, so the measured error includes what the unit's coarser channels lose.
    const QImage source = Load24(argv[2]);
    QImage result = Load24(argv[3]);
    // The measures walk both pictures with one set of coordinates, so unequal sizes have to end
    // here, before a row is read past its end.
    if (source.size() != result.size()) {
        std::fprintf(stderr, "sizes differ\n");
        std::exit(2);
    }
    for (int y = 0; y < result.height(); ++y) {
        uchar* r = result.scanLine(y);
        for (int x = 0; x < result.width() * 3; ++x)
            r[x] = uchar(r[x] & kDeviceMask);
    }
    return {source, result};
}

// Finds the list item for a dither code by trying each item, because EffectChoice takes the item
// while the command line gives the code. A code that no item has falls back to item 0 without a
// message.
int DitherItemFor(int code)
{
    for (int item = 0; item < kDitherItemCount; ++item)
        if (int(DitherCodeForItem(item)) == code)
            return item;
    return 0;
}

// Cuts the strip from top to bottom into frames of 64 rows. Rows that do not fill a whole frame
// are left out: a height of 200 gives frames at 0, 64 and 128 and drops the last 8 rows. A strip
// lower than 64 rows gives an empty list.
ImagingEngine FramesOf(const QImage& strip)
{
    ImagingEngine list;
    for (int top = 0; top + kFrameHeight <= strip.height(); top += kFrameHeight)
        list.InsertBitmapListItem(-1, strip.copy(0, top, kFrameWidth, kFrameHeight));
    list.SetBitmapListIndex(0);
    return list;
}

// Applies (no effect, colour, dither code) to every frame of list.
ImagingEngine ApplyAll(const ImagingEngine& base, int code)
{
    // ApplyEffectToAll takes both lists as changeable objects, so each call works on its own
    // copies. The caller's base stays as it was and can serve the next timed run.
    ImagingEngine baseList = base;
    ImagingEngine edited = base;
    EffectChoice choice;
    choice.dither = DitherItemFor(code);
    AppliedEffect applied;
    SharedPalette palette{};
    const ApplyOutcome outcome =
        ApplyEffectToAll(baseList, edited, base.BitmapListCount(), 0, choice, applied, palette, {});
    // Exit code 3 sets a failed apply apart from wrong arguments (1) and file trouble (2). The
    // process ends here because callers run this inside a timed lambda that has no way to return
    // an error.
    if (!outcome.Completed()) {
        std::fprintf(stderr, "apply failed: %d\n", outcome.failure);
        std::exit(3);
    }
    return edited;
}

// Times the colour reduction of one picture. Loading and saving stay outside the lambda, so file
// access and PNG coding are not in the figure.
int Reduce(int argc, char** argv)
{
    if (argc != 6)
        return 1;
    const QImage source = Load24(argv[2]);
    const int code = std::atoi(argv[4]);
    const int bits = std::atoi(argv[5]);
    ImagingEngine result;
    const double micros = MedianMicros([&] {
        // A new engine for each run makes every run start from the full-colour source; reducing an
        // already reduced picture would be a different and easier job.
        ImagingEngine work;
        work.SetBitmap(source);
        // The channel depth has to be set before ColorRes, which makes the palette choice it
        // applies to.
        work.SetPaletteChannelBits(bits);
        if (work.ColorRes(8, kPaletteOptimized, code, kColours) != kEngineOk) {
            std::fputs("frameloom-compare: the colour reduction failed\n", stderr);
            std::exit(2);
        }
        result = work;
    });
    if (!result.Bitmap().save(QString::fromLocal8Bit(argv[3]), "PNG"))
        return 2;
    std::printf("inproc_us %.1f\ninproc_cpu_us %.1f\n", micros, g_cpuMicros);
    return 0;
}

// Puts the frames back under one another in list order, the reverse of FramesOf: row y of frame i
// lands on row i * 64 + y, so row 5 of frame 2 becomes row 133. Each frame must be at least 256 x
// 64, since that many pixels are copied without a check.
QImage Stack(const ImagingEngine& frames)
{
    const int n = frames.BitmapListCount();
    QImage strip(kFrameWidth, kFrameHeight * n, QImage::Format_RGB888);
    for (int i = 0; i < n; ++i) {
        // List items may be palette pictures after an apply, with one byte per pixel. The
        // conversion makes the copy of 256 * 3 bytes per row valid.
        const QImage frame = frames.BitmapListItem(i).convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < kFrameHeight; ++y)
            std::copy_n(frame.constScanLine(y), kFrameWidth * 3, strip.scanLine(i * kFrameHeight + y));
    }
    return strip;
}

// Loading and cutting come before the timing and stacking and PNG coding after it, so the figure
// covers ApplyAll with its copies of the two lists.
int Strip(int argc, char** argv)
{
    if (argc != 5)
        return 1;
    const ImagingEngine frames = FramesOf(Load24(argv[2]));
    const int code = std::atoi(argv[4]);
    ImagingEngine edited;
    const double micros = MedianMicros([&] { edited = ApplyAll(frames, code); });
    if (!Stack(edited).save(QString::fromLocal8Bit(argv[3]), "PNG"))
        return 2;
    std::printf("inproc_us %.1f\ninproc_cpu_us %.1f\nframes %d\n", micros, g_cpuMicros, frames.BitmapListCount());
    return 0;
}

// Unlike Strip, the timed part here covers the apply and the writing of the file together.
int Save(int argc, char** argv)
{
    if (argc != 5)
        return 1;
    const ImagingEngine frames = FramesOf(Load24(argv[2]));
    const int code = std::atoi(argv[4]);
    const QString out = QString::fromLocal8Bit(argv[3]);
    // Starts as a failure, so success is reported just when a write has said Ok. With several runs
    // the status of the last one counts.
    PanelFileStatus result = PanelFileStatus::WriteFailed;
    const double micros = MedianMicros([&] {
        const ImagingEngine edited = ApplyAll(frames, code);
        result = WritePanelFile(out, edited, ImagingEngine(), nullptr);
    });
    if (result != PanelFileStatus::Ok)
        return 2;
    std::printf("inproc_us %.1f\ninproc_cpu_us %.1f\nframes %d\n", micros, g_cpuMicros, frames.BitmapListCount());
    return 0;
}

// Each run loads into a new, empty engine, so a run gains nothing from pictures an earlier run put
// there.
int Decode(int argc, char** argv)
{
    if (argc != 5)
        return 1;
    const QString clip = QString::fromLocal8Bit(argv[2]);
    const int first = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    int read = 0;
    const double micros = MedianMicros([&] {
        ImagingEngine cache;
        read = LoadPicture(cache, clip, first, count);
    });
    // Getting another number of frames than asked for is an error, since a time for a shorter
    // block could not be compared with the others.
    if (read != count)
        return 2;
    std::printf("inproc_us %.1f\ninproc_cpu_us %.1f\nframes %d\n", micros, g_cpuMicros, read);
    return 0;
}

// Times stepping through frames that are already decoded. REPEAT has no effect here, because the
// loop does its own ten rounds and divides by the number of steps.
int Step(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    SourceList sources;
    sources.InsertAfter(QString::fromLocal8Bit(argv[2]), 100);
    if (sources.TotalFrames() < SourceList::kBlockFrames)
        return 2;
    // Selecting a frame before the clock starts puts the decoding of the first block outside the
    // timing. The decode counter is read after that, so block_decodes counts decodes made during
    // the timed steps, and anything above 0 means step_us includes decoding.
    sources.SelectFrame(0);
    const int decodesBefore = sources.BlockDecodes();
    const auto start = Clock::now();
    int steps = 0;
    for (int round = 0; round < 10; ++round)
        for (int g = 0; g < SourceList::kBlockFrames; ++g, ++steps)
            sources.SelectFrame(g);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    std::printf("step_us %.3f\nsteps %d\nblock_decodes %d\n", micros / steps, steps,
                sources.BlockDecodes() - decodesBefore);
    return 0;
}

// Mean of the squared channel differences, with the result masked here and the source left at full
// depth. A source value of 100 against a result of 103 counts as 100 - 96 = 4, adding 16. Masking
// twice changes nothing, so an already masked result may be passed. The result must be at least as
// large as the source, whose size drives the loops.
double UnitMse(const QImage& source, const QImage& result)
{
    double sum = 0;
    for (int y = 0; y < source.height(); ++y) {
        const uchar* s = source.constScanLine(y);
        const uchar* r = result.constScanLine(y);
        for (int x = 0; x < source.width() * 3; ++x) {
            const int d = int(s[x]) - int(r[x] & kDeviceMask);
            sum += double(d * d);
        }
    }
    return sum / (double(source.width()) * source.height() * 3);
}

int Mse(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const auto [source, shown] = SourceAndShown(argv);
    std::printf("mse %.4f\n", UnitMse(source, shown));
    return 0;
}

// Mean unit-shown error of ours over many files in one process (for tuning):
// frames are reduced alone, strips (taller than a frame) applied to all.
int Score(int argc, char** argv)
{
    if (argc < 4)
        return 1;
    const int code = std::atoi(argv[2]);
    double total = 0;
    for (int i = 3; i < argc; ++i) {
        const QImage source = Load24(argv[i]);
        QImage result;
        // Height alone decides how a file is treated. A strip has to be 256 wide and a whole
        // number of frames high, because UnitMse goes over all rows of the source while Stack
        // returns whole frames.
        if (source.height() > kFrameHeight) {
            result = Stack(ApplyAll(FramesOf(source), code));
        } else {
            ImagingEngine work;
            work.SetBitmap(source);
            work.SetPaletteChannelBits(5);
            if (work.ColorRes(8, kPaletteOptimized, code, kColours) != kEngineOk) {
                std::fputs("frameloom-compare: the colour reduction failed\n", stderr);
                std::exit(2);
            }
            result = work.Bitmap().convertToFormat(QImage::Format_RGB888);
        }
        total += UnitMse(source, result);
    }
    // Each file counts the same whatever its size, since the per-file means are averaged, not the
    // pixels.
    std::printf("mean_mse %.4f\n", total / (argc - 3));
    return 0;
}

// Where one frame's reduction spends its time (for tuning): the palette
// choice and the remap with dither code CODE, each alone.
int Phases(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const QImage source = Load24(argv[2]);
    const int code = std::atoi(argv[3]);
    std::vector<QRgb> palette;
    // The palette of the last run is kept for the remap below, so both figures belong to the same
    // palette.
    const double choose = MedianMicros([&] { palette = ChooseOptimizedPalette(source, kColours, 5); });
    // The same colours are needed in two forms, filled in one loop so that entry i and table
    // position i name the same colour.
    std::vector<PaletteEntry> entries;
    QList<QRgb> table;
    for (int i = 0; i < int(palette.size()); ++i) {
        entries.push_back({i, palette[size_t(i)]});
        table.push_back(palette[size_t(i)]);
    }
    // The remapped picture is thrown away, because just its time is wanted. The palette choice has
    // finished by now and is not in this figure.
    const double remap = MedianMicros([&] { RemapToPalette(source, entries, table, DitherCode(code)); });
    std::printf("choose_us %.1f\nremap_us %.1f\nentries %zu\n", choose, remap, palette.size());
    return 0;
}

// Reduces each file alone, puts it in a list of one and writes that list in two ways, then encodes
// the indexed pixels at three efforts to compare sizes. The counts say how many files fit the
// limit before and after the harder deflate.
int Fit(int argc, char** argv)
{
    if (argc < 4)
        return 1;
    const int code = std::atoi(argv[2]);
    int files = 0, before = 0, after = 0;
    double effortBytes[3] = {0, 0, 0};
    for (int i = 3; i < argc; ++i) {
        ImagingEngine frame;
        frame.SetBitmap(Load24(argv[i]));
        EffectChoice choice;
        choice.dither = DitherItemFor(code);
        ProcessFrame(frame, choice);
        ImagingEngine list;
        list.InsertBitmapListItem(-1, frame.Bitmap());
        // A one-picture large animation has a large still's layout without
        // its limit, so it is written at the default level only.
        QByteArray plain;
        WritePanelStream(plain, list, ImagingEngine(), PanelFileKind::LargeAnimation, nullptr);
        QByteArray fitted;
        // The still writer refuses a picture that does not fit, and its status is the test. The
        // printed size is then -1, which no real file can have.
        const bool fits =
            WritePanelStream(fitted, list, ImagingEngine(), PanelFileKind::LargeStill, nullptr) == PanelFileStatus::Ok;
        ++files;
        before += plain.size() <= kStillSizeLimit ? 1 : 0;
        after += fits ? 1 : 0;
        // The still's size at each effort, from the picture as the file holds it.
        long long sizes[3] = {0, 0, 0};
        // Held in a local for the whole block, because rows below carries a bare pointer into its
        // pixels.
        const QImage indexed = frame.Bitmap();
        // The chunk encoder is handed one palette index per pixel, so other formats are passed
        // over and leave the three sizes at 0.
        if (indexed.format() == QImage::Format_Indexed8) {
            const IndexedRows rows{indexed.width(), indexed.height(), indexed.constBits(), indexed.bytesPerLine()};
            const DeflateEffort efforts[3] = {DeflateEffort::Default, DeflateEffort::Maximum, DeflateEffort::Zopfli};
            for (int k = 0; k < 3; ++k) {
                QByteArray record;
                // The size is worked out, not written: a record of 15000 bytes makes a still of
                // 516 + 15000 = 15516 bytes. This gives a figure for pictures over the limit too,
                // where the still writer gives none.
                if (EncodeChunkPicture(rows, record, efforts[k]))
                    sizes[k] = kStillHeaderAndPalette + record.size();
            }
        }
        // The default size comes from the written stream, while level9 and zopfli come from the
        // sizes worked out above.
        std::printf("file %s default %lld fitted %lld level9 %lld zopfli %lld\n", argv[i], (long long)plain.size(),
                    fits ? (long long)fitted.size() : -1LL, sizes[1], sizes[2]);
        for (int k = 0; k < 3; ++k)
            effortBytes[k] += double(sizes[k]);
    }
    std::printf("files %d\nfit_default %d\nfit_after %d\n", files, before, after);
    std::printf("mean_default %.0f\nmean_level9 %.0f\nmean_zopfli %.0f\n", effortBytes[0] / files,
                effortBytes[1] / files, effortBytes[2] / files);
    return 0;
}

// kStillLevels is the largest source change per channel that Flicker still treats as no change.
// kBiasLevels is half of the unit's step of 8, so adding it makes dropping the low bits round to
// the nearest: 103 alone shows as 96, but 103 + 4 = 107 shows as 104.
enum : int { kClipFrames = 60, kStillLevels = 2, kBiasLevels = 4 };

// Pads to at least two digits, so 7 gives 07.png and 100 gives 100.png. Writers and ReadFrames
// share this function, which keeps the names they use the same.
QString FramePath(const QString& dir, int i)
{
    return QStringLiteral("%1/%2.png").arg(dir).arg(i, 2, 10, QLatin1Char('0'));
}

// Reads from 00.png upwards and stops at the first number that is missing or unreadable, so a gap
// hides the frames after it. A missing folder gives an empty list, which callers have to check.
std::vector<QImage> ReadFrames(const QString& dir)
{
    std::vector<QImage> frames;
    for (int i = 0;; ++i) {
        QImage frame(FramePath(dir, i));
        if (frame.isNull())
            break;
        frames.push_back(frame.convertToFormat(QImage::Format_RGB888));
    }
    return frames;
}

// Drives the real source list, output sequences and frame generator without a window: one
// rectangle serves as start and end, so the cut area stays in place while the frame number runs
// from 1 to 60.
int Cut(int argc, char** argv)
{
    if (argc != 6)
        return 1;
    const QString clip = QString::fromLocal8Bit(argv[2]);
    const QString dir = QString::fromLocal8Bit(argv[3]);
    SourceList list;
    list.InsertAfter(clip, 100);
    if (list.TotalFrames() < kClipFrames)
        return 2;
    // Builds the rectangle for one end of the run; the two ends differ in Frame alone. Right and
    // Bottom are the last column and row inside the area, hence the - 1: Left 10 gives Right 265
    // for a width of 256.
    auto rect = [&](int frame) {
        CropRect r;
        r.Left = std::atoi(argv[4]);
        r.Top = std::atoi(argv[5]);
        r.Right = r.Left + kFrameWidth - 1;
        r.Bottom = r.Top + kFrameHeight - 1;
        r.Frame = frame;
        r.Zoom = 100;
        // The picture size comes from the decoded first frame; with no frame available both sizes
        // are 0.
        const ImagingEngine* cache = list.SelectFrame(0);
        r.ImageWidth = cache ? cache->BitmapWidth() : 0;
        r.ImageHeight = cache ? cache->BitmapHeight() : 0;
        r.Marked = true;
        return r;
    };
    OutputSequences sequences(FrameGeometry::kLargeWidth, kFrameHeight);
    // The size and mode are selected first, because the frame width and height and the current
    // sequence are read from this object below.
    sequences.SelectSize(FrameSize::Large, WorkMode::Movie);
    GeneratorFrame frame;
    frame.frameWidth = sequences.FrameWidth();
    frame.frameHeight = sequences.FrameHeight();
    SourceListFrames frames(list);
    // A fixed seed gives the generator the same random sequence on each call, so the cut frames
    // can be compared between runs.
    SeededRandom random(1);
    FrameGenerator generator(frames, sequences.Current(), random);
    // The two ends have to be cut before Run fills the sequence between them; without them there
    // is nothing to run, so failure ends the command.
    if (!generator.CutEnds(rect(1), rect(kClipFrames), frame))
        return 2;
    generator.Run(kClipFrames, CreationPattern::TrackOneWay, 0);
    // Saving an image does not create folders, so the target folder is made before the first frame
    // is written.
    QDir().mkpath(dir);
    const OutputSequence& cut = sequences.Current();
    for (int i = 0; i < cut.Count(); ++i)
        if (!cut.BaseFrame(i).convertToFormat(QImage::Format_RGB888).save(FramePath(dir, i), "PNG"))
            return 2;
    std::printf("frames %d\n", cut.Count());
    return 0;
}

// Does the same work as ApplyAll, but on a folder of frames and with the stable option taken from
// the command line, so both settings can be compared on one clip.
int Apply(int argc, char** argv)
{
    if (argc != 6)
        return 1;
    const std::vector<QImage> sources = ReadFrames(QString::fromLocal8Bit(argv[2]));
    const QString out = QString::fromLocal8Bit(argv[3]);
    const int code = std::atoi(argv[4]);
    const bool stable = std::atoi(argv[5]) != 0;
    ImagingEngine base;
    for (const QImage& f : sources)
        base.InsertBitmapListItem(-1, f);
    if (sources.empty())
        return 2;
    ImagingEngine edited;
    const double micros = MedianMicros([&] {
        // Both lists are copied again for each run, so a later run does not start from frames that
        // are already reduced.
        ImagingEngine baseList = base;
        edited = base;
        EffectChoice choice;
        choice.dither = DitherItemFor(code);
        AppliedEffect applied;
        SharedPalette palette{};
        ApplyOptions options;
        options.stable = stable;
        ApplyEffectToAll(baseList, edited, baseList.BitmapListCount(), 0, choice, applied, palette, {}, options);
    });
    QDir().mkpath(out);
    for (int i = 0; i < edited.BitmapListCount(); ++i)
        if (!edited.BitmapListItem(i).convertToFormat(QImage::Format_RGB888).save(FramePath(out, i), "PNG"))
            return 2;
    std::printf("inproc_us %.1f\ninproc_cpu_us %.1f\nframes %d\n", micros, g_cpuMicros, edited.BitmapListCount());
    return 0;
}

// The counterpart of Apply without an effect step: UnifyPalette alone brings the frames to their
// palette.
int Plain(int argc, char** argv)
{
    if (argc != 5)
        return 1;
    const std::vector<QImage> sources = ReadFrames(QString::fromLocal8Bit(argv[2]));
    const QString out = QString::fromLocal8Bit(argv[3]);
    const bool stable = std::atoi(argv[4]) != 0;
    if (sources.empty())
        return 2;
    ImagingEngine list;
    const double micros = MedianMicros([&] {
        // UnifyPalette changes the list it is given, so the list is emptied and filled again for
        // each run. This refilling is part of the measured time.
        list = ImagingEngine();
        for (const QImage& f : sources)
            list.InsertBitmapListItem(-1, f);
        if (!UnifyPalette(list, stable))
            std::exit(3);
    });
    QDir().mkpath(out);
    for (int i = 0; i < list.BitmapListCount(); ++i)
        if (!list.BitmapListItem(i).convertToFormat(QImage::Format_RGB888).save(FramePath(out, i), "PNG"))
            return 2;
    std::printf("inproc_us %.1f\ninproc_cpu_us %.1f\nframes %d\n", micros, g_cpuMicros, list.BitmapListCount());
    return 0;
}

// Looks for pixels that stand still in the source but change on the unit. A source going from 100
// to 102 is still; a result going from 103 to 104 then flickers, because it shows as 96 and then
// 104, while 96 to 103 does not, as both show as 96.
int Flicker(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const std::vector<QImage> sources = ReadFrames(QString::fromLocal8Bit(argv[2]));
    const std::vector<QImage> results = ReadFrames(QString::fromLocal8Bit(argv[3]));
    // Frames are paired by number, so the folders must hold equally many, and at least two are
    // needed for one comparison over time.
    if (sources.size() != results.size() || sources.size() < 2)
        return 2;
    long long still = 0, flickering = 0;
    double mse = 0;
    for (size_t t = 0; t < sources.size(); ++t) {
        // Checks a result against its own source. Frame t is also compared with frame t - 1 using
        // the size of frame t, so all frames of a folder are expected to have one size.
        if (sources[t].size() != results[t].size())
            return 2;
        mse += UnitMse(sources[t], results[t]);
        // The first frame has no predecessor; it counts towards the mean error but not towards the
        // flicker.
        if (t == 0)
            continue;
        for (int y = 0; y < sources[t].height(); ++y) {
            const uchar* s0 = sources[t - 1].constScanLine(y);
            const uchar* s1 = sources[t].constScanLine(y);
            const uchar* r0 = results[t - 1].constScanLine(y);
            const uchar* r1 = results[t].constScanLine(y);
            for (int x = 0; x < sources[t].width() * 3; x += 3) {
                // All three channels must stay within the limit for a pixel to be still, but one
                // channel showing a different value is enough for it to have changed.
                bool small = true, changed = false;
                for (int c = 0; c < 3; ++c) {
                    small = small && std::abs(int(s1[x + c]) - int(s0[x + c])) <= kStillLevels;
                    changed = changed || (r1[x + c] & kDeviceMask) != (r0[x + c] & kDeviceMask);
                }
                still += small;
                flickering += small && changed;
            }
        }
    }
    // With no still pixel at all the share is given as 0 instead of dividing by zero; still_pixels
    // tells the two cases apart.
    std::printf("flicker %.6f\nstill_pixels %lld\nmse %.4f\n", still ? double(flickering) / still : 0.0, still,
                mse / sources.size());
    return 0;
}

// The sum is formed as an int and capped before it goes back into a byte: 253 + 4 = 257 becomes
// 255, where a plain byte would wrap to 1. Writing to a row detaches the copy, so the caller's
// picture is unchanged.
QImage Biased(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < out.height(); ++y) {
        uchar* d = out.scanLine(y);
        for (int x = 0; x < out.width() * 3; ++x)
            d[x] = uchar(std::min(255, d[x] + kBiasLevels));
    }
    return out;
}

int Bias(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const QString in = QString::fromLocal8Bit(argv[2]), out = QString::fromLocal8Bit(argv[3]);
    // What the input is decides what the output means: for a folder the output is a folder of
    // equally numbered frames, for a file it is a single PNG.
    if (QFileInfo(in).isDir()) {
        QDir().mkpath(out);
        const std::vector<QImage> frames = ReadFrames(in);
        for (size_t i = 0; i < frames.size(); ++i)
            if (!Biased(frames[i]).save(FramePath(out, int(i)), "PNG"))
                return 2;
        return 0;
    }
    return Biased(Load24(argv[2])).save(out, "PNG") ? 0 : 2;
}

// Gives a floor for the error of a result: each channel takes the nearest value the unit can show,
// so no choice of colours per pixel gets a lower mean squared error.
int Round(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    const QImage source = Load24(argv[2]);
    QImage rounded = source.copy();
    for (int y = 0; y < rounded.height(); ++y) {
        uchar* d = rounded.scanLine(y);
        // Adding 4 before the whole-number division rounds to the nearest multiple of 8: 99 gives
        // 96 and 100 gives 104. The cap is needed at the top, where 253 would give 256 and wrap to
        // 0 in a byte; it becomes 248. UnitMse's mask leaves these values as they are.
        for (int x = 0; x < rounded.width() * 3; ++x)
            d[x] = uchar(std::min(248, (d[x] + 4) / 8 * 8));
    }
    std::printf("mse %.4f\n", UnitMse(source, rounded));
    return 0;
}

// Decodes the file twice, in full and scaled, resamples both to the same target and compares them,
// so the differences show what the scaled decode costs in quality.
int JpegScale(int argc, char** argv)
{
    if (argc != 5 && argc != 7)
        return 1;
    const QString in = QString::fromLocal8Bit(argv[2]);
    const QSize target(std::atoi(argv[3]), std::atoi(argv[4]));
    // The size the decoder aims at may differ from the size compared at, which allows trying a
    // coarser or finer scale for the same target. Without the two extra arguments they are equal.
    const QSize decodeFor = argc == 7 ? QSize(std::atoi(argv[5]), std::atoi(argv[6])) : target;
    QImage full;
    QImage scaled;
    const Clock::time_point t0 = Clock::now();
    if (DecodeJpeg(in, &full) != DecodeStatus::Ok)
        return 2;
    const Clock::time_point t1 = Clock::now();
    if (DecodeJpeg(in, &scaled, nullptr, decodeFor) != DecodeStatus::Ok)
        return 2;
    const Clock::time_point t2 = Clock::now();
    // Resampling starts after the last clock reading, so the two times are for decoding alone.
    // Equal target sizes let the loops below use one set of coordinates for both pictures.
    const QImage a = Resample(full, target.width(), target.height());
    const QImage b = Resample(scaled, target.width(), target.height());
    double sum = 0;
    double squares = 0;
    int largest = 0;
    qint64 shownDiffer = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        bool differs = false;
        for (int x = 0; x < a.width() * 3; ++x) {
            const int d = std::abs(int(p[x]) - int(q[x]));
            sum += d;
            squares += double(d) * d;
            largest = std::max(largest, d);
            differs = differs || (p[x] & kDeviceMask) != (q[x] & kDeviceMask);
            // The third channel closes a pixel. The flag has gathered differences over its three
            // bytes, so a pixel counts once however many channels differ, and is then cleared for
            // the next pixel.
            if (x % 3 == 2) {
                shownDiffer += differs ? 1 : 0;
                differs = false;
            }
        }
    }
    // The means are per channel value, hence the division by three times the pixels, while
    // shown_differ is a share of whole pixels.
    const double pixels = double(a.width()) * a.height();
    std::printf("eighths %d\ndecoded %dx%d\nmean_abs %.4f\nmse %.4f\nmax_abs %d\nshown_differ %.4f\n",
                JpegScaleEighths(full.size(), decodeFor), scaled.width(), scaled.height(), sum / (pixels * 3),
                squares / (pixels * 3), largest, shownDiffer / pixels);
    std::printf("full_us %lld\nscaled_us %lld\n",
                (long long)std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count(),
                (long long)std::chrono::duration_cast<std::chrono::microseconds>(t2 - t1).count());
    return 0;
}

// Runs each effect by its number on the same picture and reports the median for each and the
// largest of these medians.
int Preview(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    const QImage source = Load24(argv[2]);
    double slowest = 0;
    for (int effect = 0; effect < kEffectItemCount; ++effect) {
        const EffectChoice choice{effect, 300, 0, 0};
        const double micros = MedianMicros([&] {
            // ProcessFrame changes the engine's picture in place, so each run gets a new engine
            // with the untouched source; otherwise effects would pile up.
            ImagingEngine work;
            work.SetBitmap(source);
            ProcessFrame(work, choice);
        });
        std::printf("effect_%d_us %.1f\n", effect, micros);
        slowest = std::max(slowest, micros);
    }
    std::printf("slowest_us %.1f\n", slowest);
    return 0;
}

// Compares means, variances and covariance in small windows. Equal windows score 1, so the printed
// value is 0 for equal pictures and grows with the difference.
int Ssim(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const auto [a, b] = SourceAndShown(argv);
    constexpr int kWindow = 8;
    // These constants keep the quotient below defined in flat or black windows, where the
    // variances or means are 0. They are scaled to the 8-bit range of 255.
    const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double total = 0;
    long windows = 0;
    // Windows move by 2 pixels and so overlap. A 256 x 64 picture has 125 x 29 = 3625 positions,
    // each scored for three channels: 10875 windows. A picture under 8 pixels in either direction
    // has none, and 0 is printed.
    for (int y0 = 0; y0 + kWindow <= a.height(); y0 += 2)
        for (int x0 = 0; x0 + kWindow <= a.width(); x0 += 2)
            for (int c = 0; c < 3; ++c) {
                // One pass gathers the sums of a, b, their squares and their product; means,
                // variances and covariance all follow from these five.
                double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
                for (int y = y0; y < y0 + kWindow; ++y) {
                    const uchar* pa = a.constScanLine(y);
                    const uchar* pb = b.constScanLine(y);
                    for (int x = x0; x < x0 + kWindow; ++x) {
                        const double va = pa[3 * x + c], vb = pb[3 * x + c];
                        sa += va, sb += vb, saa += va * va, sbb += vb * vb, sab += va * vb;
                    }
                }
                const double n = kWindow * kWindow;
                const double ma = sa / n, mb = sb / n;
                // Variance as the mean of the squares less the square of the mean, and the
                // covariance likewise. These names hide nothing needed any more: the pixel values
                // va and vb ended with the inner loop.
                const double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
                total += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
                ++windows;
            }
    std::printf("dssim %.6f\n", windows ? 1 - total / double(windows) : 0.0);
    return 0;
}

// A colour in CIE L*a*b*: l runs from 0 for black to 100 for white, and a and b are 0 for neutral
// greys.
struct Lab {
    double l, a, b;
};

// Goes from 8-bit sRGB through linear light and XYZ to Lab. Dividing x and z by the white point
// makes white come out as about 1, 1, 1, so greys get a and b close to 0.
Lab ToLab(int r8, int g8, int b8)
{
    auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(r8), g = linear(g8), b = linear(b8);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The two branches meet at the threshold, where both give 6/29, so the curve has no jump. The
    // straight part avoids the steep cube root near black: for t = 0 it gives 16/116, and 116 *
    // 16/116 - 16 makes black exactly l = 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation).
double DeltaE2000(const Lab& p, const Lab& q)
{
    const double pi = 3.14159265358979323846;
    const double deg = pi / 180;
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cm = (c1 + c2) / 2;
    // Stretches the a axis for colours of low chroma, where it matters most: for two greys cm is
    // 0, g is 0.5 and a is multiplied by 1.5. For strong colours g goes towards 0 and a stays
    // nearly as it is.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    // Hue angle in degrees from 0 up to 360. A neutral colour has no hue and gets 0, which the
    // mean hue below relies on.
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = std::atan2(b, a) / deg;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.l - p.l, dc = cp2 - cp1;
    double dh = 0;
    // The hue difference is taken the short way round the circle: from 350 to 10 the plain
    // difference is -340, and adding 360 gives 20. If either colour is neutral the difference
    // stays 0.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    // Turns the angle into a distance in the same units as chroma, so the same angle weighs more
    // between strong colours than between pale ones.
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2 * deg);
    const double lm = (p.l + q.l) / 2, cpm = (cp1 + cp2) / 2;
    // For a neutral colour the sum is already right, because its hue is 0 and the other colour's
    // hue remains.
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        // When the hues lie more than 180 apart their plain mean is on the wrong side of the
        // circle and is moved by half a turn: 300 and 20 give (320 + 360) / 2 = 340, and 350 and
        // 10 give (360 - 360) / 2 = 0.
        if (std::abs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos((hm - 30) * deg) + 0.24 * std::cos(2 * hm * deg)
                     + 0.32 * std::cos((3 * hm + 6) * deg) - 0.20 * std::cos((4 * hm - 63) * deg);
    const double dtheta = 30 * std::exp(-((hm - 275) / 25) * ((hm - 275) / 25));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    // The lightness weight is 1 at a mean lightness of 50 and grows towards both ends, so the same
    // lightness step counts less between very dark or very light colours.
    const double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    // Links chroma and hue differences for strong colours around hue 275. Away from that hue
    // dtheta falls off to nearly 0 and the term vanishes.
    const double rt = -std::sin(2 * dtheta * deg) * rc;
    return std::sqrt((dl / sl) * (dl / sl) + (dc / sc) * (dc / sc) + (dH / sh) * (dH / sh)
                     + rt * (dc / sc) * (dH / sh));
}

// Averages the colour difference over the pixels. Whole pixels are converted here, since the
// measure needs the three channels together, unlike Mse and Ssim.
int DeltaE(int argc, char** argv)
{
    if (argc != 4)
        return 1;
    const auto [a, b] = SourceAndShown(argv);
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            total += DeltaE2000(ToLab(pa[3 * x], pa[3 * x + 1], pa[3 * x + 2]),
                                ToLab(pb[3 * x], pb[3 * x + 1], pb[3 * x + 2]));
    }
    std::printf("deltae %.4f\n", total / (double(a.width()) * a.height()));
    return 0;
}

// Drawn pictures of more than 235 showable colours, each 256 x 64.
int Art(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    // Text needs the font database of a GUI application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must stay alive while the painters below work, since drawing text uses the fonts it sets up.
    QGuiApplication application(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(dir);
    bool ok = true;
    // Painting is done in 32-bit pictures and converted on saving. Once a save has failed, ok
    // stays false and the later pictures are no longer written.
    auto save = [&](const QString& name, const QImage& p) {
        ok = ok
             && p.convertToFormat(QImage::Format_RGB888)
                    .save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
    };
    // Illustrations: flat fills with anti-aliased edges, as a drawing or logo.
    for (int seed = 1; seed <= 6; ++seed) {
        QImage p(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
        SeededRandom random{uint32_t(seed)};
        // The remainder is taken unsigned, so results lie between 0 and n - 1. The pictures depend
        // on the order of these calls: adding or moving one changes the shapes drawn after it.
        auto next = [&](int n) { return int(random.Next() % unsigned(n)); };
        p.fill(QColor(next(256), next(256), next(256)));
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int k = 0; k < 14; ++k) {
            painter.setPen(QPen(QColor(next(256), next(256), next(256)), 1 + next(3)));
            painter.setBrush(QColor(next(256), next(256), next(256)));
            // x and y are the centre and the shapes may reach over the edge, where the painter
            // clips them. The kind goes round by k: 14 shapes make five ellipses, five rounded
            // rectangles and four triangles.
            const int x = next(256), y = next(64), w = 8 + next(90), h = 6 + next(40);
            if (k % 3 == 0)
                painter.drawEllipse(x - w / 2, y - h / 2, w, h);
            else if (k % 3 == 1)
                painter.drawRoundedRect(x - w / 2, y - h / 2, w, h, 5, 5);
            else
                painter.drawPolygon(QPolygon(
                    QList<QPoint>{QPoint(x, y - h / 2), QPoint(x + w / 2, y + h / 2), QPoint(x - w / 2, y + h / 2)}));
        }
        // Finishes painting before the picture is converted and saved.
        painter.end();
        save(QStringLiteral("art-%1").arg(seed), p);
    }
    // 8-bit gradients: linear in colour, a slow grey, radial.
    const double pi = 3.14159265358979323846;
    // All four start as the same shared picture and separate on the first write. Their pixels have
    // no defined content yet, so the loop below has to set each one.
    QImage lin(kFrameWidth, kFrameHeight, QImage::Format_RGB888), grey = lin, radial = lin, sky = lin;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            lin.setPixel(x, y, qRgb(20 + x * 200 / 255, 200 - y, 90 + x / 4));
            // Climbs from 96 to 136 over the width, so the grey changes by one level about every
            // six pixels.
            const int g = 96 + x * 40 / 255;
            grey.setPixel(x, y, qRgb(g, g, g));
            // The vertical distance is doubled to make rings that suit the wide frame. The
            // farthest corner, at 0, 0, is hypot(128, 64) = 143.1 away, so r stays below 1 and the
            // channels below stay within a byte.
            const double r = std::hypot(x - 128.0, (y - 32.0) * 2) / 144;
            radial.setPixel(x, y, qRgb(int(240 - 160 * r), int(180 - 100 * r), int(60 + 120 * r)));
            sky.setPixel(x, y, qRgb(int(90 + 40 * std::sin(x * pi / 512)), int(140 + y), 230 - y / 2));
        }
    save(QStringLiteral("gradient-colour"), lin);
    save(QStringLiteral("gradient-grey"), grey);
    save(QStringLiteral("gradient-radial"), radial);
    save(QStringLiteral("gradient-sky"), sky);
    // Window-like greys: #ECECEC with anti-aliased text, frames and a blue
    // selection, a few hundred colours.
    for (int seed = 1; seed <= 4; ++seed) {
        QImage p(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
        p.fill(QColor(0xEC, 0xEC, 0xEC));
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
        // Half-pixel positions put the one-pixel outline on pixel centres, so straight edges stay
        // sharp although antialiasing is on; the rounded corners still give in-between greys.
        painter.drawRoundedRect(QRectF(6.5, 6.5, 120, 22), 3, 3);
        painter.setBrush(QColor(0xD4, 0xD4, 0xD4));
        painter.drawRoundedRect(QRectF(140.5, 6.5, 60 + seed * 8, 22), 3, 3);
        painter.setBrush(QColor(0x30, 0x8C, 0xC6));
        painter.setPen(Qt::NoPen);
        // With no pen this fills exactly 70 x 16 pixels. The bar and its text further down move
        // with seed together, so the text stays inside it.
        painter.drawRect(6, 36 + seed, 70, 16);
        QFont font;
        font.setPixelSize(11 + seed);
        painter.setFont(font);
        painter.setPen(QColor(0x20, 0x20, 0x20));
        painter.drawText(QPointF(12, 22), QStringLiteral("Frames to create"));
        painter.drawText(QPointF(146, 22), QStringLiteral("Apply"));
        painter.setPen(QColor(0xFF, 0xFF, 0xFF));
        painter.drawText(QPointF(10, 49 + seed), QStringLiteral("sunset.qpa"));
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawText(QPointF(90, 50), QStringLiteral("256 x 64, 3 frames"));
        painter.end();
        save(QStringLiteral("greys-%1").arg(seed), p);
    }
    // Prints a flag, 1 or 0, and not the number of pictures.
    std::printf("written %d\n", ok ? 1 : 0);
    return ok ? 0 : 2;
}

// Pictures whose colours, rounded to the unit's grid, fit the budget: the
// class where nothing should beat plain rounding.
int Synth(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    const QString dir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(dir);
    // Asks f for the colour of each pixel, so a picture is described by a function of x and y.
    // Calls are chained with ok below, so after a failed save the remaining pictures are skipped.
    auto save = [&](const char* name, auto f) {
        QImage p(kFrameWidth, kFrameHeight, QImage::Format_RGB888);
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x)
                p.setPixel(x, y, f(x, y));
        return p.save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"), "PNG");
    };
    const double pi = 3.14159265358979323846;
    bool ok = save("grey-ramp-249", [](int x, int) {
        // Stops at 248, the highest value the unit shows, and passes through all 249 greys from 0
        // on the way.
        int v = x * 248 / 255;
        return qRgb(v, v, v);
    });
    // The product of sine and cosine lies between -1 and 1, so the greys stay between 68 and 188.
    // The periods of 37 and 23 pixels do not divide the frame size.
    ok = ok && save("grey-ripple", [&](int x, int y) {
             const int v = int(std::lround(128 + 60 * std::sin(x * 2 * pi / 37) * std::cos(y * 2 * pi / 23)));
             return qRgb(v, v, v);
         });
    ok = ok && save("warm-ramp", [](int x, int y) { return qRgb(255 - x / 3, 120 + y / 2, x / 2); });
    ok = ok && save("flat-shapes", [](int x, int y) {
             // Columns of 32 and rows of 16 pixels number the areas from 0 to 31: x = 100, y = 40
             // is 3 + 8 * 2 = 19. The last area gives 234, 75, 137, so the formulas stay within a
             // byte.
             const int cell = (x / 32) + 8 * (y / 16);  // 32 flat areas
             return qRgb(17 + cell * 7, 230 - cell * 5, (cell * 53) % 251);
         });
    ok = ok && save("banner", [](int x, int y) {
             // Marks like letters: 12 of each 18 columns within rows 21 to 43, broken by slanted
             // gaps. They have a single colour, while the ground changes with y alone.
             const bool letter = ((x / 6) % 3 != 0) && y > 20 && y < 44 && ((x + y) / 5) % 4 != 0;
             return letter ? qRgb(251, 237, 60) : qRgb(30 + y, 44, 150 + y);
         });
    return ok ? 0 : 2;
}

}  // namespace
}  // namespace frameloom

int main(int argc, char** argv)
{
    using namespace frameloom;
    if (argc < 2) {
        std::fprintf(stderr, "usage: frameloom-compare reduce|strip|save|decode|step|mse|fit ...\n");
        return 1;
    }
    const QByteArray command(argv[1]);
    // Stays 1 when no name below matches, so an unknown command ends with the same message and
    // exit code as wrong arguments.
    int result = 1;
    if (command == "reduce")
        result = Reduce(argc, argv);
    else if (command == "strip")
        result = Strip(argc, argv);
    else if (command == "save")
        result = Save(argc, argv);
    else if (command == "decode")
        result = Decode(argc, argv);
    else if (command == "step")
        result = Step(argc, argv);
    else if (command == "mse")
        result = Mse(argc, argv);
    else if (command == "fit")
        result = Fit(argc, argv);
    else if (command == "score")
        result = Score(argc, argv);
    else if (command == "phases")
        result = Phases(argc, argv);
    else if (command == "cut")
        result = Cut(argc, argv);
    else if (command == "apply")
        result = Apply(argc, argv);
    else if (command == "plain")
        result = Plain(argc, argv);
    else if (command == "flicker")
        result = Flicker(argc, argv);
    else if (command == "bias")
        result = Bias(argc, argv);
    else if (command == "round")
        result = Round(argc, argv);
    else if (command == "preview")
        result = Preview(argc, argv);
    else if (command == "synth")
        result = Synth(argc, argv);
    else if (command == "ssim")
        result = Ssim(argc, argv);
    else if (command == "deltae")
        result = DeltaE(argc, argv);
    else if (command == "art")
        result = Art(argc, argv);
    else if (command == "jpegscale")
        result = JpegScale(argc, argv);
    // Commands keep 1 for a wrong argument count; a job that returned it for another failure would
    // be reported as bad arguments.
    if (result == 1)
        std::fprintf(stderr, "frameloom-compare: bad arguments for %s\n", argv[1]);
    return result;
}
