// check-dashboard-shot: checks the dashboard example's screenshot against
// what the example printed about it.
//
//   check-dashboard-shot SHOT.png REPORT.txt
//
// REPORT.txt holds the example's standard output: one "window" line (the
// window's background colour, the slider's value, the label's text) and one
// "gauge" line per gauge (its shape, its square in window coordinates, its
// scale, its needle and face colours). For each gauge the picture must show
//  - a square exactly where the line says: the gauge's outline on each of the
//    four edges, window background just outside them;
//  - its face: a good part of the square in the face colour;
//  - its needle where the slider put it: the ray from the pivot at the angle
//    of the slider's value is needle-coloured, and no ray far from it is.
// The shapes' pivots and scales are restated here as a user sees them, so
// that a gauge drawn with its needle elsewhere fails.
//
// Exit status: 0 the picture is right; 1 it is not (each fault on standard
// error); 2 bad usage or unreadable input.

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Where a shape's needle turns and how its scale runs, in the square's own
// pixels. Angles in degrees, clockwise on the screen from the 3 o'clock
// position.
struct Shape {
    double StartAngle;
    int Sweep;
    double PivotX, PivotY;   // fractions of the side
    double NeedleLength;     // fraction of the side
};

const QHash<QString, Shape>& Shapes()
{
    // The round shapes sweep 270° from the lower left about the centre; the
    // horizontal one 90° from the upper left about a pivot below its face;
    // the angle 90° from the left about a pivot near its lower right corner.
    static const QHash<QString, Shape> shapes {
        { "Rectangle", { 135, 270, 0.5, 0.5, 0.36 } },
        { "Circle", { 135, 270, 0.5, 0.5, 0.36 } },
        { "Horizontal", { 225, 90, 0.5, 0.5 + 1.0 / 6, 0.5 } },
        { "Angle", { 180, 90, 0.8, 0.8, 0.6 } },
    };
    return shapes;
}

struct Gauge {
    QString ShapeName;
    QRect Square;
    double ScaleMin = 0, ScaleMax = 0;
    QColor Needle, Face;
};

struct Report {
    QColor Background;
    int Slider = 0;
    QString Label;
    QList<Gauge> Gauges;
};

// "key=value" fields after the line's first word; a value runs to the next
// " key=" (the label's text has spaces).
QHash<QString, QString> FieldsOf(const QString& line)
{
    QHash<QString, QString> fields;
    QStringList const words = line.split(' ', Qt::SkipEmptyParts);
    QString key;
    for (qsizetype i = 1; i < words.size(); ++i) {
        qsizetype const equals = words[i].indexOf('=');
        if (equals > 0) {
            key = words[i].left(equals);
            fields[key] = words[i].mid(equals + 1);
        } else if (!key.isEmpty()) {
            fields[key] += ' ' + words[i];
        }
    }
    return fields;
}

bool ReadReport(const QString& path, Report& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    bool sawWindow = false;
    while (!in.atEnd()) {
        QString const line = in.readLine().trimmed();
        QHash<QString, QString> const fields = FieldsOf(line);
        if (line.startsWith("window ")) {
            report.Background = QColor(fields.value("background"));
            report.Slider = fields.value("slider").toInt(&sawWindow);
            report.Label = fields.value("label");
        } else if (line.startsWith("gauge ")) {
            Gauge gauge;
            gauge.ShapeName = fields.value("shape");
            int const side = fields.value("side").toInt();
            gauge.Square = QRect(fields.value("x").toInt(), fields.value("y").toInt(), side, side);
            gauge.ScaleMin = fields.value("min").toDouble();
            gauge.ScaleMax = fields.value("max").toDouble();
            gauge.Needle = QColor(fields.value("needle"));
            gauge.Face = QColor(fields.value("face"));
            report.Gauges.append(gauge);
        }
    }
    return sawWindow && report.Background.isValid();
}

bool Near(QRgb pixel, const QColor& color)
{
    QRgb const rgb = color.rgb();
    return std::abs(qRed(pixel) - qRed(rgb)) <= 8 && std::abs(qGreen(pixel) - qGreen(rgb)) <= 8
        && std::abs(qBlue(pixel) - qBlue(rgb)) <= 8;
}

class Checker {
public:
    Checker(const QImage& image, const Report& report) : m_image(image), m_report(report) { }

    void Fault(const Gauge& gauge, const QString& what)
    {
        std::fprintf(stderr, "%s gauge: %s\n", qPrintable(gauge.ShapeName), qPrintable(what));
        ++m_faults;
    }
    int Faults() const { return m_faults; }

    bool IsBackground(int x, int y) const { return Near(m_image.pixel(x, y), m_report.Background); }

    // Walking in from three pixels outside an edge, the gauge must begin on
    // the edge itself (or one pixel in, where an outline is rounded).
    void CheckEdge(const Gauge& gauge, const char* name, QPoint edge, QPoint inwards)
    {
        for (int step = -3; step <= 1; ++step) {
            QPoint const p = edge + inwards * step;
            if (!IsBackground(p.x(), p.y())) {
                if (step < 0)
                    Fault(gauge, QString("something %1 px outside its %2 edge at (%3, %4)").arg(-step).arg(name).arg(p.x()).arg(p.y()));
                return;
            }
        }
        Fault(gauge, QString("no outline on its %1 edge near (%2, %3)").arg(name).arg(edge.x()).arg(edge.y()));
    }

    // The share of needle-coloured pixels along a ray from the pivot.
    double NeedleShare(const Gauge& gauge, QPointF pivot, double degrees, double from, double to) const
    {
        double const radians = degrees * std::numbers::pi / 180;
        int samples = 0, hits = 0;
        for (double r = from; r <= to; r += 1) {
            QPoint const p(static_cast<int>(std::lround(pivot.x() + r * std::cos(radians))),
                static_cast<int>(std::lround(pivot.y() + r * std::sin(radians))));
            ++samples;
            hits += Near(m_image.pixel(p), gauge.Needle) ? 1 : 0;
        }
        return samples == 0 ? 0 : static_cast<double>(hits) / samples;
    }

    void Check(const Gauge& gauge)
    {
        int const faultsBefore = m_faults;
        auto const shape = Shapes().find(gauge.ShapeName);
        if (shape == Shapes().end()) {
            Fault(gauge, "unknown shape");
            return;
        }
        QRect const square = gauge.Square;
        int const side = square.width();
        if (side < 64 || !m_image.rect().adjusted(3, 3, -3, -3).contains(square)) {
            Fault(gauge, QString("its square %1×%1 at (%2, %3) does not lie inside the %4×%5 window")
                             .arg(side).arg(square.x()).arg(square.y()).arg(m_image.width()).arg(m_image.height()));
            return;
        }
        QPoint const middle = square.center();
        CheckEdge(gauge, "left", { square.left(), middle.y() }, { 1, 0 });
        CheckEdge(gauge, "right", { square.right(), middle.y() }, { -1, 0 });
        CheckEdge(gauge, "top", { middle.x(), square.top() }, { 0, 1 });
        CheckEdge(gauge, "bottom", { middle.x(), square.bottom() }, { 0, -1 });

        if (Near(gauge.Face.rgb(), m_report.Background) || Near(gauge.Needle.rgb(), gauge.Face)) {
            Fault(gauge, "its face, needle and the window's background are too alike to tell apart");
            return;
        }
        long long face = 0;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                face += Near(m_image.pixel(x, y), gauge.Face) ? 1 : 0;
        double const faceShare = static_cast<double>(face) / (static_cast<double>(side) * side);
        if (faceShare < 0.3)
            Fault(gauge, QString("only %1 % of its square shows the face colour").arg(qRound(faceShare * 100)));

        // The needle's position is the slider's value on the gauge's scale, in
        // whole degrees; it may stand a degree off while it settles.
        int const position = static_cast<int>(std::lround(
            (m_report.Slider - gauge.ScaleMin) * shape->Sweep / (gauge.ScaleMax - gauge.ScaleMin)));
        double const expected = shape->StartAngle + position;
        QPointF const pivot(square.x() + std::floor(side * shape->PivotX), square.y() + std::floor(side * shape->PivotY));
        // From beyond the hub to well inside the labels.
        double const from = 0.08 * side, to = 0.6 * shape->NeedleLength * side;
        double best = 0;
        for (int off = -1; off <= 1; ++off)
            best = std::max(best, NeedleShare(gauge, pivot, expected + off, from, to));
        if (best < 0.9)
            Fault(gauge, QString("no needle at %1° (value %2): %3 % of that ray is needle-coloured")
                             .arg(std::fmod(expected, 360.0)).arg(m_report.Slider).arg(qRound(best * 100)));
        for (int angle = 0; angle < 360; ++angle) {
            double const away = std::abs(std::remainder(angle - expected, 360.0));
            if (away < 12)
                continue;
            double const share = NeedleShare(gauge, pivot, angle, from, to);
            if (share >= 0.5) {
                Fault(gauge, QString("a needle-coloured ray at %1°, %2° from where the needle should be")
                                 .arg(angle).arg(qRound(away)));
                break;
            }
        }
        if (m_faults == faultsBefore)
            std::printf("%s gauge: a %d px square at (%d, %d), %d %% face, needle at %g° for value %d\n",
            qPrintable(gauge.ShapeName), side, square.x(), square.y(), qRound(faceShare * 100),
            std::fmod(expected, 360.0), m_report.Slider);
    }

private:
    const QImage& m_image;
    const Report& m_report;
    int m_faults = 0;
};

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: check-dashboard-shot SHOT.png REPORT.txt\n");
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "check-dashboard-shot: cannot read the picture %s\n", argv[1]);
        return 2;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    Report report;
    if (!ReadReport(QString::fromLocal8Bit(argv[2]), report)) {
        std::fprintf(stderr, "check-dashboard-shot: %s has no window line\n", argv[2]);
        return 2;
    }

    QStringList shapes;
    for (const Gauge& gauge : report.Gauges)
        shapes.append(gauge.ShapeName);
    shapes.removeDuplicates();
    if (report.Gauges.size() != 3 || shapes.size() != 3) {
        std::fprintf(stderr, "the dashboard reports %lld gauges of %lld shapes, not 3 of 3\n",
            static_cast<long long>(report.Gauges.size()), static_cast<long long>(shapes.size()));
        return 1;
    }
    int faults = 0;
    if (report.Label.section(' ', 0, 0) != QString::number(report.Slider)) {
        std::fprintf(stderr, "the label reads \"%s\", not the slider's value %d\n", qPrintable(report.Label), report.Slider);
        ++faults;
    }
    Checker checker(image, report);
    for (const Gauge& gauge : report.Gauges)
        checker.Check(gauge);
    return faults + checker.Faults() == 0 ? 0 : 1;
}
