// velmor-dashboard-bench: a dashboard of N sweeping gauges in one window on
// the real platform, or as many plain QPainter dials doing the same steps,
// and what it costs the process and the display server.
//
//   velmor-dashboard-bench --mode velmor|baseline --count N --side S
//       [--seconds S] [--warm-up S] [--server-pid PID] [--antialiased] [--together]
//   velmor-dashboard-bench --startup --mode velmor|baseline --count N --side S [--antialiased]
//
// Every needle sweeps back and forth across its scale, one degree per 10 ms
// tick, and never rests: the gauges' own animation timer does the steps (a
// gauge is given the other end of its scale one degree before it would
// arrive, so that its timer runs on in its rhythm), a dial's QTimer does them
// for the baseline. The shapes cycle through the four bodies; dial i spans as
// many degrees as gauge i and starts at the same position, spread along the
// scale. Sweeps start spread evenly over one tick, as gauges fed by separate
// sources would, in both modes alike (--together starts them all in one
// tick). The warm-up runs from the sweeps' start; after it, the program
// measures for the given time and prints one line:
//
//   run mode= platform= count= side= antialiased= seconds= proc_cpu= server_cpu=
//       steps= steps_per_second= paints_per_step= presented= beneath= syncs_per_second=
//
// proc_cpu and server_cpu are user + system time in percent of one core
// (the process from getrusage, the server from its /proc stat, "n/a" without
// --server-pid). presented is the area of the update regions the gauges (or
// dials) were asked to paint per needle step, as a fraction of one gauge's
// area (side²); beneath is the same for the window's own paint events, the
// background repainted under the gauges. syncs are the window's backing
// store syncs, each one flush to the screen.
//
// With --startup the program builds the window, shows it, and once every
// gauge (or dial) has painted its first frame prints one line and quits:
//
//   startup mode= platform= count= side= antialiased= first_frame_ms=
//       live_kb_per_gauge= resident_kb_per_gauge= trimmed_kb_per_gauge=
//       face_drawings_per_gauge=
//
// first_frame_ms runs from the program's start to the end of the first paint
// of all of them; live is the heap in use (mallinfo2: arenas and mapped
// blocks), resident the process's resident set, each after the first frame
// less before the gauges were made, per gauge; trimmed the resident set
// after malloc_trim(0) (what freed heap the allocator kept). Count 0 gives
// an empty window. face_drawings counts TVelmor's face drawings (0 for the
// dials).

#include "PaintCounter.h"
#include "PlainDial.h"

#include <velmor/VelmorWidget.h>

#include "widget/VelmorWidgetPrivate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMetaObject>
#include <QPaintEvent>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int Gap = 4;
// Milliseconds between two needle steps, the gauge's own rhythm.
constexpr int TickInterval = 10;
// Milliseconds from showing the window to starting the sweeps.
constexpr int SettleTime = 300;
constexpr std::array Shapes { VelmorWidget::Rectangle, VelmorWidget::Circle, VelmorWidget::Angle,
    VelmorWidget::Horizontal };

struct TSettings {
    bool Velmor = true;
    int Count = 5;
    int Side = 141;
    double Seconds = 10;
    double WarmUp = 1;
    std::optional<qint64> ServerPid;
    bool Antialiased = false;
    bool Together = false;
    bool Startup = false;
};

[[noreturn]] void Fail(const QString& message)
{
    std::fprintf(stderr, "velmor-dashboard-bench: %s\n", qPrintable(message));
    std::exit(2);
}

TSettings ReadSettings(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("N sweeping gauges, or plain QPainter dials, and their CPU cost.");
    parser.addHelpOption();
    parser.addOption({ "mode", "velmor (VelmorWidget) or baseline (plain QPainter dials).", "mode", "velmor" });
    parser.addOption({ "count", "Number of gauges, 1 to 400.", "n", "5" });
    parser.addOption({ "side", "Side of each gauge in pixels, 16 to 1000.", "pixels", "141" });
    parser.addOption({ "seconds", "Measured time in seconds.", "seconds", "10" });
    parser.addOption({ "warm-up", "Time in seconds before measuring.", "seconds", "1" });
    parser.addOption({ "server-pid", "Process id of the display server, whose CPU time is measured too.", "pid" });
    parser.addOption({ "antialiased", "Draw with antialiasing (the gauge only where it offers it: see antialiased=)." });
    parser.addOption({ "together", "Start all sweeps in the same tick instead of spread over one." });
    parser.addOption({ "startup", "Print the time to the first frame and the memory per gauge, then quit." });
    parser.process(app);

    TSettings settings;
    QString const mode = parser.value("mode");
    if (mode != "velmor" && mode != "baseline")
        Fail("--mode must be velmor or baseline, not " + mode);
    settings.Velmor = mode == "velmor";
    bool ok = false;
    settings.Startup = parser.isSet("startup");
    settings.Count = parser.value("count").toInt(&ok);
    if (!ok || settings.Count < (settings.Startup ? 0 : 1) || settings.Count > 400)
        Fail("--count must be a whole number from 1 to 400 (from 0 with --startup)");
    settings.Side = parser.value("side").toInt(&ok);
    if (!ok || settings.Side < 16 || settings.Side > 1000)
        Fail("--side must be a whole number from 16 to 1000");
    settings.Seconds = parser.value("seconds").toDouble(&ok);
    if (!ok || !(settings.Seconds > 0))
        Fail("--seconds must be a positive number");
    settings.WarmUp = parser.value("warm-up").toDouble(&ok);
    if (!ok || !(settings.WarmUp >= 0))
        Fail("--warm-up must be a number of seconds, 0 or more");
    if (parser.isSet("server-pid")) {
        settings.ServerPid = parser.value("server-pid").toLongLong(&ok);
        if (!ok || *settings.ServerPid <= 0)
            Fail("--server-pid must be a process id");
    }
    settings.Antialiased = parser.isSet("antialiased");
    settings.Together = parser.isSet("together");
    return settings;
}

double ProcessSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// User + system time of another process, all its threads, in seconds.
std::optional<double> ServerSeconds(std::optional<qint64> pid)
{
    if (!pid)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(*pid));
    if (!stat.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read the display server's CPU time (process %1)").arg(*pid));
    QByteArray const text = stat.readAll();
    // The command name in parentheses may hold spaces; the fields after it
    // start with the state (field 3), so utime and stime (14, 15) are the
    // 12th and 13th.
    QList<QByteArray> const fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        Fail("unexpected format of the display server's stat");
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The heap in use and the resident set, in bytes.
struct TMemory {
    double Live = 0;
    double Resident = 0;
};

TMemory MemoryNow()
{
    struct mallinfo2 const info = mallinfo2();
    TMemory memory;
    memory.Live = static_cast<double>(info.uordblks + info.hblkhd);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        QList<QByteArray> const fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            memory.Resident = fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE));
    }
    return memory;
}

// Calls done once every watched widget has had its first paint, after that
// paint ends.
class FirstPaints : public QObject {
public:
    FirstPaints(int count, std::function<void()> done) : m_count(count), m_done(std::move(done))
    {
        if (count == 0)
            QTimer::singleShot(0, this, [this] { Finish(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_finished) {
            m_painted.insert(watched);
            if (m_painted.size() == m_count)
                QTimer::singleShot(0, this, [this] { Finish(); });
        }
        return false;
    }

private:
    void Finish()
    {
        if (std::exchange(m_finished, true))
            return;
        m_done();
    }
    int m_count;
    std::function<void()> m_done;
    QSet<QObject*> m_painted;
    bool m_finished = false;
};

// The degrees a body's scale spans, as the widget shows them.
int SweepOf(VelmorWidget::BodyType shape)
{
    VelmorWidget probe;
    probe.setBodyType(shape);
    probe.setAnimated(false);
    probe.setValue(probe.scaleMax());
    return probe.needlePosition();
}

}

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    TSettings const settings = ReadSettings(app);

    std::array<int, Shapes.size()> sweeps {};
    for (std::size_t i = 0; i < Shapes.size(); ++i)
        sweeps[i] = SweepOf(Shapes[i]);
    TMemory const memoryBefore = MemoryNow();
    QList<VelmorWidget*> gauges;

    int const columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(settings.Count))));
    int const rows = (settings.Count + columns - 1) / columns;
    int const pitch = settings.Side + Gap;
    QWidget window;
    window.setWindowTitle("Velmor dashboard bench");
    window.setFixedSize(Gap + columns * pitch, Gap + rows * pitch);

    PaintCounter gaugePaints;
    PaintCounter windowPaints;
    window.installEventFilter(&windowPaints);
    quint64 gaugeSteps = 0;
    bool antialiased = settings.Antialiased;
    QList<PlainDial*> dials;
    struct TStart {
        int Delay;
        QObject* Context;
        std::function<void()> Start;
    };
    QList<TStart> starts;
    for (int i = 0; i < settings.Count; ++i) {
        QRect const cell(Gap + i % columns * pitch, Gap + i / columns * pitch, settings.Side, settings.Side);
        std::size_t const shape = i % Shapes.size();
        int const sweep = sweeps[shape];
        // Spread the needles along their scales, and the sweeps' starts over
        // one tick, whole milliseconds apart.
        int const position = 1 + static_cast<int>(std::fmod(i * 0.6180339887, 1.0) * (sweep - 3));
        int const startDelay = settings.Together ? 0 : i * TickInterval / settings.Count;
        QWidget* shown = nullptr;
        if (settings.Velmor) {
            auto* gauge = new VelmorWidget(&window);
            gauge->setBodyType(Shapes[shape]);
            gauge->setGeometry(cell);
            // Smooth edges as asked, where the widget offers the setting (it
            // is smooth by default); the line says what was drawn.
            bool const offered = gauge->metaObject()->indexOfProperty("antialiased") >= 0;
            antialiased = offered ? settings.Antialiased : false;
            if (offered)
                gauge->setProperty("antialiased", settings.Antialiased);
            gauge->setAnimated(false);
            gauge->setValue(gauge->scaleMin() + (gauge->scaleMax() - gauge->scaleMin()) * position / sweep);
            gauge->setAnimated(true);
            QObject::connect(gauge, &VelmorWidget::needleMoved, gauge, [gauge, sweep, &gaugeSteps](int at) {
                ++gaugeSteps;
                // A new target set while the needle moves keeps the gauge's
                // timer running; one set after it arrived would restart it.
                if (at >= sweep - 1)
                    gauge->setValue(gauge->scaleMin());
                else if (at <= 1)
                    gauge->setValue(gauge->scaleMax());
            });
            starts.append({ startDelay, gauge, [gauge] { gauge->setValue(gauge->scaleMax()); } });
            shown = gauge;
            gauges.append(gauge);
        } else {
            auto* dial = new PlainDial(settings.Side, sweep, position, settings.Antialiased, &window);
            dial->move(cell.topLeft());
            starts.append({ startDelay, dial, [dial] { dial->start(); } });
            dials.append(dial);
            shown = dial;
        }
        shown->installEventFilter(&gaugePaints);
    }
    auto steps = [&] {
        quint64 total = gaugeSteps;
        for (PlainDial* dial : dials)
            total += dial->steps();
        return total;
    };

    if (settings.Antialiased && !antialiased)
        std::fprintf(stderr, "velmor-dashboard-bench: VelmorWidget has no antialiased property; the gauges draw aliased\n");
    FirstPaints firstPaints(settings.Count, [&] {
        double const firstFrame = sinceStart.nsecsElapsed() / 1e6;
        TMemory const after = MemoryNow();
        malloc_trim(0);
        TMemory const trimmed = MemoryNow();
        double const count = std::max(1, settings.Count);
        int faces = 0;
        for (VelmorWidget* gauge : gauges)
            faces += VelmorWidgetTestAccess::Gauge(*gauge).FaceDrawings();
        std::printf("startup mode=%s platform=%s count=%d side=%d antialiased=%s first_frame_ms=%.1f "
                    "live_kb_per_gauge=%.1f resident_kb_per_gauge=%.1f trimmed_kb_per_gauge=%.1f "
                    "face_drawings_per_gauge=%.2f\n",
            settings.Velmor ? "velmor" : "baseline", qPrintable(QGuiApplication::platformName()), settings.Count,
            settings.Side, antialiased ? "yes" : "no", firstFrame, (after.Live - memoryBefore.Live) / count / 1000,
            (after.Resident - memoryBefore.Resident) / count / 1000,
            (trimmed.Resident - memoryBefore.Resident) / count / 1000, faces / count);
        std::fflush(stdout);
        QApplication::quit();
    });
    if (settings.Startup) {
        for (QObject* child : window.children()) {
            if (child->isWidgetType())
                child->installEventFilter(&firstPaints);
        }
    }
    window.move(0, 0);
    window.show();
    if (settings.Startup)
        return app.exec();
    if (QScreen* screen = window.screen(); screen && !screen->geometry().contains(window.frameGeometry()))
        std::fprintf(stderr, "velmor-dashboard-bench: the window (%dx%d) is larger than the screen (%dx%d)\n",
            window.width(), window.height(), screen->geometry().width(), screen->geometry().height());

    QElapsedTimer clock;
    double processStart = 0;
    std::optional<double> serverStart;
    // The sweeps start once the window is shown and painted, while nothing
    // else keeps the event loop busy, so that their starts keep their spread.
    QTimer::singleShot(SettleTime, Qt::PreciseTimer, &window, [&] {
        for (TStart const& start : starts)
            QTimer::singleShot(start.Delay, Qt::PreciseTimer, start.Context, start.Start);
        QTimer::singleShot(static_cast<int>(settings.WarmUp * 1000), Qt::PreciseTimer, &window, [&] {
            gaugePaints.reset();
            windowPaints.reset();
            gaugeSteps = 0;
            for (PlainDial* dial : dials)
                dial->resetSteps();
            processStart = ProcessSeconds();
            serverStart = ServerSeconds(settings.ServerPid);
            clock.start();
        });
        QTimer::singleShot(static_cast<int>((settings.WarmUp + settings.Seconds) * 1000), Qt::PreciseTimer, &window, [&] {
            double const process = ProcessSeconds() - processStart;
            std::optional<double> const serverEnd = ServerSeconds(settings.ServerPid);
            double const elapsed = clock.nsecsElapsed() / 1e9;
            quint64 const taken = steps();
            double const perStep = taken == 0 ? 0.0 : 1.0 / static_cast<double>(taken);
            double const gaugeArea = static_cast<double>(settings.Side) * settings.Side;
            QString const server
                = serverEnd ? QString::number(100 * (*serverEnd - *serverStart) / elapsed, 'f', 2) : QStringLiteral("n/a");
            std::printf("run mode=%s platform=%s count=%d side=%d antialiased=%s seconds=%.2f proc_cpu=%.2f "
                        "server_cpu=%s steps=%llu steps_per_second=%.1f paints_per_step=%.3f presented=%.4f beneath=%.4f "
                        "syncs_per_second=%.1f\n",
                settings.Velmor ? "velmor" : "baseline", qPrintable(QGuiApplication::platformName()), settings.Count,
                settings.Side, antialiased ? "yes" : "no", elapsed, 100 * process / elapsed, qPrintable(server),
                static_cast<unsigned long long>(taken), taken / elapsed, gaugePaints.events() * perStep,
                gaugePaints.area() * perStep / gaugeArea, windowPaints.area() * perStep / gaugeArea,
                windowPaints.syncs() / elapsed);
            std::fflush(stdout);
            QApplication::quit();
        });
    });
    return app.exec();
}
