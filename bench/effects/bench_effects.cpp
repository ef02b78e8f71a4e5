// The effect preview reduces one LARGE frame per change (and per playback
// tick while the effect tab is shown): budget 10 ms. An apply to all frames
// of a full 60-frame LARGE sequence: budget 1.5 s.
//
// The palette choice runs OpenMP threads; on a busy machine their wall time
// swings with the load, so compare figures taken with OMP_NUM_THREADS=1.

#include "effects/apply_to_all.h"
#include "effects/process_frame.h"
#include "effects/reduction_table.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace frameloom {
namespace {

// A photograph-like LARGE frame: smooth gradients with some fine detail.
QImage LargeFrame(int seed)
{
    QImage frame(256, 64, QImage::Format_RGB888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const int detail = ((x * 7 + y * 13 + seed * 31) % 17) * 3;
            frame.setPixel(x, y,
                           qRgb((x + seed * 9 + detail) % 256, (y * 4 + seed * 5) % 256,
                                (x / 2 + y * 2 + seed * 3 + detail) % 256));
        }
    return frame;
}

// RefreshEffectPreview's processing: copy the base frame into the work
// picture and run ProcessFrame on it (effect: contrast, colour reduction).
void BM_EffectPreview(benchmark::State& state)
{
    const QImage base = LargeFrame(1);
    const EffectChoice choice{2, 300, int(state.range(0)), 0};
    for (auto _ : state) {
        ImagingEngine work;
        work.SetBitmap(base);
        benchmark::DoNotOptimize(ProcessFrame(work, choice));
    }
    state.SetLabel("dither item " + std::to_string(state.range(0)) + " code "
                   + std::to_string(int(DitherCodeForItem(int(state.range(0))))));
}
BENCHMARK(BM_EffectPreview)->DenseRange(0, kDitherItemCount - 1)->Unit(benchmark::kMillisecond);

// The same frame without an effect: what the reduction alone costs.
void BM_ReductionOnly(benchmark::State& state)
{
    const QImage base = LargeFrame(1);
    for (auto _ : state) {
        ImagingEngine work;
        work.SetBitmap(base);
        benchmark::DoNotOptimize(ProcessFrame(work, {0, 0, int(state.range(0)), 0}));
    }
}
BENCHMARK(BM_ReductionOnly)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_EffectPreviewGrey(benchmark::State& state)
{
    const QImage base = LargeFrame(1);
    for (auto _ : state) {
        ImagingEngine work;
        work.SetBitmap(base);
        benchmark::DoNotOptimize(ProcessFrame(work, {2, 300, 0, int(ReductionItem::Grey)}));
    }
}
BENCHMARK(BM_EffectPreviewGrey)->Unit(benchmark::kMillisecond);

void BM_ApplyToAll60Large(benchmark::State& state)
{
    ImagingEngine base;
    for (int i = 0; i < 60; ++i)
        base.InsertBitmapListItem(-1, LargeFrame(i));
    const EffectChoice choice{2, 300, int(state.range(0)), 0};
    for (auto _ : state) {
        state.PauseTiming();
        ImagingEngine edited = base;
        AppliedEffect applied;
        SharedPalette palette{};
        state.ResumeTiming();
        const ApplyOutcome outcome = ApplyEffectToAll(base, edited, 60, 0, choice, applied, palette, [] {});
        benchmark::DoNotOptimize(outcome);
        if (!outcome.Completed())
            state.SkipWithError("apply failed");
    }
}
BENCHMARK(BM_ApplyToAll60Large)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace frameloom

BENCHMARK_MAIN();
