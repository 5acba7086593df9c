/// \file VelmorGeometry.h
/// \brief The pure layout of a needle gauge: where the pivot sits, how long the needle
/// is, where the scale starts and how far it sweeps, the sizes derived from the
/// gauge's side, the value-to-position map, the scale divisions and which of
/// their marks and labels are drawn where.
///
/// Conventions, used throughout the gauge:
///  - Angles are radians, measured from the positive x axis; screen y grows
///    downwards, so growing angles turn clockwise on the screen.
///  - A needle position is a number of degrees along the scale from its
///    start, whole at the classic resolution of one degree (see
///    NeedlePositionOf); position p lies at the angle p × π/180 + StartAngle.
///  - The arc settings of btArc (its StartAngle and SweepAngle) are whole
///    degrees measured clockwise from 12 o'clock, as a clock face is read;
///    ArcStartRadians turns a start into the angle convention above.
///  - Arithmetic is extended precision; Round is to nearest, ties to even;
///    integer halving truncates toward zero.
#pragma once

#include "classlib/graphics/Raster.h"
#include "classlib/graphics/Types.h"
#include "classlib/runtime/Extended.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace gauge {

using classlib::Extended;
using classlib::TPoint;
using classlib::TRect;

/// The body's shape, which decides where the pivot, the scale and the
/// caption lie (the values are described below). btArc is a rectangular
/// body whose scale runs along an arc of its own (ArcLayoutOf); the four
/// classic shapes keep their fixed arcs.
enum TBodyType : std::uint8_t { btRectangle = 0, btCircle = 1, btAngle = 2, btHorizontal = 3, btArc = 4 };
/// The shapes' names, indexed by value, as form descriptions spell them.
inline constexpr std::array<std::string_view, 5> BodyTypeNames = { "btRectangle", "btCircle", "btAngle", "btHorizontal", "btArc" };

/// Start of the scale: 3π/4 (lower left) for the round shapes and btArc's
/// default arc, π (left) for btAngle, 5π/4 (upper left) for btHorizontal;
/// stored as a double.
double StartAngleOf(TBodyType body);
/// Length of the scale in degrees: 270 for the round shapes and btArc's
/// default arc, 90 otherwise.
int SweepOf(TBodyType body);

/// The needle's length from the pivot, in pixels: 0.36 of the side for the
/// round shapes (and btArc, whose face takes ArcLayoutOf's), 0.6 for
/// btAngle, 0.5 for btHorizontal, rounded.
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
/// length for the round shapes and btArc, 0.85 for btAngle and
/// btHorizontal.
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

/// How values lie along the scale: evenly (stLinear, the classic scale), or
/// by their logarithm (stLogarithmic), each decade taking the same length of
/// arc. A logarithmic scale's limits are above 0.
enum TScaleType : std::uint8_t { stLinear = 0, stLogarithmic = 1 };
/// The scale types' names, indexed by value, as form descriptions spell them.
inline constexpr std::array<std::string_view, 2> ScaleTypeNames = { "stLinear", "stLogarithmic" };

/// Round(((value − scaleMin) × sweep) / (scaleMax − scaleMin)); a zero range
/// raises EInvalidOp (zero over zero) or EZeroDivide.
int TargetPosition(double value, double scaleMin, double scaleMax, int sweep);

/// The value-to-angle map at any resolution, and its inverse, on a scale of
/// either type (the last argument of each, stLinear unless given). A value's
/// exact position is ((value − scaleMin) × sweep) / (scaleMax − scaleMin),
/// raising as TargetPosition does; it is 0 at scaleMin and sweep at scaleMax
/// exactly. On a logarithmic scale it is ((ln value − ln scaleMin) × sweep) /
/// (ln scaleMax − ln scaleMin), again 0 and sweep at the ends exactly, and 0
/// for a value of 0 or below; equal limits raise as on a linear scale, a
/// limit of 0 or below EInvalidOp.
Extended ValuePosition(double value, double scaleMin, double scaleMax, int sweep, TScaleType scale = stLinear);
/// A position at a needle resolution in degrees: the nearest whole multiple
/// of it (ties to even), no further than the sweep, or the position itself at
/// a resolution of 0 (continuous). At a resolution of 1 it is TargetPosition.
Extended ResolvedPosition(Extended position, double resolution, int sweep);
/// Where the needle points for a value: ResolvedPosition of ValuePosition.
Extended NeedlePositionOf(
    double value, double scaleMin, double scaleMax, int sweep, double resolution, TScaleType scale = stLinear);
/// The angle the needle points at for a value: PositionAngle of
/// NeedlePositionOf.
double ValueAngle(double value, double scaleMin, double scaleMax, double startAngle, int sweep, double resolution,
    TScaleType scale = stLinear);
/// The value at a position: scaleMin at 0 and below, scaleMax at the sweep
/// and beyond, exactly; between them scaleMin + position × (scaleMax −
/// scaleMin) / sweep; on a logarithmic scale scaleMin × (scaleMax /
/// scaleMin)^(position / sweep).
double PositionValue(Extended position, double scaleMin, double scaleMax, int sweep, TScaleType scale = stLinear);
/// The value an angle points at: the angle's position along the scale, taken
/// round the circle into [0, 360) degrees from the start, a position beyond
/// the sweep taking the nearer end (the start on a tie), at that resolution;
/// then PositionValue.
double AngleValue(double angle, double scaleMin, double scaleMax, double startAngle, int sweep, double resolution,
    TScaleType scale = stLinear);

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

/// The shortest arc of btArc, in degrees.
inline constexpr int MinSweepAngle = 5;
/// The longest arc of btArc, a full circle.
inline constexpr int MaxSweepAngle = 360;
/// A start is taken from a full turn backwards to a full turn forwards.
inline constexpr int MaxStartAngle = 360;
/// The default arc's start, that of the round shapes: lower left, in
/// degrees clockwise from 12 o'clock.
inline constexpr int DefaultStartAngle = 225;
/// The default arc's sweep, in degrees.
inline constexpr int DefaultSweepAngle = 270;
/// (startAngle − 90) × π/180, stored as a double: 12 o'clock is −π/2.
double ArcStartRadians(int startAngle);
/// Whether a mark or label that many degrees from the scale start falls on
/// the start again: on a full circle, from half a degree before its end on
/// (the minor series' mark past the end included), where it would be drawn
/// over the first ones.
bool ClosesCircle(Extended degrees, int sweep);

/// A label of an arc, its position and its text's extent in pixels.
struct TArcLabel {
    /// Where the label stands, in degrees from the scale start.
    Extended Degrees;
    /// Its text's width and height, in pixels.
    int Width;
    int Height; ///< see Width
};
/// The layout of a btArc face, in the image's pixels.
struct TArcLayout {
    /// Where the needle turns.
    TPoint Pivot;
    /// The needle's length: the radius of the ticks' inner ends.
    int NeedleLength;
    /// The centre of the unit caption.
    TPoint Caption;
    /// The centre of the value readout.
    TPoint Readout;
    /// Whether the two are the same in every field.
    friend bool operator==(const TArcLayout&, const TArcLayout&) = default;
};
/// Where the ticks stand: inside the scale's arc (tpInside, the classic
/// face: from the needle tip's circle out to the major ticks' length), or
/// outside it (tpOutside: from that circle, the arc the zones end on,
/// outwards by their length again).
enum TTickPlacement : std::uint8_t { tpInside = 0, tpOutside = 1 };
/// The placements' names, indexed by value, as form descriptions spell them.
inline constexpr std::array<std::string_view, 2> TickPlacementNames = { "tpInside", "tpOutside" };
/// Where the labels stand: inside the ticks (lpInside, the classic face, at
/// LabelRadius), or beyond their outer end (lpOutside).
enum TLabelPlacement : std::uint8_t { lpInside = 0, lpOutside = 1 };
/// The placements' names, indexed by value, as form descriptions spell them.
inline constexpr std::array<std::string_view, 2> LabelPlacementNames = { "lpInside", "lpOutside" };
/// Where a face puts its ticks and labels; both inside by default, the
/// classic face.
struct TScalePlacement {
    /// Where the ticks stand.
    TTickPlacement Ticks = tpInside;
    /// Where the labels stand.
    TLabelPlacement Labels = lpInside;
    /// Whether it is the classic face's.
    bool Classic() const { return Ticks == tpInside && Labels == lpInside; }
};
/// The radius the ticks start from, in pixels: the needle's length, or
/// outside beyond the major ticks' length of a gauge of that side.
int TickBase(int needleLength, int size, TTickPlacement ticks);
/// The radius of the major ticks' outer ends.
int TickReach(int needleLength, int size, TTickPlacement ticks);
/// The distance from the pivot of a label's centre at angle (radians), its
/// text width × height pixels large as the face writes it: inside,
/// LabelRadius; outside, the ticks' reach, a TextGap and half the text's
/// extent along that direction, so that it lies clear beyond the ticks.
double PlacedLabelRadius(TBodyType body, int needleLength, int size, TScalePlacement placement, double angle, int width,
    int height);
/// The needle's length of a classic body (not btArc) whose ticks or labels
/// stand outside: the longest, up to NeedleLengthOf, at which the ticks'
/// reach over the sweep and every label (TArcLabel, placed by
/// PlacedLabelRadius; one that ClosesCircle is left out) lie on the scale
/// area about pivot (the square less ScaleInset, the upper half for
/// btHorizontal, whose pivot lies below it and whose lower side is then not
/// held), or 1 where none does; NeedleLengthOf for the classic placement.
int PlacedNeedleLength(TBodyType body, int size, TPoint pivot, double startAngle, int sweep,
    std::span<const TArcLabel> labels, TScalePlacement placement);

/// The bounding box, relative to the pivot, of an arc's face at a needle
/// length: the major ticks' outer circle over the sweep, the hub, the needle's
/// base behind the pivot over the sweep, each label (at LabelRadius, its text
/// centred there; one that ClosesCircle is left out) and the caption
/// (captionWidth × captionHeight, centred at ArcCaptionRadius along
/// ArcCaptionAngle). Its sides are doubles: they are compared with whole
/// pixels only.
struct TArcBox {
    double Left;   ///< the least x
    double Top;    ///< the least y
    double Right;  ///< the greatest x
    double Bottom; ///< the greatest y
};
/// The TArcBox of an arc's face with the needle that long.
TArcBox ArcBoxOf(int size, double startAngle, int sweep, int needleLength, std::span<const TArcLabel> labels,
    int captionWidth, int captionHeight);
/// The direction the caption lies in from the pivot: into the arc, at its
/// middle, or for arcs of 240 degrees and more into the gap between its ends.
double ArcCaptionAngle(double startAngle, int sweep);
/// How far the caption's centre lies from the pivot: half the needle.
int ArcCaptionRadius(int needleLength);
/// The arc as large as it goes in a size × size face: the longest needle whose
/// ArcBoxOf fits the scale area less a frame inset on each side (at least 1),
/// and the pivot that centres that box there. The readout sits a line (half
/// of captionHeight and readoutHeight each) nearer the pivot than the
/// caption, or, where it would then cover the hub, just clear of the hub on
/// the pivot's other side; the box does not hold it, since whether it shows
/// is a frame's matter. Labels are as TLabelSeries gives them. Ticks and
/// labels placed outside (placement) reach TickReach and
/// PlacedLabelRadius, and the box holds them there.
TArcLayout ArcLayoutOf(int size, double startAngle, int sweep, std::span<const TArcLabel> labels, int captionWidth,
    int captionHeight, int readoutHeight, TScalePlacement placement = {});

/// Whether a zone of that radial width, in pixels, fits a gauge of that
/// side: a whole number from 0 (the major ticks' length) to the side.
inline bool ZoneWidthFits(double width, int side) { return width >= 0 && width <= side && width == static_cast<int>(width); }

// Label thinning: which labels a crowded face keeps, and where its caption
// and readout go, so that no two of its texts touch. Every extent is in the
// pixels the face is drawn in, as the canvas measures the text.

/// A text to be written centred on Centre, Width × Height pixels large.
struct TPlacedText {
    /// Where the text is centred.
    TPoint Centre;
    /// Its width in pixels, as the canvas measures it (TextWidth).
    int Width = 0;
    /// Its height in pixels, as the canvas measures it (TextHeight).
    int Height = 0;
    /// Its pixels as the face writes it: the left and top edges at the centre
    /// less half the extent, halved toward zero.
    TRect Rect() const;
};

/// The texts of a face: the labels in drawing order, the caption, and the
/// readout where one is shown (with the extent of the widest text it is
/// expected to show), each at its usual centre. The caption and the readout
/// may move within Room (the scale area), off the ticks (the band from
/// InnerRadius to OuterRadius about Pivot, from StartAngle over Sweep
/// degrees) and off Hub (the needle's hub; empty for none).
struct TFaceTexts {
    /// Every label of the face, in drawing order, where the face writes it.
    std::vector<TPlacedText> Labels;
    /// The unit caption at its usual centre.
    TPlacedText Caption;
    /// The readout at its usual centre, as wide as its widest text; none
    /// where the value is not shown.
    std::optional<TPlacedText> Readout;
    /// Where the caption and the readout may move: the scale area.
    TRect Room;
    /// The centre of the band of ticks they stay off: the needle's pivot.
    TPoint Pivot;
    /// The band's inner radius in pixels: the needle tip's circle.
    int InnerRadius = 0;
    /// The band's outer radius in pixels; 0 for no band.
    int OuterRadius = 0;
    /// Where the band starts, in radians (the scale's start).
    double StartAngle = 0;
    /// How far the band runs on, in degrees (the scale's sweep).
    int Sweep = 0;
    /// The needle's hub, which they stay off too; empty for none.
    TRect Hub;
};

/// What ThinnedTextLayout decides: every how many-th label is drawn, counted
/// from the first (1 draws them all), and the centres of the caption and the
/// readout.
struct TTextLayout {
    /// Every how many-th label is drawn, from the first.
    long long LabelEvery = 1;
    /// Where the caption is centred.
    TPoint CaptionCentre;
    /// Where the readout is centred.
    TPoint ReadoutCentre;
    friend bool operator==(const TTextLayout&, const TTextLayout&) = default;
};

/// The gap two texts of that height keep at least between them, so that two
/// labels never read as one number: a fifth of the height, at least a pixel.
int TextGap(int height);
/// Whether two texts are apart by at least the gap of the taller one.
bool TextsApart(const TPlacedText& a, const TPlacedText& b);
/// The strides of label thinning after every, in the 1-2-5 series: 1, 2, 5,
/// 10, 20, 50, 100 ...
long long NextLabelEvery(long long every);

/// The layout in which no two texts of the face touch: the smallest stride of
/// the 1-2-5 series at which the kept labels (the first, and every stride-th
/// after it) are apart from each other, and the caption and the readout each
/// find a centre apart from those labels, from the hub and from each other
/// (the caption placed first, or, where that leaves the readout no room,
/// the readout first). Each keeps its usual centre where that is clear, and
/// otherwise takes the nearest clear one that lies wholly in Room and off
/// the ticks, tried a pixel apart (farther apart in a room of more than 128
/// pixels: at most 128 steps each way). A face whose texts are clear as they
/// stand is laid out as it stands (stride 1, usual centres). Where the
/// caption or the readout find no clear centre at any stride (a font too
/// large for the room), both keep their usual centres and the labels are
/// thinned only as they need among themselves.
TTextLayout ThinnedTextLayout(const TFaceTexts& texts);

/// The smallest rectangle holding both.
TRect Union(const TRect& a, const TRect& b);
/// Whether the two share a pixel.
bool Intersects(const TRect& a, const TRect& b);
/// The pixels of points with a pixel's margin, clipped to the size × size
/// image.
TRect PointsBounds(std::span<const TPoint> points, int size);

/// A run of pixels of one row, x from Left to Right − 1 on row Y, in the
/// outline's ink or the fill's.
struct TPixelRun {
    /// The row.
    int Y;
    /// The first pixel.
    int Left;
    /// The pixel past the last.
    int Right;
    /// Whether the outline draws the run (else the fill).
    bool Outline;
};
/// The pixels an aliased polygon of these corners draws, filled and
/// outlined one pixel wide, as runs row by row (appended to runs): a shape
/// drawn again and again is filled from them with FillRuns. False, with no
/// runs, for a shape of more than MaxRunPixels pixels in its box. oneInk:
/// the outline is the fill's colour, so that a row's run is not cut where
/// the outline meets the fill (every run is then marked as the fill's).
bool PolygonRuns(std::span<const TPoint> points, std::vector<TPixelRun>& runs, bool oneInk = false);
/// The largest box PolygonRuns works out.
inline constexpr std::int64_t MaxRunPixels = 1 << 20;
/// Fills the pixels of runs (in PolygonRuns' order) within clip: the
/// outline's in pen, the rest in brush.
void FillRuns(const classlib::raster::TPixelBuffer& pixels, std::span<const TPixelRun> runs, const TRect& clip, std::uint32_t pen,
    std::uint32_t brush);

// Scales beyond the classic one: logarithmic scales and labels at a step of
// their own (VelmorScale.cpp).

/// How the labels are written: upright (loUpright, the classic face), or
/// along the arc (loAlongArc), each turned to the scale's tangent at its
/// place and read from the left, so that those on the lower half are not
/// upside down.
enum TLabelOrientation : std::uint8_t { loUpright = 0, loAlongArc = 1 };
/// The orientations' names, indexed by value, as form descriptions spell
/// them.
inline constexpr std::array<std::string_view, 2> LabelOrientationNames = { "loUpright", "loAlongArc" };
/// How far a label along the arc is turned, in radians clockwise from
/// upright, at a place of the scale at angle (radians, see the conventions
/// above): the tangent's direction, angle + π/2, taken into [−π/2, π/2] so
/// that it reads from the left; at the top (−π/2) 0, at the bottom (π/2) 0
/// too, at 3 o'clock π/2 (read downwards), at 9 o'clock −π/2 (upwards).
double LabelRotation(double angle);
/// The width and height of the upright box that holds a width × height text
/// turned by rotation radians, rounded up to whole pixels (the text's own
/// extent when it is not turned).
std::pair<int, int> RotatedExtent(int width, int height, double rotation);

/// Whether scaleMin and scaleMax can bound a scale of that type: on a
/// logarithmic scale both must be above 0, else it raises
/// EArgumentOutOfRange naming the limit; a linear scale passes.
void CheckScaleType(double scaleMin, double scaleMax, TScaleType scale);

/// The marks and labels of a logarithmic scale, in degrees from its start
/// and in drawing order.
struct TLogDivisions {
    /// The major marks: at each power of ten within the scale.
    std::vector<Extended> Major;
    /// The minor marks: at 2 … 9 times each power of ten, within the scale.
    std::vector<Extended> Minor;
    /// The labels: at the major marks.
    std::vector<TLabelPlace> Labels;
};
/// The divisions of a logarithmic scale from scaleMin to scaleMax (in either
/// order) over sweep degrees, each mark within 0 … sweep. Limits that are
/// not finite numbers raise EInvalidOp, a limit of 0 or below
/// EArgumentOutOfRange (CheckScaleType), equal limits EZeroDivide. A scale of more
/// than MaxMarksPerSeries decades draws every how many-th decade's mark that
/// keeps the bound, one of more than MaxLabels decades likewise its labels,
/// and one of more than MaxMarksPerSeries / 8 decades no minor marks (they
/// would lie far closer than a pixel).
TLogDivisions LogDivisionsOf(double scaleMin, double scaleMax, int sweep);

/// The most labels a LabelStep may ask for; a step that makes more is
/// refused, not thinned, since it was asked for.
inline constexpr long long MaxLabelSteps = MaxLabels;
/// The series labels are drawn with: its count of divisions, the degrees
/// between two labels and the value step between them.
struct TLabelDivisions {
    int Count;         ///< the divisions; Count + 1 labels at most
    Extended Step;     ///< degrees between two labels
    double Period;     ///< scale units between two labels
};
/// The labels' series of a linear scale: at the major marks for a labelStep
/// of 0 (the classic face: the major series' count and step, and
/// periodBasic), else every labelStep scale units from scaleMin. A
/// labelStep that is negative or not a finite number, or one that makes
/// more than MaxLabelSteps labels, raises EArgumentOutOfRange with a message
/// that names it; a zero range raises as DivisionsOf.
TLabelDivisions LabelDivisionsOf(const TDivisions& divisions, double scaleMin, double scaleMax, double periodBasic,
    double labelStep, int sweep);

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
/// \var gauge::btArc
/// A square body as btRectangle's whose scale runs along an arc of its own
/// (TVelmor's StartAngle and SweepAngle), fitted into the square with its
/// pivot, ticks, labels and caption by ArcLayoutOf.
/// \var gauge::TDirection::Cosine
/// The angle's cosine, in extended precision.
