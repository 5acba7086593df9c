// ShotChecker: what the examples' screenshot checks share — the shapes as a
// user sees them, the report lines' fields, and the tests on a gauge's square
// and needle in the picture.
//
// Angles are in degrees, clockwise on the screen from the 3 o'clock
// position; squares and points are in the picture's own pixels.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <optional>

// Where a shape's needle turns and how its scale runs, in the square's own
// pixels.
struct GaugeShape {
    double StartAngle;
    int Sweep;
    double PivotX, PivotY; // fractions of the side
    double NeedleLength;   // fraction of the side
};

// The shape of that name (Rectangle, Circle, Angle, Horizontal), or null.
const GaugeShape* ShapeNamed(const QString& name);

// Where a value stands on a scale of that sweep, in whole degrees from its
// start: rounded half to even, in extended precision, as the gauge does.
int PositionOf(double value, double scaleMin, double scaleMax, int sweep);

// "key=value" fields after the line's first word; a value runs to the next
// " key=" (a label's text has spaces).
QHash<QString, QString> FieldsOf(const QString& line);

// Whether the pixel is within 8 of the colour in each of red, green, blue.
bool Near(QRgb pixel, const QColor& color);

class ShotChecker {
public:
    // Checks gauges in image, drawn on a window of the background colour.
    ShotChecker(const QImage& image, const QColor& background);

    // Counts a fault and writes "<gauge> gauge: <what>" to standard error.
    void Fault(const QString& gauge, const QString& what);
    int Faults() const { return m_faults; }

    // Whether the square lies inside the picture with 3 pixels to spare, so
    // that the edges can be checked; a fault if not.
    bool CheckFits(const QString& gauge, const QRect& square);
    // The gauge's outline must stand on each of the square's four edges,
    // with the window's background just outside them.
    void CheckEdges(const QString& gauge, const QRect& square);
    // The share of the square's pixels in the colour, 0 to 1.
    double Share(const QRect& square, const QColor& color) const;

    // Where the needle of a gauge of this shape turns in this square.
    static QPointF PivotOf(const GaugeShape& shape, const QRect& square);
    // The share of needle-coloured pixels along the ray at degrees from the
    // pivot, between radii from and to.
    double RayShare(QPointF pivot, const QColor& needle, double degrees, double from, double to) const;
    // The best RayShare within a degree of the angle, for a needle that may
    // stand a degree off while it settles.
    double NeedleShare(QPointF pivot, const QColor& needle, double degrees, double from, double to) const;
    // The first whole angle at least 12° from the needle's where half a ray
    // or more is needle-coloured, if any.
    std::optional<int> StrayNeedle(QPointF pivot, const QColor& needle, double degrees, double from, double to) const;

    const QImage& Image() const { return m_image; }

private:
    bool IsBackground(int x, int y) const;
    void CheckEdge(const QString& gauge, const char* name, QPoint edge, QPoint inwards);

    const QImage& m_image;
    QColor m_background;
    int m_faults = 0;
};
