#include <velmor/VelmorWidget.h>

#include "widget/VelmorAccessible.h"
#include "widget/VelmorWidgetPrivate.h"

#include "classlib/runtime/Exceptions.h"
#include "gauge/VelmorHost.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

#include <array>
#include <cmath>
#include <utility>

// Contents: the private part (conversions, palette and font, refusals, the
// frame hook); construction; getters; setters; layout; events.

namespace {

using classlib::TColor;

using gauge::DefaultLabelPixels;
using gauge::SameFont;

TColor ToColor(const QColor& color) { return gauge::ColorOf(color); }

constexpr int DefaultSide = 200;

}

// The private part ----------------------------------------------------------

VelmorWidgetPrivate::VelmorWidgetPrivate(VelmorWidget& widget) : q(widget), Host(nullptr)
{
    // The gauge draws on a screen canvas, which needs a parent window: the
    // host is that window, never shown; the widget shows the gauge's frames.
    Gauge = new gauge::TVelmor(&Host);
    Gauge->SetParent(&Host);
    // The widget sizes the gauge in device pixels itself.
    Gauge->SetFollowsScreen(false);
    Gauge->OnFrameDrawn = [this](classlib::TComponent*) { FrameDrawn(); };
    NeedleToldAt(Gauge->CurrentPos());
}

VelmorWidgetPrivate::~VelmorWidgetPrivate()
{
    // Frames drawn while the gauge goes are no news for a widget that goes.
    Gauge->OnFrameDrawn = nullptr;
}

QColor& VelmorWidgetPrivate::ColorSlot(Colour which) { return ExplicitColors[static_cast<int>(which)]; }

QColor VelmorWidgetPrivate::PaletteColor(Colour which) const
{
    QPalette const& palette = q.palette();
    switch (which) {
    case Colour::BorderIn:
        return palette.color(QPalette::Dark);
    case Colour::BorderOut:
    case Colour::LineIn:
    case Colour::LineMed:
    case Colour::LineOut:
        return palette.color(QPalette::Shadow);
    case Colour::Scale:
        return palette.color(QPalette::Base);
    case Colour::Stroke:
        return palette.color(QPalette::Text);
    }
    return {};
}

QColor VelmorWidgetPrivate::EffectiveColor(Colour which) const
{
    QColor const& set = ExplicitColors[static_cast<int>(which)];
    return set.isValid() ? set : PaletteColor(which);
}

QFont VelmorWidgetPrivate::EffectiveLabelFont() const
{
    if (ExplicitFont)
        return *ExplicitFont;
    QFont font = q.font();
    font.setPixelSize(DefaultLabelPixels(Side));
    return font;
}

classlib::TFont VelmorWidgetPrivate::GaugeFont(const QFont& font) const
{
    return gauge::FontOf(font, Ratio, EffectiveColor(Colour::Stroke));
}

void VelmorWidgetPrivate::ApplyAppearance()
{
    gauge::TAppearance appearance;
    for (std::size_t i = 0; i < appearance.Colors.size(); ++i)
        appearance.Colors[i] = ToColor(EffectiveColor(static_cast<Colour>(i)));
    appearance.Margin = ToColor(q.palette().color(QPalette::Window));
    appearance.Font = GaugeFont(EffectiveLabelFont());
    gauge::Apply(*Gauge, Host, appearance);
}

bool VelmorWidgetPrivate::Refuse(const QString& message)
{
    qWarning("VelmorWidget: %s", qUtf8Printable(message));
    Q_EMIT q.errorOccurred(message);
    return false;
}

void VelmorWidgetPrivate::OnRefused(const std::string& message) { Refuse(QString::fromStdString(message)); }

void VelmorWidgetPrivate::OnChanged()
{
    // A change may have drawn several frames (a new body, then the value on
    // it): the widget repaints and reports where the needle ended up.
    q.update();
    FrameDrawn();
}

void VelmorWidgetPrivate::OnScaleChanged(
    double scaleMin, double scaleMax, double majorStep, double minorStep, bool range, bool major, bool minor)
{
    if (range)
        Q_EMIT q.rangeChanged(scaleMin, scaleMax);
    if (major)
        Q_EMIT q.majorStepChanged(majorStep);
    if (minor)
        Q_EMIT q.minorStepChanged(minorStep);
}

void VelmorWidgetPrivate::OnValueChanged(double value)
{
    Q_EMIT q.valueChanged(value);
    QAccessibleValueChangeEvent event(&q, value);
    QAccessible::updateAccessibility(&event);
}

void VelmorWidgetPrivate::OnNeedleMoved(int position) { Q_EMIT q.needleMoved(position); }
void VelmorWidgetPrivate::OnNeedleArrived(int position) { Q_EMIT q.needleArrived(position); }

void VelmorWidgetPrivate::FrameDrawn()
{
    if (Changing()) {
        // A change of settings may have moved everything: it repaints whole.
        q.update();
        return;
    }
    // A needle step repaints only the part of the gauge it changed.
    classlib::TRect const change = Gauge->LastFrameChange();
    QRectF const area = GaugeArea();
    q.update(QRectF(area.left() + change.Left / Ratio, area.top() + change.Top / Ratio, change.Width() / Ratio,
        change.Height() / Ratio)
                 .toAlignedRect());
    ReportNeedle();
}

void VelmorWidgetPrivate::FollowGeometry()
{
    int const side = std::max(1, std::min(q.width(), q.height()));
    double const ratio = q.devicePixelRatioF();
    if (side == Side && ratio == Ratio)
        return;
    Side = side;
    Ratio = ratio;
    // The face is drawn at the screen's own resolution, within the gauge's
    // largest side.
    int const deviceSide = std::clamp(static_cast<int>(std::lround(side * ratio)), 1, gauge::TVelmor::MaxSize);
    Attempt([&] {
        if (!Zones.isEmpty())
            Gauge->SetZones(GaugeZones(Zones));
        Gauge->SetSize(deviceSide);
        classlib::TFont const font = GaugeFont(EffectiveLabelFont());
        if (!SameFont(font, Gauge->Font()))
            Gauge->SetFont(font);
    });
}

double VelmorWidgetPrivate::ValueAt(QPointF point) const
{
    // The pointer's angle about the pivot, in the gauge's device pixels,
    // as a whole position along the scale; a point beyond the scale's ends
    // takes the nearer end.
    QRectF const area = GaugeArea();
    double const x = (point.x() - area.left()) * Ratio - Gauge->CenterX();
    double const y = (point.y() - area.top()) * Ratio - Gauge->CenterY();
    double degrees = std::fmod((std::atan2(y, x) - Gauge->StartAngle()) * 180 / M_PI, 360.0);
    if (degrees < 0)
        degrees += 360;
    int const sweep = Gauge->Sweep();
    if (degrees > sweep)
        degrees = degrees - sweep < 360 - degrees ? sweep : 0;
    double const position = std::round(degrees);
    return Gauge->ScaleMin() + position * (Gauge->ScaleMax() - Gauge->ScaleMin()) / sweep;
}

void VelmorWidgetPrivate::Edit(double value)
{
    double const before = Gauge->Value();
    q.setValue(value);
    if (Gauge->Value() != before)
        Q_EMIT q.valueEdited(Gauge->Value());
}

double VelmorWidgetPrivate::Towards(double steps, double period) const
{
    // Up moves towards ScaleMax, whichever way the scale runs.
    double const direction = Gauge->ScaleMax() >= Gauge->ScaleMin() ? 1 : -1;
    return Gauge->Value() + direction * steps * std::fabs(period);
}

QRectF VelmorWidgetPrivate::GaugeArea() const
{
    double const side = Gauge->Size() / Ratio;
    return { std::floor((q.width() - side) / 2), std::floor((q.height() - side) / 2), side, side };
}

// Construction --------------------------------------------------------------

VelmorWidget::VelmorWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<VelmorWidgetPrivate>(*this))
{
    InstallVelmorAccessibleFactory();
    // The widget paints every pixel of its own, the margins beside the square
    // in the window's colour, so Qt paints nothing beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    resize(DefaultSide, DefaultSide);
    d->Attempt([&] { d->ApplyAppearance(); });
}

VelmorWidget::~VelmorWidget() = default;

// Getters -------------------------------------------------------------------

double VelmorWidget::value() const { return d->Gauge->Value(); }
double VelmorWidget::scaleMin() const { return d->Gauge->ScaleMin(); }
double VelmorWidget::scaleMax() const { return d->Gauge->ScaleMax(); }
double VelmorWidget::majorStep() const { return d->Gauge->GratingPeriodBasic(); }
double VelmorWidget::minorStep() const { return d->Gauge->GratingPeriodSupplementary(); }
QString VelmorWidget::unit() const { return QString::fromStdString(d->Gauge->TypeVelmor()); }
VelmorWidget::BodyType VelmorWidget::bodyType() const { return static_cast<BodyType>(d->Gauge->BodyType()); }
bool VelmorWidget::isAnimated() const { return d->Gauge->EnableAnimation(); }
QColor VelmorWidget::borderInColor() const { return d->EffectiveColor(VelmorWidgetPrivate::Colour::BorderIn); }
QColor VelmorWidget::borderOutColor() const { return d->EffectiveColor(VelmorWidgetPrivate::Colour::BorderOut); }
QColor VelmorWidget::lineInColor() const { return d->EffectiveColor(VelmorWidgetPrivate::Colour::LineIn); }
QColor VelmorWidget::lineMedColor() const { return d->EffectiveColor(VelmorWidgetPrivate::Colour::LineMed); }
QColor VelmorWidget::lineOutColor() const { return d->EffectiveColor(VelmorWidgetPrivate::Colour::LineOut); }
QColor VelmorWidget::scaleColor() const { return d->EffectiveColor(VelmorWidgetPrivate::Colour::Scale); }
QColor VelmorWidget::strokeColor() const { return d->EffectiveColor(VelmorWidgetPrivate::Colour::Stroke); }
QFont VelmorWidget::labelFont() const { return d->EffectiveLabelFont(); }
int VelmorWidget::needlePosition() const { return d->Gauge->CurrentPos(); }
int VelmorWidget::maximumSide() { return gauge::TVelmor::MaxSize; }
bool VelmorWidget::isAntialiased() const { return d->Gauge->Antialiased(); }

QList<VelmorZone> VelmorWidget::zones() const { return d->Zones; }

void VelmorWidget::setZones(const QList<VelmorZone>& zones)
{
    for (const VelmorZone& zone : zones) {
        if (!std::isfinite(zone.from) || !std::isfinite(zone.to) || zone.width < 0) {
            d->Refuse(QStringLiteral("A zone needs finite limits and a width of 0 or more"));
            return;
        }
    }
    if (zones == d->Zones)
        return;
    if (d->Attempt([&] { d->Gauge->SetZones(d->GaugeZones(zones)); })) {
        d->Zones = zones;
        Q_EMIT zonesChanged(zones);
    }
}

std::vector<gauge::TVelmorZone> VelmorWidgetPrivate::GaugeZones(const QList<VelmorZone>& zones) const
{
    // Widths are screen pixels; the gauge draws in device pixels.
    std::vector<gauge::TVelmorZone> bands;
    for (const VelmorZone& zone : zones)
        bands.push_back({ zone.from, zone.to, ToColor(zone.color), static_cast<int>(std::lround(zone.width * Ratio)) });
    return bands;
}
bool VelmorWidget::showValue() const { return d->Gauge->ShowValue(); }
int VelmorWidget::valueDecimals() const { return d->Gauge->ValueDecimals(); }
int VelmorWidget::labelDecimals() const { return d->Gauge->LabelDecimals(); }
bool VelmorWidget::showOverRange() const { return d->Gauge->ShowOverRange(); }
int VelmorWidget::animationStep() const { return d->Gauge->AnimationStep(); }
bool VelmorWidget::isReadOnly() const { return d->ReadOnly; }

// Setters -------------------------------------------------------------------

void VelmorWidget::setValue(double value)
{
    if (!std::isfinite(value)) {
        d->Refuse(QStringLiteral("The value must be a finite number"));
        return;
    }
    double const oldValue = d->Gauge->Value();
    if (d->Attempt([&] { d->Gauge->SetValue(value); })) {
        d->RequestedValue = value;
        d->ValueMayHaveChanged(oldValue);
    }
}

void VelmorWidget::setRange(double scaleMin, double scaleMax)
{
    d->ChangeScale(scaleMin, scaleMax, majorStep(), minorStep(), d->RequestedValue);
}

void VelmorWidget::setScaleMin(double scaleMin) { setRange(scaleMin, scaleMax()); }
void VelmorWidget::setScaleMax(double scaleMax) { setRange(scaleMin(), scaleMax); }
void VelmorWidget::setMajorStep(double step)
{
    d->ChangeScale(scaleMin(), scaleMax(), step, minorStep(), d->RequestedValue);
}
void VelmorWidget::setMinorStep(double step)
{
    d->ChangeScale(scaleMin(), scaleMax(), majorStep(), step, d->RequestedValue);
}

void VelmorWidget::setUnit(const QString& unit)
{
    if (unit == this->unit())
        return;
    if (d->Attempt([&] { d->Gauge->SetTypeVelmor(unit.toStdString()); }))
        Q_EMIT unitChanged(unit);
}

void VelmorWidget::setBodyType(BodyType bodyType)
{
    if (bodyType == this->bodyType())
        return;
    if (bodyType < Rectangle || bodyType > Horizontal) {
        d->Refuse(QStringLiteral("Unknown body type %1").arg(static_cast<int>(bodyType)));
        return;
    }
    double const oldValue = d->Gauge->Value();
    // A new body starts its needle at the scale's start; the widget then
    // shows the value it had on the new scale.
    bool const changed = d->Attempt([&] {
        d->Gauge->SetBodyType(static_cast<gauge::TBodyType>(bodyType));
        d->Gauge->SetValue(d->RequestedValue);
    });
    if (!changed)
        return;
    Q_EMIT bodyTypeChanged(bodyType);
    d->ValueMayHaveChanged(oldValue);
}

void VelmorWidget::setAnimated(bool animated)
{
    if (animated == isAnimated())
        return;
    double const oldValue = d->Gauge->Value();
    bool const changed = d->Attempt([&] {
        d->Gauge->SetEnableAnimation(animated);
        if (!animated) {
            // A sweep under way ends now, where it was heading.
            d->Gauge->FinishAnimation();
            d->Gauge->SetValue(d->RequestedValue);
        }
    });
    if (!changed)
        return;
    Q_EMIT animatedChanged(animated);
    d->ValueMayHaveChanged(oldValue);
}

void VelmorWidgetPrivate::SetColor(Colour which, const QColor& color)
{
    QColor const before = EffectiveColor(which);
    QColor& slot = ColorSlot(which);
    QColor const previous = slot;
    slot = color;
    if (EffectiveColor(which) == before)
        return;
    if (!Attempt([&] { ApplyAppearance(); })) {
        slot = previous;
        return;
    }
    Q_EMIT q.colorsChanged();
}

void VelmorWidget::setBorderInColor(const QColor& color) { d->SetColor(VelmorWidgetPrivate::Colour::BorderIn, color); }
void VelmorWidget::setBorderOutColor(const QColor& color) { d->SetColor(VelmorWidgetPrivate::Colour::BorderOut, color); }
void VelmorWidget::setLineInColor(const QColor& color) { d->SetColor(VelmorWidgetPrivate::Colour::LineIn, color); }
void VelmorWidget::setLineMedColor(const QColor& color) { d->SetColor(VelmorWidgetPrivate::Colour::LineMed, color); }
void VelmorWidget::setLineOutColor(const QColor& color) { d->SetColor(VelmorWidgetPrivate::Colour::LineOut, color); }
void VelmorWidget::setScaleColor(const QColor& color) { d->SetColor(VelmorWidgetPrivate::Colour::Scale, color); }
void VelmorWidget::setStrokeColor(const QColor& color) { d->SetColor(VelmorWidgetPrivate::Colour::Stroke, color); }

// The settings that pass straight to the gauge: compare, set (a refusal
// changes nothing), emit.
template <typename T, typename Signal>
void VelmorWidgetPrivate::Pass(T wanted, T (gauge::TVelmor::*get)() const, void (gauge::TVelmor::*set)(T), Signal changed)
{
    if ((Gauge->*get)() == wanted)
        return;
    // The gauge is named outside the lambda: GCC 12's vptr check misreads
    // the `this` a lambda in a member template captures.
    gauge::TVelmor& velmor = *Gauge;
    if (Attempt([&] { (velmor.*set)(wanted); }))
        Q_EMIT(q.*changed)(wanted);
}

void VelmorWidget::setAntialiased(bool on) { d->Pass(on, &gauge::TVelmor::Antialiased, &gauge::TVelmor::SetAntialiased, &VelmorWidget::antialiasedChanged); }
void VelmorWidget::setShowValue(bool show) { d->Pass(show, &gauge::TVelmor::ShowValue, &gauge::TVelmor::SetShowValue, &VelmorWidget::showValueChanged); }
void VelmorWidget::setValueDecimals(int decimals)
{
    d->Pass(decimals, &gauge::TVelmor::ValueDecimals, &gauge::TVelmor::SetValueDecimals, &VelmorWidget::valueDecimalsChanged);
}
void VelmorWidget::setLabelDecimals(int decimals)
{
    d->Pass(decimals, &gauge::TVelmor::LabelDecimals, &gauge::TVelmor::SetLabelDecimals, &VelmorWidget::labelDecimalsChanged);
}
void VelmorWidget::setShowOverRange(bool show)
{
    d->Pass(show, &gauge::TVelmor::ShowOverRange, &gauge::TVelmor::SetShowOverRange, &VelmorWidget::showOverRangeChanged);
}
void VelmorWidget::setAnimationStep(int degrees)
{
    d->Pass(degrees, &gauge::TVelmor::AnimationStep, &gauge::TVelmor::SetAnimationStep, &VelmorWidget::animationStepChanged);
}

void VelmorWidget::setReadOnly(bool readOnly)
{
    if (readOnly == d->ReadOnly)
        return;
    d->ReadOnly = readOnly;
    setFocusPolicy(readOnly ? Qt::NoFocus : Qt::WheelFocus);
    update();
    Q_EMIT readOnlyChanged(readOnly);
}

void VelmorWidget::setLabelFormatter(Formatter formatter)
{
    gauge::TVelmor::TTextFormatter text;
    if (formatter)
        text = [formatter = std::move(formatter)](double value, int) { return formatter(value).toStdString(); };
    d->Attempt([&] { d->Gauge->SetTextFormatter(std::move(text)); });
}

void VelmorWidget::setLabelFont(const QFont& font)
{
    if (d->ExplicitFont && *d->ExplicitFont == font)
        return;
    if (d->Attempt([&] { d->Gauge->SetFont(d->GaugeFont(font)); })) {
        d->ExplicitFont = font;
        Q_EMIT labelFontChanged(font);
    }
}

void VelmorWidget::resetLabelFont()
{
    if (!d->ExplicitFont)
        return;
    std::optional<QFont> const previous = std::exchange(d->ExplicitFont, std::nullopt);
    QFont const font = d->EffectiveLabelFont();
    if (!d->Attempt([&] { d->Gauge->SetFont(d->GaugeFont(font)); })) {
        d->ExplicitFont = previous;
        return;
    }
    Q_EMIT labelFontChanged(font);
}

// Layout --------------------------------------------------------------------

QSize VelmorWidget::sizeHint() const { return { DefaultSide, DefaultSide }; }

// Small enough for a dense dashboard, large enough that labels and needle
// still read.
QSize VelmorWidget::minimumSizeHint() const { return { 64, 64 }; }

bool VelmorWidget::hasHeightForWidth() const { return true; }

int VelmorWidget::heightForWidth(int width) const { return width; }

// Events --------------------------------------------------------------------

void VelmorWidget::paintEvent(QPaintEvent* event)
{
    // A move to a screen of another pixel ratio shows at the next paint.
    d->FollowGeometry();
    QPainter painter(this);
    const QImage& frame = d->Gauge->FrameImage().Image();
    QRectF const area = d->GaugeArea();
    // Only the part asked for is drawn: a needle step repaints a small patch.
    QRectF const part = area.intersected(QRectF(event->rect()));
    if (!part.isEmpty()) {
        QRectF const source((part.left() - area.left()) * d->Ratio, (part.top() - area.top()) * d->Ratio,
            part.width() * d->Ratio, part.height() * d->Ratio);
        painter.drawImage(part, frame, source);
    }
    QRegion const margins = event->region().subtracted(area.toAlignedRect());
    for (const QRect& margin : margins)
        painter.fillRect(margin, palette().window());
    // An interactive gauge with the focus is outlined in the highlight
    // colour; a style's focus frame may wash over the whole face.
    if (!d->ReadOnly && hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(d->GaugeArea().adjusted(1, 1, -1, -1));
    }
}

void VelmorWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    d->FollowGeometry();
}

void VelmorWidget::mousePressEvent(QMouseEvent* event)
{
    if (d->ReadOnly || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    d->Edit(d->ValueAt(event->position()));
    event->accept();
}

void VelmorWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (d->ReadOnly || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    d->Edit(d->ValueAt(event->position()));
    event->accept();
}

void VelmorWidget::wheelEvent(QWheelEvent* event)
{
    if (d->ReadOnly) {
        QWidget::wheelEvent(event);
        return;
    }
    // One notch of 15 degrees is one minor step.
    d->Edit(d->Towards(event->angleDelta().y() / 120.0, minorStep()));
    event->accept();
}

void VelmorWidget::keyPressEvent(QKeyEvent* event)
{
    if (d->ReadOnly) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        d->Edit(d->Towards(1, minorStep()));
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        d->Edit(d->Towards(-1, minorStep()));
        break;
    case Qt::Key_PageUp:
        d->Edit(d->Towards(1, majorStep()));
        break;
    case Qt::Key_PageDown:
        d->Edit(d->Towards(-1, majorStep()));
        break;
    case Qt::Key_Home:
        d->Edit(scaleMin());
        break;
    case Qt::Key_End:
        d->Edit(scaleMax());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VelmorWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange: {
        std::array<QColor, 7> oldColors;
        for (int i = 0; i < 7; ++i)
            oldColors[i] = d->EffectiveColor(static_cast<VelmorWidgetPrivate::Colour>(i));
        QFont const oldFont = d->EffectiveLabelFont();
        d->Attempt([&] { d->ApplyAppearance(); });
        for (int i = 0; i < 7; ++i) {
            if (d->EffectiveColor(static_cast<VelmorWidgetPrivate::Colour>(i)) != oldColors[i]) {
                Q_EMIT colorsChanged();
                break;
            }
        }
        if (d->EffectiveLabelFont() != oldFont)
            Q_EMIT labelFontChanged(d->EffectiveLabelFont());
        break;
    }
    default:
        break;
    }
}
