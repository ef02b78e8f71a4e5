// Writing and reading a 60-frame large animation of photo-like frames: the
// write is dominated by palette unification (one reduction of a 256 × 3840
// picture), the read by 60 PNG decodes. Saving 60 frames near the size
// limit, where the records are deflated harder until the file fits or is
// refused.

#include "engine/imaging_engine.h"
#include "panelfile/palette_unify.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <random>

namespace frameloom {
namespace {

constexpr int kFrames = 60;

// A drifting landscape-like picture: sky gradient, hills, texture and noise.
QImage PhotoLikeFrame(int frame)
{
    QImage picture(256, 64, QImage::Format_RGB888);
    std::mt19937 random(unsigned(frame) * 7919u + 1u);
    std::normal_distribution<double> noise(0.0, 6.0);
    for (int y = 0; y < 64; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < 256; ++x) {
            const double u = (x + frame * 3) / 256.0;
            const double hill = 36 + 10 * std::sin(u * 9.0) + 6 * std::sin(u * 23.0 + 1.3);
            double r, g, b;
            if (y < hill) {
                r = 90 + y * 1.8;
                g = 140 + y * 1.2;
                b = 230 - y * 0.6;
            } else {
                const double t = std::sin(x * 0.37 + y * 0.91 + frame * 0.2) * 18;
                r = 70 + t + (y - hill) * 1.5;
                g = 110 + t * 0.8 - (y - hill);
                b = 40 + t * 0.3;
            }
            row[3 * x] = uchar(std::clamp(r + noise(random), 0.0, 255.0));
            row[3 * x + 1] = uchar(std::clamp(g + noise(random), 0.0, 255.0));
            row[3 * x + 2] = uchar(std::clamp(b + noise(random), 0.0, 255.0));
        }
    }
    return picture;
}

ImagingEngine Animation()
{
    ImagingEngine list;
    for (int i = 0; i < kFrames; ++i)
        list.InsertBitmapListItem(-1, PhotoLikeFrame(i));
    return list;
}

void BM_WriteLargeAnimation(benchmark::State& state)
{
    const ImagingEngine large = Animation();
    const ImagingEngine small;
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray out;
        if (WritePanelStream(out, large, small, PanelFileKind::LargeAnimation, nullptr) != PanelFileStatus::Ok) {
            state.SkipWithError("write failed");
            return;
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["file_bytes"] = double(bytes);
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_WriteLargeAnimation)->Unit(benchmark::kMillisecond);

// The share of the write spent giving the frames one palette.
void BM_UnifyPalette(benchmark::State& state)
{
    const ImagingEngine large = Animation();
    for (auto _ : state) {
        ImagingEngine work = large;
        if (!UnifyPalette(work)) {
            state.SkipWithError("unification failed");
            return;
        }
        benchmark::DoNotOptimize(work.BitmapListItem(0).constBits());
    }
}
BENCHMARK(BM_UnifyPalette)->Unit(benchmark::kMillisecond);

void BM_ReadLargeAnimation(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.qpa"));
    if (WritePanelFile(path, Animation(), ImagingEngine(), nullptr) != PanelFileStatus::Ok) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        ImagingEngine large;
        ImagingEngine small;
        if (ReadPanelFile(path, large, small) != PanelFileStatus::Ok || large.BitmapListCount() != kFrames) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(large.BitmapListItem(kFrames - 1).constBits());
    }
    state.counters["file_bytes"] = double(QFile(path).size());
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_ReadLargeAnimation)->Unit(benchmark::kMillisecond);

// ---- saving near the size limit ---------------------------------------------

// A frame of a pattern of bands with noise of the given amplitude, each
// pixel one of 230 colours the unit shows exactly, so unification keeps the
// pictures as they are. More noise makes larger records, and leaves less for
// Zopfli to gain over level 9 (9 % at amplitude 4, 4 % at 16, 1 % at 64).
QImage NoisyFrame(int frame, double noise)
{
    QImage picture(256, 64, QImage::Format_RGB888);
    std::mt19937 random(unsigned(frame) * 104729u + 7u);
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    for (int y = 0; y < 64; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < 256; ++x) {
            const int bands = ((x + frame * 5) * (y + 3)) / 40 + x / 8;
            const int i = (bands + int(jitter(random) * noise)) % 230;
            row[3 * x] = uchar((i & 7) << 5);
            row[3 * x + 1] = uchar(((i >> 3) & 7) << 5);
            row[3 * x + 2] = uchar((i >> 6) << 5);
        }
    }
    return picture;
}

// The file's size with every record at zlib level 9, from the pictures' own
// indices (unification keeps them, numbering aside).
qint64 LevelNineFileSize(double noise)
{
    qint64 size = 4 + 512;
    for (int i = 0; i < kFrames; ++i) {
        const QImage frame = NoisyFrame(i, noise);
        std::vector<Bytef> rows;
        std::map<QRgb, int> seen;
        for (int y = 0; y < 64; ++y) {
            rows.push_back(0);
            for (int x = 0; x < 256; ++x) {
                const auto at = seen.emplace(frame.pixel(x, y), int(seen.size())).first;
                rows.push_back(Bytef(at->second));
            }
        }
        uLongf length = compressBound(uLong(rows.size()));
        std::vector<Bytef> out(length);
        compress2(out.data(), &length, rows.data(), uLong(rows.size()), 9);
        size += qint64(length) + 12;
    }
    return size;
}

// The noise whose level-9 file is `over` times the animation limit.
double NoiseFor(double over)
{
    double low = 1.0;
    double high = 230.0;
    for (int step = 0; step < 18; ++step) {
        const double mid = (low + high) / 2;
        (LevelNineFileSize(mid) > over * double(kAnimationSizeLimit) ? high : low) = mid;
    }
    return (low + high) / 2;
}

class CountingReporter : public SizeLimitReporter {
public:
    void ReportSizeLimit(PanelFileKind, qint64 size, qint64) override { lastSize = size; }
    qint64 lastSize = 0;
};

// Saves of 60 large frames whose level-9 file is `over` times the limit:
// just over (Zopfli brings it under), a little over (Zopfli tries and the
// file is refused) and further over (refused without Zopfli). Any of them
// must end within 2 s; the times include palette unification. (Sixty noisy
// records cannot be more than about 4 % over: a record holds 16448 bytes of
// rows at most.)
void BM_SaveNearTheLimit(benchmark::State& state)
{
    const double over = double(state.range(0)) / 1000.0;
    const double noise = NoiseFor(over);
    ImagingEngine large;
    for (int i = 0; i < kFrames; ++i)
        large.InsertBitmapListItem(-1, NoisyFrame(i, noise));
    PanelFileStatus result = PanelFileStatus::Ok;
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray out;
        CountingReporter reporter;
        result = WritePanelStream(out, large, ImagingEngine(), PanelFileKind::LargeAnimation, &reporter);
        bytes = result == PanelFileStatus::Ok ? out.size() : reporter.lastSize;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["level9_over_limit"] = over;
    state.counters["written"] = result == PanelFileStatus::Ok ? 1 : 0;
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_SaveNearTheLimit)
    ->Arg(1002)
    ->Arg(1005)
    ->Arg(1010)
    ->Arg(1020)
    ->Arg(1035)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace frameloom

BENCHMARK_MAIN();
