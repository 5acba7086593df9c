// velmor-quick-bench: N sweeping gauges in one window, as VelmorGauge items
// on the Qt Quick scene graph or as VelmorWidgets, and what the process
// spends on them.
//
//   velmor-quick-bench --mode quick|widget [--count N] [--side S] [--seconds S]
//
// Run it on the platform and scene graph back end to measure, for example
// QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software. Every needle sweeps
// back and forth across its scale by its own animation timer (a gauge that
// arrives is sent to the other end). After a warm-up of one second it
// measures for the given time and prints one line:
//
//   run mode= count= side= seconds= proc_cpu= steps_per_second= heap_bytes_per_step= large_allocations_per_step=
//
// proc_cpu is user + system time (getrusage) in percent of one core;
// heap_bytes_per_step the bytes the process took from malloc per needle
// step, large_allocations_per_step the allocations of 64 KiB or more (a
// gauge's whole image at side 128 and above) per step.

#include "VelmorGauge.h"

#include <velmor/VelmorWidget.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// Counting what the process takes from malloc: glibc's own allocator does
// the work.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

namespace {
std::atomic<unsigned long long> HeapBytes { 0 };
std::atomic<unsigned long long> LargeAllocations { 0 };
constexpr std::size_t Large = 64 * 1024;
void Count(std::size_t size)
{
    HeapBytes.fetch_add(size, std::memory_order_relaxed);
    if (size >= Large)
        LargeAllocations.fetch_add(1, std::memory_order_relaxed);
}
}

extern "C" void* malloc(std::size_t size)
{
    Count(size);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size)
{
    Count(count * size);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size)
{
    Count(size);
    return __libc_realloc(block, size);
}

namespace {

constexpr int Columns = 10;

double ProcessSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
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
    parser.process(app);
    bool const quick = parser.value("mode") == "quick";
    int const count = parser.value("count").toInt();
    int const side = parser.value("side").toInt();
    double const seconds = parser.value("seconds").toDouble();
    int const rows = (count + Columns - 1) / Columns;
    unsigned long long steps = 0;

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
    double cpuStart = 0;
    unsigned long long stepsStart = 0, bytesStart = 0, largeStart = 0;
    QTimer::singleShot(1000, [&] {
        cpuStart = ProcessSeconds();
        stepsStart = steps;
        bytesStart = HeapBytes;
        largeStart = LargeAllocations;
        QTimer::singleShot(static_cast<int>(seconds * 1000), [&] { QCoreApplication::quit(); });
    });
    app.exec();
    double const cpu = ProcessSeconds() - cpuStart;
    double const taken = static_cast<double>(steps - stepsStart);
    std::printf("run mode=%s count=%d side=%d seconds=%g proc_cpu=%.1f steps_per_second=%.0f heap_bytes_per_step=%.0f "
                "large_allocations_per_step=%.3f\n",
        quick ? "quick" : "widget", count, side, seconds, 100 * cpu / seconds, taken / seconds,
        taken > 0 ? (HeapBytes - bytesStart) / taken : 0.0, taken > 0 ? (LargeAllocations - largeStart) / taken : 0.0);
    return 0;
}
