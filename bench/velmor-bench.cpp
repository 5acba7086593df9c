// velmor-bench: the cost of a needle frame and of a face rebuild, against
// the floor of two plain block copies of the same image.
//
//   Floor/S      two SRCCOPY block copies of an S × S 32-bit image
//   DrawFrame/S  one needle frame of a gauge of side S
//   DrawFrameReadout/200  the same with the value written out
//   DrawFrameScaled2/S  a needle step at device pixel ratio 2 (Floor/2S is
//                its floor)
//   Rebuild/S    one whole face rebuild
//   RebuildDense/200  a rebuild whose grating periods ask for hundreds of
//                millions of marks and labels (bounded by the gauge)
// DrawFrame also reports allocations per frame, counted by operator new.

#include "classlib/controls/WinControl.h"
#include "classlib/graphics/Bitmap.h"
#include "classlib/graphics/Gdi.h"
#include "gauge/Velmor.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> AllocationCount { 0 };

}

void* operator new(std::size_t size)
{
    ++AllocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using namespace classlib;

struct PlacedGauge {
    explicit PlacedGauge(int size)
    {
        Gauge = new gauge::TVelmor(&Window);
        Gauge->SetParent(&Window);
        Gauge->SetEnableAnimation(false);
        Gauge->SetSize(size);
    }
    TWinControl Window { nullptr };
    gauge::TVelmor* Gauge;
};

void Floor(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    TBitmap a, b, c;
    for (TBitmap* bitmap : { &a, &b, &c })
        bitmap->SetSize(size, size);
    for (auto _ : state) {
        BitBlt(b.Canvas().Handle(), 0, 0, size, size, a.Canvas().Handle(), 0, 0, SRCCOPY);
        BitBlt(c.Canvas().Handle(), 0, 0, size, size, b.Canvas().Handle(), 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
}

// Needle steps of a sweep, one a benchmark iteration, as the demo draws them;
// counts the allocations per frame.
void Sweep(benchmark::State& state, gauge::TVelmor& gauge)
{
    double position = 0;
    gauge.DrawFrame(position); // the screen surface is sized once
    long long const before = AllocationCount.load();
    for (auto _ : state) {
        gauge.DrawFrame(position);
        position = position >= 270 ? 0 : position + 1;
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount.load() - before) / static_cast<double>(state.iterations()));
}

void DrawFrame(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    Sweep(state, *placed.Gauge);
}

// A needle frame of a gauge that writes its value out: during a sweep the
// value stays, so the readout is drawn only where the needle's area meets it.
void DrawFrameReadout(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    placed.Gauge->SetShowValue(true);
    placed.Gauge->SetValue(37.5);
    Sweep(state, *placed.Gauge);
}

// One needle step of a gauge of side S on a screen of device pixel ratio 2:
// its face and frames are those of side 2S.
void DrawFrameScaled2(benchmark::State& state)
{
    PlacedGauge placed(2 * static_cast<int>(state.range(0)));
    Sweep(state, *placed.Gauge);
}

void Rebuild(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

void RebuildDense(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    placed.Gauge->SetGratingPeriodSupplementary(0.0000001);
    placed.Gauge->SetGratingPeriodBasic(0.0000001);
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

}

BENCHMARK(Floor)->Arg(141)->Arg(200)->Arg(282)->Arg(400)->Arg(1000);
BENCHMARK(DrawFrame)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(DrawFrameReadout)->Arg(200);
BENCHMARK(DrawFrameScaled2)->Arg(141)->Arg(200);
BENCHMARK(Rebuild)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(RebuildDense)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
