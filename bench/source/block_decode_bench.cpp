// Decoding one 100-frame block of a 640 × 480 clip, as the source list does
// when the viewer crosses a block boundary. The block starts in the middle of
// the clip, so the decoder seeks to a key frame and decodes forward.

#include "source/frame_control.h"
#include "source/picture_loader.h"
#include "source/fixtures/source_fixtures.h"

#include <QTemporaryDir>

#include <cstdlib>

#include <benchmark/benchmark.h>

namespace frameloom {
namespace {

enum : int { kWidth = 640, kHeight = 480, kFrames = 300, kFps = 15, kKeyInterval = 12 };

const QString& BenchClip(fixtures::ClipCodec codec)
{
    static QTemporaryDir dir;
    static QString files[2];
    QString& file = files[codec == fixtures::ClipCodec::Mjpeg ? 0 : 1];
    if (file.isEmpty()) {
        file = dir.filePath(codec == fixtures::ClipCodec::Mjpeg ? "mjpeg.avi" : "mpeg4.avi");
        fixtures::WriteClip(file, codec, kFrames, kFps, kWidth, kHeight, kKeyInterval);
    }
    return file;
}

void DecodeBlock(benchmark::State& state, fixtures::ClipCodec codec)
{
    const QString& clip = BenchClip(codec);
    for (auto _ : state) {
        ImagingEngine cache;
        // Block 100..199 (1-based first frame 101).
        const int read = LoadPicture(cache, clip, TFrameControl::kBlockFrames + 1, TFrameControl::kBlockFrames);
        if (read != TFrameControl::kBlockFrames) {
            state.SkipWithError("block not decoded");
            break;
        }
        benchmark::DoNotOptimize(cache.BitmapListItem(99).constBits());
    }
    state.SetItemsProcessed(state.iterations() * TFrameControl::kBlockFrames);
}

void BM_BlockMjpeg640x480(benchmark::State& state) { DecodeBlock(state, fixtures::ClipCodec::Mjpeg); }
void BM_BlockMpeg4_640x480(benchmark::State& state) { DecodeBlock(state, fixtures::ClipCodec::Mpeg4); }

// The first block of the clip named by FRAMELOOM_BENCH_CLIP, to set beside
// `ffmpeg -benchmark -i CLIP -frames:v 100 -f null -` on the same frames.
void BM_BlockFromFile(benchmark::State& state)
{
    const char* clip = std::getenv("FRAMELOOM_BENCH_CLIP");
    if (!clip || !*clip) {
        state.SkipWithError("FRAMELOOM_BENCH_CLIP not set");
        return;
    }
    const QString file = QString::fromLocal8Bit(clip);
    for (auto _ : state) {
        ImagingEngine cache;
        const int read = LoadPicture(cache, file, 1, TFrameControl::kBlockFrames);
        if (read != TFrameControl::kBlockFrames) {
            state.SkipWithError("block not decoded (clip shorter than a block?)");
            break;
        }
        benchmark::DoNotOptimize(cache.BitmapListItem(99).constBits());
    }
    state.SetItemsProcessed(state.iterations() * TFrameControl::kBlockFrames);
}

BENCHMARK(BM_BlockMjpeg640x480)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlockMpeg4_640x480)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlockFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace frameloom

BENCHMARK_MAIN();
