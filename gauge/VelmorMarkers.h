/// \file VelmorMarkers.h
/// \brief The markers a gauge may add to its frames: a target mark the program
/// moves, peak marks that hold the value's extremes and decay, a band of the
/// range the value covered lately with a mark at its mean, and a progress arc
/// from an origin to the needle. Here are their pure parts: the value-to-position
/// map they share with the needle, the peaks' and the history's state driven
/// by the animation timer's 10 ms ticks, and the shapes' layout. TVelmor draws
/// them (its marker functions live in VelmorMarkers.cpp).
///
/// Every value reaches the scale through ValuePosition (VelmorGeometry.h), so
/// the markers follow whatever map the scale has; positions and angles follow
/// the conventions of VelmorGeometry.h.
#pragma once

#include "classlib/graphics/Color.h"
#include "gauge/VelmorGeometry.h"

#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace gauge {

/// The longest PeakHoldTime, in milliseconds: ten minutes.
inline constexpr int MaxPeakHoldTime = 600000;
/// The longest HistorySeconds: an hour.
inline constexpr int MaxHistorySeconds = 3600;
/// The most buckets a history keeps, whatever its span: a span beyond a
/// minute takes longer buckets, so that its memory stays a few kilobytes.
inline constexpr int MaxHistoryBuckets = 600;
/// The milliseconds of one animation tick, which drives the peaks and the
/// history.
inline constexpr int MarkerTickMilliseconds = 10;

/// A scale's value-to-position map for the markers: the gauge's own
/// ValuePosition, held to the scale's ends, and PositionValue back.
struct TScaleMap {
    /// The value at the scale's start, in scale units.
    double Min = 0;
    /// The value at the scale's end, in scale units.
    double Max = 50;
    /// The scale's sweep in degrees.
    int Sweep = 270;
    /// How values lie along the scale.
    TScaleType Type = stLinear;
    /// Where value lies, in degrees from the scale start, within 0 … Sweep.
    Extended Position(double value) const;
    /// The value at position (degrees from the scale start).
    double Value(Extended position) const;
};

/// The peaks of a value: its least and its largest since they were reset.
/// A peak the value passes moves with it and holds for a number of ticks;
/// then, at each tick, it decays towards the value by a step of degrees,
/// and follows it once there. A hold of 0 ticks holds for ever.
class TPeakHold {
public:
    /// Both peaks at value, holding nothing.
    void Reset(double value);
    /// A new value: a peak it passes moves to it and holds holdTicks ticks.
    void Follow(double value, int holdTicks);
    /// One tick: a holding peak counts down its hold (unless holdTicks is 0,
    /// for ever), a peak whose hold ran out decays stepDegrees towards value.
    void Tick(double value, const TScaleMap& scale, int holdTicks, double stepDegrees);
    /// Whether a tick may still move a peak: one lies beyond value, and the
    /// hold is not for ever.
    bool Moving(double value, int holdTicks) const;
    /// The least value held, in scale units.
    double Minimum() const { return m_minimum; }
    /// The largest value held, in scale units.
    double Maximum() const { return m_maximum; }

private:
    double m_minimum = 0;
    double m_maximum = 0;
    int m_minimumHold = 0;
    int m_maximumHold = 0;
};

/// The range and the mean of a value over a span of time, sampled at each
/// 10 ms tick into coarse buckets: 100 ms each for a span of up to a minute,
/// longer beyond, so that at most MaxHistoryBuckets are kept. The span
/// covered is the current bucket and those before it, so a sample drops out
/// at most one bucket later than the span says. A value set between two
/// ticks counts for the range at once, and for the mean from the next tick.
class THistory {
public:
    /// Starts anew over seconds (0: off) with the value now.
    void Start(int seconds, double value);
    /// Whether a span is kept.
    bool On() const { return !m_buckets.empty(); }
    /// A new value between ticks: the range takes it in.
    void Follow(double value);
    /// One tick's sample of value.
    void Tick(double value);
    /// Whether the range holds nothing but value, so that no tick changes it.
    bool Settled(double value) const;
    /// The least value of the span, in scale units.
    double Minimum() const;
    /// The largest value of the span, in scale units.
    double Maximum() const;
    /// The mean of the span's samples, each tick weighing the same; the
    /// last value before the first sample.
    double Mean() const;
    /// How many ticks a bucket covers.
    int BucketTicks() const { return m_bucketTicks; }
    /// How many buckets the span keeps.
    std::size_t BucketCount() const { return m_buckets.size(); }

private:
    struct TBucket {
        double Minimum = 0;
        double Maximum = 0;
        double Sum = 0;
        int Ticks = 0;
    };
    // The complete buckets' range and sums, renewed as a bucket completes.
    void Gather();

    std::vector<TBucket> m_buckets;
    std::size_t m_current = 0;
    std::size_t m_filled = 0;
    int m_bucketTicks = 10;
    double m_minimum = 0;
    double m_maximum = 0;
    double m_last = 0;
    double m_sum = 0;
    long long m_ticks = 0;
    bool m_gathered = false;
};

/// One marker as a frame draws it: whether it is shown, its colour, and its
/// positions in degrees from the scale start (a mark's position in From, a
/// band's ends in From and To).
struct TMarkerPiece {
    /// Whether the frame draws the marker.
    bool Shown = false;
    /// The marker's colour.
    classlib::TColor Color = classlib::clBlack;
    /// A mark's position, or a band's first end.
    Extended From = 0;
    /// A band's second end; 0 for a mark.
    Extended To = 0;
    /// Whether the two are drawn alike.
    friend bool operator==(const TMarkerPiece&, const TMarkerPiece&) = default;
};

/// The markers of one frame, in drawing order: the progress arc, the
/// history band and its mean, the peaks, the target.
enum TMarkerKind { mkProgress, mkHistory, mkHistoryMean, mkPeakMinimum, mkPeakMaximum, mkTarget, MarkerKinds };

/// The radii the markers lie at, in pixels from the pivot, for a needle of
/// needleLength on a gauge of side size: the progress arc on the ticks' ring
/// (progressWidth wide, or the major ticks' length for 0), the history band
/// just outside the ticks, the target mark beyond it pointing in, the peak
/// marks just inside the needle tip's circle pointing out.
struct TMarkerRadii {
    int ProgressInner, ProgressOuter;
    int HistoryInner, HistoryOuter;
    int TargetTip, TargetBase;
    int PeakTip, PeakBase;
    /// The half width of the target's and of the peaks' triangles, in
    /// degrees along the scale at their base.
    double TargetHalfDegrees, PeakHalfDegrees;
};
/// The markers' radii (see TMarkerRadii).
TMarkerRadii MarkerRadiiOf(int needleLength, int size, int progressWidth);

/// The corners of a band along the scale from position from to position to
/// (in either order) between two radii: the outer arc's chords, then the
/// inner's back. The chords' corners lie on a fixed grid of positions, at
/// most two pixels apart on the outer arc, so that a band's pixels away from
/// its ends do not depend on where they are.
void BandPoints(std::vector<TPoint>& points, TPoint pivot, double startAngle, Extended from, Extended to, int inner, int outer);
/// The pieces a band is drawn in, so that a frame draws only those its
/// renewed part meets: each covers BandPieceChords chords of the grid of
/// BandPoints, counted from position 0, and reaches one chord over the next,
/// which is drawn after it, so that no seam shows between two smooth pieces.
inline constexpr int BandPieceChords = 6;

/// A band's layout, and the pixels of its whole pieces as they are first
/// asked for, so that a frame finds the pieces its renewed part meets
/// without working out the others' corners.
class TBandPieces {
public:
    /// Calls draw(points) for each piece of the band from from to to (in
    /// either order) between two radii whose pixels (with a pixel's margin,
    /// clipped to the size × size image) meet renewed, in order along the
    /// scale, with its corners as BandPoints gives them.
    /// Where fill is given (aliased drawing, outline and fill in one
    /// colour), a whole piece is handed to it as the runs of its pixels
    /// (PolygonRuns in one ink), worked out once.
    void Draw(TPoint pivot, double startAngle, Extended from, Extended to, int inner, int outer, int size, const TRect& renewed,
        const std::function<void(std::span<const TPoint>)>& draw,
        const std::function<void(std::span<const TPixelRun>)>& fill = {});

private:
    // The pixels of the piece from start to end, from its end corners.
    TRect PieceBounds(Extended start, Extended end) const;
    // BandPoints' corners for the piece from start to end, its grid's
    // corners kept from piece to piece: a piece that ends at the needle
    // works out its end alone.
    void PiecePoints(std::vector<TPoint>& points, Extended start, Extended end);
    // The corners at grid position k, outer and inner.
    const std::pair<TPoint, TPoint>& GridCorners(long long k);

    TPoint m_pivot;
    double m_startAngle = 0;
    int m_inner = 0, m_outer = 0, m_size = 0;
    // The whole pieces by piece: their pixels (an empty right edge for one
    // not worked out yet) and their corners, as first drawn.
    struct TWhole {
        TRect Bounds { 0, 0, -1, 0 };
        std::vector<TPoint> Points;
        std::vector<TPixelRun> Runs;
    };
    std::vector<TWhole> m_whole;
    std::vector<TPoint> m_points;
    // The grid's corners by position, outer and inner; valid where known.
    std::vector<std::pair<TPoint, TPoint>> m_grid;
    std::vector<bool> m_gridKnown;
};
/// A marker's pixels and, for a mark, its triangle, as worked out for a
/// piece on a layout.
struct TMarkerShape {
    /// What the shape was worked out for.
    struct TKey {
        /// The piece's first position.
        Extended From;
        /// The piece's second position.
        Extended To;
        /// The layout: the pivot.
        TPoint Pivot;
        /// The layout: the scale's start angle.
        double StartAngle;
        /// The layout: the needle's length.
        int NeedleLength;
        /// The layout: the gauge's side.
        int Size;
        /// The layout: the progress arc's width.
        int ProgressWidth;
        /// Whether two keys are the same.
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    /// \copydoc TKey
    TKey Key {};
    /// Whether the shape holds anything yet.
    bool Valid = false;
    /// The pixels it draws (BandBounds or PointsBounds).
    TRect Bounds;
    /// A mark's triangle (MarkTriangle); unused for a band.
    TPoint Triangle[3] {};
};
/// The pixels the band of BandPoints covers, with a pixel's margin, clipped
/// to the size × size image; empty where from equals to.
TRect BandBounds(TPoint pivot, double startAngle, Extended from, Extended to, int inner, int outer, int size);
/// A mark's triangle at position: its tip at radius tip, its base across the
/// scale at radius base, halfDegrees each side.
void MarkTriangle(TPoint (&points)[3], TPoint pivot, double startAngle, Extended position, int tip, int base, double halfDegrees);
/// The smallest rectangle holding both, an empty one counting as none.
TRect UnionOfShown(const TRect& a, const TRect& b);

}
