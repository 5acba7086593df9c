/// \file Velmor.h
/// \brief TVelmor: an analogue needle gauge. It draws a pointer instrument into a
/// square of Size × Size pixels: a body in one of four classic shapes, or a
/// rectangle whose scale runs along an arc of its own (btArc), a scale with
/// major and minor ticks, numeric labels at the major ticks, a unit caption and
/// a triangular needle with a round hub. A value maps onto a needle position in
/// whole degrees (or in steps of NeedleResolution); the needle jumps there or
/// sweeps AnimationStep degrees (one by default) per 10 ms tick, or, where
/// they are set, takes AnimationDuration along an easing curve or swings as
/// a moving-coil meter does (MeterMotion; VelmorMotion.h).
///
/// The static face is drawn into DialImage on every rebuild; each frame copies
/// it into FrameImage, adds the needle and copies the result to the screen.
/// Setting a published property rebuilds the face (a compared one only when
/// the value changes), but for these: Value only moves the needle; ShowValue,
/// ValueDecimals and ShowOverRange are drawn on the frames, so they redraw the
/// frame alone (but for ShowValue and ValueDecimals with LabelThinning, where
/// the face makes room for the readout); AnimationStep and the motion
/// settings (AnimationDuration, EasingCurve, MeterMotion, MeterFrequency,
/// MeterDamping) take effect from the next tick. Angles and positions follow
/// the conventions of VelmorGeometry.h.
///
/// A setter that rebuilds is all or nothing: where the face cannot be drawn
/// for the new value (a scale that fails CheckedDivisionsOf, a text formatter
/// that raises, images beyond the image memory budget), it raises the face
/// drawing's exception and the gauge is as it was: every property, the
/// layout, the needle and both images. Only showing the new face can fail
/// after it is drawn (no parent window, see Rebuild); the gauge then keeps
/// the new value and face, which agree.
#pragma once

#include "classlib/components/Properties.h"
#include "classlib/controls/GraphicControl.h"
#include "classlib/components/Timer.h"
#include "classlib/graphics/Bitmap.h"
#include "classlib/graphics/Font.h"
#include "classlib/graphics/ImageMemory.h"
#include "classlib/runtime/Exceptions.h"
#include "gauge/VelmorGeometry.h"
#include "gauge/VelmorMarkers.h"
#include "gauge/VelmorMotion.h"
#include "gauge/VelmorNeedles.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The gauge control TVelmor on the class library, and its pure layout
/// (VelmorGeometry.h).
namespace gauge {

using classlib::TBitmap;
using classlib::TColor;
using classlib::TComponent;
using classlib::TFont;
using classlib::TTimer;

/// A coloured band on the scale from one value to another, in scale units
/// (in either order); Width is its radial width in pixels, 0 for the major
/// ticks' length. A band may blend from Color at its From end to Color2 at
/// its To end, and may have a Name, which the gauge reports while the value
/// lies in it (CurrentZone).
struct TVelmorZone {
    /// Where the band starts, in scale units.
    double From = 0;
    /// Where the band ends, in scale units; it may lie below From.
    double To = 0;
    /// The band's colour, at its From end where it blends; default clRed.
    TColor Color = classlib::clRed;
    /// The band's radial width in pixels, 0 to Size; 0 (the default) for
    /// the major ticks' length.
    int Width = 0;
    /// The band's name, UTF-8; default empty. It holds no character that a
    /// published record cannot (see ZoneNameFits).
    std::string Name {};
    /// The band's colour at its To end, blended along the arc from Color;
    /// default none, a band of one colour.
    std::optional<TColor> Color2 {};
    /// Whether the two bands are the same in every field.
    friend bool operator==(const TVelmorZone&, const TVelmorZone&) = default;
};

/// Whether name can be a zone's name: it can be written in a published
/// record, so it holds none of , ( ) " # nor a control character, and no
/// space at either end or beside another space. The empty name fits.
bool ZoneNameFits(std::string_view name);

/// The colour of zone at value, in scale units: Color, or, where the zone
/// blends, Color and Color2 mixed channel by channel in the proportion of
/// value's way from From to To (held to the zone's ends). System colours are
/// resolved first.
TColor ZoneColorAt(const TVelmorZone& zone, double value);

/// The zone a value is in, as an index into zones, or −1 for none; pure.
/// Where zones overlap, the last in the list wins, as it is drawn over the
/// others. A zone holds the values from its lower to its upper end, both
/// included. hysteresis (scale units, at least 0) keeps the previous zone
/// (an index, −1 for none) until the value lies beyond it by more than the
/// hysteresis; a zone is entered from none, or from an earlier zone it
/// overlaps, once the value lies inside it by the hysteresis (by half its
/// width, if it is narrower than twice that). Having left the previous zone,
/// the value is in the last zone that holds it. With a hysteresis of 0 the
/// zone is the last one that holds the value, whatever the previous; a
/// previous index outside the list counts as none.
int ZoneAt(double value, std::span<const TVelmorZone> zones, double hysteresis, int previous);

/// A label of the program's choosing: Text written on the scale at Value,
/// in place of the numeric labels (TVelmor::LabelTexts).
struct TVelmorLabel {
    /// Where the label stands, in scale units.
    double Value = 0;
    /// What it says, UTF-8: not empty, and written as a published record
    /// can hold it (ZoneNameFits).
    std::string Text {};
    /// Whether the two are the same in every field.
    friend bool operator==(const TVelmorLabel&, const TVelmorLabel&) = default;
};

/// The gauge control: a square pointer instrument drawn by the class
/// library's own canvas, with the published properties a form description
/// sets by name.
///
/// The face is drawn into DialImage() on every rebuild; each frame copies the
/// changed part into FrameImage(), adds the needle and shows it. Angles and
/// positions follow the conventions of VelmorGeometry.h: a position is whole
/// degrees from the scale's start, clockwise on the screen. Setters that
/// rebuild are all or nothing: where the new face cannot be drawn they raise
/// and leave the gauge as it was (see the file's description). A program on
/// Qt uses VelmorWidget or the QML VelmorGauge, which host this class.
class TVelmor : public classlib::TGraphicControl {
public:
    /// The largest side a gauge takes; Size beyond it raises
    /// EArgumentOutOfRange, since its two images would no longer fit a
    /// reasonable amount of memory (4096² pixels are 64 MiB each).
    static constexpr int MaxSize = 4096;
    /// A layout gives the gauge at most MaxSize a side: in a larger window
    /// its anchors stretch it to MaxSize, not beyond (which it would refuse).
    int MaxLayoutWidth() const override { return MaxSize; }
    /// As MaxLayoutWidth(), for the height.
    int MaxLayoutHeight() const override { return MaxSize; }

    /// What a gauge whose first face finds no image memory does: raise
    /// EOutOfResources from its constructor (the classic gauge's way), or
    /// start blank, drawing no frame until a later rebuild draws its face.
    enum class TOutOfMemory { Raise, StartBlank };
    /// When the first face is drawn: in the constructor and at each setting
    /// after it (AtOnce, the classic gauge's way), or once, when its pixels
    /// are first needed (WhenNeeded). Until then each setting judges the
    /// face as a drawing would, raising what the drawing would raise and
    /// claiming its image memory, and renews the layout, but draws nothing;
    /// DialImage(), FrameImage() or DrawPendingFace() draw it, at the size
    /// and with the settings given by then. From there on the gauge draws as
    /// AtOnce does. A host that gives many settings before it first shows
    /// the gauge so draws one face, not one a setting.
    enum class TFirstFace { AtOnce, WhenNeeded };

    /// Draws the face (or, WhenNeeded, judges it), and starts the needle's
    /// first animation (a one-degree twitch at the scale start); owner frees
    /// the gauge. The screen shows nothing until the gauge has a parent and
    /// is painted.
    explicit TVelmor(TComponent* owner, TOutOfMemory outOfMemory = TOutOfMemory::Raise,
        TFirstFace firstFace = TFirstFace::AtOnce);

    // Published properties, in stream order.

    /// Whether a new value sweeps there (true, the default) or jumps. Compared;
    /// switching it off lets a sweep under way finish.
    bool EnableAnimation() const { return m_enableAnimation; }
    /// Sets EnableAnimation().
    void SetEnableAnimation(bool enable);
    /// The unit caption, UTF-8; default "V". Always rebuilds.
    const std::string& TypeVelmor() const { return m_typeVelmor; }
    /// Sets TypeVelmor(), UTF-8, and rebuilds.
    void SetTypeVelmor(const std::string& text);
    /// The value at the scale's start, in scale units; default 0. The
    /// ends are compared; neither moves the needle. Equal ends raise EZeroDivide
    /// (EInvalidOp with a zero period too), ends that are not finite numbers
    /// EInvalidOp, and the scale keeps its ends.
    double ScaleMin() const { return m_scaleMin; }
    /// Sets ScaleMin(); raises as ScaleMin() says, changing nothing.
    void SetScaleMin(double value);
    /// The value at the scale's end, in scale units; default 50. As
    /// ScaleMin().
    double ScaleMax() const { return m_scaleMax; }
    /// Sets ScaleMax(); raises as ScaleMin() says, changing nothing.
    void SetScaleMax(double value);
    /// The value step between major ticks and labels, in scale units; default
    /// 10. Compared. Zero raises EZeroDivide, and so does an infinite step;
    /// NaN raises EInvalidOp. A negative step runs the marks backwards from
    /// the scale start.
    double GratingPeriodBasic() const { return m_gratingPeriodBasic; }
    /// Sets GratingPeriodBasic(); raises as it says, changing nothing.
    void SetGratingPeriodBasic(double period);
    /// The value step between minor ticks, in scale units; default 1.
    /// Compared; zero or an infinite step raises EZeroDivide, NaN EInvalidOp.
    double GratingPeriodSupplementary() const { return m_gratingPeriodSupplementary; }
    /// Sets GratingPeriodSupplementary(); raises as it says, changing
    /// nothing.
    void SetGratingPeriodSupplementary(double period);
    /// The side of the square control and of its images, in pixels; default
    /// 200. Compared; values below 1 are ignored; beyond MaxSize it raises
    /// EArgumentOutOfRange, and images beyond the image memory budget
    /// EOutOfResources, each changing nothing.
    int Size() const { return m_size; }
    /// Sets Size(); raises as it says, changing nothing.
    void SetSize(int size);
    /// The value shown, in scale units; default 0. It is clamped to the scale
    /// (to ScaleMin when the scale falls), then the needle sweeps towards it,
    /// or jumps there and is shown without animation. Does not rebuild. A
    /// position that cannot be computed (a value that is not a number)
    /// raises EInvalidOp after the clamped value is stored; a
    /// jump without a parent window raises EInvalidOperation after the needle
    /// moved; a sweep that cannot get a system timer raises EOutOfResources.
    double Value() const { return m_value; }
    /// Sets Value(): clamps, stores, then moves the needle; raises as
    /// Value() says.
    void SetValue(double value);
    /// The body's shape; default btRectangle. Compared; a new shape also
    /// resets Value and the needle position to 0.
    TBodyType BodyType() const { return m_bodyType; }
    /// Sets BodyType(), which resets Value() and the needle to 0, and
    /// rebuilds.
    void SetBodyType(TBodyType body);
    /// Font and colour of the labels and the caption; default 14 points of
    /// TFont::DefaultName in clWindowText. The setter copies all attributes
    /// and always rebuilds; a change made to Font() in place shows at the next
    /// rebuild.
    const TFont& Font() const { return m_font; }
    /// The font, to change in place; the change shows at the next rebuild.
    TFont& Font() { return m_font; }
    /// Copies every attribute of font and rebuilds.
    void SetFont(const TFont& font);
    /// The colours of the face, each setter storing and always rebuilding:
    /// the outer frame's fill (BorderOut, default clBlack) and outline
    /// (LineOut, clBlack); the middle frame's and the hub's fill (BorderIn,
    /// clGray) and the middle frame's outline (LineMed, clBlack); the scale
    /// area's fill (ScaleBk, clWhite) and outline (LineIn, clBlack); the ticks
    /// and the needle's fill (ScaleStroke, clBlack).
    TColor BorderInColor() const { return m_borderInColor; }
    /// Sets BorderInColor() and rebuilds.
    void SetBorderInColor(TColor color);
    /// The outer frame's fill; default clBlack.
    TColor BorderOutColor() const { return m_borderOutColor; }
    /// Sets BorderOutColor() and rebuilds.
    void SetBorderOutColor(TColor color);
    /// The scale area's outline; default clBlack.
    TColor LineInColor() const { return m_lineInColor; }
    /// Sets LineInColor() and rebuilds.
    void SetLineInColor(TColor color);
    /// The middle frame's outline; default clBlack.
    TColor LineMedColor() const { return m_lineMedColor; }
    /// Sets LineMedColor() and rebuilds.
    void SetLineMedColor(TColor color);
    /// The outer frame's outline; default clBlack.
    TColor LineOutColor() const { return m_lineOutColor; }
    /// Sets LineOutColor() and rebuilds.
    void SetLineOutColor(TColor color);
    /// The scale area's fill; default clWhite.
    TColor ScaleBkColor() const { return m_scaleBkColor; }
    /// Sets ScaleBkColor() and rebuilds.
    void SetScaleBkColor(TColor color);
    /// The ticks' and the needle's fill; default clBlack.
    TColor ScaleStrokeColor() const { return m_scaleStrokeColor; }
    /// Sets ScaleStrokeColor() and rebuilds.
    void SetScaleStrokeColor(TColor color);

    // Settings beyond the classic gauge, each off by default so that a gauge
    // that leaves them alone draws and moves exactly as before.

    /// Whether rings, ticks, the needle and the hub are drawn with smooth
    /// (antialiased) edges; default false. Compared.
    bool Antialiased() const { return m_antialiased; }
    /// Sets Antialiased(); rebuilds when it changes.
    void SetAntialiased(bool antialiased);
    /// Coloured bands on the scale arc, beneath the ticks, from the needle
    /// tip's circle outwards; drawn in list order, so a later band covers an
    /// earlier one where they overlap, and clipped to the scale (a band wholly
    /// outside it is left out). A band with a Color2 blends along the arc
    /// from its From end to its To end, in segments of at most two pixels.
    /// Default none. Compared. Published as records of from, to, colour and
    /// optionally the width, the second colour and the name:
    /// ((40, 45, clYellow), (45, 50, clRed, 6), (0, 40, clLime, 0, clGreen,
    /// normal)); a field that is not a number (a colour name or number for
    /// the colours, a whole number from 0 to Size for the width) raises
    /// EConvertError naming the zone, and nothing changes; a second colour
    /// equal to the first is no blend. SetZones holds widths to the same rule
    /// (ZoneWidthFits), names to ZoneNameFits, and the list to MaxZones
    /// bands, raising EArgumentOutOfRange otherwise; a band set wider than a
    /// later, smaller Size is drawn as far as the face goes.
    const std::vector<TVelmorZone>& Zones() const { return m_zones; }
    /// Sets Zones(); more than MaxZones bands, or a width that fails
    /// ZoneWidthFits, raises EArgumentOutOfRange and changes nothing.
    void SetZones(std::vector<TVelmorZone> zones);
    /// The most zones a gauge takes: more bands than that could not be told
    /// apart on a scale arc, and each costs a face drawing its pixels.
    static constexpr std::size_t MaxZones = 256;
    /// How far, in scale units, the value must pass a zone's boundary before
    /// the current zone changes (see ZoneAt), so that a value hovering on a
    /// boundary does not make it flicker; default 0. Compared; a negative or
    /// not finite hysteresis raises EArgumentOutOfRange and changes nothing.
    /// A new hysteresis judges the current zone again; it does not rebuild.
    double ZoneHysteresis() const { return m_zoneHysteresis; }
    /// Sets ZoneHysteresis(); raises as it says.
    void SetZoneHysteresis(double hysteresis);
    /// Whether the needle and the readout take the colour of the current
    /// zone at the value (ZoneColorAt), outside every zone their own;
    /// default false. Compared; drawn on the frames, so it needs no rebuild.
    bool ZoneColoring() const { return m_zoneColoring; }
    /// Sets ZoneColoring(); redraws the frame, not the face.
    void SetZoneColoring(bool coloring);
    /// The zone the value is in, as an index into Zones(), or −1 for none:
    /// judged by ZoneAt with ZoneHysteresis() from the zone before at each
    /// new value, and from none (as with a hysteresis of 0) when the zones
    /// change.
    int CurrentZone() const { return m_currentZone; }
    /// The name of CurrentZone(), empty outside every zone.
    const std::string& CurrentZoneName() const;

    /// Whether the value is written out on the face (the readout): the stored
    /// Value, which the needle is heading for, in the labels' font in bold, below
    /// the pivot of the round and rectangular bodies and near the scale
    /// area's bottom for the others; default false. Compared. It is drawn on
    /// the frames, so a new value shows at the next frame without a rebuild.
    bool ShowValue() const { return m_showValue; }
    /// Sets ShowValue(); redraws the frame, not the face (the face too with
    /// LabelThinning, which makes room for the readout).
    void SetShowValue(bool show);
    /// Decimals of the readout, as LabelDecimals() for the labels (−1, the
    /// default, writes it as FloatToStr does). Compared; other values raise
    /// EArgumentOutOfRange and change nothing.
    int ValueDecimals() const { return m_valueDecimals; }
    /// Sets ValueDecimals(); outside −1 … MaxDecimals it raises
    /// EArgumentOutOfRange. Redraws the frame (the face too with
    /// LabelThinning and ShowValue).
    void SetValueDecimals(int decimals);
    /// Decimals of the labels: −1 (the default) writes each label as FloatToStr
    /// does; 0 to MaxDecimals write exactly that many. Compared; other values
    /// raise EArgumentOutOfRange and change nothing.
    int LabelDecimals() const { return m_labelDecimals; }
    /// Sets LabelDecimals(); outside −1 … MaxDecimals it raises
    /// EArgumentOutOfRange. Rebuilds.
    void SetLabelDecimals(int decimals);
    /// Whether a value clamped to the scale shows a small red mark at the end
    /// it was clamped to, until a value within the scale is assigned; default
    /// false. Compared; drawn on the frames, so it needs no rebuild.
    bool ShowOverRange() const { return m_showOverRange; }
    /// Sets ShowOverRange(); redraws the frame, not the face.
    void SetShowOverRange(bool show);
    /// Whole degrees the needle moves per tick of a sweep; default 1, at least
    /// 1 (less raises EArgumentOutOfRange and changes nothing). A step never
    /// carries the needle past its target: the last one is shorter. Takes
    /// effect from the next tick, without a rebuild.
    int AnimationStep() const { return m_animationStep; }
    /// Sets AnimationStep(); below 1 it raises EArgumentOutOfRange.
    void SetAnimationStep(int degrees);
    /// Where the scale of a btArc body starts, published as StartAngle: in
    /// whole degrees clockwise from 12 o'clock, −MaxStartAngle to
    /// MaxStartAngle; default 225 (lower left). The face fits the arc into
    /// the square (ArcLayoutOf); on a full circle the last label, which would
    /// cover the first, is left out. The other bodies keep their own arcs.
    /// Compared; out of range raises EArgumentOutOfRange and changes nothing.
    /// On btArc a new arc rebuilds, and the needle heads for the value on it
    /// (it sweeps there, or jumps).
    int ArcStartAngle() const { return m_arcStartAngle; }
    /// Sets ArcStartAngle(); beyond a full turn either way it raises
    /// EArgumentOutOfRange. Rebuilds a btArc face.
    void SetArcStartAngle(int degrees);
    /// How far the scale of a btArc body runs, published as SweepAngle: in
    /// whole degrees clockwise, MinSweepAngle to MaxSweepAngle; default 270,
    /// the round bodies' arc. As ArcStartAngle otherwise.
    int ArcSweepAngle() const { return m_arcSweepAngle; }
    /// Sets ArcSweepAngle(); outside MinSweepAngle … MaxSweepAngle it raises
    /// EArgumentOutOfRange. Rebuilds a btArc face.
    void SetArcSweepAngle(int degrees);
    /// The needle's resolution in degrees: its positions are whole multiples
    /// of it from the scale start (the scale's end being the last), the one
    /// nearest the value's own position (NeedlePositionOf); 0 points at the
    /// value itself. Default 1, the classic whole degrees. A sweep moves
    /// AnimationStep degrees a tick in whole resolutions, at least one.
    /// Compared; the needle heads for the value at the new resolution,
    /// without a rebuild.
    double NeedleResolution() const { return m_needleResolution; }
    /// Sets NeedleResolution(): 0, or MinNeedleResolution to
    /// MaxNeedleResolution; else it raises EArgumentOutOfRange and nothing
    /// changes.
    void SetNeedleResolution(double degrees);
    /// The finest resolution but for 0, in degrees.
    static constexpr double MinNeedleResolution = 0.01;
    /// The coarsest resolution, in degrees.
    static constexpr double MaxNeedleResolution = 90;
    /// Whether a crowded face is thinned so that no two of its texts touch;
    /// default false, the classic face, whose labels, readout and caption may
    /// overlap. Where they would at the current size and font, only every
    /// 2nd, 5th, 10th, 20th ... label is drawn (the smallest stride that
    /// clears them, counted from the scale's start, so the first label
    /// stays), and the caption, then the readout, move to the nearest place
    /// clear of the labels and of each other (ThinnedTextLayout). The
    /// readout makes room for the widest of its texts at the scale's ends and
    /// at the labels' values; a value written longer may reach further. A
    /// face whose texts are clear is drawn as the classic one. Compared.
    bool LabelThinning() const { return m_labelThinning; }
    /// Sets LabelThinning(); rebuilds when it changes. With it on,
    /// SetShowValue and SetValueDecimals rebuild the face too.
    void SetLabelThinning(bool thinning);

    /// How long a sweep takes, in milliseconds, whatever its distance: 0 (the
    /// default) for the classic fixed rate of AnimationStep degrees a tick;
    /// otherwise 1 to MaxAnimationDuration, rounded up to whole 10 ms ticks
    /// (MoveTicks), the needle's progress following EasingCurve and its
    /// positions taken at NeedleResolution. The last tick lands on the
    /// target exactly. A new value mid-move starts a new move from where the
    /// needle stands (the same target again goes on with the move under
    /// way). Out of range raises EArgumentOutOfRange and changes nothing.
    /// A new duration shows from the next move; MeterMotion, when on, moves
    /// the needle instead.
    int AnimationDuration() const { return m_animationDuration; }
    /// Sets AnimationDuration(); outside 0 … MaxAnimationDuration it raises
    /// EArgumentOutOfRange.
    void SetAnimationDuration(int milliseconds);
    /// The longest AnimationDuration, in milliseconds: a minute.
    static constexpr int MaxAnimationDuration = 60000;
    /// The progress curve of a move of AnimationDuration; default ecLinear.
    /// An easing function, where one is set, takes its place. Takes effect
    /// from the next tick.
    TEasingCurve EasingCurve() const { return m_easingCurve; }
    /// Sets EasingCurve().
    void SetEasingCurve(TEasingCurve curve);
    /// A progress curve of the program's own in place of EasingCurve: given
    /// the time of a move from 0 to 1, it returns how far along its way the
    /// needle is (0 at the start, 1 at the end; beyond them it overshoots).
    /// A host sets it from its toolkit's curves. A result that is not a
    /// finite number is taken as the time itself; the last tick always lands
    /// on the target. An empty function (the default) brings EasingCurve
    /// back. Not published.
    using TEasingFunction = std::function<double(double time)>;
    /// Sets the TEasingFunction; takes effect from the next tick.
    void SetEasingFunction(TEasingFunction function) { m_easingFunction = std::move(function); }
    /// Whether the needle moves as a moving-coil meter's does (false by
    /// default): a damped oscillator of MeterFrequency and MeterDamping
    /// (TMeterResponse), advanced one exact step per 10 ms tick, so that it
    /// overshoots and settles; the needle is drawn at NeedleResolution, stops
    /// at the scale's ends (losing its speed there), and the move ends once
    /// it rests (MeterSettled), exactly on the target. A new value mid-move
    /// continues from the needle's position and speed. On, it takes the
    /// place of AnimationDuration and the fixed rate. Takes effect from the
    /// next tick: a move under way goes on in the new way from where the
    /// needle stands.
    bool MeterMotion() const { return m_meterMotion; }
    /// Sets MeterMotion().
    void SetMeterMotion(bool on);
    /// The meter's natural frequency in Hz, MinMeterFrequency to
    /// MaxMeterFrequency; default 2. Out of range raises
    /// EArgumentOutOfRange and changes nothing. A move under way goes on
    /// with the new response from the needle's state.
    double MeterFrequency() const { return m_meterFrequency; }
    /// Sets MeterFrequency(); raises as it says.
    void SetMeterFrequency(double hertz);
    /// The meter's damping ratio, MinMeterDamping to MaxMeterDamping: below 1
    /// the needle overshoots and rings, 1 is critical, above 1 it creeps;
    /// default 0.5 (an overshoot of 16 % of the way). As MeterFrequency
    /// otherwise.
    double MeterDamping() const { return m_meterDamping; }
    /// Sets MeterDamping(); raises as it says.
    void SetMeterDamping(double ratio);
    /// The slowest meter, in Hz.
    static constexpr double MinMeterFrequency = 0.5;
    /// The fastest meter, in Hz: five ticks a swing.
    static constexpr double MaxMeterFrequency = 20;
    /// The least damping ratio: a needle that rests within a minute.
    static constexpr double MinMeterDamping = 0.1;
    /// The largest damping ratio.
    static constexpr double MaxMeterDamping = 3;
    /// The meter needle's speed now, in degrees per second (positive towards
    /// larger positions); 0 but during a meter move.
    double NeedleSpeed() const { return m_main.MoveKind == TMotion::Meter && m_main.Moving ? m_main.Meter.Speed : 0; }

    /// Extra needles, drawn over the main one in list order (the main needle
    /// still shows Value), each with the main needle's motion: it sweeps to
    /// its value by the same rules (the fixed rate, AnimationDuration along
    /// EasingCurve, MeterMotion) with a motion of its own, or jumps where
    /// EnableAnimation is off. A value is held to the scale as Value is, and
    /// set again by SetNeedleValue; a new needle starts at the scale's start.
    /// Default none. Compared; drawn on the frames, so it needs no rebuild;
    /// each frame renews only the area of the pointers that moved. A value
    /// that is not a finite number, a length or width outside 0 … Size, a
    /// style that is none, or more than MaxNeedles needles raise
    /// EArgumentOutOfRange and nothing changes. Published as records of
    /// value and optionally colour, length, width and style:
    /// ((20, clBlue), (35, clRed, 0, 3, nsLine)); a field that is not one
    /// raises EConvertError naming the needle. Lengths and widths are the
    /// gauge's pixels, which a screen of a higher pixel ratio scales.
    const std::vector<TVelmorNeedle>& Needles() const { return m_needles; }
    /// Sets Needles(); raises as it says, changing nothing.
    void SetNeedles(std::vector<TVelmorNeedle> needles);
    /// The most extra needles a gauge takes.
    static constexpr std::size_t MaxNeedles = 16;
    /// Moves the extra needle at index (from 0) to value, leaving the others
    /// as they are: held to the scale, then it sweeps or jumps as the main
    /// needle does. An index outside Needles() or a value that is not a
    /// finite number raises EArgumentOutOfRange and nothing changes.
    void SetNeedleValue(int index, double value);
    /// Where the extra needle at index stands, in degrees from the scale
    /// start; 0 for an index outside Needles().
    double ExtraNeedleDegrees(int index) const;
    /// Where the extra needle at index heads for, in degrees from the scale
    /// start; 0 for an index outside Needles().
    double ExtraNeedleTarget(int index) const;
    /// Whether the main needle moves now (the animation timer runs while
    /// any needle does, and, the needles resting, while peaks or a history
    /// still change).
    bool NeedleMoving() const { return m_main.Moving; }
    /// The main needle's style; default nsTriangle, the classic needle.
    /// Drawn on the frames; out of range raises EArgumentOutOfRange.
    TNeedleStyle NeedleStyle() const { return m_needleStyle; }
    /// Sets NeedleStyle(); redraws the frame, not the face.
    void SetNeedleStyle(TNeedleStyle style);
    /// The main needle's fill colour, and the extra needles' that have none
    /// of their own; default clNone: ScaleStrokeColor, as the classic
    /// needle. ZoneColoring, where it gives a colour, takes its place.
    TColor NeedleColor() const { return m_needleColor; }
    /// Sets NeedleColor(); redraws the frame, not the face.
    void SetNeedleColor(TColor color);
    /// The hub's fill colour; default clNone: BorderInColor, as the classic
    /// hub.
    TColor HubColor() const { return m_hubColor; }
    /// Sets HubColor(); redraws the frame, not the face.
    void SetHubColor(TColor color);
    /// The picture of the pointers of style nsImage (see TNeedleImage);
    /// default none, which draws them as nsTriangle. Not published.
    const TNeedleImage& NeedleImage() const { return m_needleImage; }
    /// Sets NeedleImage(); a picture whose pixels do not fill its sides, or
    /// whose pivot lies outside it, raises EArgumentOutOfRange. Redraws the
    /// frame.
    void SetNeedleImage(TNeedleImage image);

    /// How values lie along the scale: stLinear (the default, the classic
    /// scale) or stLogarithmic, whose major marks and labels stand at the
    /// powers of ten within the scale and its minor marks at 2 … 9 times
    /// each (LogDivisionsOf), the needle, the zones and pointer input
    /// following the same map (ValuePosition). A logarithmic scale needs
    /// ScaleMin and ScaleMax above 0: this setter, SetScaleMin, SetScaleMax
    /// and SetScale raise EArgumentOutOfRange naming the limit otherwise,
    /// and change nothing (CheckScaleType). The periods and LabelStep serve
    /// the linear scale only. Compared; rebuilds, and the needle heads for
    /// the value on the new scale.
    TScaleType ScaleType() const { return m_scaleType; }
    /// Sets ScaleType(); raises as it says.
    void SetScaleType(TScaleType scale);
    /// The value step between two labels of a linear scale, in scale units,
    /// counted from ScaleMin: 0 (the default) puts a label at every major
    /// tick, the classic face; a step of its own labels the scale
    /// independently of GratingPeriodBasic. Compared; a step that is
    /// negative or not a finite number, or that makes more than
    /// MaxLabelSteps labels on the scale, raises EArgumentOutOfRange and
    /// changes nothing; so do later limits that would make so many
    /// (LabelDivisionsOf). Rebuilds.
    double LabelStep() const { return m_labelStep; }
    /// Sets LabelStep(); raises as it says.
    void SetLabelStep(double step);
    /// Labels of the program's choosing, each a text at a value: where any
    /// are set the face writes them in place of the numeric labels, at
    /// their values' places on the scale (a value outside the scale is left
    /// out), in the labels' font, thinned and fitted as those are. Default
    /// none, the numeric labels. Compared. Published as records of value and
    /// text: ((0, empty), (50, half), (100, full)); a value that is not a
    /// finite number raises EConvertError naming the label. SetLabelTexts
    /// refuses a value that is not finite, an empty text or one that fails
    /// ZoneNameFits, and more than MaxLabelTexts labels, raising
    /// EArgumentOutOfRange and changing nothing. Rebuilds.
    const std::vector<TVelmorLabel>& LabelTexts() const { return m_labelChoice; }
    /// Sets LabelTexts(); raises as it says.
    void SetLabelTexts(std::vector<TVelmorLabel> labels);
    /// How the labels are written: loUpright (the default, the classic
    /// face) or loAlongArc, each turned to the scale's tangent at its place
    /// and flipped on the lower half so that it reads from the left
    /// (LabelRotation); thinning and the arc's fit take the turned labels'
    /// boxes. Compared; rebuilds.
    TLabelOrientation LabelOrientation() const { return m_labelOrientation; }
    /// Sets LabelOrientation(); a value that is no orientation raises
    /// EArgumentOutOfRange.
    void SetLabelOrientation(TLabelOrientation orientation);
    /// Where the ticks stand: tpInside (the default, the classic face) or
    /// tpOutside, pointing outwards from the arc the zones end on, by the
    /// ticks' length beyond it. Compared; rebuilds.
    TTickPlacement TickPlacement() const { return m_placement.Ticks; }
    /// Sets TickPlacement(); a value that is no placement raises
    /// EArgumentOutOfRange.
    void SetTickPlacement(TTickPlacement placement);
    /// Where the labels stand: lpInside (the default, the classic face) or
    /// lpOutside, beyond the ticks' outer end (PlacedLabelRadius). A face
    /// with anything outside keeps it on the scale area: btArc by its fit
    /// (ArcLayoutOf), the other bodies by a shorter needle
    /// (PlacedNeedleLength). Compared; rebuilds.
    TLabelPlacement LabelPlacement() const { return m_placement.Labels; }
    /// Sets LabelPlacement(); a value that is no placement raises
    /// EArgumentOutOfRange.
    void SetLabelPlacement(TLabelPlacement placement);
    /// The most chosen labels a gauge takes, as many as it draws at most.
    static constexpr std::size_t MaxLabelTexts = static_cast<std::size_t>(MaxLabels);
    /// Sets the scale's limits, periods and type together, as the four
    /// limits and periods SetScale sets (a host that holds a scale until it
    /// can be drawn gives it so).
    void SetScale(double scaleMin, double scaleMax, double periodBasic, double periodSupplementary, TScaleType scale);

    /// Writes the labels and the readout in place of the number text rules:
    /// called with the value and the decimals asked for (LabelDecimals or
    /// ValueDecimals), it returns UTF-8 text. An empty formatter (the
    /// default) restores the rules. Rebuilds.
    using TTextFormatter = std::function<std::string(double value, int decimals)>;
    /// Sets the TTextFormatter and rebuilds; a formatter that raises on the
    /// new face's texts is raised as it is, and the one before stays.
    void SetTextFormatter(TTextFormatter formatter);

    /// The most decimals LabelDecimals takes.
    static constexpr int MaxDecimals = 15;
    /// Where the last assigned value lay: −1 below the scale (clamped to its
    /// start), +1 above it (clamped to its end), 0 within it.
    int OverRange() const { return m_overRange; }

    // Markers on the frames (VelmorMarkers.h), each off by default.

    /// A value the program marks on the scale, in scale units: a small
    /// triangle in TargetColor just outside the scale at its position (held
    /// to the scale's ends), pointing in; default none. A value that is not
    /// a finite number raises EArgumentOutOfRange and changes nothing.
    /// Compared; drawn on the frames. Published as TargetValue, which a form
    /// sets only where it has one (it reads 0 while none is set).
    const std::optional<double>& TargetValue() const { return m_targetValue; }
    /// Sets TargetValue(), or with none takes the mark away.
    void SetTargetValue(std::optional<double> value);
    /// The target mark's colour; default clBlue. Compared.
    TColor TargetColor() const { return m_targetColor; }
    /// Sets TargetColor(); redraws the frame.
    void SetTargetColor(TColor color);
    /// Whether red marks hold the least and the largest value assigned
    /// (Value, as clamped, rather than the needle's drawn position: a
    /// needle that lags or overshoots is no peak of the value) since the
    /// peaks were reset, just inside the needle tip's circle; default false.
    /// A peak the value passes moves there and holds for PeakHoldTime, then
    /// comes back towards the value AnimationStep degrees a 10 ms tick, the
    /// needle's classic rate. Compared; switching it resets the peaks.
    bool PeakHold() const { return m_peakHold; }
    /// Sets PeakHold().
    void SetPeakHold(bool hold);
    /// How long a peak holds before it decays, in milliseconds, rounded up
    /// to whole ticks; 0 holds it until ResetPeaks(). Default 2000;
    /// 0 to MaxPeakHoldTime, else it raises EArgumentOutOfRange and changes
    /// nothing. Takes effect from the next tick.
    int PeakHoldTime() const { return m_peakHoldTime; }
    /// Sets PeakHoldTime().
    void SetPeakHoldTime(int milliseconds);
    /// Puts both peaks on the value.
    void ResetPeaks();
    /// The least and the largest value the peaks hold, in scale units; the
    /// value itself without PeakHold.
    double PeakMinimum() const;
    /// The largest value the peaks hold (see PeakMinimum()).
    double PeakMaximum() const;
    /// Over how many seconds of the past a thin band just outside the ticks
    /// shows the range the value covered, with a mark at its mean (THistory
    /// samples each 10 ms tick); 0 (the default) for none, at most
    /// MaxHistorySeconds, else it raises EArgumentOutOfRange and changes
    /// nothing. A new span starts afresh from the value.
    int HistorySeconds() const { return m_historySeconds; }
    /// Sets HistorySeconds().
    void SetHistorySeconds(int seconds);
    /// The history's least, largest and mean value, in scale units; the
    /// value itself without a history.
    double HistoryMinimum() const;
    /// The history's largest value (see HistoryMinimum()).
    double HistoryMaximum() const;
    /// The history's mean value (see HistoryMinimum()).
    double HistoryMean() const;
    /// Whether a band on the ticks' ring runs from ProgressOrigin to the
    /// needle's drawn position, moving with it; default false. With
    /// ZoneColoring it takes the current zone's colour. Compared.
    bool ProgressArc() const { return m_progressArc; }
    /// Sets ProgressArc().
    void SetProgressArc(bool on);
    /// Where the progress arc starts, in scale units (held to the scale);
    /// default none, the scale's start. A value that is not a finite number
    /// raises EArgumentOutOfRange and changes nothing. Published as
    /// ProgressOrigin, which reads ScaleMin while none is set.
    const std::optional<double>& ProgressOrigin() const { return m_progressOrigin; }
    /// Sets ProgressOrigin(); none brings back the scale's start.
    void SetProgressOrigin(std::optional<double> origin);
    /// The progress arc's colour; default clTeal. Compared.
    TColor ProgressColor() const { return m_progressColor; }
    /// Sets ProgressColor().
    void SetProgressColor(TColor color);
    /// The progress arc's radial width in pixels, 0 to Size; 0 (the
    /// default) for the major ticks' length. Else it raises
    /// EArgumentOutOfRange and changes nothing.
    int ProgressWidth() const { return m_progressWidth; }
    /// Sets ProgressWidth().
    void SetProgressWidth(int width);
    /// The target mark's pixels in the frame, empty while none is set.
    TRect TargetMarkBounds() const;

    /// The published properties in stream order: the classic gauge's
    /// seventeen, then Antialiased, Zones, ShowValue, ValueDecimals,
    /// LabelDecimals, ShowOverRange, AnimationStep, StartAngle, SweepAngle,
    /// NeedleResolution, LabelThinning, ZoneHysteresis, ZoneColoring,
    /// AnimationDuration, EasingCurve, MeterMotion, MeterFrequency,
    /// MeterDamping, NeedleStyle, NeedleColor, HubColor, Needles,
    /// TargetValue, TargetColor, PeakHold, PeakHoldTime, HistorySeconds,
    /// ProgressArc, ProgressOrigin, ProgressColor, ProgressWidth, ScaleType,
    /// LabelStep, LabelTexts, LabelOrientation, TickPlacement and
    /// LabelPlacement, each set by name through its setter.
    std::span<const classlib::TPropertyInfo> Properties() const override;

    /// Sets the scale's limits and periods together, with one rebuild (none
    /// when all four are as they were), so that no intermediate scale is ever
    /// drawn. A scale that cannot be drawn raises what CheckedDivisionsOf
    /// raises, and all four stay as they were.
    void SetScale(double scaleMin, double scaleMax, double periodBasic, double periodSupplementary);

    /// Called after each frame is drawn (a needle step, a jump, a rebuild), so
    /// that a host can show it; while the first face waits to be drawn
    /// (TFirstFace::WhenNeeded), where a frame would be drawn, so that the
    /// host asks to show one. The pending face's own drawing calls it not.
    classlib::TNotifyEvent OnFrameDrawn;

    /// The layout of the last face drawing: the pivot and the needle's length
    /// in the images' pixels (the screen's device pixels: Size × the device
    /// pixel ratio on a side, Size at a ratio of 1), the scale's start angle
    /// in radians and its sweep in degrees.
    int CenterX() const { return m_centerX; }
    /// The pivot's y, in the images' pixels.
    int CenterY() const { return m_centerY; }
    /// The needle's length from the pivot to its tip, in the images' pixels.
    int NeedleLength() const { return m_needleLength; }
    /// The scale's start angle, in radians from the positive x axis (see
    /// StartAngleOf(); a btArc face's is ArcStartRadians() of
    /// ArcStartAngle()).
    double StartAngle() const { return m_startAngle; }
    /// The scale's sweep in degrees: 270 or 90 (see SweepOf()), or a btArc
    /// face's ArcSweepAngle().
    int Sweep() const { return m_sweep; }
    /// The needle's position, in whole degrees from the scale start (the
    /// nearest, where NeedleResolution is not 1).
    int CurrentPos() const { return static_cast<int>(std::lround(m_main.CurrentPos)); }
    /// The position the needle heads for, in whole degrees from the scale
    /// start (the nearest, where NeedleResolution is not 1).
    int TargetPos() const { return static_cast<int>(std::lround(m_main.TargetPos)); }
    /// Whether the needle's last step was upwards (towards larger
    /// positions).
    bool Rising() const { return m_main.Rising; }
    /// The needle's position exactly, in degrees from the scale start.
    double NeedleDegrees() const { return m_main.CurrentPos; }
    /// The position the needle heads for exactly, in degrees from the scale
    /// start.
    double TargetDegrees() const { return m_main.TargetPos; }
    /// The timer of the needle's sweep: enabled while the needle moves, one
    /// step per 10 ms tick. Tests and tools drive it with Tick().
    const TTimer& AnimationTimer() const { return m_animationTimer; }
    /// The sweep's timer, to drive by hand with its Tick().
    TTimer& AnimationTimer() { return m_animationTimer; }
    /// The face of the last rebuild, and the last frame shown, in the
    /// screen's device pixels as the layout above: Size × the device pixel
    /// ratio on a side each (Size × Size at a ratio of 1, or without
    /// FollowsScreen). The editable ones serve reading pixels and recording
    /// what is drawn on them.
    /// Each draws a face that waits to be drawn first (see TFirstFace).
    const TBitmap& DialImage() const;
    /// The face image, to read pixels from or record drawing on.
    TBitmap& DialImage();
    /// The last frame shown: the face with the needle, and the readout and
    /// over-range mark where they are on.
    const TBitmap& FrameImage() const;
    /// The last frame, to read pixels from or record drawing on.
    TBitmap& FrameImage();
    /// Draws a face that waits to be drawn (TFirstFace::WhenNeeded), and
    /// its frame at the needle's last position; does nothing otherwise.
    /// Images the system cannot give (the budget was claimed already) leave
    /// the gauge blank, as one started blank, until a later setting draws.
    void DrawPendingFace();
    /// Whether a face waits to be drawn.
    bool FacePending() const { return m_facePending; }
    /// How many faces the gauge has drawn into DialImage since it was made.
    int FaceDrawings() const { return m_faceDrawings; }

    /// Renews the layout, redraws the face and shows it with the needle at
    /// CurrentPos. A scale that cannot be drawn raises what
    /// CheckedDivisionsOf raises (EZeroDivide or EInvalidOp for a zero range
    /// or period or a division count beyond 64 bits, EOverflow for a label
    /// value beyond the double range), a text formatter's fault is raised as
    /// it is, and images that cannot be allocated raise EOutOfResources: each
    /// before anything is drawn, leaving the face, the layout and the screen
    /// as they were. Without a parent window it raises EInvalidOperation once
    /// the images are redrawn.
    void Rebuild();
    /// Shows the needle at position, in degrees from the scale start.
    /// Raises EInvalidOperation without a parent window, after FrameImage is
    /// composed.
    void DrawFrame(double position);
    /// Runs a running animation to its end at once: the needle takes every
    /// step the timer's ticks would give it (at most MaxAnimationTicks), ends
    /// in the same position and state, and only its last position is drawn.
    /// Returns the number of steps; raises what DrawFrame raises.
    int FinishAnimation();
    /// Whether the face is drawn in the device pixels of the screen the
    /// control shows on (true, the default), so that it is crisp at any
    /// pixel ratio; a host that scales the gauge itself, drawing FrameImage
    /// at its own ratio, turns it off. Rebuilds when it changes.
    bool FollowsScreen() const { return m_followsScreen; }
    /// Sets FollowsScreen(); rebuilds when it changes.
    void SetFollowsScreen(bool follows);
    /// Whether each frame is copied onto the control's screen canvas and
    /// shown there (true, the default). A host that shows FrameImage itself
    /// turns it off, which saves a copy of each frame's change.
    bool PresentsFrames() const { return m_presentsFrames; }
    /// Sets PresentsFrames(); takes effect from the next frame.
    void SetPresentsFrames(bool presents) { m_presentsFrames = presents; }
    /// Whether a face has been drawn, or waits to be: false only for a
    /// gauge started blank.
    bool FaceDrawn() const { return m_faceDrawn; }
    /// The part of FrameImage, in its pixels, that the last frame changed:
    /// the whole image after a new face, the old and the new needle's area
    /// otherwise.
    TRect LastFrameChange() const { return m_frameChange; }
    /// Draws what of FrameImage the body covers onto canvas, a bitmap of
    /// FrameImage's size: white where it covers, black outside, and between
    /// them at a smooth edge, as the face drew its outline. A host that shows
    /// the gauge over other content masks the frame with it; only a round
    /// body leaves pixels uncovered.
    void DrawBodyCoverage(classlib::TCanvas& canvas) const;
    /// The pen width the face's body outline was drawn with, in pixels.
    int BodyPenWidth() const { return m_bodyPenWidth; }

    // Platform callbacks.
    /// Shows the last frame on the control's screen surface.
    void Paint() override;
    /// Keeps the control square by its width; a new width rebuilds the face
    /// at that size, raising as SetSize does.
    void Resize() override;

protected:
    /// The screen shows the last frame, at CurrentPos: a repaint need not
    /// draw it again.
    bool ScreenIsCurrent() const override;

private:
    // Milliseconds between two steps of the needle's sweep.
    static constexpr int TickInterval = 10;

    // One animation step, drawn: the needle moves AnimationStep degrees
    // towards TargetPos, the last step stopping on it.
    void TimerTick(TComponent* sender);
    // The step's motion alone, of every pointer that moves; ends the
    // animation when the last arrives.
    void StepNeedles();
    // One pointer's step; it stops moving when it arrives.
    void StepNeedle(TNeedleMotion& needle);
    // The degrees of one sweep step: AnimationStep in whole resolutions, at
    // least one.
    double StepDegrees() const;
    // How the needle moves: the classic fixed rate, a move of a duration, or
    // a meter's response.
    using TMotion = TMotionKind;
    TMotion MotionKind() const;
    // Starts a move of that kind from where the needle stands.
    void StartMove(TNeedleMotion& needle, TMotion kind);
    // One tick of an eased move and of a meter's response.
    void StepEased(TNeedleMotion& needle);
    void StepMeter(TNeedleMotion& needle);
    // Sends a pointer towards its new target by the motion rules: it
    // sweeps, or jumps and the frame is drawn.
    void MoveNeedle(TNeedleMotion& needle, double previousTarget);
    // The position a move aims at (the target, within the scale), and a
    // position of a move as the needle is drawn: within the scale, at the
    // resolution.
    double MoveAim(const TNeedleMotion& needle) const;
    double ResolvedMovePosition(double position) const;
    // Sets the value again where the needle's position for it moved (a new
    // arc, a new resolution).
    void Reaim();
    // The sweep of the scale the face draws: the arc's for btArc.
    int ScaleSweep() const;
    // Renews the arc layout of a btArc face from the label texts and the
    // fonts, which are set on the images.
    void LayOutArc(const TDivisions& divisions);

    // Renews the bounds and the layout from Size and BodyType and redraws
    // the face into DialImage; the screen is left as it is. All or nothing:
    // what can fail (the scale, the texts, the images) is done before
    // anything the gauge shows changes.
    void DrawFace();
    // Writes the labels' texts into m_labelTexts and returns the readout's
    // texts the face makes room for; a formatter may raise.
    std::vector<std::string> WriteTexts(const TDivisions& divisions);
    // Measures the texts for the layout DrawFace renewed: which labels the
    // face draws, where the caption and the readout go.
    void LayOutTexts(const TDivisions& divisions, const std::vector<std::string>& readoutTexts);
    // The face's pixels, for the layout and texts DrawFace renewed.
    void DrawFacePixels();
    // Composes the frame with the needle at position, shows it where the
    // gauge presents frames, and, with tell, calls OnFrameDrawn.
    void ComposeFrame(double position, bool tell);
    // A setter's rebuild: draws the face for the settings just stored or,
    // where that fails, calls undo to put them back and raises the same
    // exception; then shows the face.
    template <typename Undo>
    void RebuildOrUndo(Undo undo);
    // Stores value in field and rebuilds, putting the old value back if the
    // face cannot be drawn.
    template <typename T, typename U>
    void ChangeAndRebuild(T& field, U&& value);
    // The steps of the face drawing, in the order DrawFace runs them.
    void DrawBody();
    void DrawScale(const TDivisions& divisions);
    template <typename Marks>
    void DrawTicks(const Marks& marks, int length, int penWidth);
    template <typename Labels>
    void DrawLabels(const Labels& labels);
    // The scale's divisions, judged as the face draws them: the linear ones
    // (CheckedDivisionsOf), a logarithmic scale's limits, and LabelStep.
    TDivisions CheckedScale() const;
    // Calls each with every label of the face in drawing order, and the
    // value a value set there reads (no accumulated rounding): at the major
    // ticks, at LabelStep, or at a logarithmic scale's powers of ten.
    template <typename Each>
    void ForEachLabel(const TDivisions& divisions, Each&& each) const;
    // Renews the needle's length of a classic body whose ticks or labels
    // stand outside, from the label texts, set on the images.
    void PlaceScale(const TDivisions& divisions);
    // Where a label of that text is written, centred.
    TPoint LabelCentre(const TLabelPlace& label, const std::string& text);
    // The extent of a label's text as the face writes it: turned along the
    // arc, the box that holds it.
    std::pair<int, int> LabelExtent(const TLabelPlace& label, const std::string& text);
    // The chosen labels as places, in drawing order (by place along the
    // scale), with their texts.
    std::vector<std::pair<TLabelPlace, const std::string*>> ChosenLabels() const;
    // The chosen labels as published records, and back.
    classlib::TRecords LabelTextRecords() const;
    void SetLabelTextRecords(const classlib::TRecords& records);
    void DrawTypeCaption();
    void DrawZones();
    // Where a label is written, centred.
    TPoint LabelCentre(const TLabelPlace& label) const;
    // Which labels the face draws and where the caption and the readout go:
    // as the classic face has them, or thinned (LabelThinning), given the
    // readout texts whose widest the readout makes room for.
    TTextLayout TextLayout(const TDivisions& divisions, const std::vector<std::string>& readoutTexts);
    // The zones as published records, and back.
    classlib::TRecords ZoneRecords() const;
    void SetZoneRecords(const classlib::TRecords& records);
    // Judges the current zone anew for the stored value.
    void FollowZone(double hysteresis);
    // The needle's and the readout's colour where ZoneColoring gives them
    // the zone's, or fallback.
    TColor ZoneColorOr(TColor fallback) const;

    // The extra needles as published records, and back.
    classlib::TRecords NeedleRecords() const;
    void SetNeedleRecords(const classlib::TRecords& records);
    // One tick of every extra needle that moves, and whether any pointer
    // moves.
    void StepExtraNeedles();
    // Sends each extra needle to its value's position where that moved (a
    // new arc, body or resolution).
    void ReaimExtraNeedles();
    bool AnyNeedleMoving() const;
    // Whether the frame draws its pointers as the classic gauge does: the
    // main needle alone, a triangle in the classic colours.
    bool ClassicPointers() const;
    // The pixels of the main needle at position (VelmorNeedles.cpp's
    // shapes), working out the extra needles' for the frame too; and of the
    // extra needle at index, where it is now.
    TRect MainPointerBounds(double position);
    TRect ExtraPointerBounds(std::size_t index) const;
    // The part of the frame the pointers renew: the old and new pixels of
    // those that moved, or, classically, of the main needle.
    TRect PointersArea(const TRect& needleBounds) const;
    // Draws every pointer and the hub, within change, over the face.
    void DrawPointers(double position, const TRect& change);
    // Draws a pointer of style at angle, length and width device pixels.
    void DrawPointer(const TRect& change, TPointerShape& shape, TNeedleStyle style, double angle, int length, int width, TColor color);
    const TPointerShape& PointerShape(TPointerShape& shape, TNeedleStyle style, int length, int width, double angle) const;
    bool DrawsPicture(TNeedleStyle style) const;
    // The extra needle's length and width in device pixels.
    int ExtraLength(const TVelmorNeedle& needle) const;
    int ExtraWidth(const TVelmorNeedle& needle) const;
    // A frame-only setting's redraw.
    void RedrawFrame();
    // The markers (VelmorMarkers.cpp): the published optional settings, the
    // scale map, the value's news and a tick for the peaks and the history,
    // the timer kept for them, and each frame's marker pieces, what of the
    // frame their change renews, and their drawing over the renewed part.
    double StreamedTargetValue() const;
    void SetStreamedTargetValue(double value);
    double StreamedProgressOrigin() const;
    void SetStreamedProgressOrigin(double origin);
    TScaleMap MarkerScale() const;
    int PeakHoldTicks() const;
    void MarkersFollowValue();
    void StepMarkers();
    bool MarkersMove() const;
    void FollowMarkerTicks();
    TMarkerPiece MarkerPieceOf(int kind, double position) const;
    TRect MarkerBounds(int kind, const TMarkerPiece& piece) const;
    const TMarkerShape& MarkerShape(int kind, const TMarkerPiece& piece) const;
    void RenewMarkerPieces(double position);
    TRect MarkersChange() const;
    bool MarkersChanged() const;
    void ShowMarkersOfValue();
    void DrawMarkers(const TRect& renewed);

    TPoint Pivot() const { return { m_centerX, m_centerY }; }
    // Sets a colour property: store, then rebuild.
    void SetColorProperty(TColor& field, TColor color);
    // Draws text centred on a point, over the face without a background box.
    void DrawCentredText(TPoint centre, const std::string& text);
    // The device pixel ratio the face is to be drawn for.
    double ScreenRatio() const;
    // A font in the device pixels the face is drawn in.
    TFont DeviceFont(const TFont& font) const;
    // A label's text, as LabelDecimals asks.
    std::string LabelText(double value) const;
    // The readout's text, of the value or of another, and where the frame
    // writes it.
    std::string ReadoutText() const;
    std::string ReadoutTextOf(double value) const;
    TRect ReadoutBox(const std::string& text);
    // The readout a frame shows now, empty without one.
    const std::string& CurrentReadout();
    // The part of FrameImage a frame with the needle at needleBounds and
    // that readout renews.
    TRect RenewedArea(const TRect& needleBounds, const std::string& readout, const TRect& readoutBox) const;
    // Draws the over-range mark on the frame when there is one to show and
    // it lies in the renewed part; returns its pixels (empty when none).
    TRect DrawOverRangeMark(const TRect& renewed);
    TOverRangeMark OverRangeMark() const;
    TRect OverRangeMarkBounds() const;

    TBodyType m_bodyType = btRectangle;
    int m_size = 200;
    std::string m_typeVelmor = "V";
    bool m_enableAnimation = true;
    double m_scaleMin = 0;
    double m_scaleMax = 50;
    double m_gratingPeriodBasic = 10;
    double m_gratingPeriodSupplementary = 1;
    double m_value = 0;
    TFont m_font = [] {
        TFont font;
        font.SetSize(14);
        return font;
    }();
    TColor m_borderInColor = classlib::clGray;
    TColor m_borderOutColor = classlib::clBlack;
    TColor m_lineInColor = classlib::clBlack;
    TColor m_lineMedColor = classlib::clBlack;
    TColor m_lineOutColor = classlib::clBlack;
    TColor m_scaleBkColor = classlib::clWhite;
    TColor m_scaleStrokeColor = classlib::clBlack;
    bool m_antialiased = false;
    std::vector<TVelmorZone> m_zones;
    double m_zoneHysteresis = 0;
    bool m_zoneColoring = false;
    int m_currentZone = -1;
    bool m_showValue = false;
    int m_valueDecimals = -1;
    int m_labelDecimals = -1;
    bool m_showOverRange = false;
    int m_animationStep = 1;
    int m_arcStartAngle = DefaultStartAngle;
    int m_arcSweepAngle = DefaultSweepAngle;
    double m_needleResolution = 1;
    bool m_labelThinning = false;
    int m_animationDuration = 0;
    TEasingCurve m_easingCurve = ecLinear;
    TEasingFunction m_easingFunction;
    bool m_meterMotion = false;
    double m_meterFrequency = 2;
    double m_meterDamping = 0.5;
    TMeterResponse m_meterResponse { 2, 0.5 };
    TScaleType m_scaleType = stLinear;
    double m_labelStep = 0;
    std::vector<TVelmorLabel> m_labelChoice;
    TLabelOrientation m_labelOrientation = loUpright;
    TScalePlacement m_placement;
    int m_overRange = 0;
    TTextFormatter m_textFormatter;
    std::vector<TVelmorNeedle> m_needles;
    TNeedleStyle m_needleStyle = nsTriangle;
    TColor m_needleColor = clNone;
    TColor m_hubColor = clNone;
    TNeedleImage m_needleImage;

    std::optional<double> m_targetValue;
    TColor m_targetColor = classlib::clBlue;
    bool m_peakHold = false;
    int m_peakHoldTime = 2000;
    int m_historySeconds = 0;
    bool m_progressArc = false;
    std::optional<double> m_progressOrigin;
    TColor m_progressColor = classlib::clTeal;
    int m_progressWidth = 0;
    TPeakHold m_peaks;
    THistory m_history;
    // The marker pieces the frame shows, and those of the frame composed.
    std::array<TMarkerPiece, MarkerKinds> m_markersShown {};
    std::array<TMarkerPiece, MarkerKinds> m_markersNext {};
    // Neither the frame nor the next one has a marker.
    bool m_markersIdle = true;
    // Each marker's last two shapes, and which of them goes next: made for
    // the first marker drawn, so that a gauge without markers holds none.
    struct TMarkerShapes {
        std::array<std::array<TMarkerShape, 2>, MarkerKinds> Kept {};
        std::array<int, MarkerKinds> Next {};
    };
    mutable std::unique_ptr<TMarkerShapes> m_markerShapes;
    std::vector<TPoint> m_markerPoints;
    // The progress arc's and the history band's pieces.
    std::array<TBandPieces, 2> m_bandPieces;

    // The layout, renewed from BodyType and Size by every face drawing.
    int m_centerX = 0;
    int m_centerY = 0;
    int m_needleLength = 0;
    double m_startAngle = 0;
    int m_sweep = 0;
    // A btArc face's caption and readout centres.
    TPoint m_arcCaption;
    TPoint m_arcReadout;

    // The needle's motion, in degrees from the scale start: whole degrees
    // at the classic resolution.
    TNeedleMotion m_main;
    // Each extra needle's motion, and its pixels in FrameImage.
    std::vector<TNeedleMotion> m_needleMotions;
    std::vector<TRect> m_extraBounds;
    // Their pixels in the frame being composed.
    std::vector<TRect> m_nextBounds;
    // The main and the extra needles' outlines, as last worked out.
    mutable TPointerShape m_mainShape;
    mutable std::vector<TPointerShape> m_extraShapes;

    TBitmap m_dialImage;
    TBitmap m_frameImage;
    // Whether FrameImage holds the face with the needle at m_needleBounds,
    // so that the next frame renews only the needles' area.
    bool m_frameComposed = false;
    TRect m_needleBounds;
    // The part of FrameImage the last frame changed.
    TRect m_frameChange;
    double m_shownPosition = 0;
    // The device pixel ratio the face was drawn for, and its side in device
    // pixels: Size at a ratio of 1.
    double m_ratio = 1;
    bool m_followsScreen = true;
    bool m_presentsFrames = true;
    bool m_faceDrawn = false;
    // Whether the first face is put off until it is needed, and whether it
    // waits now, with the memory its images will take claimed, and the
    // position its frame shows.
    bool m_deferFace = false;
    bool m_facePending = false;
    classlib::TImageMemory m_pendingClaim;
    double m_pendingPosition = 0;
    std::vector<std::string> m_pendingReadoutTexts;
    bool m_textsPending = false;
    int m_faceDrawings = 0;
    int m_bodyPenWidth = 1;
    int m_device = 200;
    // The readout the frame shows, and its pixels.
    std::string m_readoutShown;
    TRect m_readoutBox;
    // The labels' texts of the face being drawn, written before it.
    std::vector<std::string> m_labelTexts;
    // The texts' layout of the last face drawing: every how many-th label
    // it drew, and the caption's and the readout's centres.
    TTextLayout m_textLayout;
    // The readout's text for the value it was written for.
    std::string m_readoutText;
    TRect m_readoutTextBox;
    double m_readoutTextValue = 0;
    bool m_readoutTextValid = false;
    // Declared last so that it is destroyed first, before the images and
    // the state its handler works on.
    TTimer m_animationTimer { nullptr };
};

/// Makes TVelmor known to form loading by its class name.
void RegisterVelmor();

/// The most ticks RunAnimationOut gives one animation. A needle at the
/// fixed rate rests within Sweep / step + 2 ticks, and a step of whole
/// resolutions is at least half a degree (722 ticks at the most); a move of
/// AnimationDuration takes at most 6000, and the slowest meter rests within
/// a minute. So the cap is only reached by a needle that never settles, and
/// keeps its caller from hanging on it.
inline constexpr int MaxAnimationTicks = 10000;

/// Ticks the gauge's animation timer by hand until the needle rests or
/// MaxAnimationTicks ticks have passed, calling afterTick (when given) after
/// each; returns the number of ticks. A tick's failure goes to the error
/// report, as with the system's timer.
int RunAnimationOut(TVelmor& gauge, const std::function<void()>& afterTick = {});

}
