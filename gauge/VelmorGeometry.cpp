#include "gauge/VelmorGeometry.h"

#include "classlib/runtime/Exceptions.h"

#include <algorithm>
#include <cmath>

// Contents: shapes and the sizes derived from the side; angles and points;
// value to position; scale divisions; mark and label series; the needle.

namespace gauge {

using classlib::Divide;
using classlib::Round;
using classlib::ToDouble;

namespace {

int RoundScaled(int value, Extended ratio) { return static_cast<int>(Round(value * ratio)); }

// |Round(quotient)| as a 64-bit integer, of which the low 32 bits are the count.
int CountOf(Extended quotient)
{
    auto const rounded = static_cast<std::uint64_t>(Round(quotient));
    std::uint64_t const magnitude = (rounded >> 63) != 0 ? 0 - rounded : rounded;
    return static_cast<int>(static_cast<std::uint32_t>(magnitude));
}

// How many entries of a series to step over between drawn ones so that at
// most limit of its expected entries are drawn: 1 up to the limit, beyond it
// expected / limit rounded up.
long long StrideFor(long long expected, long long limit) { return expected <= limit ? 1 : (expected + limit - 1) / limit; }

}

double StartAngleOf(TBodyType body)
{
    switch (body) {
    case btAngle:
        return static_cast<double>(classlib::Pi);
    case btHorizontal:
        return static_cast<double>(5 * classlib::Pi / 4);
    case btRectangle:
    case btCircle:
        break;
    }
    return static_cast<double>(3 * classlib::Pi / 4);
}

int SweepOf(TBodyType body) { return body == btRectangle || body == btCircle ? 270 : 90; }

int NeedleLengthOf(TBodyType body, int size)
{
    switch (body) {
    case btAngle:
        return RoundScaled(size, 0.6L);
    case btHorizontal:
        return RoundScaled(size, 0.5L);
    case btRectangle:
    case btCircle:
        break;
    }
    return RoundScaled(size, 0.36L);
}

TPoint PivotOf(TBodyType body, int size, int width, int height)
{
    switch (body) {
    case btAngle: {
        int const corner = size - RoundScaled(size, 0.2L);
        return { corner, corner };
    }
    case btHorizontal:
        return { width / 2, height / 6 + height / 2 };
    case btRectangle:
    case btCircle:
        break;
    }
    return { width / 2, height / 2 };
}

int FrameInset(int size) { return RoundScaled(size, 0.025L); }
int ScaleInset(int size) { return RoundScaled(size, 0.05L); }
int HubRadius(int size) { return RoundScaled(size, 0.05L); }
int MajorTickLength(int size) { return RoundScaled(size, 0.066L); }
int MajorTickWidth(int size) { return RoundScaled(size, 0.0166L); }
int MinorTickLength(int size) { return RoundScaled(size, 0.033L); }

int LabelRadius(TBodyType body, int needleLength)
{
    return body == btAngle || body == btHorizontal ? RoundScaled(needleLength, 0.85L) : RoundScaled(needleLength, 0.75L);
}

TPoint CaptionAnchor(TBodyType body, int size, TPoint pivot, double startAngle)
{
    switch (body) {
    case btAngle:
        return PointAt(pivot, static_cast<double>(startAngle + classlib::PiOver4), RoundScaled(size, 0.8L));
    case btHorizontal:
        return { pivot.X, pivot.Y - RoundScaled(RoundScaled(size, 0.35L), 0.75L) };
    case btRectangle:
    case btCircle:
        break;
    }
    return PointAt(pivot, static_cast<double>(startAngle + classlib::SevenPiOver4), RoundScaled(size, 0.266L) * 1.2L);
}

TPoint ReadoutAnchor(TBodyType body, int size, TPoint pivot, int needleLength)
{
    int const lift = RoundScaled(size, 0.065L);
    switch (body) {
    case btAngle:
        return { pivot.X - RoundScaled(needleLength, 0.5L), size - ScaleInset(size) - lift };
    case btHorizontal:
        return { pivot.X + RoundScaled(size, 0.3L), (size + ScaleInset(size)) / 2 - lift };
    case btRectangle:
    case btCircle:
        break;
    }
    return { pivot.X, pivot.Y + RoundScaled(needleLength, 0.5L) };
}

Extended NeedleBaseDistance(TBodyType body, int hub) { return body == btHorizontal ? hub * 0.8L : 2 * hub; }

double PositionAngle(Extended position, double startAngle)
{
    return static_cast<double>(position * classlib::PiOver180 + startAngle);
}

TDirection::TDirection(Extended angle) { classlib::SinCos(angle, Sine, Cosine); }

TPoint TDirection::At(TPoint pivot, Extended radius) const
{
    return { pivot.X + static_cast<int>(Round(Cosine * radius)), pivot.Y + static_cast<int>(Round(Sine * radius)) };
}

TPoint TDirection::Behind(TPoint pivot, Extended radius) const
{
    return { pivot.X - static_cast<int>(Round(Cosine * radius)), pivot.Y - static_cast<int>(Round(Sine * radius)) };
}

TPoint PointAt(TPoint pivot, double angle, Extended radius) { return TDirection(angle).At(pivot, radius); }

int TargetPosition(double value, double scaleMin, double scaleMax, int sweep)
{
    return static_cast<int>(Round(Divide((Extended { value } - scaleMin) * sweep, Extended { scaleMax } - scaleMin)));
}

TDivisions DivisionsOf(double scaleMin, double scaleMax, double periodBasic, double periodSupplementary, int sweep)
{
    Extended const range = Extended { scaleMax } - scaleMin;
    TDivisions divisions {};
    divisions.MajorSeriesCount = CountOf(Divide(range, periodBasic));
    divisions.MinorSeriesCount = static_cast<int>(static_cast<std::uint32_t>(CountOf(Divide(range, periodSupplementary))) + 1u);
    divisions.MajorStep = Divide(sweep, Divide(range, periodBasic));
    divisions.MinorStep = Divide(sweep, Divide(range, periodSupplementary));
    return divisions;
}

TDivisions CheckedDivisionsOf(double scaleMin, double scaleMax, double periodBasic, double periodSupplementary, int sweep)
{
    TDivisions const divisions = DivisionsOf(scaleMin, scaleMax, periodBasic, periodSupplementary, sweep);
    // A mark is drawn at its angle's sine and cosine: an angle beyond the
    // double range has none, and its point fails to round. The start angle
    // is too small to move an angle across that bound.
    auto checkAngle = [](Extended degrees) {
        if (!std::isfinite(PositionAngle(degrees, 0)))
            throw classlib::EInvalidOp();
    };
    // The major ticks, the minor ones, then the labels, as the face draws them;
    // stepping through the labels raises their overflow.
    for (Extended const degrees : TMarkSeries(divisions.MajorSeriesCount, divisions.MajorStep, sweep))
        checkAngle(degrees);
    for (Extended const degrees : TMarkSeries(divisions.MinorSeriesCount, divisions.MinorStep, sweep))
        checkAngle(degrees);
    for (const TLabelPlace& label :
        TLabelSeries(divisions.MajorSeriesCount, divisions.MajorStep, scaleMin, scaleMax, periodBasic))
        checkAngle(label.Degrees);
    return divisions;
}

TMarkSeries::TMarkSeries(int count, Extended step, int sweep)
    : m_entries(count < 0 ? 0 : static_cast<long long>(count) + 1)
    , m_step(step)
    , m_stopAt(static_cast<Extended>(sweep) + 1)
{
    // A forward series stops by itself past the end, so only the entries
    // before that count against the bound.
    long long expected = m_entries;
    if (step > 0)
        expected = std::min<long double>(m_entries, std::floor(m_stopAt / step) + 2);
    m_stride = StrideFor(expected, MaxMarksPerSeries);
}

TMarkSeries::Iterator::Iterator(const TMarkSeries& series) : m_series(&series)
{
    if (series.m_stride != 1)
        m_degrees = m_index * series.m_step;
}

TMarkSeries::Iterator& TMarkSeries::Iterator::operator++()
{
    if (m_series->m_stride == 1) {
        ++m_index;
        m_degrees += m_series->m_step;
        return *this;
    }
    m_index += m_series->m_stride;
    if (m_index < m_series->m_entries)
        m_degrees = m_index * m_series->m_step;
    return *this;
}

bool TMarkSeries::Iterator::operator==(std::default_sentinel_t) const
{
    return m_index >= m_series->m_entries || m_degrees > m_series->m_stopAt;
}

TLabelSeries::TLabelSeries(int count, Extended step, double scaleMin, double scaleMax, double period)
    : m_entries(count < 0 ? 0 : static_cast<long long>(count) + 1)
    , m_step(step)
    , m_scaleMin(scaleMin)
    , m_scaleMax(scaleMax)
    , m_period(period)
    , m_stride(StrideFor(m_entries, MaxLabels))
{
}

TLabelSeries::Iterator::Iterator(const TLabelSeries& series) : m_series(&series), m_place { series.m_scaleMin, 0 }
{
    if (series.m_stride != 1)
        m_place = { ToDouble(series.m_scaleMin + m_index * Extended { series.m_period }), m_index * series.m_step };
}

TLabelSeries::Iterator& TLabelSeries::Iterator::operator++()
{
    TLabelSeries const& series = *m_series;
    if (series.m_stride == 1) {
        ++m_index;
        m_place.Degrees += series.m_step;
        m_place.Value = ToDouble(m_place.Value + Extended { series.m_period });
        return *this;
    }
    m_index += series.m_stride;
    if (m_index < series.m_entries)
        m_place = { ToDouble(series.m_scaleMin + m_index * Extended { series.m_period }), m_index * series.m_step };
    return *this;
}

bool TLabelSeries::Iterator::operator==(std::default_sentinel_t) const
{
    return m_index >= m_series->m_entries || m_place.Value > m_series->m_scaleMax;
}

TNeedle NeedleAt(TBodyType body, TPoint pivot, int needleLength, int hub, double angle)
{
    // The base angles θ ± 0.2 stay extended.
    Extended const distance = NeedleBaseDistance(body, hub);
    return { PointAt(pivot, angle, needleLength), TDirection(angle + 0.2L).Behind(pivot, distance),
        TDirection(angle - 0.2L).Behind(pivot, distance) };
}

TRect NeedleBounds(TBodyType body, const TNeedle& needle, TPoint pivot, int hub, int size)
{
    // Outlines and fills stay inside the box of their points; the margin
    // keeps that true whatever the rasterizer does at the box's edge.
    int left = std::min({ needle.Tip.X, needle.Base1.X, needle.Base2.X });
    int top = std::min({ needle.Tip.Y, needle.Base1.Y, needle.Base2.Y });
    int right = std::max({ needle.Tip.X, needle.Base1.X, needle.Base2.X }) + 1;
    int bottom = std::max({ needle.Tip.Y, needle.Base1.Y, needle.Base2.Y }) + 1;
    if (body != btHorizontal) {
        left = std::min(left, pivot.X - hub);
        top = std::min(top, pivot.Y - hub);
        right = std::max(right, pivot.X + hub + 1);
        bottom = std::max(bottom, pivot.Y + hub + 1);
    }
    return { std::clamp(left - 1, 0, size), std::clamp(top - 1, 0, size), std::clamp(right + 1, 0, size),
        std::clamp(bottom + 1, 0, size) };
}

TRect Union(const TRect& a, const TRect& b)
{
    return { std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom) };
}

TOverRangeMark OverRangeMarkAt(TPoint pivot, int needleLength, int size, double startAngle, int position, int direction)
{
    // The mark's base stands across the arc at the scale's end, just beyond
    // the major ticks; its tip lies a few degrees further on.
    Extended const halfWidth = std::max(2, RoundScaled(size, 0.025L));
    Extended const radius = needleLength + MajorTickLength(size) + halfWidth + 1;
    double const end = PositionAngle(position, startAngle);
    double const beyond = PositionAngle(position + direction * 8, startAngle);
    TDirection const across(end);
    return { { TDirection(beyond).At(pivot, radius), across.At(pivot, radius - halfWidth), across.At(pivot, radius + halfWidth) } };
}

TRect TOverRangeMark::Bounds(int size) const
{
    int left = Points[0].X, top = Points[0].Y, right = Points[0].X, bottom = Points[0].Y;
    for (const TPoint& point : Points) {
        left = std::min(left, point.X);
        top = std::min(top, point.Y);
        right = std::max(right, point.X);
        bottom = std::max(bottom, point.Y);
    }
    return { std::clamp(left - 1, 0, size), std::clamp(top - 1, 0, size), std::clamp(right + 2, 0, size),
        std::clamp(bottom + 2, 0, size) };
}

bool Intersects(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}
