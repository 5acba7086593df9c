/// \file VelmorGeometry.h
/// \brief The pure layout of a needle gauge: where the pivot sits, how long the needle
/// is, where the scale starts and how far it sweeps, the sizes derived from the
/// gauge's side, the value-to-position map, the scale divisions and which of
/// their marks and labels are drawn where.
///
/// Conventions, used throughout the gauge:
///  - Angles are radians, measured from the positive x axis; screen y grows
///    downwards, so growing angles turn clockwise on the screen.
///  - A needle position is a whole number of degrees along the scale from its
///    start; position p lies at the angle p × π/180 + StartAngle.
///  - Arithmetic is extended precision; Round is to nearest, ties to even;
///    integer halving truncates toward zero.
#pragma once

#include "classlib/graphics/Types.h"
#include "classlib/runtime/Extended.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace gauge {

using classlib::Extended;
using classlib::TPoint;
using classlib::TRect;

/// The body's shape, which decides where the pivot, the scale and the
/// caption lie (the values are described below).
enum TBodyType : std::uint8_t { btRectangle = 0, btCircle = 1, btAngle = 2, btHorizontal = 3 };
/// The shapes' names, indexed by value, as form descriptions spell them.
inline constexpr std::array<std::string_view, 4> BodyTypeNames = { "btRectangle", "btCircle", "btAngle", "btHorizontal" };

/// Start of the scale: 3π/4 (lower left) for the round shapes, π (left) for
/// btAngle, 5π/4 (upper left) for btHorizontal; stored as a double.
double StartAngleOf(TBodyType body);
/// Length of the scale in degrees: 270 for the round shapes, 90 otherwise.
int SweepOf(TBodyType body);

/// The needle's length from the pivot, in pixels: 0.36 of the side for the
/// round shapes, 0.6 for btAngle, 0.5 for btHorizontal, rounded.
int NeedleLengthOf(TBodyType body, int size);
/// The needle's pivot; the round and horizontal shapes place it by the
/// control's width and height, btAngle by its size.
TPoint PivotOf(TBodyType body, int size, int width, int height);

/// The inset of the middle frame from the body's edge: 0.025 of the side,
/// rounded; the sizes below are fractions of the side likewise.
int FrameInset(int size);
/// The inset of the scale area from the body's edge: 0.05 of the side.
int ScaleInset(int size);
/// The radius of the needle's hub: 0.05 of the side.
int HubRadius(int size);
/// The length of a major tick: 0.066 of the side.
int MajorTickLength(int size);
/// The pen width of a major tick: 0.0166 of the side.
int MajorTickWidth(int size);
/// The length of a minor tick: 0.033 of the side.
int MinorTickLength(int size);
/// The distance of the labels' centres from the pivot: 0.75 of the needle's
/// length for the round shapes, 0.85 for btAngle and btHorizontal.
int LabelRadius(TBodyType body, int needleLength);
/// The point the unit caption is centred on.
TPoint CaptionAnchor(TBodyType body, int size, TPoint pivot, double startAngle);
/// The point the value readout is centred on: below the pivot for the round
/// and rectangular bodies, near the scale area's bottom for the others, clear
/// of the caption and of the needle's usual path.
TPoint ReadoutAnchor(TBodyType body, int size, TPoint pivot, int needleLength);
/// How far behind the pivot the needle's base corners lie.
Extended NeedleBaseDistance(TBodyType body, int hub);

/// The angle of a position, stored as a double: position × π/180 + startAngle.
double PositionAngle(Extended position, double startAngle);
/// pivot + (Round(r cos θ), Round(r sin θ)).
TPoint PointAt(TPoint pivot, double angle, Extended radius);

/// A direction from the pivot, for several points along one angle.
struct TDirection {
    /// The direction at angle, in radians (see the conventions above).
    explicit TDirection(Extended angle);
    /// pivot + (Round(r cos θ), Round(r sin θ)).
    TPoint At(TPoint pivot, Extended radius) const;
    /// pivot − (Round(r cos θ), Round(r sin θ)): behind the pivot.
    TPoint Behind(TPoint pivot, Extended radius) const;
    /// The angle's sine, in extended precision (Cosine beside it: its
    /// cosine).
    Extended Sine, Cosine;
};

/// Round(((value − scaleMin) × sweep) / (scaleMax − scaleMin)); a zero range
/// raises EInvalidOp (zero over zero) or EZeroDivide.
int TargetPosition(double value, double scaleMin, double scaleMax, int sweep);

/// The counts the two tick series run with (a series of count n draws up to
/// n + 1 marks). The major series runs with the number of major divisions;
/// the minor one with the number of minor divisions plus one, so it runs a
/// mark past the scale's end, which the series' angle test then stops.
struct TDivisions {
    int MajorSeriesCount; ///< the major divisions
    int MinorSeriesCount; ///< the minor divisions plus one
    Extended MajorStep;   ///< degrees between major marks
    Extended MinorStep;   ///< degrees between minor marks
};
/// The divisions of a scale, computed in the order that decides which failure
/// a bad scale reports: the two counts, then the two steps. A count is the
/// quotient rounded to 64 bits, made non-negative, of which the low 32 bits
/// serve as a signed count (so a huge quotient can leave a negative count,
/// which draws nothing).
TDivisions DivisionsOf(double scaleMin, double scaleMax, double periodBasic, double periodSupplementary, int sweep);
/// The divisions of a scale whose ticks and labels can be drawn, or the fault
/// its drawing would meet, raised in the order the face is drawn: those of
/// DivisionsOf (a limit or period that is not a finite number among them:
/// EInvalidOp, or EZeroDivide for an infinite period, whose quotient is 0),
/// then a tick whose angle is beyond the double range (EInvalidOp; a range so
/// small that a step of degrees overflows, as 1e-320 to 5e-324), then a label
/// whose value passes the double range (EOverflow). It depends on the limits,
/// the periods and the sweep only, not on the side or the font, so a host can
/// judge a scale before it hands it to the gauge; the gauge's face drawing
/// asks it before it draws anything.
TDivisions CheckedDivisionsOf(double scaleMin, double scaleMax, double periodBasic, double periodSupplementary, int sweep);

/// At most this many marks in one tick series and this many labels: a denser
/// series is thinned evenly to the bound, its marks then being far closer
/// than a pixel, so the face looks the same and a rebuild stays quick
/// whatever the grating periods.
inline constexpr long long MaxMarksPerSeries = 4096;
/// At most this many labels, as MaxMarksPerSeries for the marks.
inline constexpr long long MaxLabels = 512;

/// The marks of one tick series, as degrees from the scale start, in drawing
/// order. A series of count divisions has count + 1 entries (none when count
/// is negative) and ends at the first entry beyond sweep + 1 degrees. Entry i
/// stands at the running sum of i steps; a series that would draw more than
/// MaxMarksPerSeries entries draws only every Stride()-th, at i × step.
/// Iterating allocates nothing.
class TMarkSeries {
public:
    /// A series of count divisions, step degrees apart, on a scale of sweep
    /// degrees.
    TMarkSeries(int count, Extended step, int sweep);
    /// Every how many entries one is drawn: 1 unless the series is thinned.
    long long Stride() const { return m_stride; }

    /// Walks the series' entries in drawing order.
    class Iterator {
    public:
        /// The entry's degrees from the scale start.
        Extended operator*() const { return m_degrees; }
        /// Steps to the next entry.
        Iterator& operator++();
        /// Whether the series has ended.
        bool operator==(std::default_sentinel_t) const;

    private:
        friend class TMarkSeries;
        explicit Iterator(const TMarkSeries& series);
        const TMarkSeries* m_series;
        long long m_index = 0;
        Extended m_degrees = 0;
    };
    /// The first entry.
    Iterator begin() const { return Iterator(*this); }
    /// The end of the series.
    std::default_sentinel_t end() const { return {}; }

private:
    long long m_entries;
    Extended m_step;
    Extended m_stopAt;
    long long m_stride;
};

/// A label: the value it shows and where it stands, in degrees from the scale
/// start.
struct TLabelPlace {
    /// The value the label shows, in scale units.
    double Value;
    /// Where the label stands, in degrees from the scale start.
    Extended Degrees;
};

/// The labels at the major marks, in drawing order. Label i shows scaleMin
/// plus i periods at the running sum of i steps; the values accumulate one
/// period at a time, each sum narrowed to double. A series of more than
/// MaxLabels entries shows only every Stride()-th, valued
/// scaleMin + i × period at i × step. The series ends at the first value
/// beyond scaleMax, which accumulated rounding can reach before the last
/// major mark. Stepping raises EOverflow when a value passes the double range.
/// Iterating allocates nothing.
class TLabelSeries {
public:
    /// The labels of count major divisions, step degrees apart, from
    /// scaleMin by period to scaleMax.
    TLabelSeries(int count, Extended step, double scaleMin, double scaleMax, double period);
    /// Every how many entries one is drawn: 1 unless the series is thinned.
    long long Stride() const { return m_stride; }

    /// Walks the series' entries in drawing order.
    class Iterator {
    public:
        /// The entry's label.
        const TLabelPlace& operator*() const { return m_place; }
        /// Steps to the next entry.
        Iterator& operator++();
        /// Whether the series has ended.
        bool operator==(std::default_sentinel_t) const;

    private:
        friend class TLabelSeries;
        explicit Iterator(const TLabelSeries& series);
        const TLabelSeries* m_series;
        long long m_index = 0;
        TLabelPlace m_place;
    };
    /// The first entry.
    Iterator begin() const { return Iterator(*this); }
    /// The end of the series.
    std::default_sentinel_t end() const { return {}; }

private:
    long long m_entries;
    Extended m_step;
    double m_scaleMin;
    double m_scaleMax;
    double m_period;
    long long m_stride;
};

/// The needle's triangle, in pixels.
struct TNeedle {
    /// At the needle's length from the pivot, at the needle's angle.
    TPoint Tip;
    TPoint Base1; ///< at θ + 0.2 behind the pivot
    TPoint Base2; ///< at θ − 0.2 behind the pivot
};
/// The needle at angle (radians, see the conventions above): its tip at
/// needleLength from the pivot, its base corners NeedleBaseDistance() behind
/// it.
TNeedle NeedleAt(TBodyType body, TPoint pivot, int needleLength, int hub, double angle);

/// The pixels a frame draws over the face for a needle: the triangle and, but
/// for btHorizontal, the hub of that radius around the pivot, with a pixel's
/// margin, clipped to the size × size image.
TRect NeedleBounds(TBodyType body, const TNeedle& needle, TPoint pivot, int hub, int size);
/// The over-range mark: a small triangle beyond the scale's end at position
/// (0 or the sweep), pointing on along the arc (direction −1 at the start,
/// +1 at the end), just outside the major ticks.
struct TOverRangeMark {
    /// The triangle's corners, in pixels.
    TPoint Points[3];
    /// Its pixels with a pixel's margin, clipped to the size × size image.
    TRect Bounds(int size) const;
};
/// The over-range mark at position (0 or the sweep) in the given direction
/// (−1 at the start, +1 at the end), for a gauge of that side and layout.
TOverRangeMark OverRangeMarkAt(TPoint pivot, int needleLength, int size, double startAngle, int position, int direction);

/// Whether a zone of that radial width, in pixels, fits a gauge of that
/// side: a whole number from 0 (the major ticks' length) to the side.
inline bool ZoneWidthFits(double width, int side) { return width >= 0 && width <= side && width == static_cast<int>(width); }

/// The smallest rectangle holding both.
TRect Union(const TRect& a, const TRect& b);
/// Whether the two share a pixel.
bool Intersects(const TRect& a, const TRect& b);

}

/// \var gauge::btRectangle
/// A square body; the pivot in the centre, the scale sweeping 270°
/// clockwise from the lower left (3π/4).
/// \var gauge::btCircle
/// A round body; the scale as on btRectangle.
/// \var gauge::btAngle
/// A quarter dial: the pivot at 0.8 of the side on both axes, the scale
/// sweeping 90° clockwise from the left (π) to the top.
/// \var gauge::btHorizontal
/// The pivot below the centre (at two thirds of the height), the scale
/// sweeping 90° clockwise from the upper left (5π/4) to the upper right.
/// \var gauge::TDirection::Cosine
/// The angle's cosine, in extended precision.
