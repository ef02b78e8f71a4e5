// Writing and reading a 60-frame large animation of photo-like frames: the
// write is dominated by palette unification (one reduction of a 256 × 3840
// picture), the read by 60 PNG decodes.

#include "engine/imaging_engine.h"
#include "panelfile/palette_unify.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
        if (WritePanelStream(out, large, small, PanelFileKind::LargeAnimation, nullptr) != kPanelFileOk) {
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
    if (WritePanelFile(path, Animation(), ImagingEngine(), nullptr) != kPanelFileOk) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        ImagingEngine large;
        ImagingEngine small;
        if (ReadPanelFile(path, large, small) != kPanelFileOk || large.BitmapListCount() != kFrames) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(large.BitmapListItem(kFrames - 1).constBits());
    }
    state.counters["file_bytes"] = double(QFile(path).size());
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_ReadLargeAnimation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace frameloom

BENCHMARK_MAIN();
