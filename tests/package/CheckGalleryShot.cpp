// check-gallery-shot: checks the gallery example's screenshot against what
// the example printed about it.
//
//   check-gallery-shot SHOT.png REPORT.txt
//
// REPORT.txt holds the example's standard output: one "window" line (the
// window's background colour, the picture's pixels per window pixel) and one
// "gauge" line per gauge (its shape, its square in window coordinates, its
// scale and value, its needle's position in whole degrees from the scale's
// start, its needle and face colours, the end an over-range mark shows at,
// an Arc's start and sweep in degrees clockwise from 12 o'clock, its
// needle's resolution and its hub's colour, the gauge it follows if any, and
// the feature it shows). The report must name gauges of all five shapes and
// at least one over-range mark, and a gauge that follows another must hold
// the same value. An Arc's pivot is where its hub is. For each gauge the
// picture must show
//  - a square exactly where the line says, with its face;
//  - its needle at the position reported, which must also be where the
//    value lies on the scale: the ray from the pivot there is
//    needle-coloured, and no ray far from it is;
//  - red beyond the end of the scale the mark is reported at, and none
//    beyond an end without one.
//
// Exit status: 0 the picture is right; 1 it is not (each fault on standard
// error); 2 bad usage or unreadable input.

#include "ShotChecker.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

struct Gauge {
    QString Feature, ShapeName, Mark, Follows;
    QRect Square; // in the picture's pixels
    double ScaleMin = 0, ScaleMax = 0, Value = 0;
    int Position = 0;
    bool Logarithmic = false;
    bool Outside = false;
    QColor Needle, Face;
    // An Arc's own.
    int Start = 0, Sweep = 0;
    double Resolution = 1;
    QColor Hub;
};

struct Report {
    QColor Background;
    double Ratio = 1;
    QList<Gauge> Gauges;
};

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
            report.Ratio = fields.value("ratio").toDouble(&sawWindow);
        } else if (line.startsWith("gauge ")) {
            Gauge gauge;
            gauge.Feature = fields.value("feature");
            gauge.ShapeName = fields.value("shape");
            gauge.Mark = fields.value("mark");
            gauge.Follows = fields.value("follows");
            // The window's coordinates in the picture's pixels, as the widget
            // sizes its face on a screen of that ratio.
            double const ratio = report.Ratio;
            int const side = static_cast<int>(std::lround(fields.value("side").toInt() * ratio));
            gauge.Square = QRect(static_cast<int>(std::lround(fields.value("x").toInt() * ratio)),
                static_cast<int>(std::lround(fields.value("y").toInt() * ratio)), side, side);
            gauge.ScaleMin = fields.value("min").toDouble();
            gauge.ScaleMax = fields.value("max").toDouble();
            gauge.Value = fields.value("value").toDouble();
            gauge.Position = fields.value("position").toInt();
            gauge.Needle = QColor(fields.value("needle"));
            gauge.Face = QColor(fields.value("face"));
            gauge.Start = fields.value("start").toInt();
            gauge.Sweep = fields.value("sweep").toInt();
            gauge.Resolution = fields.value("resolution", "1").toDouble();
            gauge.Logarithmic = fields.value("scale") == "Logarithmic";
            gauge.Outside = fields.value("placement") == "Outside";
            gauge.Hub = QColor(fields.value("hub"));
            report.Gauges.append(gauge);
        }
    }
    return sawWindow && report.Ratio > 0 && report.Background.isValid();
}

bool IsRed(QRgb pixel) { return qRed(pixel) >= 200 && qGreen(pixel) <= 80 && qBlue(pixel) <= 80; }

// Red pixels just beyond one end of the scale (direction −1 before its
// start, +1 past its end): from a degree and a half to ten degrees on, about
// the radius of the ticks.
int RedBeyond(const QImage& image, const GaugeShape& shape, const QRect& square, int direction)
{
    QPointF const pivot = ShotChecker::PivotOf(shape, square);
    double const end = shape.StartAngle + (direction < 0 ? 0 : shape.Sweep);
    double const length = shape.NeedleLength * square.width();
    QSet<quint64> seen;
    for (double on = 1.5; on <= 10; on += 0.25) {
        double const radians = (end + direction * on) * std::numbers::pi / 180;
        for (double r = 0.9 * length; r <= 1.5 * length; r += 0.5) {
            QPoint const p(static_cast<int>(std::lround(pivot.x() + r * std::cos(radians))),
                static_cast<int>(std::lround(pivot.y() + r * std::sin(radians))));
            if (square.contains(p) && IsRed(image.pixel(p)))
                seen.insert(static_cast<quint64>(p.y()) << 32 | static_cast<quint32>(p.x()));
        }
    }
    return static_cast<int>(seen.size());
}

// An Arc's shape: its own start and sweep, its pivot at the centre of its
// hub (the pixels within the scale's face whose every neighbour has the
// hub's colour too, so that no grey of a smooth edge counts), and a needle
// at least as long as the round bodies'. False without a hub.
bool ArcShape(const QImage& image, const Gauge& gauge, GaugeShape& shape)
{
    QRect const square = gauge.Square;
    int const inset = static_cast<int>(std::lround(0.05 * square.width())) + 2;
    QRect const face = square.adjusted(inset, inset, -inset, -inset);
    double sumX = 0, sumY = 0;
    long long count = 0;
    for (int y = face.top(); y <= face.bottom(); ++y) {
        for (int x = face.left(); x <= face.right(); ++x) {
            bool inside = true;
            for (int dy = -1; dy <= 1 && inside; ++dy)
                for (int dx = -1; dx <= 1 && inside; ++dx)
                    inside = Near(image.pixel(x + dx, y + dy), gauge.Hub);
            if (inside) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    if (count == 0 || !gauge.Hub.isValid() || gauge.Sweep <= 0)
        return false;
    // PivotOf takes the whole pixel a fraction of the side lands in.
    auto const fraction = [&](double centre, int corner) { return (std::round(centre) - corner + 0.5) / square.width(); };
    shape = { gauge.Start - 90.0, gauge.Sweep, fraction(sumX / count, square.x()), fraction(sumY / count, square.y()), 0.36 };
    return true;
}

void Check(ShotChecker& checker, const Report& report, const Gauge& gauge)
{
    int const faultsBefore = checker.Faults();
    QString const name = QString("\"%1\" (%2)").arg(gauge.Feature, gauge.ShapeName);
    GaugeShape const* shape = ShapeNamed(gauge.ShapeName);
    GaugeShape arc {};
    bool const isArc = gauge.ShapeName == "Arc";
    if (isArc) {
        if (!ArcShape(checker.Image(), gauge, arc)) {
            checker.Fault(name, "no start, sweep or hub of an arc");
            return;
        }
        shape = &arc;
    }
    if (shape == nullptr) {
        checker.Fault(name, "unknown shape");
        return;
    }
    QRect const square = gauge.Square;
    int const side = square.width();
    if (!checker.CheckFits(name, square))
        return;
    checker.CheckEdges(name, square);

    if (Near(gauge.Face.rgb(), report.Background) || Near(gauge.Needle.rgb(), gauge.Face)) {
        checker.Fault(name, "its face, needle and the window's background are too alike to tell apart");
        return;
    }
    double const faceShare = checker.Share(square, gauge.Face);
    if (faceShare < 0.3)
        checker.Fault(name, QString("only %1 % of its square shows the face colour").arg(qRound(faceShare * 100)));

    // The value's place on the scale, in whole degrees, is where the needle
    // must stand; on an arc, in the needle's resolution (0: the place
    // itself), reported to the nearest degree.
    // A logarithmic scale's place is its logarithm's.
    double const value = gauge.Logarithmic ? std::log10(gauge.Value) : gauge.Value;
    double const scaleMin = gauge.Logarithmic ? std::log10(gauge.ScaleMin) : gauge.ScaleMin;
    double const scaleMax = gauge.Logarithmic ? std::log10(gauge.ScaleMax) : gauge.ScaleMax;
    int position = PositionOf(value, scaleMin, scaleMax, shape->Sweep);
    double place = position;
    if (isArc && gauge.Resolution != 1) {
        place = (value - scaleMin) * shape->Sweep / (scaleMax - scaleMin);
        if (gauge.Resolution > 0)
            place = std::min<double>(std::nearbyint(place / gauge.Resolution) * gauge.Resolution, shape->Sweep);
        position = static_cast<int>(std::lround(place));
    }
    if (position != gauge.Position)
        checker.Fault(name, QString("its needle is reported at %1°, but %2 on %3 … %4 lies at %5°")
                                .arg(gauge.Position).arg(gauge.Value).arg(gauge.ScaleMin).arg(gauge.ScaleMax).arg(position));
    double const expected = shape->StartAngle + place;
    QPointF const pivot = ShotChecker::PivotOf(*shape, square);
    // From beyond the hub to well inside the labels; a needle made shorter
    // for ticks or labels outside the arc is read over its inner part.
    double const from = 0.08 * side;
    double const to = (gauge.Outside ? 0.3 : 0.6) * shape->NeedleLength * side;
    double const best = checker.NeedleShare(pivot, gauge.Needle, expected, from, to);
    if (best < 0.9)
        checker.Fault(name, QString("no needle at %1° (position %2): %3 % of that ray is needle-coloured")
                                .arg(std::fmod(expected, 360.0)).arg(gauge.Position).arg(qRound(best * 100)));
    // Near a shortened needle's pivot lie the needle's base, the caption and
    // ticks, which a search for a second needle would take for one.
    if (auto const stray = gauge.Outside ? std::nullopt : checker.StrayNeedle(pivot, gauge.Needle, expected, from, to))
        checker.Fault(name, QString("a needle-coloured ray at %1°, %2° from where the needle should be")
                                .arg(*stray).arg(qRound(std::abs(std::remainder(*stray - expected, 360.0)))));

    // A mark is a triangle some ten pixels across at a side of 190.
    int const least = static_cast<int>(std::lround(20 * report.Ratio * report.Ratio));
    int marks = 0;
    for (auto [end, direction] : { std::pair { "start", -1 }, std::pair { "end", 1 } }) {
        int const red = RedBeyond(checker.Image(), *shape, square, direction);
        if (gauge.Mark == end && red < least)
            checker.Fault(name, QString("no over-range mark beyond its scale's %1: %2 red pixels there").arg(end).arg(red));
        if (gauge.Mark != end && red > 0)
            checker.Fault(name, QString("%1 red pixels beyond its scale's %2, where no mark should be").arg(red).arg(end));
        marks += gauge.Mark == end ? 1 : 0;
    }
    if (marks == 0 && gauge.Mark != "none")
        checker.Fault(name, QString("an over-range mark at \"%1\", not at none, start or end").arg(gauge.Mark));

    if (checker.Faults() == faultsBefore)
        std::printf("%s gauge: a %d px square at (%d, %d), %d %% face, needle at %g° for value %g, mark %s\n",
            qPrintable(name), side, square.x(), square.y(), qRound(faceShare * 100), std::fmod(expected, 360.0),
            gauge.Value, qPrintable(gauge.Mark));
}

// What the gallery as a whole must show: every shape, an over-range mark,
// and each following gauge at its leader's value.
int CheckGallery(const Report& report)
{
    int faults = 0;
    QSet<QString> shapes;
    QHash<QString, const Gauge*> features;
    int marks = 0;
    for (const Gauge& gauge : report.Gauges) {
        shapes.insert(gauge.ShapeName);
        if (features.contains(gauge.Feature) || gauge.Feature.isEmpty()) {
            std::fprintf(stderr, "the gallery names the feature \"%s\" twice or not at all\n", qPrintable(gauge.Feature));
            ++faults;
        }
        features.insert(gauge.Feature, &gauge);
        marks += gauge.Mark != "none" ? 1 : 0;
    }
    for (const char* shape : { "Rectangle", "Circle", "Angle", "Horizontal", "Arc" }) {
        if (!shapes.contains(shape)) {
            std::fprintf(stderr, "the gallery shows no %s gauge\n", shape);
            ++faults;
        }
    }
    if (marks == 0) {
        std::fprintf(stderr, "the gallery shows no over-range mark\n");
        ++faults;
    }
    for (const Gauge& gauge : report.Gauges) {
        if (gauge.Follows.isEmpty())
            continue;
        const Gauge* leader = features.value(gauge.Follows);
        if (leader == nullptr || leader->Value != gauge.Value) {
            std::fprintf(stderr, "\"%s\" follows \"%s\" but holds %g, not %s\n", qPrintable(gauge.Feature),
                qPrintable(gauge.Follows), gauge.Value,
                leader == nullptr ? "a gauge of that name" : qPrintable(QString::number(leader->Value)));
            ++faults;
        }
    }
    return faults;
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: check-gallery-shot SHOT.png REPORT.txt\n");
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "check-gallery-shot: cannot read the picture %s\n", argv[1]);
        return 2;
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    Report report;
    if (!ReadReport(QString::fromLocal8Bit(argv[2]), report)) {
        std::fprintf(stderr, "check-gallery-shot: %s has no window line\n", argv[2]);
        return 2;
    }

    int const faults = CheckGallery(report);
    ShotChecker checker(image, report.Background);
    for (const Gauge& gauge : report.Gauges)
        Check(checker, report, gauge);
    return faults + checker.Faults() == 0 ? 0 : 1;
}
