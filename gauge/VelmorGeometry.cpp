#include "gauge/VelmorGeometry.h"

#include "classlib/runtime/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <span>

// Contents: shapes and the sizes derived from the side; angles and points;
// value to position; scale divisions; mark and label series; the needle;
// label thinning.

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
    case btArc:
        break;
    }
    return static_cast<double>(3 * classlib::Pi / 4);
}

int SweepOf(TBodyType body) { return body == btRectangle || body == btCircle || body == btArc ? 270 : 90; }

int NeedleLengthOf(TBodyType body, int size)
{
    switch (body) {
    case btAngle:
        return RoundScaled(size, 0.6L);
    case btHorizontal:
        return RoundScaled(size, 0.5L);
    case btRectangle:
    case btCircle:
    case btArc:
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
    case btArc:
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
    case btArc:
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
    case btArc:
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

namespace {

// A logarithmic scale's map, and its inverse within the scale; the ends are
// exact, as on a linear scale. The double library's common logarithms are
// exact at the powers of ten, so a scale from one power to another puts the
// others exactly where they belong.
Extended LogValuePosition(double value, double scaleMin, double scaleMax, int sweep)
{
    if (!(scaleMin > 0 && scaleMax > 0))
        throw classlib::EInvalidOp();
    Extended const span = Extended { std::log10(scaleMax) } - Extended { std::log10(scaleMin) };
    // A value of 0 or below has no logarithm: it stands at the start.
    if (value <= 0)
        return Divide(0, span) * sweep;
    Extended const position = Divide((Extended { std::log10(value) } - Extended { std::log10(scaleMin) }) * sweep, span);
    return value == scaleMax ? Extended { static_cast<Extended>(sweep) } : position;
}

double LogPositionValue(Extended position, double scaleMin, double scaleMax, int sweep)
{
    Extended const span = Extended { std::log10(scaleMax) } - Extended { std::log10(scaleMin) };
    return ToDouble(std::pow(10.0L, Extended { std::log10(scaleMin) } + position * span / sweep));
}

}

int TargetPosition(double value, double scaleMin, double scaleMax, int sweep)
{
    return static_cast<int>(Round(Divide((Extended { value } - scaleMin) * sweep, Extended { scaleMax } - scaleMin)));
}

Extended ValuePosition(double value, double scaleMin, double scaleMax, int sweep, TScaleType scale)
{
    if (scale == stLogarithmic)
        return LogValuePosition(value, scaleMin, scaleMax, sweep);
    // As TargetPosition, unrounded: the product is exact for a sweep of up
    // to 360, so the scale's ends land on 0 and the sweep exactly.
    return Divide((Extended { value } - scaleMin) * sweep, Extended { scaleMax } - scaleMin);
}

Extended ResolvedPosition(Extended position, double resolution, int sweep)
{
    if (resolution == 0)
        return position;
    // A sweep that is no multiple of the resolution ends on a shorter step.
    return std::min<Extended>(Round(position / resolution) * resolution, sweep);
}

Extended NeedlePositionOf(double value, double scaleMin, double scaleMax, int sweep, double resolution, TScaleType scale)
{
    return ResolvedPosition(ValuePosition(value, scaleMin, scaleMax, sweep, scale), resolution, sweep);
}

double ValueAngle(
    double value, double scaleMin, double scaleMax, double startAngle, int sweep, double resolution, TScaleType scale)
{
    return PositionAngle(NeedlePositionOf(value, scaleMin, scaleMax, sweep, resolution, scale), startAngle);
}

double PositionValue(Extended position, double scaleMin, double scaleMax, int sweep, TScaleType scale)
{
    // The ends are given exactly, whatever the rounding between them.
    if (position <= 0)
        return scaleMin;
    if (position >= sweep)
        return scaleMax;
    if (scale == stLogarithmic)
        return LogPositionValue(position, scaleMin, scaleMax, sweep);
    return ToDouble(scaleMin + position * (Extended { scaleMax } - scaleMin) / sweep);
}

double AngleValue(
    double angle, double scaleMin, double scaleMax, double startAngle, int sweep, double resolution, TScaleType scale)
{
    Extended degrees = std::fmod((Extended { angle } - startAngle) / classlib::PiOver180, 360.0L);
    if (degrees < 0)
        degrees += 360;
    // Beyond the scale's end the nearer end is meant; halfway, the start.
    if (degrees > sweep)
        degrees = degrees - sweep < 360 - degrees ? sweep : 0;
    return PositionValue(ResolvedPosition(degrees, resolution, sweep), scaleMin, scaleMax, sweep, scale);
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

namespace {

// pivot + sign × (Round(r cos θ), Round(r sin θ)), as TDirection gives it,
// from a double cosine and sine of θ: false, leaving the extended sums to
// TDirection, for a coordinate too near halfway between two pixels for the
// doubles to tell which way it rounds. A needle moves every frame, and the
// doubles take a fraction of the time.
bool QuickPoint(double cosine, double sine, double angle, Extended radius, TPoint pivot, int sign, TPoint& point)
{
    double const r = static_cast<double>(radius);
    if (!(std::fabs(angle) < 1e6 && std::fabs(r) < 1e6))
        return false;
    double const x = r * cosine;
    double const y = r * sine;
    // Far above what the doubles can be off from the exact products: the
    // angle's and the radius's rounding to doubles, sin and cos within a few
    // ulps (the base's by the sum of angles), and the product's rounding.
    double const margin = (std::fabs(r) + 1) * (std::fabs(angle) + 4) * 0x1p-46;
    auto const settled = [margin](double v) { return std::fabs(v - std::floor(v) - 0.5) > margin; };
    if (!settled(x) || !settled(y))
        return false;
    point = { pivot.X + sign * static_cast<int>(std::lrint(x)), pivot.Y + sign * static_cast<int>(std::lrint(y)) };
    return true;
}

}

TNeedle NeedleAt(TBodyType body, TPoint pivot, int needleLength, int hub, double angle)
{
    // The base angles θ ± 0.2 stay extended.
    Extended const distance = NeedleBaseDistance(body, hub);
    double sine, cosine;
    ::sincos(angle, &sine, &cosine);
    // The base's directions by the sums of angles.
    constexpr double Cos02 = 0.98006657784124163112, Sin02 = 0.19866933079506121546;
    double const ahead = angle + 0.2, behind = angle - 0.2;
    TNeedle needle;
    if (QuickPoint(cosine, sine, angle, needleLength, pivot, 1, needle.Tip)
        && QuickPoint(cosine * Cos02 - sine * Sin02, sine * Cos02 + cosine * Sin02, ahead, distance, pivot, -1, needle.Base1)
        && QuickPoint(cosine * Cos02 + sine * Sin02, sine * Cos02 - cosine * Sin02, behind, distance, pivot, -1, needle.Base2))
        return needle;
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

TRect PointsBounds(std::span<const TPoint> points, int size)
{
    if (points.empty())
        return {};
    int left = points[0].X, top = points[0].Y, right = points[0].X, bottom = points[0].Y;
    for (const TPoint& point : points) {
        left = std::min(left, point.X);
        top = std::min(top, point.Y);
        right = std::max(right, point.X);
        bottom = std::max(bottom, point.Y);
    }
    return { std::clamp(left - 1, 0, size), std::clamp(top - 1, 0, size), std::clamp(right + 2, 0, size),
        std::clamp(bottom + 2, 0, size) };
}

TRect TOverRangeMark::Bounds(int size) const { return PointsBounds(Points, size); }

double ArcStartRadians(int startAngle) { return static_cast<double>((startAngle - 90) * classlib::PiOver180); }

bool ClosesCircle(Extended degrees, int sweep) { return sweep >= 360 && degrees > sweep - 0.5L; }

namespace {

// A box relative to the pivot, grown by points. In doubles, whose minimum
// and maximum need no branch: the fit grows it many times.
struct TBoxBuilder {
    TArcBox Box { 0, 0, 0, 0 };
    void Add(double x, double y)
    {
        Box.Left = std::min(Box.Left, x);
        Box.Top = std::min(Box.Top, y);
        Box.Right = std::max(Box.Right, x);
        Box.Bottom = std::max(Box.Bottom, y);
    }
    // A centred extent of width × height at a point.
    void AddExtent(double x, double y, double width, double height)
    {
        Add(x - width / 2, y - height / 2);
        Add(x + width / 2, y + height / 2);
    }
};

// A direction as the box takes it.
struct TUnit {
    double Cosine, Sine;
};
TUnit UnitOf(Extended angle)
{
    TDirection const direction(angle);
    return { static_cast<double>(direction.Cosine), static_cast<double>(direction.Sine) };
}

// The directions of the points of an arc from angle from over span radians
// (at most a turn) that can lie on its box: its ends, and each point on an
// axis between them (at most five), whose cosine and sine are exact.
class TArcExtremes {
public:
    TArcExtremes(Extended from, Extended span)
    {
        span = std::min(span, 2 * classlib::Pi);
        m_points[m_count++] = UnitOf(from);
        m_points[m_count++] = UnitOf(from + span);
        Extended const quarter = classlib::Pi / 2;
        static constexpr std::array<TUnit, 4> Axes { { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } } };
        for (auto k = static_cast<long long>(std::ceil(from / quarter)); k * quarter <= from + span && m_count < m_points.size(); ++k)
            m_points[m_count++] = Axes[static_cast<std::size_t>(((k % 4) + 4) % 4)];
    }
    void AddTo(TBoxBuilder& builder, double radius) const
    {
        for (std::size_t i = 0; i < m_count; ++i)
            builder.Add(m_points[i].Cosine * radius, m_points[i].Sine * radius);
    }

private:
    std::array<TUnit, 7> m_points {};
    std::size_t m_count = 0;
};

// What an arc's face holds, by direction from the pivot: its box at any
// needle length costs no sine or cosine, so the fit can try many lengths.
class TArcItems {
public:
    TArcItems(int size, double startAngle, int sweep, std::span<const TArcLabel> labels, int captionWidth, int captionHeight,
        TScalePlacement placement = {})
        : m_ticks(startAngle, sweep * classlib::PiOver180)
        // The needle's base corners, θ ± 0.2 behind the pivot.
        , m_base(startAngle + classlib::Pi - 0.2L, sweep * classlib::PiOver180 + 0.4L)
        , m_caption(UnitOf(ArcCaptionAngle(startAngle, sweep)))
        , m_captionWidth(captionWidth)
        , m_captionHeight(captionHeight)
        , m_tickLength(MajorTickLength(size))
        , m_hub(HubRadius(size))
        , m_baseDistance(static_cast<double>(NeedleBaseDistance(btArc, m_hub)))
        , m_placement(placement)
        , m_size(size)
    {
        m_labels.reserve(labels.size());
        for (const TArcLabel& label : labels) {
            if (!ClosesCircle(label.Degrees, sweep))
                m_labels.push_back({ UnitOf(PositionAngle(label.Degrees, startAngle)), label.Width, label.Height });
        }
    }

    // The ticks' reach and the labels alone, for a body of that kind.
    TArcBox ScaleAt(TBodyType body, int needleLength) const
    {
        TBoxBuilder builder;
        m_ticks.AddTo(builder, TickReach(needleLength, m_size, m_placement.Ticks));
        AddLabels(builder, body, needleLength);
        return builder.Box;
    }

    TArcBox At(int needleLength) const
    {
        TBoxBuilder builder;
        // The ticks (and zones of the default width) reach no further than
        // the major ticks; the needle's tip lies within them.
        m_ticks.AddTo(builder, m_placement.Ticks == tpInside ? needleLength + m_tickLength
                                                             : TickReach(needleLength, m_size, m_placement.Ticks));
        builder.AddExtent(0, 0, 2 * m_hub, 2 * m_hub);
        m_base.AddTo(builder, m_baseDistance);
        AddLabels(builder, btArc, needleLength);
        double const captionRadius = ArcCaptionRadius(needleLength);
        builder.AddExtent(m_caption.Cosine * captionRadius, m_caption.Sine * captionRadius, m_captionWidth, m_captionHeight);
        return builder.Box;
    }

private:
    void AddLabels(TBoxBuilder& builder, TBodyType body, int needleLength) const
    {
        if (m_placement.Labels == lpInside) {
            double const labelRadius = LabelRadius(body, needleLength);
            for (const TLabelItem& label : m_labels)
                builder.AddExtent(label.Direction.Cosine * labelRadius, label.Direction.Sine * labelRadius, label.Width, label.Height);
            return;
        }
        double const reach = TickReach(needleLength, m_size, m_placement.Ticks);
        for (const TLabelItem& label : m_labels) {
            double const radius = reach + TextGap(label.Height)
                + (std::fabs(label.Direction.Cosine) * label.Width + std::fabs(label.Direction.Sine) * label.Height) / 2;
            builder.AddExtent(label.Direction.Cosine * radius, label.Direction.Sine * radius, label.Width, label.Height);
        }
    }
    struct TLabelItem {
        TUnit Direction;
        int Width, Height;
    };
    TArcExtremes m_ticks;
    TArcExtremes m_base;
    std::vector<TLabelItem> m_labels;
    TUnit m_caption;
    int m_captionWidth, m_captionHeight;
    int m_tickLength;
    int m_hub;
    double m_baseDistance;
    TScalePlacement m_placement;
    int m_size;
};

}

TArcBox ArcBoxOf(int size, double startAngle, int sweep, int needleLength, std::span<const TArcLabel> labels,
    int captionWidth, int captionHeight)
{
    return TArcItems(size, startAngle, sweep, labels, captionWidth, captionHeight).At(needleLength);
}

double ArcCaptionAngle(double startAngle, int sweep)
{
    // A wide arc leaves its gap free, as the round bodies' caption shows; a
    // narrow one has room only within itself.
    Extended const middle = startAngle + sweep * classlib::PiOver180 / 2;
    return static_cast<double>(sweep >= 240 ? middle + classlib::Pi : middle);
}

int ArcCaptionRadius(int needleLength) { return RoundScaled(needleLength, 0.5L); }

int TickBase(int needleLength, int size, TTickPlacement ticks)
{
    return ticks == tpOutside ? needleLength + MajorTickLength(size) : needleLength;
}

int TickReach(int needleLength, int size, TTickPlacement ticks) { return TickBase(needleLength, size, ticks) + MajorTickLength(size); }

double PlacedLabelRadius(TBodyType body, int needleLength, int size, TScalePlacement placement, double angle, int width,
    int height)
{
    if (placement.Labels == lpInside)
        return LabelRadius(body, needleLength);
    TUnit const direction = UnitOf(angle);
    // The same sum as the fit's, so that the face writes a label where the
    // fit made room for it.
    return TickReach(needleLength, size, placement.Ticks) + TextGap(height)
        + (std::fabs(direction.Cosine) * width + std::fabs(direction.Sine) * height) / 2;
}

int PlacedNeedleLength(TBodyType body, int size, TPoint pivot, double startAngle, int sweep,
    std::span<const TArcLabel> labels, TScalePlacement placement)
{
    int const classic = NeedleLengthOf(body, size);
    if (placement.Classic())
        return classic;
    int const inset = ScaleInset(size);
    int const bottom = body == btHorizontal ? (size + inset) / 2 : size - inset;
    TArcItems const items(size, startAngle, sweep, labels, 0, 0, placement);
    // A side is held only where the pivot lies within it: btHorizontal's
    // pivot lies below its scale area, whose scale runs above it, away from
    // that side, whatever the needle.
    bool const holdBottom = pivot.Y <= bottom;
    auto const fits = [&](int length) {
        TArcBox const box = items.ScaleAt(body, length);
        return pivot.X + box.Left >= inset && pivot.Y + box.Top >= inset && pivot.X + box.Right <= size - inset
            && (!holdBottom || pivot.Y + box.Bottom <= bottom);
    };
    if (fits(classic))
        return classic;
    // The box grows with the needle: the longest that fits is found by
    // halving, as an arc's.
    int low = 1;
    int high = classic;
    if (!fits(low))
        return 1;
    while (high - low > 1) {
        int const middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

TArcLayout ArcLayoutOf(int size, double startAngle, int sweep, std::span<const TArcLabel> labels, int captionWidth,
    int captionHeight, int readoutHeight, TScalePlacement placement)
{
    // The box grows with the needle (it holds the pivot and a point of the
    // ticks' circle, so it is at least as wide or high as the needle is long
    // over √2): the longest needle that fits is found by halving between one
    // that fits and one that does not.
    int const inset = ScaleInset(size) + FrameInset(size);
    double const room = std::max(1, size - 2 * inset);
    TArcItems const items(size, startAngle, sweep, labels, captionWidth, captionHeight, placement);
    auto const fits = [&](int length) {
        TArcBox const box = items.At(length);
        return box.Right - box.Left <= room && box.Bottom - box.Top <= room;
    };
    int low = 1;
    int high = 2 * size + 2;
    while (high - low > 1) {
        int const middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    TArcLayout layout {};
    layout.NeedleLength = low;
    TArcBox const box = items.At(low);
    // The box centred in the face.
    layout.Pivot = { static_cast<int>(Round((size - (box.Right - box.Left)) / 2 - box.Left)),
        static_cast<int>(Round((size - (box.Bottom - box.Top)) / 2 - box.Top)) };
    double const captionAngle = ArcCaptionAngle(startAngle, sweep);
    int const captionRadius = ArcCaptionRadius(low);
    layout.Caption = PointAt(layout.Pivot, captionAngle, captionRadius);
    int const hub = HubRadius(size);
    int const lineBelow = captionRadius - (captionHeight + readoutHeight + 1) / 2 - 1;
    int const clearOfHub = hub + (readoutHeight + 1) / 2 + 1;
    layout.Readout = lineBelow >= clearOfHub ? PointAt(layout.Pivot, captionAngle, lineBelow)
                                             : PointAt(layout.Pivot, captionAngle + static_cast<double>(classlib::Pi), clearOfHub);
    return layout;
}

bool Intersects(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}


// Label thinning ------------------------------------------------------------

TRect TPlacedText::Rect() const
{
    int const left = Centre.X - Width / 2;
    int const top = Centre.Y - Height / 2;
    return { left, top, left + Width, top + Height };
}

int TextGap(int height) { return std::max(1, height / 5); }

namespace {

bool Empty(const TRect& rect) { return rect.Width() <= 0 || rect.Height() <= 0; }

// Whether rect keeps the gap from other; an empty rectangle (a text with
// nothing to write, no hub) is apart from everything.
bool RectsApart(const TRect& rect, const TRect& other, int gap)
{
    if (Empty(rect) || Empty(other))
        return true;
    return !Intersects({ rect.Left - gap, rect.Top - gap, rect.Right + gap, rect.Bottom + gap }, other);
}

// Whether rect stays off the band of ticks: wholly inside or outside its
// circles, or beside the angles it spans. A rectangle that holds the pivot
// spans every angle; any other spans less than half a turn, from the least
// to the greatest angle of its corners about the direction of its centre.
bool OffTheTicks(const TRect& rect, const TFaceTexts& face)
{
    if (face.OuterRadius <= 0 || face.Sweep <= 0)
        return true;
    auto squared = [](long long x, long long y) { return x * x + y * y; };
    long long const nearX = std::clamp(face.Pivot.X, rect.Left, rect.Right) - face.Pivot.X;
    long long const nearY = std::clamp(face.Pivot.Y, rect.Top, rect.Bottom) - face.Pivot.Y;
    long long const farX = std::max(face.Pivot.X - rect.Left, rect.Right - face.Pivot.X);
    long long const farY = std::max(face.Pivot.Y - rect.Top, rect.Bottom - face.Pivot.Y);
    long long const inner = face.InnerRadius, outer = face.OuterRadius;
    if (squared(farX, farY) < inner * inner || squared(nearX, nearY) > outer * outer)
        return true;
    if (nearX == 0 && nearY == 0)
        return false;
    double const twoPi = 2 * static_cast<double>(classlib::Pi);
    auto wrap = [&](double angle) { return angle - twoPi * std::floor(angle / twoPi); };
    double const middle
        = std::atan2((rect.Top + rect.Bottom) / 2.0 - face.Pivot.Y, (rect.Left + rect.Right) / 2.0 - face.Pivot.X);
    double least = 0, greatest = 0;
    for (int const x : { rect.Left, rect.Right }) {
        for (int const y : { rect.Top, rect.Bottom }) {
            double const offset = wrap(std::atan2(y - face.Pivot.Y, x - face.Pivot.X) - middle + twoPi / 2) - twoPi / 2;
            least = std::min(least, offset);
            greatest = std::max(greatest, offset);
        }
    }
    // The span from the scale's start: it meets the sweep where it starts
    // within it, or runs on past a full turn into it.
    double const from = wrap(middle + least - face.StartAngle);
    double const to = from + (greatest - least);
    double const sweep = face.Sweep * static_cast<double>(classlib::PiOver180);
    return from > sweep && to < twoPi;
}

// The kept labels of a stride: the first and every stride-th after it.
std::vector<TPlacedText> KeptLabels(std::span<const TPlacedText> labels, long long every)
{
    std::vector<TPlacedText> kept;
    for (std::size_t i = 0; i < labels.size(); i += static_cast<std::size_t>(every))
        kept.push_back(labels[i]);
    return kept;
}

bool LabelsApart(std::span<const TPlacedText> labels)
{
    // Neighbours first: on a crowded face they meet first, and the answer
    // comes at once.
    for (std::size_t i = 1; i < labels.size(); ++i) {
        if (!TextsApart(labels[i - 1], labels[i]))
            return false;
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 2; j < labels.size(); ++j) {
            if (!TextsApart(labels[i], labels[j]))
                return false;
        }
    }
    return true;
}

// The nearest centre at which text is apart from the others and the hub:
// its own where that is clear, else the nearest one inside the room and
// off the ticks.
std::optional<TPoint> ClearCentre(const TPlacedText& text, std::span<const TPlacedText> others, const TFaceTexts& face)
{
    const TRect& hub = face.Hub;
    const TRect& room = face.Room;
    int const gap = TextGap(text.Height);
    auto clear = [&](TPoint centre) {
        TPlacedText const moved { centre, text.Width, text.Height };
        if (!RectsApart(moved.Rect(), hub, gap))
            return false;
        return std::ranges::all_of(others, [&](const TPlacedText& other) { return TextsApart(moved, other); });
    };
    if (clear(text.Centre))
        return text.Centre;
    // Rings of places around the usual centre, a pixel apart (farther apart
    // in a room of more than MaxRings pixels, so that at most MaxRings rings
    // are tried); in each ring the clear one nearest the usual centre wins,
    // the first of equals from the top. A pixel apart, a narrow gap between
    // labels is found as well as a wide one.
    constexpr int MaxRings = 128;
    int const reach = std::max(room.Width(), room.Height());
    int const step = std::max(1, (reach + MaxRings - 1) / MaxRings);
    // Only places whose text lies wholly in the room are tried: the steps
    // each way that keep its centre between these bounds.
    auto floorDivide = [](int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); };
    auto steps = [&](int low, int high, int from, int& first, int& last) {
        first = -floorDivide(from - low, step);
        last = floorDivide(high - from, step);
        return first <= last;
    };
    int firstX, lastX, firstY, lastY;
    if (!steps(room.Left + text.Width / 2, room.Right - text.Width + text.Width / 2, text.Centre.X, firstX, lastX)
        || !steps(room.Top + text.Height / 2, room.Bottom - text.Height + text.Height / 2, text.Centre.Y, firstY, lastY))
        return std::nullopt;
    int const rings = std::max({ -firstX, lastX, -firstY, lastY });
    for (int ring = 1; ring <= rings; ++ring) {
        std::optional<TPoint> best;
        int bestDistance = 0;
        for (int dy = std::max(-ring, firstY); dy <= std::min(ring, lastY); ++dy) {
            bool const edge = dy == -ring || dy == ring;
            for (int dx = edge ? std::max(-ring, firstX) : -ring; dx <= std::min(ring, lastX); dx += edge ? 1 : 2 * ring) {
                if (dx < firstX)
                    continue;
                int const distance = dx * dx + dy * dy;
                if (best && distance >= bestDistance)
                    continue;
                TPoint const centre { text.Centre.X + dx * step, text.Centre.Y + dy * step };
                TRect const rect = TPlacedText { centre, text.Width, text.Height }.Rect();
                TRect const margin { rect.Left - gap, rect.Top - gap, rect.Right + gap, rect.Bottom + gap };
                // The cheap test first: most places fail it.
                if (clear(centre) && OffTheTicks(margin, face)) {
                    best = centre;
                    bestDistance = distance;
                }
            }
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

}

bool TextsApart(const TPlacedText& a, const TPlacedText& b)
{
    return RectsApart(a.Rect(), b.Rect(), TextGap(std::max(a.Height, b.Height)));
}

long long NextLabelEvery(long long every)
{
    // 1, 2, 5, then ten times each.
    long long decade = 1;
    while (every >= 10 * decade)
        decade *= 10;
    long long const digit = every / decade;
    return digit < 2 ? 2 * decade : digit < 5 ? 5 * decade : 10 * decade;
}

TTextLayout ThinnedTextLayout(const TFaceTexts& texts)
{
    TPoint const readoutCentre = texts.Readout ? texts.Readout->Centre : TPoint {};
    // The caption, then the readout, each clear of the labels and of the
    // one placed before it; or, where the caption leaves the readout no
    // room, the readout first. A text that finds no place among the labels
    // alone finds none with the other placed first either. Returns whether
    // both found a place.
    auto place = [&](std::vector<TPlacedText> obstacles, TTextLayout& layout) {
        std::optional<TPoint> const caption = ClearCentre(texts.Caption, obstacles, texts);
        if (!caption)
            return false;
        layout.CaptionCentre = *caption;
        if (!texts.Readout)
            return true;
        obstacles.push_back({ *caption, texts.Caption.Width, texts.Caption.Height });
        if (std::optional<TPoint> const readout = ClearCentre(*texts.Readout, obstacles, texts)) {
            layout.ReadoutCentre = *readout;
            return true;
        }
        obstacles.pop_back();
        std::optional<TPoint> const readout = ClearCentre(*texts.Readout, obstacles, texts);
        if (!readout)
            return false;
        obstacles.push_back({ *readout, texts.Readout->Width, texts.Readout->Height });
        std::optional<TPoint> const moved = ClearCentre(texts.Caption, obstacles, texts);
        if (!moved)
            return false;
        layout.CaptionCentre = *moved;
        layout.ReadoutCentre = *readout;
        return true;
    };
    std::optional<long long> labelsAlone;
    long long const count = static_cast<long long>(texts.Labels.size());
    for (long long every = 1;; every = NextLabelEvery(every)) {
        std::vector<TPlacedText> const kept = KeptLabels(texts.Labels, every);
        if (LabelsApart(kept)) {
            if (!labelsAlone)
                labelsAlone = every;
            TTextLayout layout { every, texts.Caption.Centre, readoutCentre };
            if (place(kept, layout))
                return layout;
        }
        // A stride beyond the last label keeps the first alone; no larger
        // one could keep less.
        if (every >= count)
            break;
    }
    return { labelsAlone.value_or(1), texts.Caption.Centre, readoutCentre };
}

bool PolygonRuns(std::span<const TPoint> points, std::vector<TPixelRun>& runs, bool oneInk)
{
    if (points.empty())
        return true;
    // Drawn once into a scratch mask a pixel larger than the corners' box:
    // the shape moves with its corners by whole pixels, so its pixels there
    // are those it draws anywhere.
    int left = points[0].X, top = points[0].Y, right = left, bottom = top;
    for (TPoint p : points) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    std::int64_t const wide = std::int64_t { right } - left + 3;
    std::int64_t const high = std::int64_t { bottom } - top + 3;
    if (wide * high > MaxRunPixels || left == INT32_MIN || top == INT32_MIN)
        return false;
    left -= 1;
    top -= 1;
    int const width = static_cast<int>(wide);
    int const height = static_cast<int>(high);
    thread_local std::vector<std::uint32_t> mask;
    thread_local std::vector<TPoint> moved;
    mask.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    moved.clear();
    for (TPoint p : points)
        moved.push_back({ p.X - left, p.Y - top });
    std::uint32_t const Pen = 1, Brush = oneInk ? Pen : 2;
    classlib::raster::Polygon({ mask.data(), width, height, width }, moved, 1, Pen, Brush);
    for (int y = 0; y < height; ++y) {
        std::uint32_t const* const row = mask.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width;) {
            std::uint32_t const ink = row[x];
            if (ink == 0) {
                ++x;
                continue;
            }
            int const first = x;
            while (x < width && row[x] == ink)
                ++x;
            runs.push_back({ y + top, first + left, x + left, !oneInk && ink == Pen });
        }
    }
    // A large shape's scratch is not kept for the next.
    if (mask.capacity() > (std::size_t { 1 } << 16))
        std::vector<std::uint32_t>().swap(mask);
    return true;
}

void FillRuns(const classlib::raster::TPixelBuffer& pixels, std::span<const TPixelRun> runs, const TRect& clip, std::uint32_t pen,
    std::uint32_t brush)
{
    int const left = std::max(clip.Left, 0), right = std::min(clip.Right, pixels.Width);
    int const top = std::max(clip.Top, 0), bottom = std::min(clip.Bottom, pixels.Height);
    // The runs go row by row, down.
    auto const firstRun = std::lower_bound(runs.begin(), runs.end(), top, [](const TPixelRun& run, int y) { return run.Y < y; });
    for (const TPixelRun& run : std::span(firstRun, runs.end())) {
        if (run.Y >= bottom)
            break;
        int const from = std::max(run.Left, left), to = std::min(run.Right, right);
        if (from < to)
            std::fill(pixels.Bits + run.Y * pixels.Stride + from, pixels.Bits + run.Y * pixels.Stride + to, run.Outline ? pen : brush);
    }
}

}
