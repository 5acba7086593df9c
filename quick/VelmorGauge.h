// VelmorGauge: the Velmor needle gauge as a Qt Quick item (import Velmor).
//
//     import QtQuick
//     import Velmor
//     VelmorGauge {
//         scaleMin: 0; scaleMax: 120; unit: "km/h"
//         value: slider.value
//     }
//
// The same settings, slots and signals as VelmorWidget, with the same
// defaults and refusals: both are built on one host of the gauge. The
// gauge is as large as the smaller of the item's width and height (at most
// maximumSide pixels) and centred in it; beside the square and outside a
// round body the items beneath show. Its face is drawn by the gauge
// itself, in the window's device pixels, into one image that the scene graph
// shows; a needle step renews only the part of that image it changed.
//
// A setting the gauge cannot draw (equal limits, a zero or non-finite step, a
// non-finite value) is refused before anything changes: the item keeps its
// settings and picture, prints a warning and emits errorOccurred(). Nothing
// throws into the QML engine.
//
// Assistive tools see a progress bar (a dial while the user may set it)
// named by the unit, its description the value and the unit, and Qt Quick's
// value interface: the value, the scale's lower and upper end and the minor
// step.
//
// The program may run a QGuiApplication or a QApplication: the gauge draws
// on a hidden window of the class library's, which needs no widget.
#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QImage>
#include <QJSValue>
#include <QLocale>
#include <QMetaObject>
#include <QPalette>
#include <QPointF>
#include <QPointer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QRect>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace gauge {
class TVelmor;
}

class VelmorGauge : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The value shown; clamped to the scale. Default 0.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    // The value at the scale's start and end. Default 0 and 50. They may run
    // downwards (scaleMin > scaleMax) but never be equal.
    Q_PROPERTY(double scaleMin READ scaleMin WRITE setScaleMin NOTIFY rangeChanged)
    Q_PROPERTY(double scaleMax READ scaleMax WRITE setScaleMax NOTIFY rangeChanged)
    // The value step between major ticks and labels. Default 10; not 0.
    Q_PROPERTY(double majorStep READ majorStep WRITE setMajorStep NOTIFY majorStepChanged)
    // The value step between minor ticks. Default 1; not 0.
    Q_PROPERTY(double minorStep READ minorStep WRITE setMinorStep NOTIFY minorStepChanged)
    // The unit caption, also the accessible name (Accessible.name). Default "V".
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
    // The body's shape. Default VelmorGauge.Rectangle.
    Q_PROPERTY(BodyType bodyType READ bodyType WRITE setBodyType NOTIFY bodyTypeChanged)
    // Whether the needle sweeps to a new value (animationStep degrees per
    // 10 ms, over animationDuration, or as a meter) or jumps there. Default
    // true; off, the needle follows each value at once, so that a Behavior
    // on value moves it frame by frame.
    Q_PROPERTY(bool animated READ isAnimated WRITE setAnimated NOTIFY animatedChanged)
    // The body's colours. By default the item's palette's (Item.palette: its
    // own, an ancestor's, the window's or the application's), as the widget
    // takes them: the inner frame from Dark, the outer frame and the
    // outlines from Shadow, the scale's face from Base, ticks, labels and
    // needle from Text. A default colour follows the palette when it
    // changes; a colour that is set stays. An invalid colour (undefined)
    // brings the default back.
    Q_PROPERTY(QColor borderInColor READ borderInColor WRITE setBorderInColor RESET resetBorderInColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor borderOutColor READ borderOutColor WRITE setBorderOutColor RESET resetBorderOutColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lineInColor READ lineInColor WRITE setLineInColor RESET resetLineInColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lineMedColor READ lineMedColor WRITE setLineMedColor RESET resetLineMedColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lineOutColor READ lineOutColor WRITE setLineOutColor RESET resetLineOutColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor scaleColor READ scaleColor WRITE setScaleColor RESET resetScaleColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor RESET resetStrokeColor NOTIFY colorsChanged)
    // The font of the labels and the caption. By default the item's font, at
    // a pixel size that grows with the side (19 px at a side of 200) unless
    // its size was set; a label font that is set keeps its own size.
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont RESET resetLabelFont NOTIFY labelFontChanged)
    // The item's font, as a control's: the application's until it is set.
    // The labels take it where labelFont is not set.
    Q_PROPERTY(QFont font READ font WRITE setFont RESET resetFont NOTIFY fontChanged)
    // The locale whose decimal point the labels, the readout and the
    // accessible value take, where no label formatter writes them: the
    // default locale (QLocale::setDefault) until it is set.
    Q_PROPERTY(QLocale locale READ locale WRITE setLocale RESET resetLocale NOTIFY localeChanged)
    // Where the needle stands now, in whole degrees from the scale's start
    // (the nearest, where needleResolution is not 1).
    Q_PROPERTY(int needlePosition READ needlePosition NOTIFY needleMoved)
    // The largest side the gauge takes, in device pixels.
    Q_PROPERTY(int maximumSide READ maximumSide CONSTANT)
    // Coloured bands on the scale, beneath the ticks, drawn in list order and
    // clipped to the scale: a list of { from, to, color, width, color2, name }
    // objects, from and to in scale units (either order), color red and
    // width 0 (as long as the major ticks; otherwise pixels outwards from the
    // needle tip's circle) where left out; color2, where given, blends the
    // band along the arc from color at its from end to color2 at its to end;
    // name is told by currentZone. Default none.
    Q_PROPERTY(QVariantList zones READ zones WRITE setZones NOTIFY zonesChanged)
    // How far, in scale units, the value must pass a zone's boundary before
    // currentZone changes. Default 0; negative or non-finite is refused.
    Q_PROPERTY(double zoneHysteresis READ zoneHysteresis WRITE setZoneHysteresis NOTIFY zoneHysteresisChanged)
    // Whether the needle and the readout take the current zone's colour.
    // Default false.
    Q_PROPERTY(bool zoneColoring READ zoneColoring WRITE setZoneColoring NOTIFY zoneColoringChanged)
    // The name of the zone the value is in (the last in zones where they
    // overlap), empty outside every named zone; Accessible.description names
    // it after the value. Read only.
    Q_PROPERTY(QString currentZone READ currentZone NOTIFY zoneChanged)
    // Smooth (antialiased) rings, ticks, needle and hub. Default true; Qt
    // Quick's own Item.antialiasing sets it too.
    Q_PROPERTY(bool antialiased READ isAntialiased WRITE setAntialiased NOTIFY antialiasedChanged)
    // The value written out on the face. Default false.
    Q_PROPERTY(bool showValue READ showValue WRITE setShowValue NOTIFY showValueChanged)
    // Decimals of the readout and of the labels, 0 to 15; −1 (the default)
    // writes the shortest exact text. A label formatter, when set, decides.
    Q_PROPERTY(int valueDecimals READ valueDecimals WRITE setValueDecimals NOTIFY valueDecimalsChanged)
    Q_PROPERTY(int labelDecimals READ labelDecimals WRITE setLabelDecimals NOTIFY labelDecimalsChanged)
    // A small red mark at the end of the scale a value was clamped to, until
    // a value within the scale comes. Default false.
    Q_PROPERTY(bool showOverRange READ showOverRange WRITE setShowOverRange NOTIFY showOverRangeChanged)
    // Whole degrees per 10 ms step of a sweep, at least 1. Default 1.
    Q_PROPERTY(int animationStep READ animationStep WRITE setAnimationStep NOTIFY animationStepChanged)
    // The arc of the Arc body, in whole degrees clockwise from 12 o'clock:
    // where its scale starts (-360 to 360; default 225, lower left) and how
    // far it runs (5 to 360; default 270). The arc, its ticks, labels and
    // caption are fitted into the square as large as they go; on a full
    // circle the last label, which would cover the first, is left out. The
    // other bodies keep their own arcs.
    Q_PROPERTY(int startAngle READ startAngle WRITE setStartAngle NOTIFY startAngleChanged)
    Q_PROPERTY(int sweepAngle READ sweepAngle WRITE setSweepAngle NOTIFY sweepAngleChanged)
    // The needle's resolution in degrees: it points at the whole multiple of
    // it nearest the value's own position and sweeps in such steps. Default
    // 1, the classic whole degrees; 0 points at the value itself; otherwise
    // 0.01 to 90.
    Q_PROPERTY(double needleResolution READ needleResolution WRITE setNeedleResolution NOTIFY needleResolutionChanged)
    // How long a sweep takes in milliseconds, whatever its distance: 0 (the
    // default) for the fixed rate, otherwise up to 60000, following
    // easingCurve (easingCurve.type: Easing.OutQuad, its amplitude,
    // overshoot and period as a PropertyAnimation's). A moving-coil meter
    // instead: meterMotion, of meterFrequency (Hz, 0.5 to 20; default 2) and
    // meterDamping (0.1 to 3; default 0.5).
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration NOTIFY animationDurationChanged)
    Q_PROPERTY(QEasingCurve easingCurve READ easingCurve WRITE setEasingCurve NOTIFY easingCurveChanged)
    Q_PROPERTY(bool meterMotion READ meterMotion WRITE setMeterMotion NOTIFY meterMotionChanged)
    Q_PROPERTY(double meterFrequency READ meterFrequency WRITE setMeterFrequency NOTIFY meterFrequencyChanged)
    Q_PROPERTY(double meterDamping READ meterDamping WRITE setMeterDamping NOTIFY meterDampingChanged)
    // Whether the user may set the value by pressing or dragging (mouse or
    // touch), the wheel and the keys (arrows, Page Up and Down, Home, End).
    // Default true: the gauge only shows.
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    // Writes the labels and the readout: a function called with each value
    // that returns the text to show, function (v) { return v + " %" }.
    // undefined or null (the default) brings back the decimals rules. A
    // function that throws is reported once (a warning and errorOccurred)
    // and the values it fails on are written by the decimals rules.
    Q_PROPERTY(QJSValue labelFormatter READ labelFormatter WRITE setLabelFormatter NOTIFY labelFormatterChanged)
    // Whether crowded labels are thinned: where they would overlap each
    // other, the readout or the caption at the current size and font, only
    // every 2nd, 5th, 10th, 20th ... major mark keeps its label (counted
    // from the scale's start), and the caption and the readout move clear of
    // them. Default true; false draws every label where the classic gauge
    // does, overlapping or not.
    Q_PROPERTY(bool labelThinning READ labelThinning WRITE setLabelThinning NOTIFY labelThinningChanged)
    // Extra needles, drawn over the main one in list order: a list of
    // { value, color, length, width, style } objects, value in scale units
    // (needed), color the main needle's, length and width 0 (the main
    // needle's length, the style's classic width; otherwise pixels) and
    // style Triangle where left out. Each sweeps to its value by the main
    // needle's motion rules. At most 16; setNeedleValue moves one. Default
    // none.
    Q_PROPERTY(QVariantList needles READ needles WRITE setNeedles NOTIFY needlesChanged)
    // How the main needle is drawn. Default Triangle, the classic needle.
    Q_PROPERTY(NeedleStyle needleStyle READ needleStyle WRITE setNeedleStyle NOTIFY needleStyleChanged)
    // The main needle's fill, and that of the extra needles without one of
    // their own; invalid (the default) for the classic colour.
    Q_PROPERTY(QColor needleColor READ needleColor WRITE setNeedleColor NOTIFY needleColorChanged)
    // The hub's fill; invalid (the default) for the classic colour.
    Q_PROPERTY(QColor hubColor READ hubColor WRITE setHubColor NOTIFY hubColorChanged)
    // The picture of the Image style, pointing up, turned to the needle's
    // angle and scaled so that its height above needlePivot is the
    // needle's length. Default none (Image needles draw as triangles).
    Q_PROPERTY(QImage needleImage READ needleImage WRITE setNeedleImage NOTIFY needleImageChanged)
    // The point of needleImage, in its pixels, on the gauge's pivot.
    Q_PROPERTY(QPointF needlePivot READ needlePivot WRITE setNeedlePivot NOTIFY needlePivotChanged)

    // Markers. targetValue (scale units; none by default: hasTargetValue is
    // false and it reads 0; assigning undefined takes it away) is a
    // triangle in targetColor outside the scale, which the user drags while
    // not readOnly (targetEdited). peakHold keeps red marks at the least and
    // largest value for peakHoldTime ms (0: until resetPeaks()), then lets
    // them decay. historySeconds (0: off) shows the range of the last so many
    // seconds as a band with a mark at its mean. progressArc draws a band in
    // progressColor, progressWidth pixels wide (0: the major ticks' length),
    // from progressOrigin (undefined: the scale's start; hasProgressOrigin
    // tells) to the needle.
    Q_PROPERTY(double targetValue READ targetValue WRITE setTargetValue RESET resetTargetValue NOTIFY targetValueChanged)
    Q_PROPERTY(bool hasTargetValue READ hasTargetValue NOTIFY targetValueChanged)
    Q_PROPERTY(QColor targetColor READ targetColor WRITE setTargetColor NOTIFY targetColorChanged)
    Q_PROPERTY(bool peakHold READ peakHold WRITE setPeakHold NOTIFY peakHoldChanged)
    Q_PROPERTY(int peakHoldTime READ peakHoldTime WRITE setPeakHoldTime NOTIFY peakHoldTimeChanged)
    Q_PROPERTY(int historySeconds READ historySeconds WRITE setHistorySeconds NOTIFY historySecondsChanged)
    Q_PROPERTY(bool progressArc READ progressArc WRITE setProgressArc NOTIFY progressArcChanged)
    Q_PROPERTY(double progressOrigin READ progressOrigin WRITE setProgressOrigin RESET resetProgressOrigin NOTIFY progressOriginChanged)
    Q_PROPERTY(bool hasProgressOrigin READ hasProgressOrigin NOTIFY progressOriginChanged)
    Q_PROPERTY(QColor progressColor READ progressColor WRITE setProgressColor NOTIFY progressColorChanged)
    Q_PROPERTY(int progressWidth READ progressWidth WRITE setProgressWidth NOTIFY progressWidthChanged)
    // How values lie along the scale: VelmorGauge.Linear (the default) or
    // VelmorGauge.Logarithmic (ticks and labels at the powers of ten, which
    // needs scaleMin and scaleMax above 0; held until they are), and the
    // labels' own step on a linear scale (0, the default: at every major
    // tick).
    Q_PROPERTY(ScaleType scaleType READ scaleType WRITE setScaleType NOTIFY scaleTypeChanged)
    Q_PROPERTY(double labelStep READ labelStep WRITE setLabelStep NOTIFY labelStepChanged)
    // Labels of the program's choosing, [{ value: 0, text: "empty" }, …],
    // written in place of the numeric labels; none by default.
    Q_PROPERTY(QVariantList labelTexts READ labelTexts WRITE setLabelTexts NOTIFY labelTextsChanged)
    // VelmorGauge.Upright (the default) or VelmorGauge.AlongArc: the labels
    // turned along the scale, readable on its lower half too.
    Q_PROPERTY(LabelOrientation labelOrientation READ labelOrientation WRITE setLabelOrientation NOTIFY labelOrientationChanged)
    // VelmorGauge.Inside (the default) or VelmorGauge.Outside: the ticks
    // beyond the scale's arc, the labels beyond the ticks, kept on the
    // scale by a shorter needle (an Arc by its fit).
    Q_PROPERTY(Placement tickPlacement READ tickPlacement WRITE setTickPlacement NOTIFY tickPlacementChanged)
    Q_PROPERTY(Placement labelPlacement READ labelPlacement WRITE setLabelPlacement NOTIFY labelPlacementChanged)

public:
    // The underlying type is fixed so that any number QML passes is a value
    // of the type, which setBodyType can then refuse.
    enum BodyType : int { Rectangle, Circle, Angle, Horizontal, Arc };
    Q_ENUM(BodyType)
    // How a needle is drawn, as VelmorWidget::NeedleStyle.
    enum NeedleStyle : int { Triangle, Line, Tapered, Arrow, Image };
    Q_ENUM(NeedleStyle)
    enum ScaleType : int { Linear, Logarithmic };
    Q_ENUM(ScaleType)
    enum LabelOrientation : int { Upright, AlongArc };
    Q_ENUM(LabelOrientation)
    enum Placement : int { Inside, Outside };
    Q_ENUM(Placement)

    // Creates the gauge at the implicit size of 200 × 200; the parent item
    // owns it, as Qt Quick's items are owned.
    explicit VelmorGauge(QQuickItem* parent = nullptr);
    ~VelmorGauge() override;

    double value() const;
    double scaleMin() const;
    double scaleMax() const;
    double majorStep() const;
    double minorStep() const;
    QString unit() const;
    BodyType bodyType() const;
    bool isAnimated() const;
    QColor borderInColor() const;
    QColor borderOutColor() const;
    QColor lineInColor() const;
    QColor lineMedColor() const;
    QColor lineOutColor() const;
    QColor scaleColor() const;
    QColor strokeColor() const;
    QFont labelFont() const;
    int needlePosition() const;
    static int maximumSide();
    QVariantList zones() const;
    bool isAntialiased() const;
    bool showValue() const;
    int valueDecimals() const;
    int labelDecimals() const;
    bool showOverRange() const;
    int animationStep() const;
    int startAngle() const;
    int sweepAngle() const;
    double needleResolution() const;
    bool labelThinning() const;
    double zoneHysteresis() const;
    bool zoneColoring() const;
    QString currentZone() const;
    int animationDuration() const;
    QEasingCurve easingCurve() const;
    bool meterMotion() const;
    double meterFrequency() const;
    double meterDamping() const;
    QVariantList needles() const;
    NeedleStyle needleStyle() const;
    QColor needleColor() const;
    QColor hubColor() const;
    QImage needleImage() const;
    QPointF needlePivot() const;
    ScaleType scaleType() const;
    double labelStep() const;
    QVariantList labelTexts() const;
    LabelOrientation labelOrientation() const;
    Placement tickPlacement() const;
    Placement labelPlacement() const;
    bool isReadOnly() const;
    double targetValue() const;
    bool hasTargetValue() const;
    QColor targetColor() const;
    bool peakHold() const;
    int peakHoldTime() const;
    int historySeconds() const;
    bool progressArc() const;
    double progressOrigin() const;
    bool hasProgressOrigin() const;
    QColor progressColor() const;
    int progressWidth() const;
    QJSValue labelFormatter() const;
    void setLabelFormatter(const QJSValue& formatter);
    QFont font() const;
    void setFont(const QFont& font);
    void resetFont();
    QLocale locale() const;
    void setLocale(const QLocale& locale);
    void resetLocale();

    // Where the gauge's square lies in the item, in its coordinates: the
    // smaller side, centred, on whole pixels.
    Q_INVOKABLE QRectF gaugeRect() const;

public Q_SLOTS:
    void setValue(double value);
    // Sets both limits at once, so that no equal pair is ever passed through.
    void setRange(double scaleMin, double scaleMax);
    void setScaleMin(double scaleMin);
    void setScaleMax(double scaleMax);
    void setMajorStep(double step);
    void setMinorStep(double step);
    void setUnit(const QString& unit);
    void setBodyType(VelmorGauge::BodyType bodyType);
    void setAnimated(bool animated);
    void setBorderInColor(const QColor& color);
    void setBorderOutColor(const QColor& color);
    void setLineInColor(const QColor& color);
    void setLineMedColor(const QColor& color);
    void setLineOutColor(const QColor& color);
    void setScaleColor(const QColor& color);
    void setStrokeColor(const QColor& color);
    void resetBorderInColor() { setBorderInColor({}); }
    void resetBorderOutColor() { setBorderOutColor({}); }
    void resetLineInColor() { setLineInColor({}); }
    void resetLineMedColor() { setLineMedColor({}); }
    void resetLineOutColor() { setLineOutColor({}); }
    void resetScaleColor() { setScaleColor({}); }
    void resetStrokeColor() { setStrokeColor({}); }
    void setLabelFont(const QFont& font);
    void resetLabelFont();
    void setZones(const QVariantList& zones);
    void setAntialiased(bool antialiased);
    void setShowValue(bool show);
    void setValueDecimals(int decimals);
    void setLabelDecimals(int decimals);
    void setShowOverRange(bool show);
    void setAnimationStep(int degrees);
    void setStartAngle(int degrees);
    void setSweepAngle(int degrees);
    void setNeedleResolution(double degrees);
    void setLabelThinning(bool thinning);
    void setZoneHysteresis(double hysteresis);
    void setZoneColoring(bool coloring);
    void setAnimationDuration(int milliseconds);
    void setEasingCurve(const QEasingCurve& curve);
    void setMeterMotion(bool on);
    void setMeterFrequency(double hertz);
    void setMeterDamping(double ratio);
    void setScaleType(VelmorGauge::ScaleType scaleType);
    void setLabelStep(double step);
    void setLabelTexts(const QVariantList& labels);
    void setLabelOrientation(VelmorGauge::LabelOrientation orientation);
    void setTickPlacement(VelmorGauge::Placement placement);
    void setLabelPlacement(VelmorGauge::Placement placement);
    void setReadOnly(bool readOnly);
    void setNeedles(const QVariantList& needles);
    void setNeedleValue(int index, double value);
    void setNeedleStyle(VelmorGauge::NeedleStyle style);
    void setNeedleColor(const QColor& color);
    void setHubColor(const QColor& color);
    void setNeedleImage(const QImage& image);
    void setNeedlePivot(const QPointF& pivot);
    void setTargetValue(double value);
    void resetTargetValue();
    void setTargetColor(const QColor& color);
    void setPeakHold(bool hold);
    void setPeakHoldTime(int milliseconds);
    void resetPeaks();
    void setHistorySeconds(int seconds);
    void setProgressArc(bool on);
    void setProgressOrigin(double origin);
    void resetProgressOrigin();
    void setProgressColor(const QColor& color);
    void setProgressWidth(int width);

Q_SIGNALS:
    // The stored value changed (after clamping to the scale).
    void valueChanged(double value);
    void rangeChanged(double scaleMin, double scaleMax);
    void majorStepChanged(double step);
    void minorStepChanged(double step);
    void unitChanged(const QString& unit);
    void bodyTypeChanged(VelmorGauge::BodyType bodyType);
    void animatedChanged(bool animated);
    // One of the seven colours changed.
    void colorsChanged();
    void labelFontChanged(const QFont& font);
    // The needle was drawn at a new position: each step of a sweep.
    void needleMoved(int position);
    // The needle came to rest at position.
    void needleArrived(int position);
    // A setting was refused, or the label formatter failed; message says
    // why.
    void errorOccurred(const QString& message);
    // The user set the value (pointer, wheel or keys), after valueChanged.
    void valueEdited(double value);
    void zonesChanged(const QVariantList& zones);
    void antialiasedChanged(bool antialiased);
    void showValueChanged(bool show);
    void valueDecimalsChanged(int decimals);
    void labelDecimalsChanged(int decimals);
    void showOverRangeChanged(bool show);
    void animationStepChanged(int degrees);
    void startAngleChanged(int degrees);
    void sweepAngleChanged(int degrees);
    void needleResolutionChanged(double degrees);
    void labelThinningChanged(bool thinning);
    void zoneHysteresisChanged(double hysteresis);
    void zoneColoringChanged(bool coloring);
    // The value entered a zone of another name, or left every named zone.
    void zoneChanged(const QString& name);
    void animationDurationChanged(int milliseconds);
    void easingCurveChanged(const QEasingCurve& curve);
    void meterMotionChanged(bool on);
    void meterFrequencyChanged(double hertz);
    void meterDampingChanged(double ratio);
    void scaleTypeChanged(VelmorGauge::ScaleType scaleType);
    void labelStepChanged(double step);
    void labelTextsChanged(const QVariantList& labels);
    void labelOrientationChanged(VelmorGauge::LabelOrientation orientation);
    void tickPlacementChanged(VelmorGauge::Placement placement);
    void labelPlacementChanged(VelmorGauge::Placement placement);
    void readOnlyChanged(bool readOnly);
    void needlesChanged(const QVariantList& needles);
    void needleValueChanged(int index, double value);
    void needleStyleChanged(VelmorGauge::NeedleStyle style);
    void needleColorChanged(const QColor& color);
    void hubColorChanged(const QColor& color);
    void needleImageChanged(const QImage& image);
    void needlePivotChanged(const QPointF& pivot);
    void targetValueChanged(double value);
    void targetEdited(double value);
    void targetColorChanged(const QColor& color);
    void peakHoldChanged(bool hold);
    void peakHoldTimeChanged(int milliseconds);
    void historySecondsChanged(int seconds);
    void progressArcChanged(bool on);
    void progressOriginChanged(double origin);
    void progressColorChanged(const QColor& color);
    void progressWidthChanged(int width);
    void labelFormatterChanged();
    void fontChanged();
    void localeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void componentComplete() override;
    // Follows a change of the application's palette.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The role's colour in the item's palette, or the application's where
    // the item's cannot be read.
    QColor PaletteColor(QPalette::ColorRole role) const;
    // The host dropped a formatter that failed on a later value.
    void FormatterDropped();
    // Called after the gauge drew a frame, part of it or the whole.
    void FrameChanged(const QRect& part, bool whole);
    // Sizes the gauge to the item's smaller side at the window's ratio.
    void FollowGeometry();
    // Keeps Accessible.name on the unit, .description on the value and
    // .role on whether the user may set it.
    void UpdateAccessible();
    // Keeps the limits and the step that assistive tools read.
    void UpdateAccessibleRange();
    // The value, its unit and the current zone's name: "87 °C, warning".
    QString AccessibleDescription() const;
    // Takes the pointer, the wheel and the keys while the user may set the
    // value.
    void FollowReadOnly();

    gauge::TVelmor& HostedGauge() const;

    friend class VelmorGaugeTestAccess;

    // The shared host of the gauge, answering its hooks with the item's
    // palette, the application's font and the scene graph's updates.
    class THost;
    friend class THost;
    std::unique_ptr<THost> d;
    QJSValue m_labelFormatter;
    std::optional<QFont> m_font;
    std::optional<QLocale> m_locale;
    // Item.palette, the QQuickPalette that Qt Quick owns, and the connection
    // that follows its changes.
    QPointer<QObject> m_palette;
    QMetaObject::Connection m_followPalette;
    QMetaObject::Connection m_followAntialiasing;
    QMetaObject::Connection m_followEnabled;
    // The part of the gauge's image the scene graph has yet to take, in its
    // pixels; empty when the scene graph is current.
    QRect m_pendingChange;
    // The item's Accessible.role, .name and .description, where QtQuick is
    // imported.
    QQmlProperty m_accessibleRole;
    QQmlProperty m_accessibleName;
    QQmlProperty m_accessibleDescription;
    // Whether the item chose Accessible.role, which then follows readOnly,
    // rather than the document.
    bool m_ownsAccessibleRole = false;
    // The change the last scene graph update took, for tests and tools.
    QRect m_lastChangeTaken;
};
