#include "gauge/VelmorMarkers.h"

#include "classlib/runtime/NumberText.h"
#include "gauge/Velmor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

// Contents: the scale map; peaks; history; the shapes' layout; the gauge's
// marker settings; its marker ticks; its marker frames.

namespace gauge {

using namespace classlib;

// The scale map -------------------------------------------------------------

Extended TScaleMap::Position(double value) const
{
    return std::clamp<Extended>(ValuePosition(value, Min, Max, Sweep, Type), 0, Sweep);
}

double TScaleMap::Value(Extended position) const { return PositionValue(position, Min, Max, Sweep, Type); }

// Peaks ---------------------------------------------------------------------

void TPeakHold::Reset(double value)
{
    m_minimum = m_maximum = value;
    m_minimumHold = m_maximumHold = 0;
}

void TPeakHold::Follow(double value, int holdTicks)
{
    if (value < m_minimum) {
        m_minimum = value;
        m_minimumHold = holdTicks;
    }
    if (value > m_maximum) {
        m_maximum = value;
        m_maximumHold = holdTicks;
    }
}

void TPeakHold::Tick(double value, const TScaleMap& scale, int holdTicks, double stepDegrees)
{
    // A peak the value reached or passed is the value; one beyond it holds,
    // then comes back along the scale at the needle's rate.
    auto const step = [&](double& peak, int& hold) {
        if (peak == value || holdTicks == 0)
            return;
        if (hold > 0) {
            --hold;
            return;
        }
        Extended const from = scale.Position(peak);
        Extended const to = scale.Position(value);
        peak = std::fabs(static_cast<double>(to - from)) <= stepDegrees ? value
                                                                        : scale.Value(from + (to > from ? stepDegrees : -stepDegrees));
    };
    Follow(value, holdTicks);
    step(m_maximum, m_maximumHold);
    step(m_minimum, m_minimumHold);
    // A position rounds back to a value a hair beyond the value at most.
    m_maximum = std::max(m_maximum, value);
    m_minimum = std::min(m_minimum, value);
}

bool TPeakHold::Moving(double value, int holdTicks) const
{
    return holdTicks > 0 && (m_minimum != value || m_maximum != value);
}

// History -------------------------------------------------------------------

void THistory::Start(int seconds, double value)
{
    m_buckets.clear();
    m_current = 0;
    m_filled = 0;
    m_gathered = false;
    m_last = value;
    if (seconds <= 0)
        return;
    // Buckets of 100 ms up to a minute; beyond, as many 100 ms as keep the
    // count within MaxHistoryBuckets.
    long long const tenths = static_cast<long long>(seconds) * 10;
    long long const perBucket = (tenths + MaxHistoryBuckets - 1) / MaxHistoryBuckets;
    m_bucketTicks = static_cast<int>(perBucket * 10);
    m_buckets.assign(static_cast<std::size_t>((tenths + perBucket - 1) / perBucket), TBucket { value, value, 0, 0 });
    m_filled = 1;
}

void THistory::Follow(double value)
{
    if (m_buckets.empty())
        return;
    TBucket& bucket = m_buckets[m_current];
    m_last = value;
    bucket.Minimum = std::min(bucket.Minimum, value);
    bucket.Maximum = std::max(bucket.Maximum, value);
}

void THistory::Tick(double value)
{
    if (m_buckets.empty())
        return;
    Follow(value);
    TBucket& bucket = m_buckets[m_current];
    bucket.Sum += value;
    ++bucket.Ticks;
    if (bucket.Ticks < m_bucketTicks)
        return;
    // The oldest bucket gives way to a new one, which starts at the value.
    m_current = (m_current + 1) % m_buckets.size();
    m_filled = std::min(m_filled + 1, m_buckets.size());
    m_buckets[m_current] = { value, value, 0, 0 };
    Gather();
}

void THistory::Gather()
{
    m_gathered = false;
    m_sum = 0;
    m_ticks = 0;
    for (std::size_t k = 1; k < m_filled; ++k) {
        const TBucket& bucket = m_buckets[(m_current + m_buckets.size() - k) % m_buckets.size()];
        m_minimum = m_gathered ? std::min(m_minimum, bucket.Minimum) : bucket.Minimum;
        m_maximum = m_gathered ? std::max(m_maximum, bucket.Maximum) : bucket.Maximum;
        m_gathered = true;
        m_sum += bucket.Sum;
        m_ticks += bucket.Ticks;
    }
}

double THistory::Minimum() const
{
    if (m_buckets.empty())
        return 0;
    double const current = m_buckets[m_current].Minimum;
    return m_gathered ? std::min(m_minimum, current) : current;
}

double THistory::Maximum() const
{
    if (m_buckets.empty())
        return 0;
    double const current = m_buckets[m_current].Maximum;
    return m_gathered ? std::max(m_maximum, current) : current;
}

double THistory::Mean() const
{
    if (m_buckets.empty())
        return 0;
    // One value all along is its own mean, without the sum's rounding.
    if (Minimum() == Maximum())
        return Minimum();
    const TBucket& bucket = m_buckets[m_current];
    long long const ticks = m_ticks + bucket.Ticks;
    if (ticks == 0)
        return m_last;
    return std::clamp((m_sum + bucket.Sum) / static_cast<double>(ticks), Minimum(), Maximum());
}

bool THistory::Settled(double value) const { return m_buckets.empty() || (Minimum() == value && Maximum() == value); }

// The shapes' layout --------------------------------------------------------

TMarkerRadii MarkerRadiiOf(int needleLength, int size, int progressWidth)
{
    auto const scaled = [size](int least, double share) { return std::max(least, static_cast<int>(std::lround(size * share))); };
    int const major = MajorTickLength(size);
    TMarkerRadii radii {};
    radii.ProgressInner = needleLength;
    radii.ProgressOuter = needleLength + std::max(1, progressWidth > 0 ? progressWidth : major);
    radii.HistoryInner = needleLength + major + 2;
    radii.HistoryOuter = radii.HistoryInner + scaled(2, 0.012);
    radii.TargetTip = radii.HistoryOuter + 1;
    radii.TargetBase = radii.TargetTip + scaled(5, 0.045);
    radii.PeakTip = needleLength - 1;
    radii.PeakBase = std::max(1, radii.PeakTip - scaled(4, 0.035));
    auto const degrees = [](int halfPixels, int radius) { return halfPixels / static_cast<double>(std::max(1, radius)) / static_cast<double>(PiOver180); };
    radii.TargetHalfDegrees = degrees(scaled(3, 0.025), radii.TargetBase);
    radii.PeakHalfDegrees = degrees(scaled(2, 0.018), radii.PeakBase);
    return radii;
}

namespace {

// The grid of a band's chords: at most two pixels apart on its outer arc.
Extended ChordDegrees(int outer) { return std::max<Extended>(0.05L, 2 / (std::max(1, outer) * PiOver180)); }

// The first and last grid positions strictly between from and to, as
// multiples of grid; a position a rounding away from an end is that end.
std::pair<Extended, Extended> GridBetween(Extended from, Extended to, Extended grid)
{
    Extended const near = grid * 1e-6L;
    Extended first = std::floor(from / grid) + 1;
    Extended last = std::ceil(to / grid) - 1;
    if (first * grid <= from + near)
        first += 1;
    if (last * grid >= to - near)
        last -= 1;
    return { first, last };
}

}

void BandPoints(std::vector<TPoint>& points, TPoint pivot, double startAngle, Extended from, Extended to, int inner, int outer)
{
    points.clear();
    if (from > to)
        std::swap(from, to);
    Extended const grid = ChordDegrees(outer);
    // The ends, and the grid's positions between them: the outer arc
    // forwards, then the inner one back.
    auto const [first, last] = GridBetween(from, to, grid);
    auto const add = [&](Extended position, int radius) {
        points.push_back(TDirection(PositionAngle(position, startAngle)).At(pivot, radius));
    };
    add(from, outer);
    for (Extended k = first; k <= last; k += 1)
        add(k * grid, outer);
    add(to, outer);
    add(to, inner);
    for (Extended k = last; k >= first; k -= 1)
        add(k * grid, inner);
    add(from, inner);
}

void TBandPieces::Draw(TPoint pivot, double startAngle, Extended from, Extended to, int inner, int outer, int size,
    const TRect& renewed, const std::function<void(std::span<const TPoint>)>& draw,
    const std::function<void(std::span<const TPixelRun>)>& fill)
{
    if (from > to)
        std::swap(from, to);
    if (from == to)
        return;
    if (pivot.X != m_pivot.X || pivot.Y != m_pivot.Y || startAngle != m_startAngle || inner != m_inner || outer != m_outer
        || size != m_size) {
        m_pivot = pivot;
        m_startAngle = startAngle;
        m_inner = inner;
        m_outer = outer;
        m_size = size;
        m_whole.clear();
        m_grid.clear();
        m_gridKnown.clear();
    }
    Extended const grid = ChordDegrees(outer);
    // Pieces on the grid from position 0, whatever the band's ends, so that
    // a piece away from them is the same piece from frame to frame.
    auto const firstPiece = std::max(0LL, static_cast<long long>(std::floor(from / grid / BandPieceChords)));
    auto const lastPiece = static_cast<long long>(std::floor(to / grid / BandPieceChords));
    for (long long piece = firstPiece; piece <= lastPiece; ++piece) {
        Extended const pieceStart = piece * BandPieceChords * grid;
        Extended const pieceEnd = (piece * BandPieceChords + BandPieceChords + 1) * grid;
        Extended const start = std::max(from, pieceStart);
        Extended const end = std::min(to, pieceEnd);
        if (!(start < end))
            continue;
        if (start == pieceStart && end == pieceEnd) {
            // A whole piece is the same in every frame: its corners are
            // worked out once.
            auto const index = static_cast<std::size_t>(piece);
            if (index >= m_whole.size())
                m_whole.resize(index + 1);
            TWhole& whole = m_whole[index];
            if (whole.Bounds.Right < 0)
                whole.Bounds = PieceBounds(start, end);
            if (!Intersects(whole.Bounds, renewed))
                continue;
            if (whole.Points.empty())
                PiecePoints(whole.Points, start, end);
            if (fill && (!whole.Runs.empty() || PolygonRuns(whole.Points, whole.Runs, true))) {
                fill(whole.Runs);
                continue;
            }
            draw(whole.Points);
            continue;
        }
        if (!Intersects(PieceBounds(start, end), renewed))
            continue;
        PiecePoints(m_points, start, end);
        draw(m_points);
    }
}

const std::pair<TPoint, TPoint>& TBandPieces::GridCorners(long long k)
{
    auto const index = static_cast<std::size_t>(k);
    if (index >= m_grid.size()) {
        m_grid.resize(index + 1);
        m_gridKnown.resize(index + 1);
    }
    if (!m_gridKnown[index]) {
        // As BandPoints works them out.
        TDirection const direction(PositionAngle(static_cast<Extended>(k) * ChordDegrees(m_outer), m_startAngle));
        m_grid[index] = { direction.At(m_pivot, m_outer), direction.At(m_pivot, m_inner) };
        m_gridKnown[index] = true;
    }
    return m_grid[index];
}

void TBandPieces::PiecePoints(std::vector<TPoint>& points, Extended start, Extended end)
{
    // BandPoints' corners in its order; those on the grid from what is kept.
    points.clear();
    Extended const grid = ChordDegrees(m_outer);
    auto const [first, last] = GridBetween(start, end, grid);
    // A grid far out of the scale's reach is worked out as BandPoints does.
    constexpr Extended Kept = 1 << 20;
    if (!(first >= 1 && last < Kept)) {
        BandPoints(points, m_pivot, m_startAngle, start, end, m_inner, m_outer);
        return;
    }
    auto const end0 = [&](Extended position) {
        // An end on the grid is the grid's corner.
        Extended const k = std::round(position / grid);
        if (k >= 0 && k < Kept && k * grid == position)
            return GridCorners(static_cast<long long>(k));
        TDirection const direction(PositionAngle(position, m_startAngle));
        return std::pair { direction.At(m_pivot, m_outer), direction.At(m_pivot, m_inner) };
    };
    std::pair<TPoint, TPoint> const from = end0(start);
    std::pair<TPoint, TPoint> const to = end0(end);
    points.push_back(from.first);
    for (Extended k = first; k <= last; k += 1)
        points.push_back(GridCorners(static_cast<long long>(k)).first);
    points.push_back(to.first);
    points.push_back(to.second);
    for (Extended k = last; k >= first; k -= 1)
        points.push_back(GridCorners(static_cast<long long>(k)).second);
    points.push_back(from.second);
}

TRect TBandPieces::PieceBounds(Extended start, Extended end) const
{
    // A piece's chords lie within its end corners' box but for the arc's
    // bulge between them, under a pixel for a piece of a few chords.
    TDirection const first(PositionAngle(start, m_startAngle));
    TDirection const last(PositionAngle(end, m_startAngle));
    TPoint const corners[] = { first.At(m_pivot, m_outer), first.At(m_pivot, m_inner), last.At(m_pivot, m_outer), last.At(m_pivot, m_inner) };
    TRect const box = PointsBounds(corners, m_size);
    return { std::max(0, box.Left - 1), std::max(0, box.Top - 1), std::min(m_size, box.Right + 1), std::min(m_size, box.Bottom + 1) };
}

TRect BandBounds(TPoint pivot, double startAngle, Extended from, Extended to, int inner, int outer, int size)
{
    if (from == to)
        return {};
    if (from > to)
        std::swap(from, to);
    // The band's corners, and where its arcs turn round on either axis.
    // At most two ends and five turns of a full circle, two points each.
    std::array<TPoint, 14> corners;
    std::size_t count = 0;
    auto const add = [&](Extended position) {
        TDirection const direction(PositionAngle(position, startAngle));
        corners[count++] = direction.At(pivot, outer);
        corners[count++] = direction.At(pivot, inner);
    };
    add(from);
    add(to);
    Extended const start = startAngle / PiOver180;
    for (Extended turn = std::ceil((start + from) / 90) * 90 - start; turn < to && count + 2 <= corners.size(); turn += 90)
        add(turn);
    TRect const box = PointsBounds(std::span(corners.data(), count), size);
    // Chords of two pixels bulge a pixel off the arc.
    return { std::max(0, box.Left - 1), std::max(0, box.Top - 1), std::min(size, box.Right + 1), std::min(size, box.Bottom + 1) };
}

void MarkTriangle(TPoint (&points)[3], TPoint pivot, double startAngle, Extended position, int tip, int base, double halfDegrees)
{
    points[0] = TDirection(PositionAngle(position, startAngle)).At(pivot, tip);
    points[1] = TDirection(PositionAngle(position - halfDegrees, startAngle)).At(pivot, base);
    points[2] = TDirection(PositionAngle(position + halfDegrees, startAngle)).At(pivot, base);
}

TRect UnionOfShown(const TRect& a, const TRect& b)
{
    bool const aEmpty = a.Right <= a.Left || a.Bottom <= a.Top;
    bool const bEmpty = b.Right <= b.Left || b.Bottom <= b.Top;
    if (aEmpty)
        return bEmpty ? TRect {} : b;
    return bEmpty ? a : Union(a, b);
}

// The gauge's marker settings -----------------------------------------------

namespace {

std::string NumberText(double value)
{
    char buffer[32];
    auto const [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

void CheckFinite(const char* property, double value)
{
    if (!std::isfinite(value))
        throw EArgumentOutOfRange(std::string(property) + " " + NumberText(value) + " is not a finite number of scale units");
}

}

void TVelmor::SetTargetValue(std::optional<double> value)
{
    if (value)
        CheckFinite("TargetValue", *value);
    if (value == m_targetValue)
        return;
    m_targetValue = value;
    Paint();
}

void TVelmor::SetTargetColor(TColor color)
{
    if (color == m_targetColor)
        return;
    m_targetColor = color;
    Paint();
}

void TVelmor::SetPeakHold(bool hold)
{
    if (hold == m_peakHold)
        return;
    m_peakHold = hold;
    m_peaks.Reset(m_value);
    FollowMarkerTicks();
    Paint();
}

void TVelmor::SetPeakHoldTime(int milliseconds)
{
    if (milliseconds == m_peakHoldTime)
        return;
    if (milliseconds < 0 || milliseconds > MaxPeakHoldTime) {
        throw EArgumentOutOfRange("PeakHoldTime " + IntToStr(milliseconds) + " is out of range; it is 0 (until ResetPeaks) to "
            + IntToStr(MaxPeakHoldTime) + " milliseconds");
    }
    m_peakHoldTime = milliseconds;
    FollowMarkerTicks();
}

void TVelmor::ResetPeaks()
{
    m_peaks.Reset(m_value);
    FollowMarkerTicks();
    if (m_peakHold)
        Paint();
}

void TVelmor::SetHistorySeconds(int seconds)
{
    if (seconds == m_historySeconds)
        return;
    if (seconds < 0 || seconds > MaxHistorySeconds) {
        throw EArgumentOutOfRange("HistorySeconds " + IntToStr(seconds) + " is out of range; it is 0 (off) to "
            + IntToStr(MaxHistorySeconds) + " seconds");
    }
    m_historySeconds = seconds;
    m_history.Start(seconds, m_value);
    FollowMarkerTicks();
    Paint();
}

void TVelmor::SetProgressArc(bool on)
{
    if (on == m_progressArc)
        return;
    m_progressArc = on;
    Paint();
}

void TVelmor::SetProgressOrigin(std::optional<double> origin)
{
    if (origin)
        CheckFinite("ProgressOrigin", *origin);
    if (origin == m_progressOrigin)
        return;
    m_progressOrigin = origin;
    Paint();
}

void TVelmor::SetProgressColor(TColor color)
{
    if (color == m_progressColor)
        return;
    m_progressColor = color;
    Paint();
}

void TVelmor::SetProgressWidth(int width)
{
    if (width == m_progressWidth)
        return;
    if (!ZoneWidthFits(width, m_size))
        throw EArgumentOutOfRange("ProgressWidth " + IntToStr(width) + " is out of range; it is 0 to " + IntToStr(m_size) + " pixels");
    m_progressWidth = width;
    Paint();
}

double TVelmor::PeakMinimum() const { return m_peakHold ? m_peaks.Minimum() : m_value; }
double TVelmor::PeakMaximum() const { return m_peakHold ? m_peaks.Maximum() : m_value; }
double TVelmor::HistoryMinimum() const { return m_history.On() ? m_history.Minimum() : m_value; }
double TVelmor::HistoryMaximum() const { return m_history.On() ? m_history.Maximum() : m_value; }
double TVelmor::HistoryMean() const { return m_history.On() ? m_history.Mean() : m_value; }

double TVelmor::StreamedTargetValue() const { return m_targetValue.value_or(0); }
void TVelmor::SetStreamedTargetValue(double value) { SetTargetValue(value); }
double TVelmor::StreamedProgressOrigin() const { return m_progressOrigin.value_or(m_scaleMin); }
void TVelmor::SetStreamedProgressOrigin(double origin) { SetProgressOrigin(origin); }

// The gauge's marker ticks --------------------------------------------------

TScaleMap TVelmor::MarkerScale() const { return { m_scaleMin, m_scaleMax, m_sweep, m_scaleType }; }

int TVelmor::PeakHoldTicks() const
{
    // 0 holds for ever; any other time at least one tick.
    return m_peakHoldTime == 0 ? 0 : (m_peakHoldTime + MarkerTickMilliseconds - 1) / MarkerTickMilliseconds;
}

void TVelmor::MarkersFollowValue()
{
    if (m_peakHold)
        m_peaks.Follow(m_value, PeakHoldTicks());
    m_history.Follow(m_value);
}

void TVelmor::StepMarkers()
{
    if (m_peakHold)
        m_peaks.Tick(m_value, MarkerScale(), PeakHoldTicks(), m_animationStep);
    m_history.Tick(m_value);
}

bool TVelmor::MarkersMove() const
{
    return (m_peakHold && m_peaks.Moving(m_value, PeakHoldTicks())) || !m_history.Settled(m_value);
}

void TVelmor::FollowMarkerTicks()
{
    // The needles' timer ticks while a needle moves, or a marker still
    // does, and stops with the last of them.
    bool const needed = AnyNeedleMoving() || (m_faceDrawn && MarkersMove());
    if (needed != m_animationTimer.Enabled())
        m_animationTimer.SetEnabled(needed);
}

// The gauge's marker frames -------------------------------------------------

TRect TVelmor::TargetMarkBounds() const
{
    if (!m_targetValue || !m_faceDrawn)
        return {};
    return MarkerBounds(mkTarget, MarkerPieceOf(mkTarget, m_main.CurrentPos));
}

TMarkerPiece TVelmor::MarkerPieceOf(int kind, double position) const
{
    TScaleMap const scale = MarkerScale();
    switch (kind) {
    case mkProgress:
        if (!m_progressArc)
            return {};
        return { true, ZoneColorOr(m_progressColor), scale.Position(m_progressOrigin.value_or(m_scaleMin)),
            std::clamp<Extended>(position, 0, m_sweep) };
    case mkHistory:
        if (!m_history.On() || m_history.Minimum() == m_history.Maximum())
            return {};
        return { true, classlib::clSilver, scale.Position(m_history.Minimum()), scale.Position(m_history.Maximum()) };
    case mkHistoryMean:
        if (!m_history.On())
            return {};
        return { true, m_scaleStrokeColor, scale.Position(m_history.Mean()), 0 };
    case mkPeakMinimum:
        if (!m_peakHold)
            return {};
        return { true, classlib::clRed, scale.Position(m_peaks.Minimum()), 0 };
    case mkPeakMaximum:
        if (!m_peakHold)
            return {};
        return { true, classlib::clRed, scale.Position(m_peaks.Maximum()), 0 };
    case mkTarget:
        if (!m_targetValue)
            return {};
        return { true, m_targetColor, scale.Position(*m_targetValue), 0 };
    default:
        return {};
    }
}

TRect TVelmor::MarkerBounds(int kind, const TMarkerPiece& piece) const
{
    if (!piece.Shown)
        return {};
    return MarkerShape(kind, piece).Bounds;
}

const TMarkerShape& TVelmor::MarkerShape(int kind, const TMarkerPiece& piece) const
{
    // A frame asks for the shown and the next piece of each marker: the two
    // last worked out are kept, so that a marker at rest, or one moving from
    // where the last frame left it, costs no trigonometry.
    TMarkerShape::TKey const key { piece.From, piece.To, Pivot(), m_startAngle, m_needleLength, m_device, m_progressWidth };
    if (m_markerShapes == nullptr)
        m_markerShapes = std::make_unique<TMarkerShapes>();
    std::array<TMarkerShape, 2>& kept = m_markerShapes->Kept[static_cast<std::size_t>(kind)];
    int& next = m_markerShapes->Next[static_cast<std::size_t>(kind)];
    for (int slot = 0; slot < 2; ++slot) {
        if (kept[slot].Valid && kept[slot].Key == key) {
            // The other one was used longer ago.
            next = 1 - slot;
            return kept[slot];
        }
    }
    TMarkerShape& shape = kept[next];
    next = 1 - next;
    shape.Key = key;
    shape.Valid = true;
    TMarkerRadii const radii = MarkerRadiiOf(m_needleLength, m_device, m_progressWidth);
    switch (kind) {
    case mkProgress:
        shape.Bounds = BandBounds(Pivot(), m_startAngle, piece.From, piece.To, radii.ProgressInner, radii.ProgressOuter, m_device);
        return shape;
    case mkHistory:
        shape.Bounds = BandBounds(Pivot(), m_startAngle, piece.From, piece.To, radii.HistoryInner, radii.HistoryOuter, m_device);
        return shape;
    case mkHistoryMean:
        MarkTriangle(shape.Triangle, Pivot(), m_startAngle, piece.From, radii.HistoryInner - 1, radii.TargetTip + 2, radii.PeakHalfDegrees);
        break;
    case mkPeakMinimum:
    case mkPeakMaximum:
        MarkTriangle(shape.Triangle, Pivot(), m_startAngle, piece.From, radii.PeakTip, radii.PeakBase, radii.PeakHalfDegrees);
        break;
    default:
        MarkTriangle(shape.Triangle, Pivot(), m_startAngle, piece.From, radii.TargetTip, radii.TargetBase, radii.TargetHalfDegrees);
        break;
    }
    shape.Bounds = PointsBounds(shape.Triangle, m_device);
    return shape;
}

void TVelmor::RenewMarkerPieces(double position)
{
    // Most gauges have no marker: their frames work out none.
    if (!m_progressArc && !m_history.On() && !m_peakHold && !m_targetValue) {
        if (!m_markersIdle) {
            m_markersNext = {};
            // Idle once the frame no longer shows the last of them.
            m_markersIdle = m_markersShown == m_markersNext;
        }
        return;
    }
    m_markersIdle = false;
    for (int kind = 0; kind < MarkerKinds; ++kind)
        m_markersNext[kind] = MarkerPieceOf(kind, position);
}

TRect TVelmor::MarkersChange() const
{
    TRect change;
    // Most frames change no marker, and most gauges have none.
    if (!MarkersChanged())
        return change;
    TMarkerRadii const radii = MarkerRadiiOf(m_needleLength, m_device, m_progressWidth);
    for (int kind = 0; kind < MarkerKinds; ++kind) {
        const TMarkerPiece& was = m_markersShown[kind];
        const TMarkerPiece& now = m_markersNext[kind];
        if (was == now)
            continue;
        bool const band = kind == mkProgress || kind == mkHistory;
        if (band && was.Shown && now.Shown && was.Color == now.Color) {
            // A band whose ends moved changes near its old and new ends
            // alone: its chords lie on a fixed grid but for the last one at
            // each end, which runs from the grid to the end and so turns as
            // the end moves.
            int const inner = kind == mkProgress ? radii.ProgressInner : radii.HistoryInner;
            int const outer = kind == mkProgress ? radii.ProgressOuter : radii.HistoryOuter;
            Extended const grid = ChordDegrees(outer);
            auto const low = [](const TMarkerPiece& piece) { return std::min(piece.From, piece.To); };
            auto const high = [](const TMarkerPiece& piece) { return std::max(piece.From, piece.To); };
            if (low(was) != low(now)) {
                Extended const reach = std::min(std::max(low(was), low(now)) + grid, std::max(high(was), high(now)));
                change = UnionOfShown(change, BandBounds(Pivot(), m_startAngle, std::min(low(was), low(now)), reach, inner, outer, m_device));
            }
            if (high(was) != high(now)) {
                Extended const reach = std::max(std::min(high(was), high(now)) - grid, std::min(low(was), low(now)));
                change = UnionOfShown(change, BandBounds(Pivot(), m_startAngle, reach, std::max(high(was), high(now)), inner, outer, m_device));
            }
            continue;
        }
        change = UnionOfShown(change, MarkerBounds(kind, was));
        change = UnionOfShown(change, MarkerBounds(kind, now));
    }
    return change;
}

bool TVelmor::MarkersChanged() const { return !m_markersIdle && m_markersNext != m_markersShown; }

void TVelmor::ShowMarkersOfValue()
{
    // A value that leaves the needle where it rests may still move a peak or
    // the history's band.
    FollowMarkerTicks();
    if (!m_faceDrawn || m_facePending)
        return;
    RenewMarkerPieces(m_main.CurrentPos);
    if (MarkersChanged())
        DrawFrame(m_main.CurrentPos);
}

void TVelmor::DrawMarkers(const TRect& renewed)
{
    if (m_markersIdle)
        return;
    TCanvas& frame = m_frameImage.Canvas();
    std::optional<TMarkerRadii> radii;
    bool any = false;
    for (int kind = 0; kind < MarkerKinds; ++kind) {
        const TMarkerPiece& piece = m_markersNext[kind];
        if (!piece.Shown)
            continue;
        if (!radii)
            radii = MarkerRadiiOf(m_needleLength, m_device, m_progressWidth);
        // Outside the renewed part the frame still shows the marker as it
        // is; a band's pieces are each met with the renewed part.
        bool const band = kind == mkProgress || kind == mkHistory;
        const TMarkerShape* const shape = band ? nullptr : &MarkerShape(kind, piece);
        if (shape != nullptr && !Intersects(shape->Bounds, renewed))
            continue;
        if (!any) {
            frame.SetPolygonClip(renewed);
            frame.Pen().SetWidth(1);
            any = true;
        }
        frame.Brush().SetColor(piece.Color);
        frame.Pen().SetColor(piece.Color);
        if (kind == mkProgress || kind == mkHistory) {
            int const inner = kind == mkProgress ? radii->ProgressInner : radii->HistoryInner;
            int const outer = kind == mkProgress ? radii->ProgressOuter : radii->HistoryOuter;
            // Only the pieces the renewed part meets: the others show as
            // they are.
            std::function<void(std::span<const TPixelRun>)> fill;
            if (!m_antialiased) {
                // Aliased, a whole piece is its pixels in one colour: filled
                // from its runs within the renewed part.
                fill = [pixels = frame.Pixels(), colour = classlib::ColorToPixel(piece.Color), &renewed](std::span<const TPixelRun> runs) {
                    FillRuns(pixels, runs, renewed, colour, colour);
                };
            }
            m_bandPieces[kind == mkProgress ? 0 : 1].Draw(Pivot(), m_startAngle, piece.From, piece.To, inner, outer, m_device, renewed,
                [&frame](std::span<const TPoint> points) { frame.Polygon(points); }, fill);
            continue;
        }
        frame.Polygon(shape->Triangle);
    }
    if (any) {
        frame.SetPolygonClip(std::nullopt);
        // The needle is outlined in black, one pixel wide, as ever.
        frame.Pen().SetColor(classlib::clBlack);
    }
    m_markersShown = m_markersNext;
}

}
