#include "VelmorGauge.h"
#include "VelmorGaugeNode.h"

#include "gauge/Velmor.h"
#include "host/FrontEnd.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QJSEngine>
#include <QJSManagedValue>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPalette>
#include <QQmlContext>
#include <QQuickWindow>
#include <QThread>
#include <QTouchEvent>
#include <QVariantMap>
#include <QWheelEvent>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// Contents: the shared host; construction; accessibility; getters; setters;
// zones and the label formatter from QML; input; geometry and the scene
// graph (its node is VelmorGaugeNode).

// The shared host ------------------------------------------------------------

class VelmorGauge::THost final : public host::TFrontEnd<VelmorGauge> {
public:
    explicit THost(VelmorGauge& item) : TFrontEnd(item) { }

private:
    QColor PaletteColor(QPalette::ColorRole role) const override { return q.PaletteColor(role); }
    QFont BaseFont() const override { return q.font(); }
    void FrameChanged(const QRect& part, bool whole) override { q.FrameChanged(part, whole); }
    void FormatterDropped() override { q.FormatterDropped(); }
    // While QML builds the item its settings come in the document's order:
    // the scale is judged once the component is complete.
    void ScheduleCheck() override
    {
        if (q.isComponentComplete())
            QMetaObject::invokeMethod(
                &q, [this] { CheckHeldScale(); }, Qt::QueuedConnection);
    }
};

// Construction --------------------------------------------------------------

namespace {
constexpr int DefaultSide = 200;
}

VelmorGauge::VelmorGauge(QQuickItem* parent) : QQuickItem(parent), d(std::make_unique<THost>(*this))
{
    setFlag(ItemHasContents, true);
    setImplicitSize(DefaultSide, DefaultSide);
    // Item.palette, which Qt Quick makes when it is first read; it follows
    // the item's ancestors, its window and the application.
    m_palette = property("palette").value<QObject*>();
    d->SetLocale(locale());
    d->Start();
    m_followPalette = connect(this, &QQuickItem::paletteChanged, this, [this] { d->FollowAppearance(); });
    m_followEnabled = connect(this, &QQuickItem::enabledChanged, this, [this] { d->FollowAppearance(); });
    // Qt Quick's own switch for smooth edges sets the gauge's, and starts as
    // the gauge does, smooth.
    setAntialiasing(true);
    m_followAntialiasing
        = connect(this, &QQuickItem::antialiasingChanged, this, [this](bool on) { d->SetAntialiased(on); });
    connect(this, &VelmorGauge::valueChanged, this, [this](double value) {
        UpdateAccessible();
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, value);
            QAccessible::updateAccessibility(&event);
        }
    });
    connect(this, &VelmorGauge::unitChanged, this, &VelmorGauge::UpdateAccessible);
    // The description names the zone; assistive tools hear of a new zone
    // as such, not at each value.
    connect(this, &VelmorGauge::zoneChanged, this, [this] {
        UpdateAccessible();
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
    });
    // The input the item takes follows readOnly, before any other slot hears
    // of it.
    connect(this, &VelmorGauge::readOnlyChanged, this, [this] {
        FollowReadOnly();
        UpdateAccessible();
    });
    UpdateAccessibleRange();
    connect(this, &VelmorGauge::rangeChanged, this, &VelmorGauge::UpdateAccessibleRange);
    connect(this, &VelmorGauge::minorStepChanged, this, &VelmorGauge::UpdateAccessibleRange);
}

VelmorGauge::~VelmorGauge()
{
    // QQuickItem's destructor still changes the palette as the item leaves
    // its parent, when this part of the item is gone.
    disconnect(m_followPalette);
    disconnect(m_followAntialiasing);
    disconnect(m_followEnabled);
    // The host may still be telling of a change when a slot deletes the
    // item: it is freed once it is done.
    host::TGaugeHost::Dispose(std::move(d));
}

bool VelmorGauge::event(QEvent* event)
{
    // The item's palette follows the application's in a window and tells
    // of it by paletteChanged; the event covers an item whose palette could
    // not be read.
    if (event->type() == QEvent::ApplicationPaletteChange)
        d->FollowAppearance();
    return QQuickItem::event(event);
}

gauge::TVelmor& VelmorGauge::HostedGauge() const { return d->Gauge(); }

// Accessibility -------------------------------------------------------------

void VelmorGauge::componentComplete()
{
    QQuickItem::componentComplete();
    // Accessible.role, .name and .description, set as a QML document would
    // set them, so that Qt Quick's own accessibility describes the gauge; a
    // document that does not import QtQuick has no Accessible to set.
    m_accessibleRole = QQmlProperty(this, QStringLiteral("Accessible.role"), qmlContext(this));
    m_ownsAccessibleRole = m_accessibleRole.isValid() && m_accessibleRole.read().toInt() == QAccessible::NoRole;
    m_accessibleName = QQmlProperty(this, QStringLiteral("Accessible.name"), qmlContext(this));
    m_accessibleDescription = QQmlProperty(this, QStringLiteral("Accessible.description"), qmlContext(this));
    UpdateAccessible();
    // A scale the document's settings left undrawable is told now, to the
    // handlers the document connected.
    d->CheckHeldScale();
}

void VelmorGauge::UpdateAccessible()
{
    // A read-only gauge shows a value; one the user may set is a dial.
    if (m_ownsAccessibleRole)
        m_accessibleRole.write(int(isReadOnly() ? QAccessible::ProgressBar : QAccessible::Dial));
    // The value is read out in the description, with its unit.
    if (m_accessibleName.isValid())
        m_accessibleName.write(unit());
    if (m_accessibleDescription.isValid())
        m_accessibleDescription.write(AccessibleDescription());
}

QString VelmorGauge::AccessibleDescription() const
{
    QString const reading = QStringLiteral("%1 %2").arg(locale().toString(value(), 'g', 15), unit());
    return currentZone().isEmpty() ? reading : QStringLiteral("%1, %2").arg(reading, currentZone());
}

void VelmorGauge::UpdateAccessibleRange()
{
    // Qt Quick's value interface reads the value from `value` and the rest
    // from properties of these names, which the item keeps as dynamic ones.
    setProperty("minimumValue", std::min(scaleMin(), scaleMax()));
    setProperty("maximumValue", std::max(scaleMin(), scaleMax()));
    setProperty("stepSize", std::fabs(minorStep()));
}

// Getters -------------------------------------------------------------------

double VelmorGauge::value() const { return d->Value(); }
double VelmorGauge::scaleMin() const { return d->ScaleMin(); }
double VelmorGauge::scaleMax() const { return d->ScaleMax(); }
double VelmorGauge::majorStep() const { return d->MajorStep(); }
double VelmorGauge::minorStep() const { return d->MinorStep(); }
QString VelmorGauge::unit() const { return d->Unit(); }
VelmorGauge::BodyType VelmorGauge::bodyType() const { return static_cast<BodyType>(d->BodyType()); }
bool VelmorGauge::isAnimated() const { return d->Animated(); }
QColor VelmorGauge::borderInColor() const { return d->Color(host::TColour::BorderIn); }
QColor VelmorGauge::borderOutColor() const { return d->Color(host::TColour::BorderOut); }
QColor VelmorGauge::lineInColor() const { return d->Color(host::TColour::LineIn); }
QColor VelmorGauge::lineMedColor() const { return d->Color(host::TColour::LineMed); }
QColor VelmorGauge::lineOutColor() const { return d->Color(host::TColour::LineOut); }
QColor VelmorGauge::scaleColor() const { return d->Color(host::TColour::Scale); }
QColor VelmorGauge::strokeColor() const { return d->Color(host::TColour::Stroke); }
QFont VelmorGauge::labelFont() const { return d->LabelFont(); }
int VelmorGauge::needlePosition() const { return d->NeedlePosition(); }
int VelmorGauge::maximumSide() { return gauge::TVelmor::MaxSize; }
bool VelmorGauge::isAntialiased() const { return d->Antialiased(); }
bool VelmorGauge::showValue() const { return d->ShowValue(); }
int VelmorGauge::valueDecimals() const { return d->ValueDecimals(); }
int VelmorGauge::labelDecimals() const { return d->LabelDecimals(); }
bool VelmorGauge::showOverRange() const { return d->ShowOverRange(); }
int VelmorGauge::animationStep() const { return d->AnimationStep(); }
int VelmorGauge::startAngle() const { return d->StartAngle(); }
int VelmorGauge::sweepAngle() const { return d->SweepAngle(); }
double VelmorGauge::needleResolution() const { return d->NeedleResolution(); }
bool VelmorGauge::labelThinning() const { return d->LabelThinning(); }
double VelmorGauge::zoneHysteresis() const { return d->ZoneHysteresis(); }
bool VelmorGauge::zoneColoring() const { return d->ZoneColoring(); }
QString VelmorGauge::currentZone() const { return d->CurrentZone(); }
int VelmorGauge::animationDuration() const { return d->AnimationDuration(); }
QEasingCurve VelmorGauge::easingCurve() const { return d->EasingCurve(); }
bool VelmorGauge::meterMotion() const { return d->MeterMotion(); }
double VelmorGauge::meterFrequency() const { return d->MeterFrequency(); }
double VelmorGauge::meterDamping() const { return d->MeterDamping(); }
VelmorGauge::ScaleType VelmorGauge::scaleType() const { return static_cast<ScaleType>(d->ScaleType()); }
double VelmorGauge::labelStep() const { return d->LabelStep(); }
bool VelmorGauge::isReadOnly() const { return d->ReadOnly(); }
QJSValue VelmorGauge::labelFormatter() const { return m_labelFormatter; }
QFont VelmorGauge::font() const
{
    if (m_font)
        return *m_font;
    // The application's font as a widget inherits it: nothing of it counts
    // as set, so the labels' size follows the side.
    QFont font = QGuiApplication::font();
    font.setResolveMask(0);
    return font;
}
QLocale VelmorGauge::locale() const { return m_locale.value_or(QLocale()); }

void VelmorGauge::setFont(const QFont& font)
{
    if (m_font == font)
        return;
    m_font = font;
    Q_EMIT fontChanged();
    d->FollowAppearance();
}

void VelmorGauge::resetFont()
{
    if (!m_font)
        return;
    m_font.reset();
    Q_EMIT fontChanged();
    d->FollowAppearance();
}

void VelmorGauge::setLocale(const QLocale& locale)
{
    if (m_locale == locale)
        return;
    m_locale = locale;
    d->SetLocale(locale);
    UpdateAccessible();
    Q_EMIT localeChanged();
}

void VelmorGauge::resetLocale()
{
    if (!m_locale)
        return;
    m_locale.reset();
    d->SetLocale(locale());
    UpdateAccessible();
    Q_EMIT localeChanged();
}

QColor VelmorGauge::PaletteColor(QPalette::ColorRole role) const
{
    // Qt Quick's palette has no public C++ type: it is read as QML reads
    // it, palette.active.<role>, its colours named as QPalette's roles in
    // lower camel case. The active group, as the application palette's
    // colours are read, so that a window losing focus keeps its face; a
    // disabled item takes the disabled group.
    QPalette::ColorGroup const group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    if (m_palette != nullptr) {
        if (auto* active = m_palette->property(group == QPalette::Active ? "active" : "disabled").value<QObject*>()) {
            QByteArray name = QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role);
            if (!name.isEmpty())
                name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
            QColor const color = active->property(name.constData()).value<QColor>();
            if (color.isValid())
                return color;
        }
    }
    return QGuiApplication::palette().color(group, role);
}

// Setters -------------------------------------------------------------------

void VelmorGauge::setValue(double value) { d->SetValue(value); }
void VelmorGauge::setRange(double scaleMin, double scaleMax) { d->SetRange(scaleMin, scaleMax); }
void VelmorGauge::setScaleMin(double scaleMin) { d->SetScaleMin(scaleMin); }
void VelmorGauge::setScaleMax(double scaleMax) { d->SetScaleMax(scaleMax); }
void VelmorGauge::setMajorStep(double step) { d->SetMajorStep(step); }
void VelmorGauge::setMinorStep(double step) { d->SetMinorStep(step); }
void VelmorGauge::setUnit(const QString& unit) { d->SetUnit(unit); }
void VelmorGauge::setBodyType(BodyType bodyType) { d->SetBodyType(bodyType); }
void VelmorGauge::setAnimated(bool animated) { d->SetAnimated(animated); }
void VelmorGauge::setBorderInColor(const QColor& color) { d->SetColor(host::TColour::BorderIn, color); }
void VelmorGauge::setBorderOutColor(const QColor& color) { d->SetColor(host::TColour::BorderOut, color); }
void VelmorGauge::setLineInColor(const QColor& color) { d->SetColor(host::TColour::LineIn, color); }
void VelmorGauge::setLineMedColor(const QColor& color) { d->SetColor(host::TColour::LineMed, color); }
void VelmorGauge::setLineOutColor(const QColor& color) { d->SetColor(host::TColour::LineOut, color); }
void VelmorGauge::setScaleColor(const QColor& color) { d->SetColor(host::TColour::Scale, color); }
void VelmorGauge::setStrokeColor(const QColor& color) { d->SetColor(host::TColour::Stroke, color); }
void VelmorGauge::setLabelFont(const QFont& font) { d->SetLabelFont(font); }
void VelmorGauge::resetLabelFont() { d->ResetLabelFont(); }
void VelmorGauge::setAntialiased(bool antialiased) { d->SetAntialiased(antialiased); }
void VelmorGauge::setShowValue(bool show) { d->SetShowValue(show); }
void VelmorGauge::setValueDecimals(int decimals) { d->SetValueDecimals(decimals); }
void VelmorGauge::setLabelDecimals(int decimals) { d->SetLabelDecimals(decimals); }
void VelmorGauge::setShowOverRange(bool show) { d->SetShowOverRange(show); }
void VelmorGauge::setAnimationStep(int degrees) { d->SetAnimationStep(degrees); }
void VelmorGauge::setStartAngle(int degrees) { d->SetStartAngle(degrees); }
void VelmorGauge::setSweepAngle(int degrees) { d->SetSweepAngle(degrees); }
void VelmorGauge::setNeedleResolution(double degrees) { d->SetNeedleResolution(degrees); }
void VelmorGauge::setLabelThinning(bool thinning) { d->SetLabelThinning(thinning); }
void VelmorGauge::setZoneHysteresis(double hysteresis) { d->SetZoneHysteresis(hysteresis); }
void VelmorGauge::setZoneColoring(bool coloring) { d->SetZoneColoring(coloring); }
void VelmorGauge::setAnimationDuration(int milliseconds) { d->SetAnimationDuration(milliseconds); }
void VelmorGauge::setEasingCurve(const QEasingCurve& curve) { d->SetEasingCurve(curve); }
void VelmorGauge::setMeterMotion(bool on) { d->SetMeterMotion(on); }
void VelmorGauge::setMeterFrequency(double hertz) { d->SetMeterFrequency(hertz); }
void VelmorGauge::setMeterDamping(double ratio) { d->SetMeterDamping(ratio); }
void VelmorGauge::setScaleType(ScaleType scaleType) { d->SetScaleType(scaleType); }
void VelmorGauge::setLabelStep(double step) { d->SetLabelStep(step); }

double VelmorGauge::targetValue() const { return d->TargetValue().value_or(0.0); }
bool VelmorGauge::hasTargetValue() const { return d->TargetValue().has_value(); }
QColor VelmorGauge::targetColor() const { return d->TargetColor(); }
bool VelmorGauge::peakHold() const { return d->PeakHold(); }
int VelmorGauge::peakHoldTime() const { return d->PeakHoldTime(); }
int VelmorGauge::historySeconds() const { return d->HistorySeconds(); }
bool VelmorGauge::progressArc() const { return d->ProgressArc(); }
double VelmorGauge::progressOrigin() const { return d->ProgressOrigin().value_or(0.0); }
bool VelmorGauge::hasProgressOrigin() const { return d->ProgressOrigin().has_value(); }
QColor VelmorGauge::progressColor() const { return d->ProgressColor(); }
int VelmorGauge::progressWidth() const { return d->ProgressWidth(); }
void VelmorGauge::setTargetValue(double value) { d->SetTargetValue(value); }
void VelmorGauge::resetTargetValue() { d->SetTargetValue(std::nullopt); }
void VelmorGauge::setTargetColor(const QColor& color) { d->SetTargetColor(color); }
void VelmorGauge::setPeakHold(bool hold) { d->SetPeakHold(hold); }
void VelmorGauge::setPeakHoldTime(int milliseconds) { d->SetPeakHoldTime(milliseconds); }
void VelmorGauge::resetPeaks() { d->ResetPeaks(); }
void VelmorGauge::setHistorySeconds(int seconds) { d->SetHistorySeconds(seconds); }
void VelmorGauge::setProgressArc(bool on) { d->SetProgressArc(on); }
void VelmorGauge::setProgressOrigin(double origin) { d->SetProgressOrigin(origin); }
void VelmorGauge::resetProgressOrigin() { d->SetProgressOrigin(std::nullopt); }
void VelmorGauge::setProgressColor(const QColor& color) { d->SetProgressColor(color); }
void VelmorGauge::setProgressWidth(int width) { d->SetProgressWidth(width); }

void VelmorGauge::setReadOnly(bool readOnly) { d->SetReadOnly(readOnly); }

// Zones and the label formatter from QML -----------------------------------

namespace {

// A number field of a zone: absent or not a number is nothing.
std::optional<double> NumberField(const QVariantMap& zone, const QString& name)
{
    QVariant const field = zone.value(name);
    bool ok = false;
    double const number = field.toDouble(&ok);
    if (!field.isValid() || !ok)
        return std::nullopt;
    return number;
}

}

QVariantList VelmorGauge::zones() const
{
    QVariantList zones;
    for (const host::TZone& zone : d->Zones()) {
        QVariantMap band {
            { QStringLiteral("from"), zone.From },
            { QStringLiteral("to"), zone.To },
            { QStringLiteral("color"), zone.Color },
            { QStringLiteral("width"), zone.Width },
        };
        // A name and a second colour are there where they were given.
        if (!zone.Name.isEmpty())
            band.insert(QStringLiteral("name"), zone.Name);
        if (zone.Color2.isValid())
            band.insert(QStringLiteral("color2"), zone.Color2);
        zones.append(band);
    }
    return zones;
}

VelmorGauge::LabelOrientation VelmorGauge::labelOrientation() const
{
    return static_cast<LabelOrientation>(d->LabelOrientation());
}

void VelmorGauge::setLabelOrientation(LabelOrientation orientation) { d->SetLabelOrientation(orientation); }
VelmorGauge::Placement VelmorGauge::tickPlacement() const { return static_cast<Placement>(d->TickPlacement()); }
VelmorGauge::Placement VelmorGauge::labelPlacement() const { return static_cast<Placement>(d->LabelPlacement()); }
void VelmorGauge::setTickPlacement(Placement placement) { d->SetTickPlacement(placement); }
void VelmorGauge::setLabelPlacement(Placement placement) { d->SetLabelPlacement(placement); }

QVariantList VelmorGauge::labelTexts() const
{
    QVariantList labels;
    for (const host::TLabel& label : d->LabelTexts())
        labels.append(QVariantMap { { QStringLiteral("value"), label.Value }, { QStringLiteral("text"), label.Text } });
    return labels;
}

void VelmorGauge::setLabelTexts(const QVariantList& labels)
{
    // Each { value, text }, both needed; the host judges them.
    std::vector<host::TLabel> chosen;
    for (const QVariant& entry : labels) {
        QVariantMap const label = entry.toMap();
        std::optional<double> const value = NumberField(label, QStringLiteral("value"));
        QVariant const text = label.value(QStringLiteral("text"));
        if (!value || !text.isValid() || text.isNull()) {
            d->Refuse(QStringLiteral("A label text needs a number value and a text"));
            return;
        }
        chosen.push_back({ *value, text.toString() });
    }
    d->SetLabelTexts(chosen);
}

void VelmorGauge::setZones(const QVariantList& zones)
{
    // Each { from, to, color, width, color2, name }: from and to are needed;
    // color is a colour or its name, red where left out; width a whole
    // number, 0 where left out; color2 a colour or its name, none (no blend)
    // where left out, null or undefined; name a text, none where left out.
    // The host judges the values.
    std::vector<host::TZone> bands;
    for (const QVariant& entry : zones) {
        QVariantMap const zone = entry.toMap();
        std::optional<double> const from = NumberField(zone, QStringLiteral("from"));
        std::optional<double> const to = NumberField(zone, QStringLiteral("to"));
        if (!from || !to) {
            d->Refuse(QStringLiteral("A zone needs the numbers from and to"));
            return;
        }
        host::TZone band { *from, *to };
        auto const colorOf = [](const QVariant& color) {
            return color.typeId() == QMetaType::QString ? QColor(color.toString()) : color.value<QColor>();
        };
        if (zone.contains(QStringLiteral("color")))
            band.Color = colorOf(zone.value(QStringLiteral("color")));
        QVariant const color2 = zone.value(QStringLiteral("color2"));
        if (color2.isValid() && !color2.isNull()) {
            band.Color2 = colorOf(color2);
            if (!band.Color2.isValid()) {
                d->Refuse(QStringLiteral("A zone's color2 must be a valid colour"));
                return;
            }
        }
        if (zone.contains(QStringLiteral("name")))
            band.Name = zone.value(QStringLiteral("name")).toString();
        if (zone.contains(QStringLiteral("width"))) {
            std::optional<double> const width = NumberField(zone, QStringLiteral("width"));
            if (!width || *width != std::floor(*width) || std::fabs(*width) > gauge::TVelmor::MaxSize) {
                d->Refuse(QStringLiteral("A zone's width must be a whole number of pixels"));
                return;
            }
            band.Width = static_cast<int>(*width);
        }
        bands.push_back(band);
    }
    d->SetZones(bands);
}

QVariantList VelmorGauge::needles() const
{
    QVariantList needles;
    for (const host::TNeedle& needle : d->Needles()) {
        QVariantMap entry {
            { QStringLiteral("value"), needle.Value },
            { QStringLiteral("length"), needle.Length },
            { QStringLiteral("width"), needle.Width },
            { QStringLiteral("style"), needle.Style },
        };
        // A colour is there where it was given.
        if (needle.Color.isValid())
            entry.insert(QStringLiteral("color"), needle.Color);
        needles.append(entry);
    }
    return needles;
}

void VelmorGauge::setNeedles(const QVariantList& needles)
{
    // Each { value, color, length, width, style }: value is needed; color a
    // colour or its name, the main needle's where left out, null or
    // undefined; length, width and style whole numbers, 0 where left out.
    // The host judges the values.
    std::vector<host::TNeedle> list;
    for (const QVariant& entry : needles) {
        QVariantMap const fields = entry.toMap();
        std::optional<double> const value = NumberField(fields, QStringLiteral("value"));
        if (!value) {
            d->Refuse(QStringLiteral("A needle needs the number value"));
            return;
        }
        host::TNeedle needle { *value };
        QVariant const color = fields.value(QStringLiteral("color"));
        if (color.isValid() && !color.isNull()) {
            needle.Color = color.typeId() == QMetaType::QString ? QColor(color.toString()) : color.value<QColor>();
            if (!needle.Color.isValid()) {
                d->Refuse(QStringLiteral("A needle's color must be a valid colour"));
                return;
            }
        }
        for (auto const& [name, field] : { std::pair { QStringLiteral("length"), &needle.Length },
                 std::pair { QStringLiteral("width"), &needle.Width }, std::pair { QStringLiteral("style"), &needle.Style } }) {
            if (!fields.contains(name))
                continue;
            std::optional<double> const number = NumberField(fields, name);
            if (!number || *number != std::floor(*number) || std::fabs(*number) > gauge::TVelmor::MaxSize) {
                d->Refuse(QStringLiteral("A needle's %1 must be a whole number").arg(name));
                return;
            }
            *field = static_cast<int>(*number);
        }
        list.push_back(needle);
    }
    d->SetNeedles(list);
}

VelmorGauge::NeedleStyle VelmorGauge::needleStyle() const { return static_cast<NeedleStyle>(d->NeedleStyle()); }
QColor VelmorGauge::needleColor() const { return d->NeedleColor(); }
QColor VelmorGauge::hubColor() const { return d->HubColor(); }
QImage VelmorGauge::needleImage() const { return d->NeedleImage(); }
QPointF VelmorGauge::needlePivot() const { return d->NeedlePivot(); }
void VelmorGauge::setNeedleValue(int index, double value) { d->SetNeedleValue(index, value); }
void VelmorGauge::setNeedleStyle(NeedleStyle style) { d->SetNeedleStyle(style); }
void VelmorGauge::setNeedleColor(const QColor& color) { d->SetNeedleColor(color); }
void VelmorGauge::setHubColor(const QColor& color) { d->SetHubColor(color); }
void VelmorGauge::setNeedleImage(const QImage& image) { d->SetNeedleImage(image); }
void VelmorGauge::setNeedlePivot(const QPointF& pivot) { d->SetNeedlePivot(pivot); }

void VelmorGauge::setLabelFormatter(const QJSValue& formatter)
{
    bool const none = formatter.isUndefined() || formatter.isNull();
    if (!none && !formatter.isCallable()) {
        d->Refuse(QStringLiteral("The label formatter must be a function"));
        return;
    }
    if (formatter.strictlyEquals(m_labelFormatter) || (none && (m_labelFormatter.isUndefined() || m_labelFormatter.isNull())))
        return;
    host::TGaugeHost::TFormatter text;
    if (!none) {
        // A function that throws hands back what it threw, which the host
        // reports. JavaScript throws any value, and a plain call returns a
        // thrown string as if it were the text; a managed call leaves the
        // exception in the engine, whatever its value.
        text = [this, function = formatter](double value) {
            QJSEngine* const engine = qjsEngine(this);
            if (engine == nullptr) {
                QJSValue const result = QJSValue(function).call({ QJSValue(value) });
                if (result.isError())
                    throw std::runtime_error(result.toString().toStdString());
                return result.toString();
            }
            QJSValue const result = QJSManagedValue(QJSValue(function), engine).call({ QJSValue(value) });
            if (engine->hasError())
                throw std::runtime_error(engine->catchError().toString().toStdString());
            return result.toString();
        };
    }
    // The host tells a refusal as the setting ends, to a slot that may
    // delete the item.
    QPointer<VelmorGauge> const self(this);
    QJSValue const previous = std::exchange(m_labelFormatter, formatter);
    if (!d->SetLabelFormatter(std::move(text))) {
        if (self != nullptr)
            m_labelFormatter = previous;
        return;
    }
    if (self != nullptr)
        Q_EMIT labelFormatterChanged();
}

void VelmorGauge::FormatterDropped()
{
    m_labelFormatter = QJSValue();
    Q_EMIT labelFormatterChanged();
}

// Input ---------------------------------------------------------------------

void VelmorGauge::FollowReadOnly()
{
    bool const interactive = !isReadOnly();
    setAcceptedMouseButtons(interactive ? Qt::LeftButton : Qt::NoButton);
    setAcceptTouchEvents(interactive);
    setActiveFocusOnTab(interactive);
}

void VelmorGauge::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !d->Point(event->position(), true)) {
        event->ignore();
        return;
    }
    forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
}

void VelmorGauge::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !d->Point(event->position())) {
        event->ignore();
        return;
    }
    event->accept();
}

void VelmorGauge::touchEvent(QTouchEvent* event)
{
    // The first finger sets the value as the mouse does.
    if (event->points().isEmpty() || event->type() == QEvent::TouchCancel) {
        event->ignore();
        return;
    }
    const QEventPoint& point = event->points().first();
    if (point.state() == QEventPoint::Released || !d->Point(point.position(), point.state() == QEventPoint::Pressed)) {
        event->setAccepted(!isReadOnly());
        return;
    }
    if (point.state() == QEventPoint::Pressed)
        forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
}

void VelmorGauge::wheelEvent(QWheelEvent* event)
{
    // One notch of 15 degrees is one minor step.
    if (!d->Wheel(event->angleDelta().y() / 120.0)) {
        event->ignore();
        return;
    }
    event->accept();
}

void VelmorGauge::keyPressEvent(QKeyEvent* event)
{
    // Qt Quick mirrors a layout by LayoutMirroring, which the item reads as
    // QML does.
    QQmlProperty const mirrored(this, QStringLiteral("LayoutMirroring.enabled"), qmlContext(this));
    bool const rightToLeft = mirrored.isValid() ? mirrored.read().toBool() : QGuiApplication::isRightToLeft();
    if (!d->Key(event->key(), rightToLeft)) {
        event->ignore();
        return;
    }
    event->accept();
}

// Geometry and the scene graph ----------------------------------------------

QRectF VelmorGauge::gaugeRect() const { return d->GaugeRect(); }

void VelmorGauge::FrameChanged(const QRect& part, bool whole)
{
    // What the scene graph has not taken yet grows by this frame's change:
    // the whole image after a change of settings, the needles' area after a
    // step.
    int const side = HostedGauge().Size();
    m_pendingChange = m_pendingChange.united(whole ? QRect(0, 0, side, side) : part);
    update();
}

void VelmorGauge::FollowGeometry()
{
    d->FollowGeometry(size(), window() ? window()->effectiveDevicePixelRatio() : 1.0);
}

void VelmorGauge::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    FollowGeometry();
    update();
}

void VelmorGauge::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    // A new window, or a screen of another ratio, draws the face for it.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        FollowGeometry();
}

QSGNode* VelmorGauge::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const QImage& frame = HostedGauge().FrameImage().Image();
    // Nothing to show for an empty item, or a gauge that found no image
    // memory yet.
    if (width() <= 0 || height() <= 0 || frame.isNull()) {
        delete old;
        return nullptr;
    }
    QRect const change = old == nullptr ? frame.rect() : m_pendingChange;
    m_pendingChange = QRect();
    if (!change.isEmpty())
        m_lastChangeTaken = change;
    // Outside a round body the item shows what lies beneath it.
    VelmorGaugeNode::TCoverage const coverage { d->Coverage(), d->CoveredCore() };
    // A render loop of the GUI thread renders what it took before the gauge
    // draws again; one of its own thread renders while the gauge draws.
    bool const renderedAtOnce = QThread::currentThread() == thread();
    return VelmorGaugeNode::Update(old, *window(), frame, coverage, renderedAtOnce, change, gaugeRect());
}
