// velmor-quick-bench: N sweeping gauges in one window, as VelmorGauge items
// on the Qt Quick scene graph or as VelmorWidgets, and what the process
// spends on them.
//
//   velmor-quick-bench --mode quick|widget [--count N] [--side S] [--seconds S]
//                      [--texture-updates partial|whole]
//
// Run it on the platform and scene graph back end to measure, for example
// QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software, or on an X display
// (QT_QPA_PLATFORM=xcb), where Qt Quick draws with OpenGL. On a hardware
// scene graph --texture-updates whole makes every gauge take a new texture
// of its whole frame per step, the way back ends without partial updates
// do; partial (the default) updates its own texture in the part that
// changed where the back end is OpenGL. Every needle sweeps
// back and forth across its scale by its own animation timer (a gauge that
// arrives is sent to the other end). After a warm-up of one second it
// measures for the given time and prints one line:
//
//   run mode= count= side= seconds= backend= texture_updates= proc_cpu= render_cpu= render_ms_per_frame=
//       steps_per_second= frames_per_second= heap_bytes_per_step= allocations_per_step=
//       large_allocations_per_step= driver_heap_bytes_per_step= driver_allocations_per_step=
//       driver_large_allocations_per_step= uploaded_bytes_per_step=
//
// backend is the scene graph's graphics API (software, opengl, ...; none
// for widgets). proc_cpu is user + system time (getrusage) in percent of
// one core; render_cpu the same of the thread that renders the Qt Quick
// window (the scene graph's own, or the GUI thread on a basic render loop),
// and render_ms_per_frame its time per frame rendered; frames_per_second
// counts the window's frames. heap_bytes_per_step is the bytes the process
// took from malloc per needle step, allocations_per_step the number of
// blocks, large_allocations_per_step the blocks of 64 KiB or more (a
// gauge's whole image at side 128 and above); the driver_ figures are the
// part of each that the graphics driver's own code asked for. uploaded_
// bytes_per_step is the frame pixels the gauges handed to the graphics API
// per step: a changed rectangle, or a whole frame.

#include "VelmorGauge.h"
#include "VelmorGaugeNode.h"

#include <velmor/VelmorWidget.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QWidget>

#include <link.h>
#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#ifdef VELMOR_QUICK_STATIC
// The static QML module Velmor, linked into the program.
#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(VelmorPlugin)
#endif

// Counting what the process takes from malloc: glibc's own allocator does
// the work. What the graphics driver takes for itself is counted apart: a
// software driver such as Mesa's llvmpipe allocates as it draws, where a
// GPU's driver would not, and that is no allocation of the gauges'.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

namespace {

struct THeapCount {
    std::atomic<unsigned long long> Bytes { 0 };
    std::atomic<unsigned long long> Blocks { 0 };
    std::atomic<unsigned long long> LargeBlocks { 0 };
};
THeapCount Heap;
THeapCount DriverHeap;
constexpr std::size_t Large = 64 * 1024;

// The code of the graphics driver's modules, found once it is loaded.
struct TCodeRange {
    std::uintptr_t Begin = 0, End = 0;
};
constexpr int MaxDriverRanges = 64;
std::array<TCodeRange, MaxDriverRanges> DriverRanges;
std::atomic<int> DriverRangeCount { 0 };

bool InDriver(const void* caller)
{
    auto const address = reinterpret_cast<std::uintptr_t>(caller);
    int const count = DriverRangeCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        if (address >= DriverRanges[i].Begin && address < DriverRanges[i].End)
            return true;
    }
    return false;
}

void FindDriver()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            std::string_view const name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            static constexpr std::string_view Driver[] = { "_dri.so", "libgallium", "libLLVM", "libGLX", "libEGL",
                "libglapi", "libGLdispatch", "libGL.so", "libOpenGL", "libvulkan" };
            bool const driver = std::any_of(std::begin(Driver), std::end(Driver),
                [&](std::string_view part) { return name.find(part) != std::string_view::npos; });
            for (int i = 0; driver && i < info->dlpi_phnum; ++i) {
                const auto& segment = info->dlpi_phdr[i];
                int const count = DriverRangeCount.load(std::memory_order_relaxed);
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0 || count == MaxDriverRanges)
                    continue;
                DriverRanges[count].Begin = info->dlpi_addr + segment.p_vaddr;
                DriverRanges[count].End = DriverRanges[count].Begin + segment.p_memsz;
                DriverRangeCount.store(count + 1, std::memory_order_release);
            }
            return 0;
        },
        nullptr);
}

void Count(std::size_t size, const void* caller)
{
    for (THeapCount* count : { &Heap, InDriver(caller) ? &DriverHeap : nullptr }) {
        if (count == nullptr)
            continue;
        count->Bytes.fetch_add(size, std::memory_order_relaxed);
        count->Blocks.fetch_add(1, std::memory_order_relaxed);
        if (size >= Large)
            count->LargeBlocks.fetch_add(1, std::memory_order_relaxed);
    }
}

}

extern "C" void* malloc(std::size_t size)
{
    Count(size, __builtin_return_address(0));
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size)
{
    Count(count * size, __builtin_return_address(0));
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size)
{
    Count(size, __builtin_return_address(0));
    return __libc_realloc(block, size);
}

namespace {

constexpr int Columns = 10;

const char* BackendName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGL:
        return "opengl";
    case QSGRendererInterface::Vulkan:
        return "vulkan";
    case QSGRendererInterface::Direct3D11:
        return "direct3d11";
    case QSGRendererInterface::Metal:
        return "metal";
    default:
        return "other";
    }
}

double ProcessSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// The CPU time of a thread, by its clock.
double ThreadSeconds(clockid_t clock)
{
    timespec time {};
    clock_gettime(clock, &time);
    return time.tv_sec + time.tv_nsec / 1e9;
}

// Keeps a gauge sweeping: each arrival sends it to the other end.
template <typename Gauge> void Sweep(Gauge* gauge, unsigned long long& steps)
{
    QObject::connect(gauge, &Gauge::needleMoved, gauge, [&steps] { ++steps; });
    QObject::connect(gauge, &Gauge::needleArrived, gauge,
        [gauge] { gauge->setValue(gauge->value() == gauge->scaleMax() ? gauge->scaleMin() : gauge->scaleMax()); });
    gauge->setValue(gauge->scaleMax());
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ "mode", "quick or widget.", "mode", "quick" });
    parser.addOption({ "count", "Gauges.", "n", "100" });
    parser.addOption({ "side", "Side of each gauge, pixels.", "px", "141" });
    parser.addOption({ "seconds", "Measured time.", "s", "5" });
    parser.addOption({ "texture-updates", "partial or whole.", "kind", "partial" });
    parser.process(app);
    bool const whole = parser.value("texture-updates") == "whole";
    if (whole)
        VelmorGaugeNode::SetTextureUpdates(VelmorGaugeNode::TTextureUpdates::WholeFrame);
    bool const quick = parser.value("mode") == "quick";
    int const count = parser.value("count").toInt();
    int const side = parser.value("side").toInt();
    double const seconds = parser.value("seconds").toDouble();
    int const rows = (count + Columns - 1) / Columns;
    unsigned long long steps = 0;
    // Frames rendered, and the clock of the thread that renders them: the
    // scene graph's own thread, or the GUI thread on a basic render loop.
    std::atomic<unsigned long long> frames { 0 };
    std::atomic<bool> renderClockKnown { false };
    clockid_t renderClock {};

    QQmlEngine engine;
    QQuickWindow window;
    QWidget panel;
    std::vector<std::unique_ptr<VelmorGauge>> items;
    if (quick) {
        engine.addImportPath(QStringLiteral(VELMOR_QML_DIR));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Velmor\nVelmorGauge {}", QUrl());
        window.resize(Columns * side, rows * side);
        for (int i = 0; i < count; ++i) {
            items.emplace_back(qobject_cast<VelmorGauge*>(component.create()));
            VelmorGauge* gauge = items.back().get();
            if (gauge == nullptr) {
                std::fprintf(stderr, "velmor-quick-bench: %s\n", qPrintable(component.errorString()));
                return 2;
            }
            gauge->setParentItem(window.contentItem());
            gauge->setPosition(QPointF(i % Columns * side, i / Columns * side));
            gauge->setSize(QSizeF(side, side));
            gauge->setBodyType(static_cast<VelmorGauge::BodyType>(i % 4));
            Sweep(gauge, steps);
        }
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [&] {
                if (!renderClockKnown && pthread_getcpuclockid(pthread_self(), &renderClock) == 0)
                    renderClockKnown = true;
                ++frames;
            },
            Qt::DirectConnection);
        window.show();
    } else {
        auto* grid = new QGridLayout(&panel);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < count; ++i) {
            auto* gauge = new VelmorWidget(&panel);
            gauge->setFixedSize(side, side);
            gauge->setBodyType(static_cast<VelmorWidget::BodyType>(i % 4));
            grid->addWidget(gauge, i / Columns, i % Columns);
            Sweep(gauge, steps);
        }
        panel.show();
    }

    // A warm-up of one second, then the measured time.
    // The driver is loaded by then.
    struct TTotals {
        unsigned long long Bytes, Blocks, LargeBlocks, DriverBytes, DriverBlocks, DriverLargeBlocks, Uploaded;
    };
    auto const totals = [] {
        return TTotals { Heap.Bytes, Heap.Blocks, Heap.LargeBlocks, DriverHeap.Bytes, DriverHeap.Blocks,
            DriverHeap.LargeBlocks, VelmorGaugeNode::UploadedBytes() };
    };
    double cpuStart = 0, renderStart = 0;
    unsigned long long stepsStart = 0, framesStart = 0;
    TTotals start {};
    QTimer::singleShot(1000, [&] {
        FindDriver();
        cpuStart = ProcessSeconds();
        renderStart = renderClockKnown ? ThreadSeconds(renderClock) : 0;
        stepsStart = steps;
        framesStart = frames;
        start = totals();
        QTimer::singleShot(static_cast<int>(seconds * 1000), [&] { QCoreApplication::quit(); });
    });
    app.exec();
    double const cpu = ProcessSeconds() - cpuStart;
    double const render = renderClockKnown ? ThreadSeconds(renderClock) - renderStart : 0;
    double const framesTaken = static_cast<double>(frames - framesStart);
    TTotals const end = totals();
    double const taken = static_cast<double>(steps - stepsStart);
    auto const perStep = [taken](unsigned long long amount) { return taken > 0 ? amount / taken : 0.0; };
    const char* const backend = quick ? BackendName(window.rendererInterface()->graphicsApi()) : "none";
    std::printf("run mode=%s count=%d side=%d seconds=%g backend=%s texture_updates=%s proc_cpu=%.1f "
                "render_cpu=%.1f render_ms_per_frame=%.2f steps_per_second=%.0f frames_per_second=%.1f "
                "heap_bytes_per_step=%.0f allocations_per_step=%.2f "
                "large_allocations_per_step=%.3f driver_heap_bytes_per_step=%.0f driver_allocations_per_step=%.2f "
                "driver_large_allocations_per_step=%.3f uploaded_bytes_per_step=%.0f\n",
        quick ? "quick" : "widget", count, side, seconds, backend, whole ? "whole" : "partial", 100 * cpu / seconds,
        100 * render / seconds, framesTaken > 0 ? 1000 * render / framesTaken : 0.0, taken / seconds,
        framesTaken / seconds, perStep(end.Bytes - start.Bytes),
        perStep(end.Blocks - start.Blocks), perStep(end.LargeBlocks - start.LargeBlocks),
        perStep(end.DriverBytes - start.DriverBytes), perStep(end.DriverBlocks - start.DriverBlocks),
        perStep(end.DriverLargeBlocks - start.DriverLargeBlocks), perStep(end.Uploaded - start.Uploaded));
    return 0;
}
