#include "VelmorGauge.h"
#include "VelmorGaugeNode.h"

#include "classlib/controls/WinControl.h"
#include "classlib/runtime/Exceptions.h"
#include "gauge/Velmor.h"
#include "gauge/VelmorHost.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPalette>
#include <QQmlContext>
#include <QQuickWindow>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

// Contents: conversions; the shared host part; construction; getters;
// setters; refusals and the frame hook; geometry and the scene graph (its
// node is VelmorGaugeNode).

namespace {

using classlib::TColor;

using gauge::DefaultLabelPixels;
using gauge::SameFont;

TColor ToColor(const QColor& color) { return gauge::ColorOf(color); }

constexpr int DefaultSide = 200;

QRect ToQRect(const classlib::TRect& rect) { return { rect.Left, rect.Top, rect.Width(), rect.Height() }; }

}

// The shared host part ------------------------------------------------------

// Refusals warn, a finished change reports the needle, and the news become
// the item's signals; a new value also renews the accessible description.
class VelmorGauge::THost final : public gauge::TGaugeHost {
public:
    explicit THost(VelmorGauge& item) : m_item(item) { }

private:
    gauge::TVelmor& HostedGauge() override { return *m_item.m_gauge; }
    void OnRefused(const std::string& message) override { m_item.Refuse(QString::fromStdString(message)); }
    // A change may have drawn several frames (a new body, then the value on
    // it): the item reports only where the needle ended up.
    void OnChanged() override { ReportNeedle(); }
    void OnScaleChanged(double scaleMin, double scaleMax, double majorStep, double minorStep, bool range, bool major,
        bool minor) override
    {
        if (range)
            Q_EMIT m_item.rangeChanged(scaleMin, scaleMax);
        if (major)
            Q_EMIT m_item.majorStepChanged(majorStep);
        if (minor)
            Q_EMIT m_item.minorStepChanged(minorStep);
    }
    void OnValueChanged(double value) override
    {
        Q_EMIT m_item.valueChanged(value);
        m_item.UpdateAccessibleText();
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(&m_item, value);
            QAccessible::updateAccessibility(&event);
        }
    }
    void OnNeedleMoved(int position) override { Q_EMIT m_item.needleMoved(position); }
    void OnNeedleArrived(int position) override { Q_EMIT m_item.needleArrived(position); }

    VelmorGauge& m_item;
};

// Construction --------------------------------------------------------------

VelmorGauge::VelmorGauge(QQuickItem* parent) : QQuickItem(parent)
{
    m_shared = std::make_unique<THost>(*this);
    setFlag(ItemHasContents, true);
    setImplicitSize(DefaultSide, DefaultSide);
    // The gauge draws on a screen canvas, which needs a parent window: the
    // class library's, never shown, and windowless where the program runs
    // no QApplication.
    m_host = std::make_unique<classlib::TWinControl>(nullptr);
    m_gauge = new gauge::TVelmor(m_host.get());
    m_gauge->SetParent(m_host.get());
    // The item sizes the gauge in device pixels itself.
    m_gauge->SetFollowsScreen(false);
    m_gauge->OnFrameDrawn = [this](classlib::TComponent*) { FrameDrawn(); };
    m_shared->NeedleToldAt(m_gauge->CurrentPos());
    // Item.palette, which Qt Quick makes when it is first read; it follows
    // the item's ancestors, its window and the application.
    m_palette = property("palette").value<QObject*>();
    m_shared->Attempt([&] { ApplyAppearance(); });
    m_followPalette = connect(this, &QQuickItem::paletteChanged, this, [this] { FollowPalette(); });
}

VelmorGauge::~VelmorGauge()
{
    // QQuickItem's destructor still changes the palette as the item leaves
    // its parent, when this part of the item is gone.
    disconnect(m_followPalette);
    // Frames drawn while the gauge goes are no news for an item that goes.
    m_gauge->OnFrameDrawn = nullptr;
}

bool VelmorGauge::event(QEvent* event)
{
    // The item's palette follows the application's in a window and tells
    // of it by paletteChanged; the event covers an item whose palette could
    // not be read.
    if (event->type() == QEvent::ApplicationPaletteChange)
        FollowPalette();
    return QQuickItem::event(event);
}

void VelmorGauge::componentComplete()
{
    QQuickItem::componentComplete();
    // Accessible.role, .name and .description, set as a QML document would
    // set them, so that Qt Quick's own accessibility describes the gauge; a
    // document that does not import QtQuick has no Accessible to set.
    QQmlProperty role(this, QStringLiteral("Accessible.role"), qmlContext(this));
    if (role.isValid() && role.read().toInt() == QAccessible::NoRole)
        role.write(int(QAccessible::ProgressBar));
    m_accessibleName = QQmlProperty(this, QStringLiteral("Accessible.name"), qmlContext(this));
    m_accessibleDescription = QQmlProperty(this, QStringLiteral("Accessible.description"), qmlContext(this));
    UpdateAccessibleText();
}

void VelmorGauge::UpdateAccessibleText()
{
    // Qt Quick gives a progress bar no value interface: the value is read
    // out in the description, with its unit.
    if (m_accessibleName.isValid())
        m_accessibleName.write(unit());
    if (m_accessibleDescription.isValid())
        m_accessibleDescription.write(QStringLiteral("%1 %2").arg(value()).arg(unit()));
}

// Getters -------------------------------------------------------------------

double VelmorGauge::value() const { return m_gauge->Value(); }
double VelmorGauge::scaleMin() const { return m_gauge->ScaleMin(); }
double VelmorGauge::scaleMax() const { return m_gauge->ScaleMax(); }
double VelmorGauge::majorStep() const { return m_gauge->GratingPeriodBasic(); }
double VelmorGauge::minorStep() const { return m_gauge->GratingPeriodSupplementary(); }
QString VelmorGauge::unit() const { return QString::fromStdString(m_gauge->TypeVelmor()); }
VelmorGauge::BodyType VelmorGauge::bodyType() const { return static_cast<BodyType>(m_gauge->BodyType()); }
bool VelmorGauge::isAnimated() const { return m_gauge->EnableAnimation(); }
QColor VelmorGauge::borderInColor() const { return EffectiveColor(Colour::BorderIn); }
QColor VelmorGauge::borderOutColor() const { return EffectiveColor(Colour::BorderOut); }
QColor VelmorGauge::lineInColor() const { return EffectiveColor(Colour::LineIn); }
QColor VelmorGauge::lineMedColor() const { return EffectiveColor(Colour::LineMed); }
QColor VelmorGauge::lineOutColor() const { return EffectiveColor(Colour::LineOut); }
QColor VelmorGauge::scaleColor() const { return EffectiveColor(Colour::Scale); }
QColor VelmorGauge::strokeColor() const { return EffectiveColor(Colour::Stroke); }
QFont VelmorGauge::labelFont() const { return EffectiveLabelFont(); }
int VelmorGauge::needlePosition() const { return m_gauge->CurrentPos(); }
int VelmorGauge::maximumSide() { return gauge::TVelmor::MaxSize; }

QColor VelmorGauge::EffectiveColor(Colour which) const
{
    QColor const& set = m_explicitColors[static_cast<int>(which)];
    if (set.isValid())
        return set;
    switch (which) {
    case Colour::BorderIn:
        return PaletteColor(QPalette::Dark);
    case Colour::BorderOut:
    case Colour::LineIn:
    case Colour::LineMed:
    case Colour::LineOut:
        return PaletteColor(QPalette::Shadow);
    case Colour::Scale:
        return PaletteColor(QPalette::Base);
    case Colour::Stroke:
        return PaletteColor(QPalette::Text);
    }
    return {};
}

QColor VelmorGauge::PaletteColor(QPalette::ColorRole role) const
{
    // Qt Quick's palette has no public C++ type: it is read as QML reads
    // it, palette.active.<role>, its colours named as QPalette's roles in
    // lower camel case. The active group, as the application palette's
    // colours are read, so that a window losing focus keeps its face.
    if (m_palette != nullptr) {
        if (auto* active = m_palette->property("active").value<QObject*>()) {
            QByteArray name = QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role);
            if (!name.isEmpty())
                name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
            QColor const color = active->property(name.constData()).value<QColor>();
            if (color.isValid())
                return color;
        }
    }
    return QGuiApplication::palette().color(role);
}

QFont VelmorGauge::EffectiveLabelFont() const
{
    if (m_explicitFont)
        return *m_explicitFont;
    QFont font = QGuiApplication::font();
    font.setPixelSize(DefaultLabelPixels(m_side));
    return font;
}

namespace {
classlib::TFont GaugeFont(const QFont& font, double ratio, const QColor& color) { return gauge::FontOf(font, ratio, color); }
}

bool VelmorGauge::ApplyAppearance()
{
    // Beside a round body the gauge shows its window's colour: the
    // palette's, as a widget's window would show.
    gauge::TAppearance appearance;
    for (std::size_t i = 0; i < appearance.Colors.size(); ++i)
        appearance.Colors[i] = ToColor(EffectiveColor(static_cast<Colour>(i)));
    appearance.Margin = ToColor(PaletteColor(QPalette::Window));
    appearance.Font = GaugeFont(EffectiveLabelFont(), m_ratio, EffectiveColor(Colour::Stroke));
    return gauge::Apply(*m_gauge, *m_host, appearance);
}

void VelmorGauge::FollowPalette()
{
    // The palette has changed already: what changes is what the gauge is
    // given anew.
    bool newColour = false;
    m_shared->Attempt([&] { newColour = ApplyAppearance(); });
    if (newColour)
        Q_EMIT colorsChanged();
}

// Setters -------------------------------------------------------------------

void VelmorGauge::setValue(double value)
{
    if (!std::isfinite(value)) {
        Refuse(QStringLiteral("The value must be a finite number"));
        return;
    }
    double const oldValue = m_gauge->Value();
    if (m_shared->Attempt([&] { m_gauge->SetValue(value); })) {
        m_requestedValue = value;
        m_shared->ValueMayHaveChanged(oldValue);
    }
}

void VelmorGauge::setRange(double scaleMin, double scaleMax)
{
    m_shared->ChangeScale(scaleMin, scaleMax, majorStep(), minorStep(), m_requestedValue);
}
void VelmorGauge::setScaleMin(double scaleMin) { setRange(scaleMin, scaleMax()); }
void VelmorGauge::setScaleMax(double scaleMax) { setRange(scaleMin(), scaleMax); }
void VelmorGauge::setMajorStep(double step)
{
    m_shared->ChangeScale(scaleMin(), scaleMax(), step, minorStep(), m_requestedValue);
}
void VelmorGauge::setMinorStep(double step)
{
    m_shared->ChangeScale(scaleMin(), scaleMax(), majorStep(), step, m_requestedValue);
}

void VelmorGauge::setUnit(const QString& unit)
{
    if (unit == this->unit())
        return;
    if (m_shared->Attempt([&] { m_gauge->SetTypeVelmor(unit.toStdString()); })) {
        UpdateAccessibleText();
        Q_EMIT unitChanged(unit);
    }
}

void VelmorGauge::setBodyType(BodyType bodyType)
{
    if (bodyType == this->bodyType())
        return;
    if (bodyType < Rectangle || bodyType > Horizontal) {
        Refuse(QStringLiteral("Unknown body type %1").arg(static_cast<int>(bodyType)));
        return;
    }
    double const oldValue = m_gauge->Value();
    // A new body starts its needle at the scale's start; the item then shows
    // the value it had on the new scale.
    bool const changed = m_shared->Attempt([&] {
        m_gauge->SetBodyType(static_cast<gauge::TBodyType>(bodyType));
        m_gauge->SetValue(m_requestedValue);
    });
    if (!changed)
        return;
    Q_EMIT bodyTypeChanged(bodyType);
    m_shared->ValueMayHaveChanged(oldValue);
}

void VelmorGauge::setAnimated(bool animated)
{
    if (animated == isAnimated())
        return;
    double const oldValue = m_gauge->Value();
    bool const changed = m_shared->Attempt([&] {
        m_gauge->SetEnableAnimation(animated);
        if (!animated) {
            // A sweep under way ends now, where it was heading.
            m_gauge->FinishAnimation();
            m_gauge->SetValue(m_requestedValue);
        }
    });
    if (!changed)
        return;
    Q_EMIT animatedChanged(animated);
    m_shared->ValueMayHaveChanged(oldValue);
}

void VelmorGauge::SetColor(Colour which, const QColor& color)
{
    QColor const before = EffectiveColor(which);
    QColor& slot = m_explicitColors[static_cast<int>(which)];
    QColor const previous = slot;
    slot = color;
    if (EffectiveColor(which) == before)
        return;
    if (!m_shared->Attempt([&] { ApplyAppearance(); })) {
        slot = previous;
        return;
    }
    Q_EMIT colorsChanged();
}

void VelmorGauge::setBorderInColor(const QColor& color) { SetColor(Colour::BorderIn, color); }
void VelmorGauge::setBorderOutColor(const QColor& color) { SetColor(Colour::BorderOut, color); }
void VelmorGauge::setLineInColor(const QColor& color) { SetColor(Colour::LineIn, color); }
void VelmorGauge::setLineMedColor(const QColor& color) { SetColor(Colour::LineMed, color); }
void VelmorGauge::setLineOutColor(const QColor& color) { SetColor(Colour::LineOut, color); }
void VelmorGauge::setScaleColor(const QColor& color) { SetColor(Colour::Scale, color); }
void VelmorGauge::setStrokeColor(const QColor& color) { SetColor(Colour::Stroke, color); }

void VelmorGauge::setLabelFont(const QFont& font)
{
    if (m_explicitFont && *m_explicitFont == font)
        return;
    if (m_shared->Attempt([&] { m_gauge->SetFont(GaugeFont(font, m_ratio, EffectiveColor(Colour::Stroke))); })) {
        m_explicitFont = font;
        Q_EMIT labelFontChanged(font);
    }
}

void VelmorGauge::resetLabelFont()
{
    if (!m_explicitFont)
        return;
    std::optional<QFont> const previous = std::exchange(m_explicitFont, std::nullopt);
    QFont const font = EffectiveLabelFont();
    if (!m_shared->Attempt([&] { m_gauge->SetFont(GaugeFont(font, m_ratio, EffectiveColor(Colour::Stroke))); })) {
        m_explicitFont = previous;
        return;
    }
    Q_EMIT labelFontChanged(font);
}

// Refusals and the frame hook -----------------------------------------------

bool VelmorGauge::Refuse(const QString& message)
{
    qWarning("VelmorGauge: %s", qUtf8Printable(message));
    Q_EMIT errorOccurred(message);
    return false;
}

void VelmorGauge::FrameDrawn()
{
    // What the scene graph has not taken yet grows by this frame's change:
    // the whole image after a new face, the needles' area after a step.
    m_pendingChange = m_pendingChange.united(ToQRect(m_gauge->LastFrameChange()));
    update();
    if (!m_shared->Changing())
        m_shared->ReportNeedle();
}

// Geometry and the scene graph ----------------------------------------------

QRectF VelmorGauge::gaugeRect() const
{
    double const side = m_gauge->Size() / m_ratio;
    return { std::floor((width() - side) / 2), std::floor((height() - side) / 2), side, side };
}

void VelmorGauge::FollowGeometry()
{
    int const side = std::max(1, static_cast<int>(std::min(width(), height())));
    double const ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    if (side == m_side && ratio == m_ratio)
        return;
    m_side = side;
    m_ratio = ratio;
    // The face is drawn at the window's own resolution, within the gauge's
    // largest side.
    int const deviceSide = std::clamp(static_cast<int>(std::lround(side * ratio)), 1, gauge::TVelmor::MaxSize);
    m_shared->Attempt([&] {
        m_gauge->SetSize(deviceSide);
        classlib::TFont const font = GaugeFont(EffectiveLabelFont(), m_ratio, EffectiveColor(Colour::Stroke));
        if (!SameFont(font, m_gauge->Font()))
            m_gauge->SetFont(font);
    });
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
    if (!m_gauge || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    const QImage& frame = m_gauge->FrameImage().Image();
    QRect const change = old == nullptr ? frame.rect() : m_pendingChange;
    m_pendingChange = QRect();
    if (!change.isEmpty())
        m_lastChangeTaken = change;
    return VelmorGaugeNode::Update(old, *window(), frame, change, gaugeRect());
}
