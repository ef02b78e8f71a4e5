// Engine hot paths: the live preview reduces one 256 × 64 frame per 100 ms
// playback tick, an apply reduces the whole sequence as one strip, and the
// generator scales every crop to the frame size.

#include "engine/imaging_engine.h"
#include "photo_like.h"

#include <benchmark/benchmark.h>

using namespace frameloom;

namespace {

enum : int {
    kFrameWidth = 256,
    kFrameHeight = 64,
    kStripFrames = 60,
    // Of the 256 palette entries, the reductions here ask for 235; the user palette below fills
    // indices 235 to 255 with greys.
    kSharedColours = 235,
};

const QImage& Frame()
{
    static const QImage frame = bench::PhotoLikeStrip(kFrameWidth, kFrameHeight, 1);
    return frame;
}

const QImage& Strip()
{
    // Painted once, on the first call, as a 256 × 3840 picture in which each frame pans 3 pixels
    // further than the one above.
    static const QImage strip = bench::PhotoLikeStrip(kFrameWidth, kFrameHeight, kStripFrames);
    return strip;
}

void Reduce(benchmark::State& state, const QImage& picture)
{
    const int dither = int(state.range(0));
    for (auto _ : state) {
        // A new engine each time makes every pass start from the unreduced picture; its set-up and
        // SetBitmap are therefore part of the measured time.
        ImagingEngine e;
        e.SetBitmap(picture);
        const int result = e.ColorRes(8, kPaletteOptimized, dither, kSharedColours);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(e.Bitmap().constBits());
    }
    // Items are pixels, 16384 per pass for the frame and 983040 for the strip, so the two rates
    // compare directly.
    state.SetItemsProcessed(state.iterations() * picture.width() * picture.height());
}

void BM_ColorResFrame(benchmark::State& state)
{
    Reduce(state, Frame());
}
void BM_ColorResStrip(benchmark::State& state)
{
    Reduce(state, Strip());
}

// An apply maps every frame onto the shared palette the strip produced.
void BM_ColorResFrameOntoUserPalette(benchmark::State& state)
{
    ImagingEngine strip;
    strip.SetBitmap(Strip());
    // Runs once before the timed loop and without dithering, so every dither argument maps onto
    // the same palette.
    if (strip.ColorRes(8, kPaletteOptimized, DitherCode::None, kSharedColours) != kEngineOk) {
        state.SkipWithError("the strip's colour reduction failed");
        return;
    }
    std::vector<QRgb> palette(256, qRgb(0, 0, 0));
    // Index 234 is the last one taken from the strip; index 240, for example, becomes the grey
    // (240, 240, 240).
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = i < kSharedColours ? strip.BitmapPalette(i) : qRgb(i, i, i);
    const int dither = int(state.range(0));
    for (auto _ : state) {
        ImagingEngine e;
        e.SetBitmap(Frame());
        // The engine is new in each pass, so all 256 entries must be set again before ColorRes.
        for (int i = 0; i < 256; ++i)
            e.SetUserPalette(i, palette[size_t(i)]);
        benchmark::DoNotOptimize(e.ColorRes(8, kPaletteOptimized, dither, kSharedColours));
    }
}

void BM_Size640x480To256x64(benchmark::State& state)
{
    const QImage source = bench::PhotoLikeStrip(640, 480, 1);
    for (auto _ : state) {
        ImagingEngine e;
        e.SetBitmap(source);
        // Shrinks by 2.5 across and 7.5 down, so the aspect ratio is not kept.
        benchmark::DoNotOptimize(e.Size(kFrameWidth, kFrameHeight));
    }
}

}  // namespace

// DenseRange includes its upper bound, hence the - 1.
BENCHMARK(BM_ColorResFrame)->DenseRange(0, kDitherCodeCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorResStrip)->DenseRange(0, kDitherCodeCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorResFrameOntoUserPalette)->Arg(0)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Size640x480To256x64)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
