/// \file VelmorWidget.h
/// \brief VelmorWidget: the Velmor needle gauge as a Qt widget, and
/// VelmorZone, a coloured band on its scale.
///
/// A square pointer instrument: a body in one of four shapes or on an arc of
/// its own, a scale with major and minor ticks, numeric labels, a unit
/// caption and a needle. The gauge is as large as the smaller of the widget's width and height (at most
/// maximumSide() pixels) and centred in it, so a layout cell of any shape shows
/// the whole square. Beside the square, and outside a round body, the widget
/// shows what lies beneath it (its parent's background, a style sheet's
/// gradient).
///
/// \code
/// auto* gauge = new VelmorWidget(parent);
/// gauge->setRange(0, 120);
/// gauge->setUnit(QStringLiteral("km/h"));
/// connect(slider, &QSlider::valueChanged, gauge, &VelmorWidget::setValue);
/// \endcode
///
/// A setting the gauge cannot draw (equal limits, a zero or non-finite step, a
/// non-finite value) is refused before anything changes: the widget keeps its
/// settings and picture, prints a warning and emits errorOccurred(). No
/// exception ever leaves the widget.
///
/// Colours and the label font follow the widget's palette and font until they
/// are set; setting an invalid QColor or calling resetLabelFont() makes them
/// follow again. Positions are whole degrees along the scale from its start
/// (the nearest, where VelmorWidget::needleResolution is not 1).
#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class VelmorWidgetPrivate;

/// A coloured band on the scale, from one value to another (in either order),
/// width pixels wide outwards from the needle tip's circle (0: as long as the
/// major ticks), in one colour or blended along the arc from color at its
/// from end to color2 at its to end, and with an optional name, which
/// VelmorWidget::currentZone gives while the value lies in the band.
///
/// A list of them is VelmorWidget::zones. A zone is refused (and the whole
/// list with it) when a limit is not a finite number, the width is below 0 or
/// above 4096 pixels, the colour is invalid, or the name holds one of
/// , ( ) " # or a control character, or a space at either end or beside
/// another (a form file could not hold it); a band wider than the gauge is
/// drawn as wide as the gauge. `VelmorZone { 40, 50, Qt::red }` and
/// `VelmorZone { 40, 50, Qt::red, 6 }` are bands of one colour, unnamed.
struct VelmorZone {
    /// Where the band starts, in scale units.
    double from = 0;
    /// Where the band ends, in scale units; it may lie below from.
    double to = 0;
    /// The band's colour; it must be valid. Default red.
    QColor color = Qt::red;
    /// The band's radial width in pixels, 0 (the default) for the major
    /// ticks' length.
    int width = 0;
    /// The band's name, told by VelmorWidget::zoneChanged() and the
    /// accessible description while the value lies in it. Default empty.
    QString name {};
    /// The band's colour at its to end, blended along the arc from color;
    /// an invalid colour (the default) draws the band in color alone.
    QColor color2 {};
    // Spelled out, so that the header reads as C++17, which Qt itself needs.
    /// Whether the two bands are the same in every field.
    friend bool operator==(const VelmorZone& a, const VelmorZone& b)
    {
        return a.from == b.from && a.to == b.to && a.color == b.color && a.width == b.width && a.name == b.name
            && a.color2 == b.color2;
    }
    /// Whether the two bands differ in any field.
    friend bool operator!=(const VelmorZone& a, const VelmorZone& b) { return !(a == b); }
};
Q_DECLARE_METATYPE(VelmorZone)

/// An extra needle, drawn over the main one: its value in scale units (held
/// to the scale as VelmorWidget::value is), its colour (invalid, the
/// default: the main needle's), its length from the pivot and its width in
/// pixels (0: the main needle's length, the style's classic width) and its
/// style, a VelmorWidget::NeedleStyle. A list of them is
/// VelmorWidget::needles; a needle is refused (and the list with it) when
/// its value is not a finite number, a length or width is below 0 or above
/// 4096 pixels, or the style is none.
struct VelmorNeedle {
    /// The value the needle shows, in scale units.
    double value = 0;
    /// The needle's colour; invalid (the default) for the main needle's.
    QColor color {};
    /// From the pivot to the tip, in pixels; 0 (the default) for the main
    /// needle's length.
    int length = 0;
    /// The needle's widest part, in pixels; 0 (the default) for the style's
    /// classic width.
    int width = 0;
    /// How it is drawn, a VelmorWidget::NeedleStyle; default Triangle.
    int style = 0;
    /// Whether the two needles are the same in every field.
    friend bool operator==(const VelmorNeedle& a, const VelmorNeedle& b)
    {
        return a.value == b.value && a.color == b.color && a.length == b.length && a.width == b.width && a.style == b.style;
    }
    /// Whether the two needles differ in any field.
    friend bool operator!=(const VelmorNeedle& a, const VelmorNeedle& b) { return !(a == b); }
};
Q_DECLARE_METATYPE(VelmorNeedle)

/// A label of the program's choosing: text written on the scale at value,
/// in place of the numeric labels. A list of them is
/// VelmorWidget::labelTexts; a label is refused (and the whole list with it)
/// when its value is not a finite number or its text is empty or holds one
/// of , ( ) " # or a control character, or a space at either end or beside
/// another (a form file could not hold it). `VelmorLabel { 0, "empty" }`.
struct VelmorLabel {
    /// Where the label stands, in scale units.
    double value = 0;
    /// What it says.
    QString text {};
    /// Whether the two labels are the same in every field.
    friend bool operator==(const VelmorLabel& a, const VelmorLabel& b) { return a.value == b.value && a.text == b.text; }
    /// Whether the two labels differ in any field.
    friend bool operator!=(const VelmorLabel& a, const VelmorLabel& b) { return !(a == b); }
};
Q_DECLARE_METATYPE(VelmorLabel)

/// The Velmor needle gauge as a Qt widget.
///
/// The gauge draws its face (body, scale, ticks, labels, caption, zones) into
/// an off-screen image when a setting or the size changes; each needle step
/// then renews only the old and the new needle's area. It is as large as the
/// smaller of the widget's width and height, at most maximumSide() pixels,
/// and centred; it draws in the screen's device pixels, so it is crisp at
/// any device pixel ratio.
///
/// **Settings in any order.** Designer, uic, QML and scripts set properties
/// one after another in an order of their own; the final state never
/// depends on it. A value that no later setting could make good (a
/// non-finite limit or value, a zero or non-finite step, an unknown body,
/// decimals out of range, an animation step below 1, a bad zone) is refused
/// at once: the widget prints `VelmorWidget: <message>` through qWarning(),
/// emits errorOccurred() and changes nothing. A scale that cannot be drawn
/// on the way (equal limits, more divisions than can be counted) is held as
/// asked: the properties read what was set, the gauge keeps showing its
/// last picture, and the scale is drawn as soon as a later setting makes it
/// good; only if it still cannot be drawn when control returns to the event
/// loop is it reported, with the warning and errorOccurred().
///
/// **Signals.** Each setter compares, stores, emits its NOTIFY signal and
/// repaints; setting the value a property has emits nothing. A slot may
/// delete the widget from any of its signals.
///
/// **Input.** While readOnly is false the user sets the value: a press or
/// drag at the pointer's angle, the wheel and the arrow keys by the minor
/// step, Page Up and Page Down by the major step (on a logarithmic scale:
/// to the next minor mark, 1 … 9 times a power of ten, and to the next
/// power of ten), Home and End to the scale's ends; each emits
/// valueEdited() after valueChanged().
///
/// **Accessibility.** Assistive tools see a progress bar (a dial while the
/// user may set it) named by the unit, whose value is the gauge's.
///
/// Link `Velmor::Velmor` (CMake) or `velmor` (pkg-config) and include
/// `<velmor/VelmorWidget.h>`.
class VelmorWidget : public QWidget {
    Q_OBJECT
    /// The value shown, in scale units; clamped to the scale (a value beyond
    /// it stays as asked and shows again when the scale grows to take it).
    /// Default 0. A value that is not a finite number is refused. The
    /// needle sweeps to it when #animated, and jumps otherwise.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    /// The value at the scale's start, in scale units. Default 0. The scale
    /// may run downwards (scaleMin > scaleMax); equal limits are held until a
    /// later setting makes them differ (see the class's description), a
    /// limit that is not a finite number is refused. Notifies rangeChanged().
    Q_PROPERTY(double scaleMin READ scaleMin WRITE setScaleMin NOTIFY rangeChanged)
    /// The value at the scale's end, in scale units. Default 50. As
    /// #scaleMin: not equal to it, finite. Notifies rangeChanged().
    Q_PROPERTY(double scaleMax READ scaleMax WRITE setScaleMax NOTIFY rangeChanged)
    /// The value step between major ticks and labels, in scale units.
    /// Default 10. Zero and non-finite steps are refused; a negative step
    /// runs the marks backwards from the scale's start.
    Q_PROPERTY(double majorStep READ majorStep WRITE setMajorStep NOTIFY majorStepChanged)
    /// The value step between minor ticks, in scale units. Default 1. Zero
    /// and non-finite steps are refused.
    Q_PROPERTY(double minorStep READ minorStep WRITE setMinorStep NOTIFY minorStepChanged)
    /// The unit caption, also the accessible name. Default "V".
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
    /// The body's shape. Default #Rectangle. A number that is no BodyType
    /// (through setProperty() or a form file) is refused.
    Q_PROPERTY(BodyType bodyType READ bodyType WRITE setBodyType NOTIFY bodyTypeChanged)
    /// Whether the needle sweeps to a new value (#animationStep degrees per
    /// 10 ms, over #animationDuration, or as a meter, #meterMotion) or jumps
    /// there. Default true. Turning it off ends a sweep under way at its
    /// target; off, the needle follows each value at once, so that a
    /// QPropertyAnimation on #value moves it frame by frame.
    Q_PROPERTY(bool animated READ isAnimated WRITE setAnimated NOTIFY animatedChanged)
    /// The fill of the middle frame and of the needle's hub. By default the
    /// palette's Dark (the classic gray on Qt's light palette). The body's
    /// colours: a colour that is set stays; an invalid colour, or its reset,
    /// brings the palette's back. Notifies colorsChanged().
    Q_PROPERTY(QColor borderInColor READ borderInColor WRITE setBorderInColor RESET resetBorderInColor NOTIFY colorsChanged)
    /// The fill of the outer frame. By default the palette's Shadow; as
    /// #borderInColor otherwise.
    Q_PROPERTY(QColor borderOutColor READ borderOutColor WRITE setBorderOutColor RESET resetBorderOutColor NOTIFY colorsChanged)
    /// The outline of the scale's face. By default the palette's Shadow; as
    /// #borderInColor otherwise.
    Q_PROPERTY(QColor lineInColor READ lineInColor WRITE setLineInColor RESET resetLineInColor NOTIFY colorsChanged)
    /// The outline of the middle frame. By default the palette's Shadow; as
    /// #borderInColor otherwise.
    Q_PROPERTY(QColor lineMedColor READ lineMedColor WRITE setLineMedColor RESET resetLineMedColor NOTIFY colorsChanged)
    /// The outline of the outer frame. By default the palette's Shadow; as
    /// #borderInColor otherwise.
    Q_PROPERTY(QColor lineOutColor READ lineOutColor WRITE setLineOutColor RESET resetLineOutColor NOTIFY colorsChanged)
    /// The fill of the scale's face. By default the palette's Base (white on
    /// Qt's light palette); as #borderInColor otherwise.
    Q_PROPERTY(QColor scaleColor READ scaleColor WRITE setScaleColor RESET resetScaleColor NOTIFY colorsChanged)
    /// The ticks, the labels, the caption and the needle. By default the
    /// palette's Text (black on Qt's light palette); as #borderInColor
    /// otherwise.
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor RESET resetStrokeColor NOTIFY colorsChanged)
    /// The font of the labels and the caption. By default the widget's font
    /// (setFont, a style sheet's, the application's), at a pixel size that
    /// grows with the side (19 px at a side of 200) unless its size was set;
    /// a label font that is set keeps its own size. Labels and the readout
    /// take the decimal point of the widget's locale() unless a label
    /// formatter writes them.
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont RESET resetLabelFont NOTIFY labelFontChanged)
    /// Where the needle stands now, in whole degrees from the scale's start
    /// (0 to 270 on the round bodies, 0 to 90 on the others, up to
    /// #sweepAngle on an Arc; the nearest, where #needleResolution is not 1),
    /// clockwise on the screen. Read only; needleMoved() tells each new
    /// position.
    Q_PROPERTY(int needlePosition READ needlePosition NOTIFY needleMoved)
    /// Coloured bands on the scale, beneath the ticks, drawn in list order
    /// (a later band covers an earlier one) and clipped to the scale.
    /// Default none. At most 256 bands; a bad band (see VelmorZone) refuses
    /// the list. Not offered to Designer, which has no editor for the type.
    Q_PROPERTY(QList<VelmorZone> zones READ zones WRITE setZones NOTIFY zonesChanged DESIGNABLE false)
    /// How far, in scale units, the value must pass a zone's boundary before
    /// #currentZone changes, so that a value hovering on a boundary does not
    /// flicker. Default 0; a negative or non-finite number is refused.
    Q_PROPERTY(double zoneHysteresis READ zoneHysteresis WRITE setZoneHysteresis NOTIFY zoneHysteresisChanged)
    /// Whether the needle and the readout take the colour of the current
    /// zone at the value (blended, where the zone blends); outside every zone
    /// they keep their own. Default false.
    Q_PROPERTY(bool zoneColoring READ zoneColoring WRITE setZoneColoring NOTIFY zoneColoringChanged)
    /// The name of the zone the value is in, empty outside every zone (or in
    /// an unnamed one). Where zones overlap, the last in #zones wins; the
    /// value enters a zone once it lies inside by #zoneHysteresis, and leaves
    /// it once it lies beyond it by more than that. A new zone list is judged
    /// afresh. The accessible description names it after the value
    /// ("87 °C, warning"). Read only; zoneChanged() tells each new name.
    Q_PROPERTY(QString currentZone READ currentZone NOTIFY zoneChanged)
    /// Smooth (antialiased) rings, ticks, needle and hub. Default true; false
    /// draws the classic aliased face.
    Q_PROPERTY(bool antialiased READ isAntialiased WRITE setAntialiased NOTIFY antialiasedChanged)
    /// The value written out on the face, in the label font in bold: below
    /// the pivot of the round and rectangular bodies, near the scale area's
    /// bottom for the others. It shows the stored value, which the needle
    /// heads for. Default false.
    Q_PROPERTY(bool showValue READ showValue WRITE setShowValue NOTIFY showValueChanged)
    /// Decimals of the readout, 0 to 15; −1 (the default) writes the value
    /// rounded to 15 significant digits, trailing zeros dropped, in plain
    /// notation from 0.0001 up to below 1E15 and in scientific notation
    /// (1.5E20) beyond. Other numbers are refused. A label formatter, when
    /// set, decides.
    Q_PROPERTY(int valueDecimals READ valueDecimals WRITE setValueDecimals NOTIFY valueDecimalsChanged)
    /// Decimals of the labels, by the rules of #valueDecimals. Default −1.
    Q_PROPERTY(int labelDecimals READ labelDecimals WRITE setLabelDecimals NOTIFY labelDecimalsChanged)
    /// A small red mark at the end of the scale a value was clamped to, until
    /// a value within the scale comes. Default false.
    Q_PROPERTY(bool showOverRange READ showOverRange WRITE setShowOverRange NOTIFY showOverRangeChanged)
    /// Whole degrees per 10 ms step of a sweep, at least 1 (less is
    /// refused). Default 1. The last step stops on the target.
    Q_PROPERTY(int animationStep READ animationStep WRITE setAnimationStep NOTIFY animationStepChanged)
    /// Where the scale of the Arc body starts, in whole degrees clockwise
    /// from 12 o'clock: −360 to 360; default 225 (lower left). The arc, its
    /// ticks, labels and caption are fitted into the square as large as they
    /// go. The other bodies keep their own arcs.
    Q_PROPERTY(int startAngle READ startAngle WRITE setStartAngle NOTIFY startAngleChanged)
    /// How far the scale of the Arc body runs, in whole degrees clockwise: 5
    /// to 360; default 270. On a full circle the last label, which would
    /// cover the first, is left out.
    Q_PROPERTY(int sweepAngle READ sweepAngle WRITE setSweepAngle NOTIFY sweepAngleChanged)
    /// The needle's resolution in degrees: it points at the whole multiple of
    /// it nearest the value's own position and sweeps in such steps. Default
    /// 1, the classic whole degrees; 0 points at the value itself; otherwise
    /// 0.01 to 90.
    Q_PROPERTY(double needleResolution READ needleResolution WRITE setNeedleResolution NOTIFY needleResolutionChanged)
    /// How long a sweep takes, in milliseconds, whatever its distance: 0 (the
    /// default) for the classic fixed rate of #animationStep degrees per
    /// 10 ms; otherwise up to 60000, rounded up to whole 10 ms steps, the
    /// needle's progress following #easingCurve and its last step landing on
    /// the value. A new value mid-move starts a new move from where the
    /// needle stands. Other numbers are refused. #meterMotion, when on,
    /// moves the needle instead.
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration NOTIFY animationDurationChanged)
    /// The progress curve of a move of #animationDuration, any QEasingCurve
    /// (its type and parameters, or a custom function). Default linear. A
    /// curve that overshoots passes the value and comes back, within the
    /// scale. A curve whose amplitude, overshoot or period is not a finite
    /// number is refused.
    Q_PROPERTY(QEasingCurve easingCurve READ easingCurve WRITE setEasingCurve NOTIFY easingCurveChanged)
    /// Whether the needle moves as a moving-coil meter's does: a damped
    /// oscillator of #meterFrequency and #meterDamping, so that it overshoots
    /// and settles on the value, stopping at the scale's ends. A new value
    /// mid-swing continues from the needle's position and speed. Default
    /// false; on, it takes the place of #animationDuration and the fixed
    /// rate.
    Q_PROPERTY(bool meterMotion READ meterMotion WRITE setMeterMotion NOTIFY meterMotionChanged)
    /// The meter's natural frequency in Hz, 0.5 to 20 (other numbers are
    /// refused). Default 2.
    Q_PROPERTY(double meterFrequency READ meterFrequency WRITE setMeterFrequency NOTIFY meterFrequencyChanged)
    /// The meter's damping ratio, 0.1 to 3 (other numbers are refused): below
    /// 1 the needle overshoots and rings, 1 is critical, above 1 it creeps.
    /// Default 0.5, an overshoot of 16 % of the way.
    Q_PROPERTY(double meterDamping READ meterDamping WRITE setMeterDamping NOTIFY meterDampingChanged)
    /// Whether the gauge only shows its value (true, the default) or the user
    /// may set it too, with the mouse, the wheel and the keys (false).
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    /// Whether crowded labels are thinned: where they would overlap each
    /// other, the readout or the caption at the current size and font, only
    /// every 2nd, 5th, 10th, 20th ... major mark keeps its label (counted
    /// from the scale's start), and the caption and the readout move clear of
    /// them. Default true; false draws every label where the classic gauge
    /// does, overlapping or not.
    Q_PROPERTY(bool labelThinning READ labelThinning WRITE setLabelThinning NOTIFY labelThinningChanged)
    /// Extra needles, drawn over the main one in list order (see
    /// VelmorNeedle); each sweeps to its value by the same motion rules as
    /// the main needle, with a motion of its own, and each step renews only
    /// the area of the needles that moved. Default none; at most 16, and a
    /// bad needle refuses the list. setNeedleValue() moves one of them. Not
    /// offered to Designer, which has no editor for the type.
    Q_PROPERTY(QList<VelmorNeedle> needles READ needles WRITE setNeedles NOTIFY needlesChanged DESIGNABLE false)
    /// How the main needle is drawn. Default Triangle, the classic needle.
    /// A number that is no NeedleStyle is refused.
    Q_PROPERTY(NeedleStyle needleStyle READ needleStyle WRITE setNeedleStyle NOTIFY needleStyleChanged)
    /// The main needle's fill, and that of the extra needles without a
    /// colour of their own. Default invalid: #strokeColor, as the classic
    /// needle; #zoneColoring takes its place inside a zone.
    Q_PROPERTY(QColor needleColor READ needleColor WRITE setNeedleColor NOTIFY needleColorChanged)
    /// The hub's fill. Default invalid: #borderInColor, as the classic hub.
    Q_PROPERTY(QColor hubColor READ hubColor WRITE setHubColor NOTIFY hubColorChanged)
    /// The picture of the needles of style Image: it points up (to 12
    /// o'clock) with #needlePivot on the gauge's pivot, and is turned to the
    /// needle's angle and scaled evenly so that its height from the pivot to
    /// its top is the needle's length. Default none, which draws those
    /// needles as triangles.
    Q_PROPERTY(QImage needleImage READ needleImage WRITE setNeedleImage NOTIFY needleImageChanged DESIGNABLE false)
    /// The point of #needleImage, in its pixels, that sits on the gauge's
    /// pivot; below its top edge and within it, else the picture is not
    /// drawn. Default (0, 0); a point that is not finite is refused.
    Q_PROPERTY(QPointF needlePivot READ needlePivot WRITE setNeedlePivot NOTIFY needlePivotChanged DESIGNABLE false)

    /// A value marked on the scale, in scale units: a small triangle in
    /// #targetColor just outside the scale at its place (held to the scale's
    /// ends), which the program moves and, while the gauge is not #readOnly,
    /// the user drags (a press near the mark drags it instead of the value,
    /// and emits targetEdited()). Default none: #hasTargetValue is false and
    /// it reads 0; resetTargetValue() takes the mark away. A NaN or infinite
    /// value is refused: "none" is the reset's, as Qt's optional settings
    /// have it, not a NaN's, which reads unequal to itself and is more often
    /// a fault than a wish to hide the mark.
    Q_PROPERTY(double targetValue READ targetValue WRITE setTargetValue RESET resetTargetValue NOTIFY targetValueChanged)
    /// Whether #targetValue is set, so that its mark shows.
    Q_PROPERTY(bool hasTargetValue READ hasTargetValue NOTIFY targetValueChanged)
    /// The target mark's colour; default blue. An invalid colour brings the
    /// default back.
    Q_PROPERTY(QColor targetColor READ targetColor WRITE setTargetColor NOTIFY targetColorChanged)
    /// Whether red marks hold the least and the largest #value set since the
    /// peaks were reset (the value asked for, as clamped: a needle that lags
    /// or overshoots is no peak); a peak holds for #peakHoldTime, then comes
    /// back towards the value at the needle's fixed rate. Default false.
    Q_PROPERTY(bool peakHold READ peakHold WRITE setPeakHold NOTIFY peakHoldChanged)
    /// How long a peak holds before it decays, in milliseconds, 0 to 600000;
    /// 0 holds it until resetPeaks(). Default 2000.
    Q_PROPERTY(int peakHoldTime READ peakHoldTime WRITE setPeakHoldTime NOTIFY peakHoldTimeChanged)
    /// Over how many seconds of the past, 0 to 3600, a thin band just outside
    /// the ticks shows the range the value covered, with a mark at its mean;
    /// default 0, none.
    Q_PROPERTY(int historySeconds READ historySeconds WRITE setHistorySeconds NOTIFY historySecondsChanged)
    /// Whether a band on the ticks' ring runs from #progressOrigin to the
    /// needle, moving with it; default false. With #zoneColoring it takes
    /// the current zone's colour.
    Q_PROPERTY(bool progressArc READ progressArc WRITE setProgressArc NOTIFY progressArcChanged)
    /// Where the progress arc starts, in scale units; default none, the
    /// scale's start (#hasProgressOrigin is false and it reads 0;
    /// resetProgressOrigin() brings it back). On a −50 …
    /// 50 scale an origin of 0 draws the band from 0 to the value on either
    /// side. A NaN or infinite origin is refused.
    Q_PROPERTY(double progressOrigin READ progressOrigin WRITE setProgressOrigin RESET resetProgressOrigin NOTIFY progressOriginChanged)
    /// Whether #progressOrigin is set; the scale's start is the origin
    /// otherwise.
    Q_PROPERTY(bool hasProgressOrigin READ hasProgressOrigin NOTIFY progressOriginChanged)
    /// The progress arc's colour; default teal. An invalid colour brings the
    /// default back.
    Q_PROPERTY(QColor progressColor READ progressColor WRITE setProgressColor NOTIFY progressColorChanged)
    /// The progress arc's radial width in pixels, 0 to 4096; 0 (the default)
    /// for the major ticks' length.
    Q_PROPERTY(int progressWidth READ progressWidth WRITE setProgressWidth NOTIFY progressWidthChanged)
    /// How values lie along the scale: VelmorWidget::Linear (the default) or
    /// VelmorWidget::Logarithmic, whose major ticks and labels stand at the powers of ten
    /// and its minor ticks at 2 … 9 times each; the needle, the zones and
    /// the pointer follow it. A logarithmic scale needs #scaleMin and
    /// #scaleMax above 0: until they are, it is held as a scale that cannot
    /// be drawn is (reported once control returns to the event loop). A
    /// number that is no ScaleType is refused.
    Q_PROPERTY(ScaleType scaleType READ scaleType WRITE setScaleType NOTIFY scaleTypeChanged)
    /// The value step between two labels of a linear scale, counted from
    /// #scaleMin; 0 (the default) puts a label at every major tick. A step
    /// that is negative, not a finite number, or makes more than 512 labels
    /// is refused.
    Q_PROPERTY(double labelStep READ labelStep WRITE setLabelStep NOTIFY labelStepChanged)
    /// Labels of the program's choosing, each a text at a value (see
    /// VelmorLabel): where any are set, the face writes them in place of the
    /// numeric labels, at their values' places on the scale (a value outside
    /// the scale is left out), thinned as those are. Default none. At most
    /// 512 labels; a bad label refuses the whole list.
    Q_PROPERTY(QList<VelmorLabel> labelTexts READ labelTexts WRITE setLabelTexts NOTIFY labelTextsChanged DESIGNABLE false)
    /// How the labels are written: VelmorWidget::Upright (the default) or
    /// VelmorWidget::AlongArc, each turned to the scale's tangent at its
    /// place and flipped on the lower half so that it reads from the left.
    /// A number that is no LabelOrientation is refused.
    Q_PROPERTY(LabelOrientation labelOrientation READ labelOrientation WRITE setLabelOrientation NOTIFY labelOrientationChanged)
    /// Where the ticks stand: VelmorWidget::Inside (the default) or
    /// VelmorWidget::Outside, pointing outwards beyond the arc the zones end
    /// on; a body other than Arc shortens its needle to keep them on the
    /// scale, an Arc fits them in. A number that is no Placement is refused.
    Q_PROPERTY(Placement tickPlacement READ tickPlacement WRITE setTickPlacement NOTIFY tickPlacementChanged)
    /// Where the labels stand: VelmorWidget::Inside the ticks (the default)
    /// or VelmorWidget::Outside, beyond their outer end; kept on the scale as
    /// #tickPlacement is.
    Q_PROPERTY(Placement labelPlacement READ labelPlacement WRITE setLabelPlacement NOTIFY labelPlacementChanged)

public:
    // The underlying type is fixed so that any number a program passes
    // (setProperty, a form file) is a value of the type, which
    // setBodyType can then refuse.
    /// The body's shape: where the scale lies and how far it sweeps.
    /// Each value is described below the class (VelmorWidget::Rectangle …).
    enum BodyType : int { Rectangle, Circle, Angle, Horizontal, Arc };
    Q_ENUM(BodyType)
    /// How a needle is drawn: the classic triangle (Triangle), a bar
    /// (Line), a narrowing wedge (Tapered), a shaft with a head (Arrow) or
    /// #needleImage (Image).
    enum NeedleStyle : int { Triangle, Line, Tapered, Arrow, Image };
    Q_ENUM(NeedleStyle)
    /// How values lie along the scale: evenly (Linear) or by their
    /// logarithm, each decade as long as the next (Logarithmic).
    enum ScaleType : int { Linear, Logarithmic };
    Q_ENUM(ScaleType)
    /// How the labels are written: upright, or turned along the arc.
    enum LabelOrientation : int { Upright, AlongArc };
    Q_ENUM(LabelOrientation)
    /// Where ticks or labels stand: inside, or outside the scale's arc.
    enum Placement : int { Inside, Outside };
    Q_ENUM(Placement)

    /// Creates the gauge with the defaults of its properties; the parent, as
    /// Qt's widgets are owned, frees it.
    explicit VelmorWidget(QWidget* parent = nullptr);
    /// Frees the gauge. A slot may delete the widget from any of its
    /// signals: what is still at work is freed once control is back in the
    /// event loop.
    ~VelmorWidget() override;

    // Each returns the property of its name, as set (a held scale included)
    // or by default.
    /// Returns #value.
    double value() const;
    /// Returns #scaleMin.
    double scaleMin() const;
    /// Returns #scaleMax.
    double scaleMax() const;
    /// Returns #majorStep.
    double majorStep() const;
    /// Returns #minorStep.
    double minorStep() const;
    /// Returns #unit.
    QString unit() const;
    /// Returns #bodyType.
    BodyType bodyType() const;
    /// Returns #animated.
    bool isAnimated() const;
    /// Returns #borderInColor: the colour set, or the palette's.
    QColor borderInColor() const;
    /// Returns #borderOutColor: the colour set, or the palette's.
    QColor borderOutColor() const;
    /// Returns #lineInColor: the colour set, or the palette's.
    QColor lineInColor() const;
    /// Returns #lineMedColor: the colour set, or the palette's.
    QColor lineMedColor() const;
    /// Returns #lineOutColor: the colour set, or the palette's.
    QColor lineOutColor() const;
    /// Returns #scaleColor: the colour set, or the palette's.
    QColor scaleColor() const;
    /// Returns #strokeColor: the colour set, or the palette's.
    QColor strokeColor() const;
    /// Returns #labelFont: the font set, or the one taken from the widget's.
    QFont labelFont() const;
    /// Returns #needlePosition.
    int needlePosition() const;
    /// Returns #antialiased.
    bool isAntialiased() const;
    /// Returns #zones.
    QList<VelmorZone> zones() const;
    /// Returns #showValue.
    bool showValue() const;
    /// Returns #valueDecimals.
    int valueDecimals() const;
    /// Returns #labelDecimals.
    int labelDecimals() const;
    /// Returns #showOverRange.
    bool showOverRange() const;
    /// Returns #animationStep.
    int animationStep() const;
    /// Returns #startAngle.
    int startAngle() const;
    /// Returns #sweepAngle.
    int sweepAngle() const;
    /// Returns #needleResolution.
    double needleResolution() const;
    /// Returns #labelThinning.
    bool labelThinning() const;
    /// Returns #zoneHysteresis.
    double zoneHysteresis() const;
    /// Returns #zoneColoring.
    bool zoneColoring() const;
    /// Returns #currentZone.
    QString currentZone() const;
    /// Returns #animationDuration.
    int animationDuration() const;
    /// Returns #easingCurve.
    QEasingCurve easingCurve() const;
    /// Returns #meterMotion.
    bool meterMotion() const;
    /// Returns #meterFrequency.
    double meterFrequency() const;
    /// Returns #meterDamping.
    double meterDamping() const;
    /// Returns #needles, with the values they hold within the scale.
    QList<VelmorNeedle> needles() const;
    /// Returns #needleStyle.
    NeedleStyle needleStyle() const;
    /// Returns #needleColor.
    QColor needleColor() const;
    /// Returns #hubColor.
    QColor hubColor() const;
    /// Returns #needleImage.
    QImage needleImage() const;
    /// Returns #needlePivot.
    QPointF needlePivot() const;
    /// Returns #targetValue.
    double targetValue() const;
    /// Returns #hasTargetValue.
    bool hasTargetValue() const;
    /// Returns #targetColor.
    QColor targetColor() const;
    /// Returns #peakHold.
    bool peakHold() const;
    /// Returns #peakHoldTime.
    int peakHoldTime() const;
    /// Returns #historySeconds.
    int historySeconds() const;
    /// Returns #progressArc.
    bool progressArc() const;
    /// Returns #progressOrigin.
    double progressOrigin() const;
    /// Returns #hasProgressOrigin.
    bool hasProgressOrigin() const;
    /// Returns #progressColor.
    QColor progressColor() const;
    /// Returns #progressWidth.
    int progressWidth() const;
    /// Returns #scaleType.
    ScaleType scaleType() const;
    /// Returns #labelStep.
    double labelStep() const;
    /// Returns #labelTexts.
    QList<VelmorLabel> labelTexts() const;
    /// Returns #labelOrientation.
    LabelOrientation labelOrientation() const;
    /// Returns #tickPlacement.
    Placement tickPlacement() const;
    /// Returns #labelPlacement.
    Placement labelPlacement() const;
    /// Returns #readOnly.
    bool isReadOnly() const;

    /// Writes the labels and the readout: called with each value, it returns
    /// the text to show (a unit, a thousands separator ...). An empty
    /// function (the default) brings back the decimals rules. A formatter
    /// that throws is reported once (a warning and errorOccurred) and the
    /// values it fails on are written by the decimals rules.
    using Formatter = std::function<QString(double value)>;
    /// Sets the Formatter that writes the labels and the readout, and
    /// redraws the face; an empty one brings back #labelDecimals and
    /// #valueDecimals. A formatter that fails on the texts it is first given
    /// is refused (a warning and errorOccurred()), and the one before stays.
    void setLabelFormatter(Formatter formatter);

    /// The largest side the gauge takes, in pixels (4096); a larger widget
    /// shows the gauge at this side, centred.
    static int maximumSide();

    /// 200 × 200 pixels.
    QSize sizeHint() const override;
    /// 64 × 64 pixels: small enough for a dense dashboard, large enough
    /// that labels and needle still read.
    QSize minimumSizeHint() const override;
    /// True: the gauge is square.
    bool hasHeightForWidth() const override;
    /// The width, for a square.
    int heightForWidth(int width) const override;

public Q_SLOTS:
    /// Sets #value: clamped to the scale, then the needle sweeps or jumps
    /// there. A value that is not a finite number is refused.
    void setValue(double value);
    // Sets both limits at once, so that no equal pair is ever passed through.
    /// Sets #scaleMin and #scaleMax at once, so that no equal pair is ever
    /// passed through; rangeChanged() is emitted once.
    void setRange(double scaleMin, double scaleMax);
    /// Sets #scaleMin; a limit that is not a finite number is refused.
    void setScaleMin(double scaleMin);
    /// Sets #scaleMax; a limit that is not a finite number is refused.
    void setScaleMax(double scaleMax);
    /// Sets #majorStep; zero or a non-finite step is refused.
    void setMajorStep(double step);
    /// Sets #minorStep; zero or a non-finite step is refused.
    void setMinorStep(double step);
    /// Sets #unit.
    void setUnit(const QString& unit);
    /// Sets #bodyType; a number that is no BodyType is refused.
    void setBodyType(VelmorWidget::BodyType bodyType);
    /// Sets #animated.
    void setAnimated(bool animated);
    /// Sets #borderInColor; an invalid colour follows the palette again.
    void setBorderInColor(const QColor& color);
    /// Sets #borderOutColor; an invalid colour follows the palette again.
    void setBorderOutColor(const QColor& color);
    /// Sets #lineInColor; an invalid colour follows the palette again.
    void setLineInColor(const QColor& color);
    /// Sets #lineMedColor; an invalid colour follows the palette again.
    void setLineMedColor(const QColor& color);
    /// Sets #lineOutColor; an invalid colour follows the palette again.
    void setLineOutColor(const QColor& color);
    /// Sets #scaleColor; an invalid colour follows the palette again.
    void setScaleColor(const QColor& color);
    /// Sets #strokeColor; an invalid colour follows the palette again.
    void setStrokeColor(const QColor& color);
    /// #borderInColor follows the palette again.
    void resetBorderInColor();
    /// #borderOutColor follows the palette again.
    void resetBorderOutColor();
    /// #lineInColor follows the palette again.
    void resetLineInColor();
    /// #lineMedColor follows the palette again.
    void resetLineMedColor();
    /// #lineOutColor follows the palette again.
    void resetLineOutColor();
    /// #scaleColor follows the palette again.
    void resetScaleColor();
    /// #strokeColor follows the palette again.
    void resetStrokeColor();
    /// Sets #labelFont, which then keeps its own size.
    void setLabelFont(const QFont& font);
    /// #labelFont follows the widget's font again.
    void resetLabelFont();
    /// Sets #antialiased.
    void setAntialiased(bool antialiased);
    /// Sets #zones; a list of more than 256 bands, or with a bad band, is
    /// refused whole.
    void setZones(const QList<VelmorZone>& zones);
    /// Sets #showValue.
    void setShowValue(bool show);
    /// Sets #valueDecimals; a number outside −1 … 15 is refused.
    void setValueDecimals(int decimals);
    /// Sets #labelDecimals; a number outside −1 … 15 is refused.
    void setLabelDecimals(int decimals);
    /// Sets #showOverRange.
    void setShowOverRange(bool show);
    /// Sets #animationStep; fewer than 1 degree is refused.
    void setAnimationStep(int degrees);
    /// Sets #startAngle; beyond a full turn either way is refused.
    void setStartAngle(int degrees);
    /// Sets #sweepAngle; outside 5 … 360 degrees is refused.
    void setSweepAngle(int degrees);
    /// Sets #needleResolution; a number other than 0 and 0.01 … 90 is
    /// refused.
    void setNeedleResolution(double degrees);
    /// Sets #labelThinning.
    void setLabelThinning(bool thinning);
    /// Sets #zoneHysteresis; a negative or non-finite number is refused.
    void setZoneHysteresis(double hysteresis);
    /// Sets #zoneColoring.
    void setZoneColoring(bool coloring);
    /// Sets #animationDuration; a number outside 0 … 60000 is refused.
    void setAnimationDuration(int milliseconds);
    /// Sets #easingCurve; a parameter that is not a finite number is refused.
    void setEasingCurve(const QEasingCurve& curve);
    /// Sets #meterMotion.
    void setMeterMotion(bool on);
    /// Sets #meterFrequency; a number outside 0.5 … 20 is refused.
    void setMeterFrequency(double hertz);
    /// Sets #meterDamping; a number outside 0.1 … 3 is refused.
    void setMeterDamping(double ratio);
    /// Sets #scaleType; a number that is no ScaleType is refused.
    void setScaleType(VelmorWidget::ScaleType scaleType);
    /// Sets #labelStep; a step below 0, not finite, or making more than 512
    /// labels is refused.
    void setLabelStep(double step);
    /// Sets #labelTexts; a bad label (see VelmorLabel), or more than 512,
    /// refuses the whole list.
    void setLabelTexts(const QList<VelmorLabel>& labels);
    /// Sets #labelOrientation; a number that is no LabelOrientation is
    /// refused.
    void setLabelOrientation(VelmorWidget::LabelOrientation orientation);
    /// Sets #tickPlacement; a number that is no Placement is refused.
    void setTickPlacement(VelmorWidget::Placement placement);
    /// Sets #labelPlacement; a number that is no Placement is refused.
    void setLabelPlacement(VelmorWidget::Placement placement);
    /// Sets #readOnly.
    void setReadOnly(bool readOnly);
    /// Sets #needles; more than 16, or a bad needle, is refused.
    void setNeedles(const QList<VelmorNeedle>& needles);
    /// Moves the extra needle at index (from 0) to value, leaving the list
    /// as it is otherwise; an index outside #needles or a value that is not
    /// a finite number is refused.
    void setNeedleValue(int index, double value);
    /// Sets #needleStyle; a number that is no NeedleStyle is refused.
    void setNeedleStyle(VelmorWidget::NeedleStyle style);
    /// Sets #needleColor; an invalid colour brings the classic one back.
    void setNeedleColor(const QColor& color);
    /// Sets #hubColor; an invalid colour brings the classic one back.
    void setHubColor(const QColor& color);
    /// Sets #needleImage.
    void setNeedleImage(const QImage& image);
    /// Sets #needlePivot.
    void setNeedlePivot(const QPointF& pivot);
    /// Sets #targetValue; NaN or infinity is refused.
    void setTargetValue(double value);
    /// Takes the target mark away.
    void resetTargetValue();
    /// Sets #targetColor.
    void setTargetColor(const QColor& color);
    /// Sets #peakHold.
    void setPeakHold(bool hold);
    /// Sets #peakHoldTime; outside 0 … 600000 it is refused.
    void setPeakHoldTime(int milliseconds);
    /// Puts both peaks on the value.
    void resetPeaks();
    /// Sets #historySeconds; outside 0 … 3600 it is refused.
    void setHistorySeconds(int seconds);
    /// Sets #progressArc.
    void setProgressArc(bool on);
    /// Sets #progressOrigin; NaN or infinity is refused.
    void setProgressOrigin(double origin);
    /// Brings back the scale's start as #progressOrigin.
    void resetProgressOrigin();
    /// Sets #progressColor.
    void setProgressColor(const QColor& color);
    /// Sets #progressWidth; outside 0 … 4096 it is refused.
    void setProgressWidth(int width);

Q_SIGNALS:
    /// The stored value changed (after clamping to the scale), to value.
    void valueChanged(double value);
    /// The scale's limits changed to scaleMin … scaleMax (#scaleMin,
    /// #scaleMax), once for setRange().
    void rangeChanged(double scaleMin, double scaleMax);
    /// #majorStep changed to step.
    void majorStepChanged(double step);
    /// #minorStep changed to step.
    void minorStepChanged(double step);
    /// #unit changed to unit.
    void unitChanged(const QString& unit);
    /// #bodyType changed to bodyType.
    void bodyTypeChanged(VelmorWidget::BodyType bodyType);
    /// #animated changed to animated.
    void animatedChanged(bool animated);
    /// One of the seven colours changed, set or taken from a new palette.
    void colorsChanged();
    /// #labelFont changed to font, set or taken from a new widget font.
    void labelFontChanged(const QFont& font);
    /// The needle was drawn at a new position, in whole degrees from the
    /// scale's start: each step of a sweep.
    void needleMoved(int position);
    /// The needle came to rest at position, in whole degrees from the
    /// scale's start.
    void needleArrived(int position);
    /// A setting was refused, a held scale still cannot be drawn, or the
    /// label formatter failed; message says why. The same text goes to
    /// qWarning(), after "VelmorWidget: ".
    void errorOccurred(const QString& message);
    /// The user set the value to value (pointer, wheel or keys), after
    /// valueChanged().
    void valueEdited(double value);
    /// #antialiased changed to antialiased.
    void antialiasedChanged(bool antialiased);
    /// #zones changed to zones.
    void zonesChanged(const QList<VelmorZone>& zones);
    /// #showValue changed to show.
    void showValueChanged(bool show);
    /// #valueDecimals changed to decimals.
    void valueDecimalsChanged(int decimals);
    /// #labelDecimals changed to decimals.
    void labelDecimalsChanged(int decimals);
    /// #showOverRange changed to show.
    void showOverRangeChanged(bool show);
    /// #animationStep changed to degrees.
    void animationStepChanged(int degrees);
    /// #startAngle changed to degrees.
    void startAngleChanged(int degrees);
    /// #sweepAngle changed to degrees.
    void sweepAngleChanged(int degrees);
    /// #needleResolution changed to degrees.
    void needleResolutionChanged(double degrees);
    /// #labelThinning changed to thinning.
    void labelThinningChanged(bool thinning);
    /// #zoneHysteresis changed to hysteresis.
    void zoneHysteresisChanged(double hysteresis);
    /// #zoneColoring changed to coloring.
    void zoneColoringChanged(bool coloring);
    /// The value entered a zone of another name, or left every named zone
    /// (name is then empty): #currentZone changed to name. Assistive tools
    /// hear of it as a change of the accessible description.
    void zoneChanged(const QString& name);
    /// #animationDuration changed to milliseconds.
    void animationDurationChanged(int milliseconds);
    /// #easingCurve changed to curve.
    void easingCurveChanged(const QEasingCurve& curve);
    /// #meterMotion changed to on.
    void meterMotionChanged(bool on);
    /// #meterFrequency changed to hertz.
    void meterFrequencyChanged(double hertz);
    /// #meterDamping changed to ratio.
    void meterDampingChanged(double ratio);
    /// #scaleType changed to scaleType.
    void scaleTypeChanged(VelmorWidget::ScaleType scaleType);
    /// #labelStep changed to step.
    void labelStepChanged(double step);
    /// #labelTexts changed to labels.
    void labelTextsChanged(const QList<VelmorLabel>& labels);
    /// #labelOrientation changed to orientation.
    void labelOrientationChanged(VelmorWidget::LabelOrientation orientation);
    /// #tickPlacement changed to placement.
    void tickPlacementChanged(VelmorWidget::Placement placement);
    /// #labelPlacement changed to placement.
    void labelPlacementChanged(VelmorWidget::Placement placement);
    /// #readOnly changed to readOnly.
    void readOnlyChanged(bool readOnly);
    /// #needles changed to needles: the list, or one needle's value.
    void needlesChanged(const QList<VelmorNeedle>& needles);
    /// The extra needle at index has the new value value (held to the
    /// scale), by setNeedleValue() or a new scale.
    void needleValueChanged(int index, double value);
    /// #needleStyle changed to style.
    void needleStyleChanged(VelmorWidget::NeedleStyle style);
    /// #needleColor changed to color.
    void needleColorChanged(const QColor& color);
    /// #hubColor changed to color.
    void hubColorChanged(const QColor& color);
    /// #needleImage changed to image.
    void needleImageChanged(const QImage& image);
    /// #needlePivot changed to pivot.
    void needlePivotChanged(const QPointF& pivot);
    /// #targetValue (or #hasTargetValue) changed to value (0 once taken
    /// away).
    void targetValueChanged(double value);
    /// The user dragged the target mark to value.
    void targetEdited(double value);
    /// #targetColor changed to color.
    void targetColorChanged(const QColor& color);
    /// #peakHold changed to hold.
    void peakHoldChanged(bool hold);
    /// #peakHoldTime changed to milliseconds.
    void peakHoldTimeChanged(int milliseconds);
    /// #historySeconds changed to seconds.
    void historySecondsChanged(int seconds);
    /// #progressArc changed to on.
    void progressArcChanged(bool on);
    /// #progressOrigin (or #hasProgressOrigin) changed to origin (0 once it
    /// is the scale's start again).
    void progressOriginChanged(double origin);
    /// #progressColor changed to color.
    void progressColorChanged(const QColor& color);
    /// #progressWidth changed to width.
    void progressWidthChanged(int width);

protected:
    /// Shows the gauge's last frame, centred; beside the square, and outside
    /// a round body, what lies beneath the widget shows.
    void paintEvent(QPaintEvent* event) override;
    /// Sizes the gauge to the smaller side, which redraws its face.
    void resizeEvent(QResizeEvent* event) override;
    /// Follows a new palette, font, style, enabled state or locale: the
    /// colours, the label font and the numbers' decimal point that are not
    /// set.
    void changeEvent(QEvent* event) override;
    /// Follows the device pixel ratio where it may have changed: as the
    /// widget is shown or given another parent, and on a new screen or
    /// ratio; a paint does not ask for it.
    bool event(QEvent* event) override;
    /// While not #readOnly: sets the value at the pointer's angle, or, near
    /// the target mark, drags the target.
    void mousePressEvent(QMouseEvent* event) override;
    /// While not #readOnly: a drag sets the value at the pointer's angle.
    void mouseMoveEvent(QMouseEvent* event) override;
    /// While not #readOnly: steps the value by #minorStep.
    void wheelEvent(QWheelEvent* event) override;
    /// While not #readOnly: arrows step by #minorStep, Page Up and Down by
    /// #majorStep, Home and End go to the scale's ends.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class VelmorWidgetPrivate;
    std::unique_ptr<VelmorWidgetPrivate> d;
};

/// \var VelmorWidget::Rectangle
/// A square body; the scale sweeps 270°, clockwise from the lower left
/// (3π/4) to the lower right, around the centre.
/// \var VelmorWidget::Circle
/// A round body; the scale sweeps 270° as on #Rectangle.
/// \var VelmorWidget::Angle
/// A quarter dial with its pivot near the lower right corner; the scale
/// sweeps 90°, clockwise from the left to the top.
/// \var VelmorWidget::Horizontal
/// A body whose scale sweeps 90° above a pivot below the centre, clockwise
/// from the upper left to the upper right.
/// \var VelmorWidget::Arc
/// A square body whose scale runs along an arc of its own, #startAngle and
/// #sweepAngle, fitted into the square as large as it goes.
/// \var VelmorWidget::Linear
/// Values lie evenly along the scale, the classic gauge's scale.
/// \var VelmorWidget::Inside
/// Inside the scale's arc, the classic face: the ticks from the needle
/// tip's circle outwards, the labels within them.
/// \var VelmorWidget::Outside
/// Outside the scale's arc: the ticks beyond the arc the zones end on, the
/// labels beyond the ticks.
/// \var VelmorWidget::Upright
/// Labels are written upright, the classic face.
/// \var VelmorWidget::AlongArc
/// Labels are turned to the scale's tangent at their places, those on the
/// lower half flipped so that each reads from the left.
/// \var VelmorWidget::Logarithmic
/// Values lie by their logarithm, each power of ten as far from the next;
/// the limits must be above 0.
