/*
 * Puts the gauge into a QWidget. The public class is a thin shell: getters and setters convert
 * between Qt's types and the host's and pass through to the private part, which owns the gauge and
 * its state. Changes come back the other way, through FrameChanged, which asks for a repaint, and
 * Tell, which informs assistive tools before the base class passes the news on. Painting copies
 * the gauge's finished frame to the screen in device pixels. Since slots may delete the widget
 * while the host is telling of a change, code that calls the host either checks a QPointer
 * afterwards or leaves the widget alone.
 */
#include <velmor/VelmorWidget.h>

#include "classlib/qt/ControlWidget.h"
#include "widget/VelmorAccessible.h"
#include "widget/VelmorWidgetPrivate.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTransform>
#include <QWheelEvent>

#include <cmath>
#include <utility>
#include <vector>

// Contents: the private part (the frame hook); construction; getters;
// setters; layout; events.

namespace {

using host::TColour;

// Side of the square, in logical pixels, used both for the initial size and for the size hint.
constexpr int DefaultSide = 200;

// These four helpers match fields by position, not by name, so the order in the braces must follow
// the target struct. In a zone the second colour comes last, after the name.
host::TZone HostZone(const VelmorZone& zone) { return { zone.from, zone.to, zone.color, zone.width, zone.name, zone.color2 }; }
VelmorZone WidgetZone(const host::TZone& zone) { return { zone.From, zone.To, zone.Color, zone.Width, zone.Name, zone.Color2 }; }
host::TNeedle HostNeedle(const VelmorNeedle& needle) { return { needle.value, needle.color, needle.length, needle.width, needle.style }; }
VelmorNeedle WidgetNeedle(const host::TNeedle& needle) { return { needle.Value, needle.Color, needle.Length, needle.Width, needle.Style }; }

}

// The private part ----------------------------------------------------------

void VelmorWidgetPrivate::FrameChanged(const QRect& part, bool whole)
{
    // A change of settings repaints whole; a needle step only the part of
    // the gauge it changed.
    if (whole) {
        // Set before the update is asked for, so that the coming paint already runs with the right
        // attribute.
        FollowOpacity();
        q.update();
    } else {
        // The part may land on fractions of a pixel in the widget. toAlignedRect rounds outwards,
        // so the pixels on its edge are repainted too and no trace of the old needle stays there.
        q.update(FrontRect(part).toAlignedRect());
    }
}

// Tells Qt whether it may skip painting the background before paintEvent. That holds only when the
// frame covers every pixel of the widget; otherwise stale pixels would show through. A 200-pixel
// square in a 300 by 200 widget leaves margins, and a circle leaves its corners, so both need the
// background. Must run again whenever the size, the pixel ratio or the settings change.
void VelmorWidgetPrivate::FollowOpacity()
{
    QRectF const area = GaugeRect();
    bool const fills = area.left() <= 0 && area.top() <= 0 && area.right() >= q.width() && area.bottom() >= q.height();
    // Asked of the settings, not of the frame, which a face still to be
    // drawn would draw.
    bool const opaque = fills && Gauge().FaceDrawn() && Gauge().BodyType() != gauge::btCircle;
    q.setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

// Runs CheckHeldScale from the event loop, after the code now running has returned. A program that
// calls several setters in a row has thus made them all before the check looks at the result.
void VelmorWidgetPrivate::ScheduleCheck()
{
    // Dropped with the widget, should it go first.
    QMetaObject::invokeMethod(
        &q, [this] { CheckHeldScale(); }, Qt::QueuedConnection);
}

// Construction --------------------------------------------------------------

VelmorWidget::VelmorWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<VelmorWidgetPrivate>(*this))
{
    // Called by every gauge's constructor; only the first call has an effect.
    InstallVelmorAccessibleFactory();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask heightForWidth only when the policy carries this flag. It is set on a copy,
    // which then has to be handed back with setSizePolicy.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Gives a gauge that sits in no layout a usable size. The private part already exists here,
    // made in the initialiser list, so event handlers that use it can run from now on.
    resize(DefaultSide, DefaultSide);
    d->SetLocale(LocaleOf(*this));
    d->Start();
    // Comes last because it reads the gauge's rectangle, face and body, which the host must have
    // in place first.
    d->FollowOpacity();
}

void VelmorWidgetPrivate::Tell(host::TNews news)
{
    // Assistive tools hear of each new value, before the signal's slots
    // (one may delete the widget). The description names the zone: it
    // changes with the zone, and they hear of it then, not at each value.
    // Told here rather than through connections of the widget's own
    // signals, which would cost each widget a table of all its signals.
    if (news == host::TNews::Value) {
        // The events live on the stack, as updateAccessibility is done with them when it returns.
        QAccessibleValueChangeEvent event(&q, q.value());
        QAccessible::updateAccessibility(&event);
    } else if (news == host::TNews::Zone) {
        QAccessibleEvent event(&q, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    // Must stay the last statement: a slot called from here may delete the widget, after which q
    // may no longer be touched.
    TFrontEnd::Tell(news);
}

// The host may still be telling of a change when a slot deletes the widget:
// it is freed once it is done.
VelmorWidget::~VelmorWidget() { host::TGaugeHost::Dispose(std::move(d)); }

// Getters -------------------------------------------------------------------

double VelmorWidget::value() const { return d->Value(); }
double VelmorWidget::scaleMin() const { return d->ScaleMin(); }
double VelmorWidget::scaleMax() const { return d->ScaleMax(); }
double VelmorWidget::majorStep() const { return d->MajorStep(); }
double VelmorWidget::minorStep() const { return d->MinorStep(); }
QString VelmorWidget::unit() const { return d->Unit(); }
// The getters for enums cast the host's value, and the setters hand the enum over as it is. Both
// rely on the widget's enumerators having the same numbers as the host's, so a value added or
// moved on one side must be matched on the other.
VelmorWidget::BodyType VelmorWidget::bodyType() const { return static_cast<BodyType>(d->BodyType()); }
bool VelmorWidget::isAnimated() const { return d->Animated(); }
QColor VelmorWidget::borderInColor() const { return d->Color(TColour::BorderIn); }
QColor VelmorWidget::borderOutColor() const { return d->Color(TColour::BorderOut); }
QColor VelmorWidget::lineInColor() const { return d->Color(TColour::LineIn); }
QColor VelmorWidget::lineMedColor() const { return d->Color(TColour::LineMed); }
QColor VelmorWidget::lineOutColor() const { return d->Color(TColour::LineOut); }
QColor VelmorWidget::scaleColor() const { return d->Color(TColour::Scale); }
QColor VelmorWidget::strokeColor() const { return d->Color(TColour::Stroke); }
QFont VelmorWidget::labelFont() const { return d->LabelFont(); }
int VelmorWidget::needlePosition() const { return d->NeedlePosition(); }
// Static, since the limit belongs to the gauge's class and is the same for all widgets.
int VelmorWidget::maximumSide() { return gauge::TVelmor::MaxSize; }
bool VelmorWidget::isAntialiased() const { return d->Antialiased(); }
QList<VelmorZone> VelmorWidget::zones() const
{
    // Builds a new list at each call. Changing the returned list does not change the gauge; it has
    // to go back through setZones.
    QList<VelmorZone> zones;
    for (const host::TZone& zone : d->Zones())
        zones.append(WidgetZone(zone));
    return zones;
}
bool VelmorWidget::showValue() const { return d->ShowValue(); }
int VelmorWidget::valueDecimals() const { return d->ValueDecimals(); }
int VelmorWidget::labelDecimals() const { return d->LabelDecimals(); }
bool VelmorWidget::showOverRange() const { return d->ShowOverRange(); }
int VelmorWidget::animationStep() const { return d->AnimationStep(); }
int VelmorWidget::startAngle() const { return d->StartAngle(); }
int VelmorWidget::sweepAngle() const { return d->SweepAngle(); }
double VelmorWidget::needleResolution() const { return d->NeedleResolution(); }
bool VelmorWidget::labelThinning() const { return d->LabelThinning(); }
double VelmorWidget::zoneHysteresis() const { return d->ZoneHysteresis(); }
bool VelmorWidget::zoneColoring() const { return d->ZoneColoring(); }
QString VelmorWidget::currentZone() const { return d->CurrentZone(); }
int VelmorWidget::animationDuration() const { return d->AnimationDuration(); }
QEasingCurve VelmorWidget::easingCurve() const { return d->EasingCurve(); }
bool VelmorWidget::meterMotion() const { return d->MeterMotion(); }
double VelmorWidget::meterFrequency() const { return d->MeterFrequency(); }
double VelmorWidget::meterDamping() const { return d->MeterDamping(); }
VelmorWidget::ScaleType VelmorWidget::scaleType() const { return static_cast<ScaleType>(d->ScaleType()); }
double VelmorWidget::labelStep() const { return d->LabelStep(); }
VelmorWidget::LabelOrientation VelmorWidget::labelOrientation() const
{
    return static_cast<LabelOrientation>(d->LabelOrientation());
}
void VelmorWidget::setLabelOrientation(LabelOrientation orientation) { d->SetLabelOrientation(orientation); }
VelmorWidget::Placement VelmorWidget::tickPlacement() const { return static_cast<Placement>(d->TickPlacement()); }
VelmorWidget::Placement VelmorWidget::labelPlacement() const { return static_cast<Placement>(d->LabelPlacement()); }
void VelmorWidget::setTickPlacement(Placement placement) { d->SetTickPlacement(placement); }
void VelmorWidget::setLabelPlacement(Placement placement) { d->SetLabelPlacement(placement); }
QList<VelmorLabel> VelmorWidget::labelTexts() const
{
    QList<VelmorLabel> labels;
    for (const host::TLabel& label : d->LabelTexts())
        labels.append({ label.Value, label.Text });
    return labels;
}
bool VelmorWidget::isReadOnly() const { return d->ReadOnly(); }

// Setters -------------------------------------------------------------------

void VelmorWidget::setValue(double value) { d->SetValue(value); }
// Hands over both limits in one call. Going from 0..50 to 100..200 with setScaleMin first would
// pass through the reversed range 100..50.
void VelmorWidget::setRange(double scaleMin, double scaleMax) { d->SetRange(scaleMin, scaleMax); }
void VelmorWidget::setScaleMin(double scaleMin) { d->SetScaleMin(scaleMin); }
void VelmorWidget::setScaleMax(double scaleMax) { d->SetScaleMax(scaleMax); }
void VelmorWidget::setMajorStep(double step) { d->SetMajorStep(step); }
void VelmorWidget::setMinorStep(double step) { d->SetMinorStep(step); }
void VelmorWidget::setUnit(const QString& unit) { d->SetUnit(unit); }
void VelmorWidget::setBodyType(BodyType bodyType) { d->SetBodyType(bodyType); }
void VelmorWidget::setAnimated(bool animated) { d->SetAnimated(animated); }
void VelmorWidget::setBorderInColor(const QColor& color) { d->SetColor(TColour::BorderIn, color); }
void VelmorWidget::setBorderOutColor(const QColor& color) { d->SetColor(TColour::BorderOut, color); }
void VelmorWidget::setLineInColor(const QColor& color) { d->SetColor(TColour::LineIn, color); }
void VelmorWidget::setLineMedColor(const QColor& color) { d->SetColor(TColour::LineMed, color); }
void VelmorWidget::setLineOutColor(const QColor& color) { d->SetColor(TColour::LineOut, color); }
void VelmorWidget::setScaleColor(const QColor& color) { d->SetColor(TColour::Scale, color); }
void VelmorWidget::setStrokeColor(const QColor& color) { d->SetColor(TColour::Stroke, color); }
// The colour resets pass a default QColor, which is invalid, through the ordinary setter. The host
// therefore cannot tell a reset from a program setting an invalid colour, and must treat the two
// alike.
void VelmorWidget::resetBorderInColor() { setBorderInColor({}); }
void VelmorWidget::resetBorderOutColor() { setBorderOutColor({}); }
void VelmorWidget::resetLineInColor() { setLineInColor({}); }
void VelmorWidget::resetLineMedColor() { setLineMedColor({}); }
void VelmorWidget::resetLineOutColor() { setLineOutColor({}); }
void VelmorWidget::resetScaleColor() { setScaleColor({}); }
void VelmorWidget::resetStrokeColor() { setStrokeColor({}); }
void VelmorWidget::setLabelFont(const QFont& font) { d->SetLabelFont(font); }
void VelmorWidget::resetLabelFont() { d->ResetLabelFont(); }
void VelmorWidget::setAntialiased(bool antialiased) { d->SetAntialiased(antialiased); }
void VelmorWidget::setZones(const QList<VelmorZone>& zones)
{
    // The host takes its own zone type in a std::vector, so the list is converted one by one in
    // the order given. An empty list is passed on as an empty vector rather than skipped.
    std::vector<host::TZone> bands;
    bands.reserve(static_cast<std::size_t>(zones.size()));
    for (const VelmorZone& zone : zones)
        bands.push_back(HostZone(zone));
    d->SetZones(bands);
}
void VelmorWidget::setShowValue(bool show) { d->SetShowValue(show); }
void VelmorWidget::setValueDecimals(int decimals) { d->SetValueDecimals(decimals); }
void VelmorWidget::setLabelDecimals(int decimals) { d->SetLabelDecimals(decimals); }
void VelmorWidget::setShowOverRange(bool show) { d->SetShowOverRange(show); }
void VelmorWidget::setAnimationStep(int degrees) { d->SetAnimationStep(degrees); }
void VelmorWidget::setStartAngle(int degrees) { d->SetStartAngle(degrees); }
void VelmorWidget::setSweepAngle(int degrees) { d->SetSweepAngle(degrees); }
void VelmorWidget::setNeedleResolution(double degrees) { d->SetNeedleResolution(degrees); }
void VelmorWidget::setLabelThinning(bool thinning) { d->SetLabelThinning(thinning); }
void VelmorWidget::setZoneHysteresis(double hysteresis) { d->SetZoneHysteresis(hysteresis); }
void VelmorWidget::setZoneColoring(bool coloring) { d->SetZoneColoring(coloring); }

QList<VelmorNeedle> VelmorWidget::needles() const
{
    QList<VelmorNeedle> needles;
    for (const host::TNeedle& needle : d->Needles())
        needles.append(WidgetNeedle(needle));
    return needles;
}

VelmorWidget::NeedleStyle VelmorWidget::needleStyle() const { return static_cast<NeedleStyle>(d->NeedleStyle()); }
QColor VelmorWidget::needleColor() const { return d->NeedleColor(); }
QColor VelmorWidget::hubColor() const { return d->HubColor(); }
QImage VelmorWidget::needleImage() const { return d->NeedleImage(); }
QPointF VelmorWidget::needlePivot() const { return d->NeedlePivot(); }

void VelmorWidget::setNeedles(const QList<VelmorNeedle>& needles)
{
    // Same conversion as in setZones: the order is kept, and with it the index that setNeedleValue
    // takes.
    std::vector<host::TNeedle> list;
    list.reserve(static_cast<std::size_t>(needles.size()));
    for (const VelmorNeedle& needle : needles)
        list.push_back(HostNeedle(needle));
    d->SetNeedles(list);
}

void VelmorWidget::setNeedleValue(int index, double value) { d->SetNeedleValue(index, value); }
void VelmorWidget::setNeedleStyle(NeedleStyle style) { d->SetNeedleStyle(style); }
void VelmorWidget::setNeedleColor(const QColor& color) { d->SetNeedleColor(color); }
void VelmorWidget::setHubColor(const QColor& color) { d->SetHubColor(color); }
void VelmorWidget::setNeedleImage(const QImage& image) { d->SetNeedleImage(image); }
void VelmorWidget::setNeedlePivot(const QPointF& pivot) { d->SetNeedlePivot(pivot); }
void VelmorWidget::setAnimationDuration(int milliseconds) { d->SetAnimationDuration(milliseconds); }
void VelmorWidget::setEasingCurve(const QEasingCurve& curve) { d->SetEasingCurve(curve); }
void VelmorWidget::setMeterMotion(bool on) { d->SetMeterMotion(on); }
void VelmorWidget::setMeterFrequency(double hertz) { d->SetMeterFrequency(hertz); }
void VelmorWidget::setMeterDamping(double ratio) { d->SetMeterDamping(ratio); }

// Returns 0 both for a target of 0 and for no target at all; hasTargetValue tells the two apart.
double VelmorWidget::targetValue() const { return d->TargetValue().value_or(0.0); }
bool VelmorWidget::hasTargetValue() const { return d->TargetValue().has_value(); }
QColor VelmorWidget::targetColor() const { return d->TargetColor(); }
bool VelmorWidget::peakHold() const { return d->PeakHold(); }
int VelmorWidget::peakHoldTime() const { return d->PeakHoldTime(); }
int VelmorWidget::historySeconds() const { return d->HistorySeconds(); }
bool VelmorWidget::progressArc() const { return d->ProgressArc(); }
// As with the target, 0 may mean an origin at 0 or none set; ask hasProgressOrigin to know which.
double VelmorWidget::progressOrigin() const { return d->ProgressOrigin().value_or(0.0); }
bool VelmorWidget::hasProgressOrigin() const { return d->ProgressOrigin().has_value(); }
QColor VelmorWidget::progressColor() const { return d->ProgressColor(); }
int VelmorWidget::progressWidth() const { return d->ProgressWidth(); }
void VelmorWidget::setTargetValue(double value) { d->SetTargetValue(value); }
// An empty optional means no target, which no number could express, since 0 is a valid target.
void VelmorWidget::resetTargetValue() { d->SetTargetValue(std::nullopt); }
void VelmorWidget::setTargetColor(const QColor& color) { d->SetTargetColor(color); }
void VelmorWidget::setPeakHold(bool hold) { d->SetPeakHold(hold); }
void VelmorWidget::setPeakHoldTime(int milliseconds) { d->SetPeakHoldTime(milliseconds); }
void VelmorWidget::resetPeaks() { d->ResetPeaks(); }
void VelmorWidget::setHistorySeconds(int seconds) { d->SetHistorySeconds(seconds); }
void VelmorWidget::setProgressArc(bool on) { d->SetProgressArc(on); }
void VelmorWidget::setProgressOrigin(double origin) { d->SetProgressOrigin(origin); }
void VelmorWidget::resetProgressOrigin() { d->SetProgressOrigin(std::nullopt); }
void VelmorWidget::setProgressColor(const QColor& color) { d->SetProgressColor(color); }
void VelmorWidget::setProgressWidth(int width) { d->SetProgressWidth(width); }
void VelmorWidget::setScaleType(ScaleType scaleType) { d->SetScaleType(scaleType); }
void VelmorWidget::setLabelStep(double step) { d->SetLabelStep(step); }
void VelmorWidget::setLabelTexts(const QList<VelmorLabel>& labels)
{
    std::vector<host::TLabel> chosen;
    chosen.reserve(static_cast<std::size_t>(labels.size()));
    for (const VelmorLabel& label : labels)
        chosen.push_back({ label.value, label.text });
    d->SetLabelTexts(chosen);
}
// Taken by value and moved on, so a caller passing a temporary pays for no copy of what the
// function holds.
void VelmorWidget::setLabelFormatter(Formatter formatter) { d->SetLabelFormatter(std::move(formatter)); }

// Switches between display and input. The focus policy is changed only if it is still the one
// belonging to the old mode: NoFocus while read-only, WheelFocus while interactive. A read-only
// gauge the program gave TabFocus therefore keeps TabFocus when it becomes interactive.
void VelmorWidget::setReadOnly(bool readOnly)
{
    if (readOnly == d->ReadOnly())
        return;
    // An interactive gauge takes the focus and shows it; a focus policy the
    // program chose stays.
    if (focusPolicy() == (d->ReadOnly() ? Qt::NoFocus : Qt::WheelFocus))
        setFocusPolicy(readOnly ? Qt::NoFocus : Qt::WheelFocus);
    // update() only posts a paint, which runs later and so sees the new mode. Asking for it first
    // means the widget is not touched after the host has been told of the change.
    update();
    d->SetReadOnly(readOnly);
}

// Layout --------------------------------------------------------------------

QSize VelmorWidget::sizeHint() const { return { DefaultSide, DefaultSide }; }

// Small enough for a dense dashboard, large enough that labels and needle
// still read.
QSize VelmorWidget::minimumSizeHint() const { return { 64, 64 }; }

bool VelmorWidget::hasHeightForWidth() const { return true; }

// Asks for a square: a layout offering a width of 300 is told a height of 300.
int VelmorWidget::heightForWidth(int width) const { return width; }

// Events --------------------------------------------------------------------

void VelmorWidget::paintEvent(QPaintEvent* event)
{
    // QLocale::setDefault tells no widget: a new default shows here; a
    // slot of the signals that may tell of may delete the widget.
    QPointer<VelmorWidget> const self(this);
    d->SetLocale(LocaleOf(*this));
    if (self == nullptr)
        return;
    // A gauge that found no image memory yet shows what lies beneath, as
    // the margins beside the square do.
    const QImage& frame = d->Gauge().FrameImage().Image();
    if (frame.isNull())
        return;
    // Opened only now that SetLocale is over, since a slot deleting the widget must not find a
    // painter active on it.
    QPainter painter(this);
    QRectF const area = d->GaugeRect();
    double const ratio = d->Ratio();
    // The frame pixel for pixel, in device pixels; only the part asked for,
    // since a needle step repaints a small patch.
    painter.save();
    // Undoes the scaling Qt applies for the screen, so that one painter unit is one device pixel:
    // at a ratio of 1.5 the painter is scaled by 1/1.5. Combined with the transform already there,
    // not replacing it, so an offset the painter came with is kept.
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio), true);
    // Where the frame lies in device pixels. The corner is rounded to a whole pixel, since a
    // fractional one would blur the frame: a left edge at 50.5 with a ratio of 1.25 gives 63.125,
    // so 63.
    QRect const square(QPoint(int(std::lround(area.left() * ratio)), int(std::lround(area.top() * ratio))), frame.size());
    // The area to repaint, in device pixels, rounded outwards so that partly touched pixels are
    // drawn too. At a ratio of 1.5, 5 units from 10 cover 15 to 22.5, which becomes 15 to 23.
    QRect const asked = QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio).toAlignedRect();
    // The overlap of the two, moved into the frame's own coordinates: with the square starting at
    // 75 and the asked area at 100, copying starts at column 25 of the frame. Empty when only the
    // margins are to be repainted.
    QRect const part = square.intersected(asked).translated(-square.topLeft());
    // Beyond what a round body covers whole, the frame is masked by the
    // body, over what Qt painted beneath.
    const host::TCoverageMask& coverage = d->Coverage();
    if (!part.isEmpty()) {
        // Back from frame to device coordinates, the inverse of the translation above.
        QPoint const at = part.topLeft() + square.topLeft();
        // Without a mask, or with the part wholly inside the covered core, the pixels are copied
        // as they are. Only a part reaching outside the core pays for masking, which keeps small
        // needle steps near the middle cheap.
        if (coverage.isNull() || d->CoveredCore().contains(part))
            painter.drawImage(at, frame, part);
        else
            painter.drawImage(at, host::CoveredPart(frame, coverage, part));
    }
    // Back to logical units, in which area is given; the outline below would otherwise be
    // misplaced at any ratio but 1.
    painter.restore();
    // An interactive gauge with the focus is outlined in the highlight
    // colour; a style's focus frame may wash over the whole face.
    if (!d->ReadOnly() && hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its line, so moving the line in by 1 puts the outline's
        // outer edge exactly on the edge of the square.
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }
}

void VelmorWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A slot of the signals a new size tells of may delete the widget.
    QPointer<VelmorWidget> const self(this);
    // Geometry first, opacity second: FollowOpacity compares the gauge's rectangle with the
    // widget's size, and needs the rectangle that belongs to the new size.
    d->FollowGeometry(size(), devicePixelRatioF());
    if (self != nullptr)
        d->FollowOpacity();
}

// Catches a change of device pixel ratio, as when the window moves to another screen. The widget's
// logical size may stay the same then, so no resize event can be relied on to bring the new ratio
// to the gauge.
bool VelmorWidget::event(QEvent* event)
{
    if (classlib::MayChangeRatio(*event)) {
        // A slot of the signals a new ratio tells of may delete the widget.
        QPointer<VelmorWidget> const self(this);
        d->FollowGeometry(size(), devicePixelRatioF());
        // The widget is gone, so the base class can no longer be called; the event counts as
        // handled.
        if (self == nullptr)
            return true;
        d->FollowOpacity();
    }
    // The ratio change was only watched, not consumed: the base class still handles the event as
    // usual.
    return QWidget::event(event);
}

// Point is asked only for the left button, with true marking the start of a press. When it
// declines, the base class ignores the event and the parent widget may have it.
void VelmorWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !d->Point(event->position(), true)) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
}

// Tests buttons(), the buttons held down, because button() is NoButton in a move event. Without
// one held the move is no drag and goes to the base class.
void VelmorWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !d->Point(event->position())) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
}

// Qt gives the angle in eighths of a degree, so a notch of 15 degrees is 120. The division stays
// in floating point: a fine wheel or touchpad sending 30 passes 0.25 on instead of losing it. A
// turn the host declines goes to the base class, so a scroll area around the gauge can still
// scroll.
void VelmorWidget::wheelEvent(QWheelEvent* event)
{
    // One notch of 15 degrees is one minor step.
    if (!d->Wheel(event->angleDelta().y() / 120.0)) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
}

// The layout direction goes along with the key, as left and right depend on it. A key the host
// does not use must reach the base class, or the parent would never see it.
void VelmorWidget::keyPressEvent(QKeyEvent* event)
{
    if (!d->Key(event->key(), isRightToLeft())) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VelmorWidget::changeEvent(QEvent* event)
{
    // The base class goes first, while the widget surely exists; a slot called from the cases
    // below may delete it, so nothing after the switch may use it.
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        // These four events share one call, which lets the host look again at the palette, font,
        // style and enabled state it draws by.
        d->FollowAppearance();
        break;
    case QEvent::LocaleChange:
        // Covers a locale set on the widget or inherited from its parent. A new default locale
        // sends no such event and is picked up in paintEvent.
        d->SetLocale(LocaleOf(*this));
        break;
    default:
        break;
    }
}
