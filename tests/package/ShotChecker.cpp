/*
 * Checks a gauge in a screenshot by comparing pixels with expected colours, with Near as the one
 * test of a match. CheckFits belongs before the other checks on a square: the pixel reads rely on
 * points inside the picture, and CheckEdges looks up to three pixels outside the square. PivotOf
 * turns a shape's fractions into the point that rays start from, and NeedleShare and StrayNeedle
 * both judge by RayShare. Faults are counted and printed, not thrown, so checking can go on after
 * one.
 */
#include "ShotChecker.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

const GaugeShape* ShapeNamed(const QString& name)
{
    // The round shapes sweep 270° from the lower left about the centre; the
    // horizontal one 90° from the upper left about a pivot below its face;
    // the angle 90° from the left about a pivot near its lower right corner.
    static const QHash<QString, GaugeShape> shapes {
        { "Rectangle", { 135, 270, 0.5, 0.5, 0.36 } },
        { "Circle", { 135, 270, 0.5, 0.5, 0.36 } },
        { "Horizontal", { 225, 90, 0.5, 0.5 + 1.0 / 6, 0.5 } },
        { "Angle", { 180, 90, 0.8, 0.8, 0.6 } },
    };
    auto const shape = shapes.find(name);
    // The pointer leads into the static table, which does not change once built, so it stays valid
    // after the call.
    return shape == shapes.end() ? nullptr : &shape.value();
}

// On a scale from 0 to 100 with a sweep of 270, 15 gives 40.5 and so 40, while 25 gives 67.5 and
// so 68. The scale's ends must differ, and a value beyond them is not clamped.
int PositionOf(double value, double scaleMin, double scaleMax, int sweep)
{
    // nearbyint rounds in the default mode, to nearest with ties to even.
    long double const position
        = (static_cast<long double>(value) - scaleMin) * sweep / (static_cast<long double>(scaleMax) - scaleMin);
    return static_cast<int>(std::nearbyint(position));
}

// From "gauge text=Fuel level value=25" come text "Fuel level" and value "25". Runs of spaces
// shrink to one, words before the first key are dropped, and a repeated key starts its value
// afresh.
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

bool Near(QRgb pixel, const QColor& color)
{
    QRgb const rgb = color.rgb();
    return std::abs(qRed(pixel) - qRed(rgb)) <= 8 && std::abs(qGreen(pixel) - qGreen(rgb)) <= 8
        && std::abs(qBlue(pixel) - qBlue(rgb)) <= 8;
}

// The image is held by reference, so it must outlive the checker.
ShotChecker::ShotChecker(const QImage& image, const QColor& background) : m_image(image), m_background(background) { }

void ShotChecker::Fault(const QString& gauge, const QString& what)
{
    std::fprintf(stderr, "%s gauge: %s\n", qPrintable(gauge), qPrintable(what));
    ++m_faults;
}

bool ShotChecker::IsBackground(int x, int y) const { return Near(m_image.pixel(x, y), m_background); }

bool ShotChecker::CheckFits(const QString& gauge, const QRect& square)
{
    if (square.width() >= 64 && m_image.rect().adjusted(3, 3, -3, -3).contains(square))
        return true;
    Fault(gauge, QString("its square %1×%1 at (%2, %3) does not lie inside the %4×%5 window")
                     .arg(square.width()).arg(square.x()).arg(square.y()).arg(m_image.width()).arg(m_image.height()));
    return false;
}

// Walking in from three pixels outside an edge, the gauge must begin on the
// edge itself (or one pixel in, where an outline is rounded).
void ShotChecker::CheckEdge(const QString& gauge, const char* name, QPoint edge, QPoint inwards)
{
    // With a left edge at x = 10 this reads x = 7 to 11; the first pixel that is not background
    // decides, and 10 or 11 passes.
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

void ShotChecker::CheckEdges(const QString& gauge, const QRect& square)
{
    QPoint const middle = square.center();
    CheckEdge(gauge, "left", { square.left(), middle.y() }, { 1, 0 });
    // QRect's right() and bottom() are the last pixels inside the square, so step 0 falls on the
    // gauge here too.
    CheckEdge(gauge, "right", { square.right(), middle.y() }, { -1, 0 });
    CheckEdge(gauge, "top", { middle.x(), square.top() }, { 0, 1 });
    CheckEdge(gauge, "bottom", { middle.x(), square.bottom() }, { 0, -1 });
}

double ShotChecker::Share(const QRect& square, const QColor& color) const
{
    long long hits = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            hits += Near(m_image.pixel(x, y), color) ? 1 : 0;
    return static_cast<double>(hits) / (static_cast<double>(square.width()) * square.height());
}

QPointF ShotChecker::PivotOf(const GaugeShape& shape, const QRect& square)
{
    int const side = square.width();
    // Only the width counts, as the square's sides are equal. Horizontal with a side of 200 turns
    // at (100, 133) from the square's corner.
    return { square.x() + std::floor(side * shape.PivotX), square.y() + std::floor(side * shape.PivotY) };
}

double ShotChecker::RayShare(QPointF pivot, const QColor& needle, double degrees, double from, double to) const
{
    double const radians = degrees * std::numbers::pi / 180;
    int samples = 0, hits = 0;
    for (double r = from; r <= to; r += 1) {
        // The picture's y grows downwards, so adding the sine makes growing angles run clockwise.
        QPoint const p(static_cast<int>(std::lround(pivot.x() + r * std::cos(radians))),
            static_cast<int>(std::lround(pivot.y() + r * std::sin(radians))));
        ++samples;
        hits += Near(m_image.pixel(p), needle) ? 1 : 0;
    }
    return samples == 0 ? 0 : static_cast<double>(hits) / samples;
}

double ShotChecker::NeedleShare(QPointF pivot, const QColor& needle, double degrees, double from, double to) const
{
    double best = 0;
    for (int off = -1; off <= 1; ++off)
        best = std::max(best, RayShare(pivot, needle, degrees + off, from, to));
    return best;
}

std::optional<int> ShotChecker::StrayNeedle(QPointF pivot, const QColor& needle, double degrees, double from, double to) const
{
    for (int angle = 0; angle < 360; ++angle) {
        // The remainder folds the difference into -180 to 180, so 355 and 3 count as 8 apart and
        // the needle is skipped across 0 too.
        if (std::abs(std::remainder(angle - degrees, 360.0)) < 12)
            continue;
        if (RayShare(pivot, needle, angle, from, to) >= 0.5)
            return angle;
    }
    return std::nullopt;
}
