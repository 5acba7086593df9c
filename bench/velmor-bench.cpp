// velmor-bench: the cost of a needle frame and of a face rebuild, against
// the floor of two plain block copies of the same image.
//
//   Floor/S      two SRCCOPY block copies of an S × S 32-bit image
//   ChangedFloor/S  two block copies of the part of an S × S image that a
//                needle step of DrawFrame/S changes, step after step of the
//                same sweep: the least a frame could cost
//   DrawFrame/S  one needle frame of a gauge of side S
//   DrawFrameMany/S  a needle frame of each of 100 gauges in turn, as a
//                dashboard steps them, with their images out of the caches
//   DrawFrameReadout/200  the same with the value written out
//   DrawFrameNeedles/200  a frame of a gauge with three extra needles (a
//                triangle, a line and an arrow) over the main one, each frame
//                moving one of them a degree in turn (SetNeedleValue, without
//                animation); counter changed: the share of the square renewed
//   DrawFrameArc/S/W  a needle frame on an arc of W degrees (btArc), whole
//                degrees
//   DrawFrameContinuous/S  a needle frame of a continuous needle
//                (NeedleResolution 0), at positions between whole degrees
//   DrawFrameAntialiased/S, RebuildAntialiased/S  with smooth edges
//   DrawFrameMarkers/S/A  a needle frame with every marker on: the target,
//                both peaks held apart, the history band and its mean, and
//                the progress arc from the scale's start to the needle;
//                aliased (A 0) or smooth (A 1)
//   DrawFramePointers/S/A  the main needle's frame under three extra
//                needles at rest, with a target, both peaks held apart and
//                a progress arc to the needle; aliased (A 0) or smooth (A 1)
//   QPainterRebuild/S  the same face drawn by QPainter, aliased
//   QPainterRebuildShown/S  that face, then its first frame composed and
//                copied to a screen image, as Rebuild/S does
//   QPainterRebuildAntialiased/S  that face drawn with QPainter's
//                antialiasing
//   DrawFrameScaled2/S  a needle step at device pixel ratio 2 (Floor/2S is
//                its floor)
//   Rebuild/S    one whole face rebuild
//   RebuildArc/S/W  the same on an arc of W degrees: the fit of the arc
//                into the square, then the face
//   ArcLayout/S/W  the fit of an arc alone (ArcLayoutOf), six labels
//   DrawFrameLog/S, RebuildLog/S  a needle frame and a face rebuild of a
//                logarithmic scale of 1 … 100000 (six labels, as the
//                classic face has, and 40 minor marks)
//   RebuildLogPaired/S  a classic rebuild and a logarithmic one in turn,
//                each timed by itself: counters classic_us, log_us and their
//                ratio
//   RebuildArcPaired/S/W  a classic rebuild and an arc's in turn, each timed
//                by itself: counters classic_us, arc_us and their ratio,
//                steady on a machine whose load drifts between runs
//   RebuildDense/200  a rebuild whose grating periods ask for hundreds of
//                millions of marks and labels (bounded by the gauge)
//   RebuildThinned/S  a rebuild of 0 … 10000 by 1000 with the readout,
//                whose labels LabelThinning thins; RebuildThinnedDense/200
//                RebuildDense's scale so thinned
//   RebuildZones.../S  a rebuild with MaxZones bands: Tiled along the scale,
//                Stacked (the same band again and again, each covering the
//                last), Nested (each full-scale band narrower than the one
//                before, so none is covered); RebuildZonesWide/4096 thirty
//                full-scale bands as wide as the gauge, aliased (/0) or
//                smooth (/1)
//   SmoothNeedle/S  a needle step on an S × S image: the needles' area
//                renewed from the face, then the triangle and the hub drawn
//                by our smooth rasterizer
//   QPainterSmoothNeedle/S  the same step with the needle and hub drawn by
//                QPainter, antialiased
//   SmoothRing/200  a filled circle with a one-pixel outline, as large as
//                the image, by our smooth rasterizer
//   QPainterSmoothRing/200  the same ring drawn by QPainter, antialiased
// DrawFrame also reports allocations per frame: every one of the process,
// Qt's included, counted by the malloc family.

#include "classlib/controls/WinControl.h"
#include "classlib/graphics/Bitmap.h"
#include "classlib/graphics/Gdi.h"
#include "classlib/graphics/RasterSmooth.h"
#include "gauge/Velmor.h"
#include "gauge/VelmorGeometry.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<long long> AllocationCount { 0 };

}

// Every allocation of the process is counted, Qt's (which call malloc
// directly) as well as operator new's: the program's own malloc family
// stands in for the C library's, which it calls.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept
{
    AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept
{
    AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) noexcept
{
    AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(memory, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }
int posix_memalign(void** memory, std::size_t alignment, std::size_t size) noexcept
{
    void* const block = memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *memory = block;
    return 0;
}
}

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

void ChangedFloor(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    // The areas a sweep's steps change, as DrawFrame/S draws them.
    PlacedGauge placed(size);
    std::vector<TRect> changes;
    for (int position = 0; position <= 270; ++position) {
        placed.Gauge->DrawFrame(position);
        changes.push_back(placed.Gauge->LastFrameChange());
    }
    // The sweep wraps from its end to its start, as Sweep's does.
    placed.Gauge->DrawFrame(0);
    changes.front() = placed.Gauge->LastFrameChange();
    TBitmap a, b, c;
    for (TBitmap* bitmap : { &a, &b, &c })
        bitmap->SetSize(size, size);
    std::size_t step = 0;
    double pixels = 0;
    for (auto _ : state) {
        const TRect& r = changes[step];
        BitBlt(b.Canvas().Handle(), r.Left, r.Top, r.Width(), r.Height(), a.Canvas().Handle(), r.Left, r.Top, SRCCOPY);
        BitBlt(c.Canvas().Handle(), r.Left, r.Top, r.Width(), r.Height(), b.Canvas().Handle(), r.Left, r.Top, SRCCOPY);
        pixels += static_cast<double>(r.Width()) * r.Height();
        step = step + 1 == changes.size() ? 0 : step + 1;
        benchmark::ClobberMemory();
    }
    state.counters["changed"] = benchmark::Counter(
        pixels / static_cast<double>(state.iterations()) / (static_cast<double>(size) * size));
}

// Needle steps of a sweep, one a benchmark iteration, as the demo draws them;
// counts the allocations per frame.
void Sweep(benchmark::State& state, gauge::TVelmor& gauge, double step = 1)
{
    double position = 0;
    gauge.DrawFrame(position); // the screen surface is sized once
    long long const before = AllocationCount.load();
    for (auto _ : state) {
        gauge.DrawFrame(position);
        position = position >= gauge.Sweep() ? 0 : position + step;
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

// Needle frames of 100 gauges in turn, each a step of its own sweep, as a
// dashboard steps them: a frame finds its gauge's images out of the caches,
// where DrawFrame finds them in.
void DrawFrameMany(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    constexpr int Gauges = 100;
    std::vector<std::unique_ptr<PlacedGauge>> gauges;
    std::vector<double> positions;
    for (int i = 0; i < Gauges; ++i) {
        gauges.push_back(std::make_unique<PlacedGauge>(size));
        positions.push_back(i * 270.0 / Gauges);
        gauges.back()->Gauge->DrawFrame(positions.back());
    }
    std::size_t turn = 0;
    for (auto _ : state) {
        gauge::TVelmor& g = *gauges[turn]->Gauge;
        double& position = positions[turn];
        position = position >= g.Sweep() ? 0 : position + 1;
        g.DrawFrame(position);
        turn = turn + 1 == gauges.size() ? 0 : turn + 1;
        benchmark::ClobberMemory();
    }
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

void DrawFrameNeedles(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    PlacedGauge placed(size);
    gauge::TVelmor& gauge = *placed.Gauge;
    gauge.SetValue(25);
    gauge.SetNeedles({ gauge::TVelmorNeedle { 5, classlib::clRed }, gauge::TVelmorNeedle { 20, classlib::clBlue, 0, 0, gauge::nsLine },
        gauge::TVelmorNeedle { 40, classlib::clGreen, 0, 0, gauge::nsArrow } });
    // One degree of the scale, in its units.
    double const degree = (gauge.ScaleMax() - gauge.ScaleMin()) / gauge.Sweep();
    double values[] = { 5, 20, 40 };
    std::size_t turn = 0;
    double pixels = 0;
    long long const before = AllocationCount.load();
    for (auto _ : state) {
        double& value = values[turn];
        value = value + degree > gauge.ScaleMax() ? gauge.ScaleMin() : value + degree;
        gauge.SetNeedleValue(static_cast<int>(turn), value);
        TRect const change = gauge.LastFrameChange();
        pixels += static_cast<double>(change.Width()) * change.Height();
        turn = (turn + 1) % 3;
        benchmark::ClobberMemory();
    }
    state.counters["changed"] = benchmark::Counter(
        pixels / static_cast<double>(state.iterations()) / (static_cast<double>(size) * size));
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount.load() - before) / static_cast<double>(state.iterations()));
}

// An arc of W degrees from its own start, centred on 12 o'clock.
void PlaceArc(gauge::TVelmor& gauge, int sweep)
{
    gauge.SetBodyType(gauge::btArc);
    gauge.SetArcStartAngle(360 - sweep / 2);
    gauge.SetArcSweepAngle(sweep);
}

void DrawFrameMarkers(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    gauge::TVelmor& g = *placed.Gauge;
    g.SetAntialiased(state.range(1) != 0);
    g.SetTargetValue(30);
    g.SetPeakHoldTime(0);
    g.SetPeakHold(true);
    g.SetHistorySeconds(60);
    g.SetProgressArc(true);
    for (double const value : { 10.0, 40.0, 25.0 })
        g.SetValue(value);
    Sweep(state, g);
    // The share of the square the last frame renewed.
    TRect const change = g.LastFrameChange();
    state.counters["changed"] = static_cast<double>(change.Width()) * change.Height() / (static_cast<double>(g.Size()) * g.Size());
}

// The main needle sweeping under three extra needles at rest, with a
// target, both peaks held apart and a progress arc to the main needle.
void DrawFramePointers(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    gauge::TVelmor& g = *placed.Gauge;
    g.SetAntialiased(state.range(1) != 0);
    g.SetNeedles({ gauge::TVelmorNeedle { 5, classlib::clRed }, gauge::TVelmorNeedle { 20, classlib::clBlue, 0, 0, gauge::nsLine },
        gauge::TVelmorNeedle { 40, classlib::clGreen, 0, 0, gauge::nsArrow } });
    g.SetTargetValue(30);
    g.SetPeakHoldTime(0);
    g.SetPeakHold(true);
    g.SetProgressArc(true);
    for (double const value : { 10.0, 40.0, 25.0 })
        g.SetValue(value);
    RunAnimationOut(g);
    Sweep(state, g);
    TRect const change = g.LastFrameChange();
    state.counters["changed"] = static_cast<double>(change.Width()) * change.Height() / (static_cast<double>(g.Size()) * g.Size());
}

void DrawFrameArc(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    PlaceArc(*placed.Gauge, static_cast<int>(state.range(1)));
    Sweep(state, *placed.Gauge);
}

// Steps of 0.37 degrees: no two frames in a row at a whole degree.
void DrawFrameContinuous(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    placed.Gauge->SetNeedleResolution(0);
    Sweep(state, *placed.Gauge, 0.37);
}

// One needle step of a gauge of side S on a screen of device pixel ratio 2:
// its face and frames are those of side 2S.
void DrawFrameScaled2(benchmark::State& state)
{
    PlacedGauge placed(2 * static_cast<int>(state.range(0)));
    Sweep(state, *placed.Gauge);
}

void DrawFrameAntialiased(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    placed.Gauge->SetAntialiased(true);
    Sweep(state, *placed.Gauge);
}

void RebuildAntialiased(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    placed.Gauge->SetAntialiased(true);
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

// The classic face drawn the way a QPainter dial draws it, aliased: the
// three frames, the major and minor ticks, the labels and the caption, into
// an S × S image; the peer a rebuild is measured against.
class TQPainterFace {
public:
    explicit TQPainterFace(int size, bool antialiased = false)
        : m_size(size)
        , m_antialiased(antialiased)
        , m_face(size, size, QImage::Format_RGB32)
        , m_font("DejaVu Sans")
    {
        m_font.setPixelSize(std::max(1, size * 19 / 200));
    }

    QImage& Draw()
    {
        double const size = m_size;
        double const pivot = size / 2.0, inner = size * 0.36;
        QPainter painter(&m_face);
        painter.setRenderHint(QPainter::Antialiasing, m_antialiased);
        painter.setFont(m_font);
        painter.fillRect(m_face.rect(), Qt::black);
        painter.fillRect(QRectF(size * 0.025, size * 0.025, size * 0.95, size * 0.95), Qt::gray);
        painter.fillRect(QRectF(size * 0.05, size * 0.05, size * 0.9, size * 0.9), Qt::white);
        for (int i = 0; i <= 50; ++i) {
            double const angle = (135 + i * 5.4) * M_PI / 180;
            bool const major = i % 10 == 0;
            painter.setPen(QPen(Qt::black, major ? size * 0.0166 : 1));
            double const outer = inner + size * (major ? 0.066 : 0.033);
            painter.drawLine(QPointF(pivot + inner * std::cos(angle), pivot + inner * std::sin(angle)),
                QPointF(pivot + outer * std::cos(angle), pivot + outer * std::sin(angle)));
            if (major) {
                double const radius = inner * 0.75;
                QPointF const at(pivot + radius * std::cos(angle), pivot + radius * std::sin(angle));
                painter.drawText(QRectF(at.x() - 20, at.y() - 12, 40, 24), Qt::AlignCenter, QString::number(i));
            }
        }
        painter.drawText(QRectF(pivot - 20, pivot + size * 0.32 - 12, 40, 24), Qt::AlignCenter, QStringLiteral("V"));
        return m_face;
    }

private:
    int m_size;
    bool m_antialiased;
    QImage m_face;
    QFont m_font;
};

void QPainterRebuild(benchmark::State& state)
{
    TQPainterFace face(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        face.Draw();
        benchmark::ClobberMemory();
    }
}

// The same face drawn by QPainter with antialiasing.
void QPainterRebuildAntialiased(benchmark::State& state)
{
    TQPainterFace face(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        face.Draw();
        benchmark::ClobberMemory();
    }
}

// The same face and then, as a rebuild of the gauge does, its first frame:
// the face copied to a frame image, the needle and the hub drawn on it, and
// the frame copied to the screen image.
void QPainterRebuildShown(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    TQPainterFace face(size);
    QImage frame(size, size, QImage::Format_RGB32);
    QImage screen(size, size, QImage::Format_RGB32);
    int const hub = gauge::HubRadius(size);
    TPoint const pivot = gauge::PivotOf(gauge::btRectangle, size, size, size);
    double const angle = gauge::PositionAngle(0, gauge::StartAngleOf(gauge::btRectangle));
    gauge::TNeedle const needle = gauge::NeedleAt(
        gauge::btRectangle, pivot, gauge::NeedleLengthOf(gauge::btRectangle, size), hub, angle);
    QPointF const triangle[] = { { double(needle.Tip.X), double(needle.Tip.Y) },
        { double(needle.Base1.X), double(needle.Base1.Y) }, { double(needle.Base2.X), double(needle.Base2.Y) } };
    auto const bytes = static_cast<std::size_t>(frame.sizeInBytes());
    for (auto _ : state) {
        std::memcpy(frame.bits(), face.Draw().constBits(), bytes);
        {
            QPainter painter(&frame);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::red);
            painter.drawPolygon(triangle, 3);
            painter.setBrush(Qt::darkGray);
            painter.drawEllipse(QRect(pivot.X - hub, pivot.Y - hub, 2 * hub, 2 * hub));
        }
        std::memcpy(screen.bits(), frame.constBits(), bytes);
        benchmark::ClobberMemory();
    }
}

void Rebuild(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

void RebuildArc(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    PlaceArc(*placed.Gauge, static_cast<int>(state.range(1)));
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

void ArcLayout(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    int const sweep = static_cast<int>(state.range(1));
    double const start = gauge::ArcStartRadians(360 - sweep / 2);
    std::vector<gauge::TArcLabel> labels;
    for (int i = 0; i <= 5; ++i)
        labels.push_back({ static_cast<classlib::Extended>(i) * sweep / 5, size / 10, size / 10 });
    for (auto _ : state)
        benchmark::DoNotOptimize(gauge::ArcLayoutOf(size, start, sweep, labels, size / 16, size / 10, size / 10));
}

void PlaceLog(gauge::TVelmor& gauge) { gauge.SetScale(1, 100000, 10, 1, gauge::stLogarithmic); }

void DrawFrameLog(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    PlaceLog(*placed.Gauge);
    Sweep(state, *placed.Gauge);
}

void RebuildLog(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    PlaceLog(*placed.Gauge);
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

void RebuildLogPaired(benchmark::State& state)
{
    PlacedGauge classic(static_cast<int>(state.range(0)));
    PlacedGauge log(static_cast<int>(state.range(0)));
    PlaceLog(*log.Gauge);
    using Clock = std::chrono::steady_clock;
    Clock::duration classicTime {}, logTime {};
    for (auto _ : state) {
        auto const start = Clock::now();
        classic.Gauge->Rebuild();
        auto const middle = Clock::now();
        log.Gauge->Rebuild();
        auto const end = Clock::now();
        classicTime += middle - start;
        logTime += end - middle;
    }
    double const n = static_cast<double>(state.iterations());
    double const classicMicroseconds = std::chrono::duration<double, std::micro>(classicTime).count() / n;
    double const logMicroseconds = std::chrono::duration<double, std::micro>(logTime).count() / n;
    state.counters["classic_us"] = classicMicroseconds;
    state.counters["log_us"] = logMicroseconds;
    state.counters["ratio"] = logMicroseconds / classicMicroseconds;
}

void RebuildArcPaired(benchmark::State& state)
{
    PlacedGauge classic(static_cast<int>(state.range(0)));
    PlacedGauge arc(static_cast<int>(state.range(0)));
    PlaceArc(*arc.Gauge, static_cast<int>(state.range(1)));
    using Clock = std::chrono::steady_clock;
    Clock::duration classicTime {}, arcTime {};
    for (auto _ : state) {
        auto const start = Clock::now();
        classic.Gauge->Rebuild();
        auto const middle = Clock::now();
        arc.Gauge->Rebuild();
        auto const end = Clock::now();
        classicTime += middle - start;
        arcTime += end - middle;
    }
    double const n = static_cast<double>(state.iterations());
    double const classicMicroseconds = std::chrono::duration<double, std::micro>(classicTime).count() / n;
    double const arcMicroseconds = std::chrono::duration<double, std::micro>(arcTime).count() / n;
    state.counters["classic_us"] = classicMicroseconds;
    state.counters["arc_us"] = arcMicroseconds;
    state.counters["ratio"] = arcMicroseconds / classicMicroseconds;
}

void RebuildDense(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    placed.Gauge->SetGratingPeriodSupplementary(0.0000001);
    placed.Gauge->SetGratingPeriodBasic(0.0000001);
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

void RebuildThinned(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    placed.Gauge->SetLabelThinning(true);
    placed.Gauge->SetShowValue(true);
    placed.Gauge->SetScale(0, 10000, 1000, 200);
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

void RebuildThinnedDense(benchmark::State& state)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    placed.Gauge->SetLabelThinning(true);
    placed.Gauge->SetShowValue(true);
    placed.Gauge->SetGratingPeriodSupplementary(0.0000001);
    placed.Gauge->SetGratingPeriodBasic(0.0000001);
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

// A rebuild with the given bands on the scale's 0 to 50.
void RebuildWithZones(benchmark::State& state, std::vector<gauge::TVelmorZone> zones, bool antialiased = false)
{
    PlacedGauge placed(static_cast<int>(state.range(0)));
    placed.Gauge->SetAntialiased(antialiased);
    placed.Gauge->SetZones(std::move(zones));
    for (auto _ : state)
        placed.Gauge->Rebuild();
}

// The most bands a gauge takes.
constexpr int ManyZones = 256;

void RebuildZonesTiled(benchmark::State& state)
{
    std::vector<gauge::TVelmorZone> zones;
    for (int i = 0; i < ManyZones; ++i)
        zones.push_back({ 50.0 * i / ManyZones, 50.0 * (i + 1) / ManyZones, static_cast<TColor>(i * 0x010203), 0 });
    RebuildWithZones(state, std::move(zones));
}

void RebuildZonesStacked(benchmark::State& state)
{
    std::vector<gauge::TVelmorZone> zones;
    for (int i = 0; i < ManyZones; ++i)
        zones.push_back({ 0, 50, static_cast<TColor>(i * 0x010203), 0 });
    RebuildWithZones(state, std::move(zones));
}

void RebuildZonesNested(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    std::vector<gauge::TVelmorZone> zones;
    for (int i = 0; i < ManyZones; ++i)
        zones.push_back({ 0, 50, static_cast<TColor>(i * 0x010203), std::max(1, size - i * size / ManyZones) });
    RebuildWithZones(state, std::move(zones));
}

void RebuildZonesWide(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    std::vector<gauge::TVelmorZone> zones;
    for (int i = 0; i < 30; ++i)
        zones.push_back({ 0, 50, static_cast<TColor>(i * 0x010203), size });
    RebuildWithZones(state, std::move(zones), state.range(1) != 0);
}

// Antialiased shapes, ours beside QPainter's on the same images:
//
//   SmoothNeedle/S          one needle step of an S × S face: the area of the
//                           last and this needle restored from the face by
//                           block copy, then the needle (filled, outlined 1 px)
//                           and the hub drawn antialiased, as a frame does
//   QPainterSmoothNeedle/S  the same with a QPainter (Antialiasing) begun on
//                           the frame image for the step
//   SmoothRing/200          one outlined ring of a 200 × 200 face
//   QPainterSmoothRing/200  the same with QPainter

constexpr std::uint32_t NeedlePen = 0xFF000000;
constexpr std::uint32_t NeedleBrush = 0xFFC01020;
constexpr std::uint32_t HubBrush = 0xFF606060;
constexpr std::uint32_t RingPen = 0xFF303030;
constexpr std::uint32_t RingBrush = 0xFFE8E8E0;

raster::TPixelBuffer PixelsOf(QImage& image)
{
    return { reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(), image.bytesPerLine() / 4 };
}

// A face with its rings and a frame image to compose needle steps on, and
// the needle laid out as the gauge lays it out for a round body.
class TNeedleStep {
public:
    explicit TNeedleStep(int size)
        : m_size(size)
        , m_face(size, size, QImage::Format_RGB32)
        , m_hub(gauge::HubRadius(size))
        , m_length(gauge::NeedleLengthOf(gauge::btCircle, size))
        , m_pivot(gauge::PivotOf(gauge::btCircle, size, size, size))
    {
        m_face.fill(QColor(0xF0, 0xF0, 0xF0));
        raster::TPixelBuffer const face = PixelsOf(m_face);
        int const frame = gauge::FrameInset(size);
        int const scale = gauge::ScaleInset(size);
        raster::Ellipse(face, { 0, 0, size, size }, 1, 0xFF202020, 0xFF8090A0);
        raster::Ellipse(face, { frame, frame, size - frame, size - frame }, 1, 0xFF404040, 0xFFA0A0A0);
        raster::Ellipse(face, { scale, scale, size - scale, size - scale }, 1, 0xFF606060, 0xFFFFFFF0);
        m_frame = m_face.copy();
        m_bounds = { 0, 0, size, size };
    }

    // Moves the needle one degree along the sweep and restores the area of
    // the last needle and this one from the face.
    gauge::TNeedle Step()
    {
        m_position = m_position >= 270 ? 0 : m_position + 1;
        double const angle = gauge::PositionAngle(m_position, gauge::StartAngleOf(gauge::btCircle));
        gauge::TNeedle const needle = gauge::NeedleAt(gauge::btCircle, m_pivot, m_length, m_hub, angle);
        TRect const bounds = gauge::NeedleBounds(gauge::btCircle, needle, m_pivot, m_hub, m_size);
        TRect const change = gauge::Union(m_bounds, bounds);
        m_bounds = bounds;
        auto const bytes = static_cast<std::size_t>(change.Width()) * sizeof(std::uint32_t);
        for (int y = change.Top; y < change.Bottom; ++y)
            std::memcpy(m_frame.scanLine(y) + change.Left * 4, m_face.constScanLine(y) + change.Left * 4, bytes);
        return needle;
    }

    QImage& Frame() { return m_frame; }
    int Hub() const { return m_hub; }
    TPoint Pivot() const { return m_pivot; }

private:
    int m_size;
    QImage m_face;
    QImage m_frame;
    int m_hub;
    int m_length;
    TPoint m_pivot;
    int m_position = 0;
    TRect m_bounds;
};

// The canvas's whole-pixel points are pixel centres.
raster::TPointF Centre(TPoint p) { return { p.X + 0.5, p.Y + 0.5 }; }

void SmoothNeedle(benchmark::State& state)
{
    TNeedleStep step(static_cast<int>(state.range(0)));
    raster::TPixelBuffer const frame = PixelsOf(step.Frame());
    TPoint const pivot = step.Pivot();
    int const hub = step.Hub();
    // The box of the canvas's Ellipse(x + hub, y + hub, x − hub, y − hub).
    raster::TRectF const hubBox { double(pivot.X - hub), double(pivot.Y - hub), double(pivot.X + hub),
        double(pivot.Y + hub) };
    for (auto _ : state) {
        gauge::TNeedle const needle = step.Step();
        raster::TPointF const triangle[] = { Centre(needle.Tip), Centre(needle.Base1), Centre(needle.Base2) };
        raster::SmoothPolygon(frame, triangle, 1, NeedlePen, NeedleBrush);
        raster::SmoothEllipse(frame, hubBox, 1, NeedlePen, HubBrush);
        benchmark::ClobberMemory();
    }
}

void QPainterSmoothNeedle(benchmark::State& state)
{
    TNeedleStep step(static_cast<int>(state.range(0)));
    TPoint const pivot = step.Pivot();
    int const hub = step.Hub();
    QPen const pen(QColor::fromRgb(NeedlePen), 1);
    QColor const needleBrush = QColor::fromRgb(NeedleBrush);
    QColor const hubBrush = QColor::fromRgb(HubBrush);
    for (auto _ : state) {
        gauge::TNeedle const needle = step.Step();
        QPainter painter(&step.Frame());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        painter.setBrush(needleBrush);
        QPointF const triangle[] = { { needle.Tip.X + 0.5, needle.Tip.Y + 0.5 },
            { needle.Base1.X + 0.5, needle.Base1.Y + 0.5 }, { needle.Base2.X + 0.5, needle.Base2.Y + 0.5 } };
        painter.drawPolygon(triangle, 3);
        // A pen centred on the path half a pixel in from the box lies inside it.
        painter.setBrush(hubBrush);
        painter.drawEllipse(QRectF(pivot.X - hub + 0.5, pivot.Y - hub + 0.5, 2 * hub - 1, 2 * hub - 1));
        painter.end();
        benchmark::ClobberMemory();
    }
}

void SmoothRing(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    raster::TPixelBuffer const pixels = PixelsOf(image);
    for (auto _ : state) {
        raster::SmoothEllipse(pixels, { 0, 0, double(size), double(size) }, 1, RingPen, RingBrush);
        benchmark::ClobberMemory();
    }
}

void QPainterSmoothRing(benchmark::State& state)
{
    int const size = static_cast<int>(state.range(0));
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    QPen const pen(QColor::fromRgb(RingPen), 1);
    QColor const brush = QColor::fromRgb(RingBrush);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
        painter.end();
        benchmark::ClobberMemory();
    }
}

}

BENCHMARK(Floor)->Arg(141)->Arg(200)->Arg(282)->Arg(400)->Arg(1000);
BENCHMARK(ChangedFloor)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(DrawFrame)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(DrawFrameMany)->Arg(141);
BENCHMARK(DrawFrameReadout)->Arg(200);
BENCHMARK(DrawFrameNeedles)->Arg(200);
BENCHMARK(DrawFrameArc)->Args({ 141, 240 })->Args({ 200, 240 })->Args({ 200, 360 })->Args({ 200, 90 })->Args({ 1000, 240 });
BENCHMARK(DrawFrameContinuous)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(DrawFrameAntialiased)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(DrawFrameMarkers)->Args({ 200, 0 })->Args({ 200, 1 });
BENCHMARK(DrawFramePointers)->Args({ 200, 0 })->Args({ 200, 1 });
BENCHMARK(RebuildAntialiased)->Arg(141)->Arg(200);
BENCHMARK(QPainterRebuild)->Arg(141)->Arg(200);
BENCHMARK(QPainterRebuildShown)->Arg(141)->Arg(200);
BENCHMARK(QPainterRebuildAntialiased)->Arg(141)->Arg(200);
BENCHMARK(DrawFrameScaled2)->Arg(141)->Arg(200);
BENCHMARK(Rebuild)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(RebuildArc)->Args({ 141, 240 })->Args({ 200, 180 })->Args({ 200, 240 })->Args({ 200, 270 })->Args({ 200, 360 })
    ->Args({ 200, 90 })->Args({ 1000, 240 });
BENCHMARK(DrawFrameLog)->Arg(200);
BENCHMARK(RebuildLog)->Arg(200);
BENCHMARK(RebuildLogPaired)->Arg(200);
BENCHMARK(ArcLayout)->Args({ 200, 240 })->Args({ 200, 360 })->Args({ 1000, 240 });
BENCHMARK(RebuildArcPaired)->Args({ 141, 240 })->Args({ 200, 180 })->Args({ 200, 240 })->Args({ 200, 270 })->Args({ 200, 360 })
    ->Args({ 200, 90 })->Args({ 1000, 240 });
BENCHMARK(RebuildDense)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildThinned)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(RebuildThinnedDense)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildZonesTiled)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildZonesStacked)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildZonesNested)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildZonesWide)->Args({ 4096, 0 })->Args({ 4096, 1 })->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SmoothNeedle)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(QPainterSmoothNeedle)->Arg(141)->Arg(200)->Arg(1000);
BENCHMARK(SmoothRing)->Arg(200);
BENCHMARK(QPainterSmoothRing)->Arg(200);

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
