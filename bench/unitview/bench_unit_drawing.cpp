// Drawing a frame as the unit shows it: the unit view redraws one per
// playback tick, so a LARGE frame as dots at 3x must stay well under 2 ms.

#include "unitview/unit_drawing.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace frameloom;

QImage IndexedFrame(int width, int height)
{
    QImage frame(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    std::mt19937 random(5);
    for (int i = 0; i < 256; ++i)
        table << qRgb(int(random() % 256), int(random() % 256), int(random() % 256));
    frame.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.scanLine(y)[x] = uchar(random() % 256);
    return frame;
}

void DrawLarge(benchmark::State& state, UnitLook look, bool indexed)
{
    QImage frame = IndexedFrame(256, 64);
    if (!indexed)
        frame = frame.convertToFormat(QImage::Format_RGB888);
    const UnitDrawing drawing{int(state.range(0)), look};
    QImage target;
    for (auto _ : state) {
        DrawUnitFrame(frame, drawing, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_LargeDots(benchmark::State& state)
{
    DrawLarge(state, UnitLook::Dots, true);
}
void BM_LargePlain(benchmark::State& state)
{
    DrawLarge(state, UnitLook::Plain, true);
}
void BM_LargeDotsNotReduced(benchmark::State& state)
{
    DrawLarge(state, UnitLook::Dots, false);
}

// A fresh target each time: what a caller pays that does not keep one.
void BM_LargeDotsNewTarget(benchmark::State& state)
{
    const QImage frame = IndexedFrame(256, 64);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawUnitFrame(frame, UnitDrawing{3, UnitLook::Dots}).constBits());
}

}  // namespace

BENCHMARK(BM_LargeDots)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargePlain)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeDotsNotReduced)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeDotsNewTarget)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
