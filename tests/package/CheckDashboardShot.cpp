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
// The shapes' pivots and scales are restated (in ShotChecker) as a user sees
// them, so that a gauge drawn with its needle elsewhere fails.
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
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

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

void Check(ShotChecker& checker, const Report& report, const Gauge& gauge)
{
    int const faultsBefore = checker.Faults();
    QString const name = gauge.ShapeName;
    GaugeShape const* shape = ShapeNamed(name);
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

    // The needle's position is the slider's value on the gauge's scale, in
    // whole degrees; it may stand a degree off while it settles.
    int const position = PositionOf(report.Slider, gauge.ScaleMin, gauge.ScaleMax, shape->Sweep);
    double const expected = shape->StartAngle + position;
    QPointF const pivot = ShotChecker::PivotOf(*shape, square);
    // From beyond the hub to well inside the labels.
    double const from = 0.08 * side, to = 0.6 * shape->NeedleLength * side;
    double const best = checker.NeedleShare(pivot, gauge.Needle, expected, from, to);
    if (best < 0.9)
        checker.Fault(name, QString("no needle at %1° (value %2): %3 % of that ray is needle-coloured")
                                .arg(std::fmod(expected, 360.0)).arg(report.Slider).arg(qRound(best * 100)));
    if (auto const stray = checker.StrayNeedle(pivot, gauge.Needle, expected, from, to))
        checker.Fault(name, QString("a needle-coloured ray at %1°, %2° from where the needle should be")
                                .arg(*stray).arg(qRound(std::abs(std::remainder(*stray - expected, 360.0)))));
    if (checker.Faults() == faultsBefore)
        std::printf("%s gauge: a %d px square at (%d, %d), %d %% face, needle at %g° for value %d\n",
            qPrintable(name), side, square.x(), square.y(), qRound(faceShare * 100), std::fmod(expected, 360.0),
            report.Slider);
}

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
    ShotChecker checker(image, report.Background);
    for (const Gauge& gauge : report.Gauges)
        Check(checker, report, gauge);
    return faults + checker.Faults() == 0 ? 0 : 1;
}
