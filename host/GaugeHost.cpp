#include "host/GaugeHost.h"

#include "classlib/controls/WinControl.h"
#include "classlib/qt/ControlWidget.h"
#include "classlib/runtime/Exceptions.h"
#include "classlib/runtime/NumberText.h"
#include "gauge/Velmor.h"
#include "gauge/VelmorGeometry.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <Qt>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

// Contents: Qt's colours and fonts in the gauge's terms; construction; the
// settings; appearance; geometry; input; changes, refusals and the frame
// hook.

namespace host {

namespace {

using classlib::TColor;

// The colour as 0x00BBGGRR.
TColor ColorOf(const QColor& color)
{
    QRgb const rgb = color.rgb();
    return static_cast<TColor>(qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb));
}

// The label font's pixel height a front end starts with: 19 px at a side of
// 200, the classic gauge's own, in proportion elsewhere; at least 1.
int DefaultLabelPixels(int side) { return std::max(1, static_cast<int>(std::lround(side * 19.0 / 200.0))); }

// The gauge's font for a Qt font shown at that device pixel ratio (a font of
// so many pixels on the screen is ratio times as many device pixels), in
// that colour; larger than a gauge can draw, it is drawn at the largest.
classlib::TFont FontOf(const QFont& font, double ratio, const QColor& color)
{
    classlib::TFont result;
    result.SetName(font.family().toStdString());
    double pixels = font.pixelSize();
    if (pixels <= 0)
        pixels = font.pointSizeF() * classlib::TFont::PixelsPerInch / 72.0;
    result.SetHeight(-static_cast<int>(std::clamp<long>(std::lround(pixels * ratio), 1, classlib::TFont::MaxHeight)));
    classlib::TFontStyles style = 0;
    if (font.bold())
        style |= classlib::fsBold;
    if (font.italic())
        style |= classlib::fsItalic;
    if (font.underline())
        style |= classlib::fsUnderline;
    if (font.strikeOut())
        style |= classlib::fsStrikeOut;
    result.SetStyle(style);
    result.SetColor(ColorOf(color));
    return result;
}

// Whether the two draw alike: face, height, style, colour, character set and
// pitch.
bool SameFont(const classlib::TFont& a, const classlib::TFont& b)
{
    return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() && a.Color() == b.Color()
        && a.Charset() == b.Charset() && a.Pitch() == b.Pitch();
}

// Why the gauge could not draw such a scale (equal limits, divisions its
// arithmetic cannot count, ticks or labels it cannot place), or nothing
// when it could; the gauge is not touched.
std::optional<std::string> ScaleRefusal(
    double scaleMin, double scaleMax, double majorStep, double minorStep, int sweep, int scaleType = 0)
{
    // Limits and steps that are not finite, and steps of 0, are refused
    // before a scale is asked for (ChangeScale).
    if (scaleMin == scaleMax)
        return QStringLiteral("The scale's limits must differ (both are %1)").arg(scaleMin).toStdString();
    // The gauge's own check decides the rest (a quotient too large for a
    // count, a label beyond the double range, say).
    try {
        if (scaleType == gauge::stLogarithmic)
            gauge::LogDivisionsOf(scaleMin, scaleMax, sweep);
        else
            gauge::CheckedDivisionsOf(scaleMin, scaleMax, majorStep, minorStep, sweep);
    } catch (const classlib::Exception& exception) {
        return exception.Message();
    }
    return std::nullopt;
}

// The palette's role for each colour, as the classic gray, black and white
// gauge reads on Qt's light palette.
QPalette::ColorRole RoleOf(TColour which)
{
    switch (which) {
    case TColour::BorderIn:
        return QPalette::Dark;
    case TColour::BorderOut:
    case TColour::LineIn:
    case TColour::LineMed:
    case TColour::LineOut:
        return QPalette::Shadow;
    case TColour::Scale:
        return QPalette::Base;
    case TColour::Stroke:
        return QPalette::Text;
    }
    return QPalette::Text;
}

struct TColourSetting {
    TColor (gauge::TVelmor::*Get)() const;
    void (gauge::TVelmor::*Set)(TColor);
};
// In the order of TColour.
constexpr std::array<TColourSetting, ColourCount> ColourSettings { {
    { &gauge::TVelmor::BorderInColor, &gauge::TVelmor::SetBorderInColor },
    { &gauge::TVelmor::BorderOutColor, &gauge::TVelmor::SetBorderOutColor },
    { &gauge::TVelmor::LineInColor, &gauge::TVelmor::SetLineInColor },
    { &gauge::TVelmor::LineMedColor, &gauge::TVelmor::SetLineMedColor },
    { &gauge::TVelmor::LineOutColor, &gauge::TVelmor::SetLineOutColor },
    { &gauge::TVelmor::ScaleBkColor, &gauge::TVelmor::SetScaleBkColor },
    { &gauge::TVelmor::ScaleStrokeColor, &gauge::TVelmor::SetScaleStrokeColor },
} };

}

// Construction --------------------------------------------------------------

// Marks a setting of the host's: the outermost one settles as it ends, while
// the front end still exists.
class TGaugeHost::TEntry {
public:
    explicit TEntry(TGaugeHost& host) : m_host(host)
    {
        ++host.m_entries;
        ++host.m_busy;
    }
    TEntry(const TEntry&) = delete;
    TEntry& operator=(const TEntry&) = delete;
    ~TEntry()
    {
        // The host is busy while it settles: a slot may delete the front
        // end there too.
        if (m_host.m_entries == 1 && m_host.m_frontAlive)
            m_host.Settle();
        --m_host.m_entries;
        --m_host.m_busy;
    }

private:
    TGaugeHost& m_host;
};

TGaugeHost::TGaugeHost()
{
    // The gauge's parent window, never shown, and windowless, as the gauge
    // is: the front end shows the frames, and a hidden widget of each would
    // only hold memory. Its colour is what a round body's corners show.
    classlib::TWindowlessControls const windowless;
    m_window = std::make_unique<classlib::TWinControl>(nullptr);
    // A front end is made whatever the image memory left: without memory
    // for its first face the gauge starts blank, the face is refused and
    // reported as the front end starts (Start), and drawn at the first
    // change that finds memory.
    // The face is drawn once, when first needed: the settings a front end
    // gets before it is first shown each only judge it.
    m_gauge = new gauge::TVelmor(
        m_window.get(), gauge::TVelmor::TOutOfMemory::StartBlank, gauge::TVelmor::TFirstFace::WhenNeeded);
    m_gauge->SetParent(m_window.get());
    // The front end sizes the gauge in device pixels itself, and shows its
    // frames itself: the hidden window's screen need not hold them too.
    m_gauge->SetFollowsScreen(false);
    m_gauge->SetPresentsFrames(false);
    // A Qt program's gauge is smooth from the start, and its texts never
    // crowd; the classic gauge's aliased face, with every label, is a
    // setting or two away.
    m_gauge->SetAntialiased(true);
    m_gauge->SetLabelThinning(true);
    m_gauge->OnFrameDrawn = [this](classlib::TComponent*) { FrameDrawn(); };
    m_toldPosition = m_gauge->CurrentPos();
    m_scale = { m_gauge->ScaleMin(), m_gauge->ScaleMax(), m_gauge->GratingPeriodBasic(),
        m_gauge->GratingPeriodSupplementary() };
    m_decimalPoint = QString::fromStdString(classlib::FormatSettings().DecimalSeparator);
}

TGaugeHost::~TGaugeHost()
{
    // Frames drawn while the gauge goes are no news.
    m_gauge->OnFrameDrawn = nullptr;
}

namespace {
// Hosts whose front end went while they worked, freed once control is back
// in the event loop, or as the application goes should it never return.
std::vector<TGaugeHost*>& Leftovers()
{
    static std::vector<TGaugeHost*> hosts;
    return hosts;
}

void FreeLeftovers()
{
    for (TGaugeHost* host : std::exchange(Leftovers(), {}))
        delete host;
}
}

void TGaugeHost::Dispose(std::unique_ptr<TGaugeHost> host)
{
    host->m_frontAlive = false;
    // A slot that deletes the front end while the host works (a signal of a
    // setting, a frame's news, a formatter) returns into the host, which
    // finishes telling nobody.
    QCoreApplication* const application = QCoreApplication::instance();
    if (host->m_busy == 0 || application == nullptr)
        return;
    static bool const registered = [] {
        qAddPostRoutine(FreeLeftovers);
        return true;
    }();
    (void)registered;
    TGaugeHost* const busy = host.release();
    Leftovers().push_back(busy);
    QMetaObject::invokeMethod(
        application,
        [busy] {
            auto& hosts = Leftovers();
            if (auto const found = std::find(hosts.begin(), hosts.end(), busy); found != hosts.end()) {
                hosts.erase(found);
                delete busy;
            }
        },
        Qt::QueuedConnection);
}

QColor TGaugeHost::FrontPalette(QPalette::ColorRole role) const
{
    return m_frontAlive ? PaletteColor(role) : QColor(Qt::black);
}

QFont TGaugeHost::FrontFont() const { return m_frontAlive ? BaseFont() : QFont(); }

void TGaugeHost::Start()
{
    TEntry entry(*this);
    if (!m_gauge->FaceDrawn())
        Attempt([&] { m_gauge->Rebuild(); });
    Attempt([&] { ApplyAppearance(); });
    // The face waits for the settings that follow, and for the size the
    // front end is shown at.
    if (m_gauge->FacePending())
        SchedulePendingFace();
}

void TGaugeHost::SchedulePendingFace()
{
    QCoreApplication* const application = QCoreApplication::instance();
    if (application != nullptr) {
        QMetaObject::invokeMethod(
            application,
            [host = std::weak_ptr<TGaugeHost*>(m_self)] {
                if (auto const alive = host.lock())
                    (*alive)->m_gauge->DrawPendingFace();
            },
            Qt::QueuedConnection);
    }
}

// The settings --------------------------------------------------------------

double TGaugeHost::Value() const { return m_gauge->Value(); }
QString TGaugeHost::Unit() const { return QString::fromStdString(m_gauge->TypeVelmor()); }
int TGaugeHost::BodyType() const { return static_cast<int>(m_gauge->BodyType()); }
bool TGaugeHost::Animated() const { return m_gauge->EnableAnimation(); }
int TGaugeHost::NeedlePosition() const { return m_gauge->CurrentPos(); }
bool TGaugeHost::Antialiased() const { return m_gauge->Antialiased(); }
bool TGaugeHost::ShowValue() const { return m_gauge->ShowValue(); }
int TGaugeHost::ValueDecimals() const { return m_gauge->ValueDecimals(); }
int TGaugeHost::LabelDecimals() const { return m_gauge->LabelDecimals(); }
bool TGaugeHost::ShowOverRange() const { return m_gauge->ShowOverRange(); }
int TGaugeHost::AnimationStep() const { return m_gauge->AnimationStep(); }
int TGaugeHost::StartAngle() const { return m_gauge->ArcStartAngle(); }
int TGaugeHost::SweepAngle() const { return m_gauge->ArcSweepAngle(); }
double TGaugeHost::NeedleResolution() const { return m_gauge->NeedleResolution(); }
bool TGaugeHost::LabelThinning() const { return m_gauge->LabelThinning(); }
double TGaugeHost::ZoneHysteresis() const { return m_gauge->ZoneHysteresis(); }
bool TGaugeHost::ZoneColoring() const { return m_gauge->ZoneColoring(); }
QString TGaugeHost::CurrentZone() const { return QString::fromStdString(m_gauge->CurrentZoneName()); }
int TGaugeHost::AnimationDuration() const { return m_gauge->AnimationDuration(); }
bool TGaugeHost::MeterMotion() const { return m_gauge->MeterMotion(); }
double TGaugeHost::MeterFrequency() const { return m_gauge->MeterFrequency(); }
double TGaugeHost::MeterDamping() const { return m_gauge->MeterDamping(); }

void TGaugeHost::SetValue(double value)
{
    TEntry entry(*this);
    if (!std::isfinite(value)) {
        SayRefused(QStringLiteral("The value must be a finite number"));
        return;
    }
    double const oldValue = Value();
    if (Attempt([&] { m_gauge->SetValue(value); })) {
        m_requestedValue = value;
        TellValueIfChanged(oldValue);
    }
}

void TGaugeHost::SetRange(double scaleMin, double scaleMax)
{
    TEntry entry(*this);
    ChangeScale({ scaleMin, scaleMax, m_scale.Major, m_scale.Minor, m_scale.Type });
}

void TGaugeHost::SetScaleType(int scaleType)
{
    TEntry entry(*this);
    if (scaleType != gauge::stLinear && scaleType != gauge::stLogarithmic) {
        SayRefused(QStringLiteral("Unknown scale type %1").arg(scaleType));
        return;
    }
    // Held with the limits: a logarithmic scale waits for limits above 0,
    // which a form tool may set after it.
    ChangeScale({ m_scale.Min, m_scale.Max, m_scale.Major, m_scale.Minor, scaleType });
}

double TGaugeHost::LabelStep() const { return m_gauge->LabelStep(); }

int TGaugeHost::LabelOrientation() const { return m_gauge->LabelOrientation(); }

void TGaugeHost::SetLabelOrientation(int orientation)
{
    TEntry entry(*this);
    if (orientation == LabelOrientation())
        return;
    if (orientation != gauge::loUpright && orientation != gauge::loAlongArc) {
        SayRefused(QStringLiteral("Unknown label orientation %1").arg(orientation));
        return;
    }
    if (Attempt([&] { m_gauge->SetLabelOrientation(static_cast<gauge::TLabelOrientation>(orientation)); }))
        Say(TNews::LabelOrientation);
}

int TGaugeHost::TickPlacement() const { return m_gauge->TickPlacement(); }
int TGaugeHost::LabelPlacement() const { return m_gauge->LabelPlacement(); }

void TGaugeHost::SetTickPlacement(int placement)
{
    TEntry entry(*this);
    if (placement == TickPlacement())
        return;
    if (placement != gauge::tpInside && placement != gauge::tpOutside) {
        SayRefused(QStringLiteral("Unknown tick placement %1").arg(placement));
        return;
    }
    if (Attempt([&] { m_gauge->SetTickPlacement(static_cast<gauge::TTickPlacement>(placement)); }))
        Say(TNews::TickPlacement);
}

void TGaugeHost::SetLabelPlacement(int placement)
{
    TEntry entry(*this);
    if (placement == LabelPlacement())
        return;
    if (placement != gauge::lpInside && placement != gauge::lpOutside) {
        SayRefused(QStringLiteral("Unknown label placement %1").arg(placement));
        return;
    }
    if (Attempt([&] { m_gauge->SetLabelPlacement(static_cast<gauge::TLabelPlacement>(placement)); }))
        Say(TNews::LabelPlacement);
}

void TGaugeHost::SetLabelTexts(const std::vector<TLabel>& labels)
{
    TEntry entry(*this);
    std::vector<gauge::TVelmorLabel> chosen;
    chosen.reserve(labels.size());
    for (const TLabel& label : labels)
        chosen.push_back({ label.Value, label.Text.toStdString() });
    if (labels == m_labelTexts)
        return;
    // The gauge judges the values, the texts and their number.
    if (Attempt([&] { m_gauge->SetLabelTexts(std::move(chosen)); })) {
        m_labelTexts = labels;
        Say(TNews::LabelTexts);
    }
}

void TGaugeHost::SetLabelStep(double step)
{
    Pass(step, &gauge::TVelmor::LabelStep, &gauge::TVelmor::SetLabelStep, TNews::LabelStep);
}

void TGaugeHost::SetMajorStep(double step)
{
    TEntry entry(*this);
    ChangeScale({ m_scale.Min, m_scale.Max, step, m_scale.Minor, m_scale.Type });
}

void TGaugeHost::SetMinorStep(double step)
{
    TEntry entry(*this);
    ChangeScale({ m_scale.Min, m_scale.Max, m_scale.Major, step, m_scale.Type });
}

void TGaugeHost::ChangeScale(TScale scale)
{
    if (scale == m_scale)
        return;
    // What no other setting could make good is refused at once.
    if (!std::isfinite(scale.Min) || !std::isfinite(scale.Max)) {
        SayRefused(QStringLiteral("The scale's limits must be finite numbers"));
        return;
    }
    if (!std::isfinite(scale.Major) || scale.Major == 0 || !std::isfinite(scale.Minor) || scale.Minor == 0) {
        SayRefused(QStringLiteral("A scale step must be a finite number other than 0"));
        return;
    }
    TScale const old = std::exchange(m_scale, scale);
    double const oldValue = Value();
    if (!ShowAskedScale())
        return;
    if ((scale.Min != old.Min || scale.Max != old.Max) && !Say(TNews::Range))
        return;
    if (scale.Major != old.Major && !Say(TNews::MajorStep))
        return;
    if (scale.Minor != old.Minor && !Say(TNews::MinorStep))
        return;
    if (scale.Type != old.Type && !Say(TNews::ScaleType))
        return;
    TellValueIfChanged(oldValue);
}

bool TGaugeHost::ShowAskedScale()
{
    TScale const shown { m_gauge->ScaleMin(), m_gauge->ScaleMax(), m_gauge->GratingPeriodBasic(),
        m_gauge->GratingPeriodSupplementary(), m_gauge->ScaleType() };
    if (m_scale == shown) {
        m_scaleHeld = false;
        return true;
    }
    // A scale the gauge cannot draw yet is held: a later setting may make it
    // good, as a form tool sets one property after another.
    if (ScaleRefusal(m_scale.Min, m_scale.Max, m_scale.Major, m_scale.Minor, m_gauge->Sweep(), m_scale.Type)) {
        HoldScale();
        return true;
    }
    m_scaleHeld = !Attempt([&] {
        m_gauge->SetScale(
            m_scale.Min, m_scale.Max, m_scale.Major, m_scale.Minor, static_cast<gauge::TScaleType>(m_scale.Type));
        // The value stays what was asked, within the new scale.
        m_gauge->SetValue(m_requestedValue);
    });
    if (m_scaleHeld) {
        // The gauge found a fault its divisions did not: the scale is held
        // all the same, and reported with the others.
        m_refusal.reset();
        HoldScale();
    }
    // The extra needles too show their values within the new scale.
    return m_scaleHeld || ShowAskedNeedles();
}

void TGaugeHost::HoldScale()
{
    m_scaleHeld = true;
    // One report for the changes made before control returns to the event
    // loop.
    if (!m_checkPending && m_frontAlive) {
        m_checkPending = true;
        ScheduleCheck();
    }
}

void TGaugeHost::CheckHeldScale()
{
    TEntry entry(*this);
    m_checkPending = false;
    if (!m_scaleHeld)
        return;
    std::optional<std::string> refusal
        = ScaleRefusal(m_scale.Min, m_scale.Max, m_scale.Major, m_scale.Minor, m_gauge->Sweep(), m_scale.Type);
    if (!refusal) {
        // The divisions can be counted, and yet the gauge refused to draw:
        // its own message says why.
        Attempt([&] {
            m_gauge->SetScale(
                m_scale.Min, m_scale.Max, m_scale.Major, m_scale.Minor, static_cast<gauge::TScaleType>(m_scale.Type));
        });
        return;
    }
    SayRefused(QStringLiteral("%1; the gauge shows %2 … %3 until the scale can be drawn")
                   .arg(QString::fromStdString(*refusal))
                   .arg(m_gauge->ScaleMin())
                   .arg(m_gauge->ScaleMax()));
}

void TGaugeHost::SetUnit(const QString& unit)
{
    TEntry entry(*this);
    if (unit == Unit())
        return;
    if (Attempt([&] { m_gauge->SetTypeVelmor(unit.toStdString()); }))
        Say(TNews::Unit);
}

void TGaugeHost::SetBodyType(int bodyType)
{
    TEntry entry(*this);
    if (bodyType == BodyType())
        return;
    if (bodyType < static_cast<int>(gauge::btRectangle) || bodyType > static_cast<int>(gauge::btArc)) {
        SayRefused(QStringLiteral("Unknown body type %1").arg(bodyType));
        return;
    }
    double const oldValue = Value();
    // A new body starts its needle at the scale's start; the host then shows
    // the value it had on the new scale.
    bool const changed = Attempt([&] {
        m_gauge->SetBodyType(static_cast<gauge::TBodyType>(bodyType));
        m_gauge->SetValue(m_requestedValue);
    });
    if (!changed)
        return;
    // The new body's sweep may divide a held scale.
    if (m_scaleHeld && !ShowAskedScale())
        return;
    if (Say(TNews::BodyType))
        TellValueIfChanged(oldValue);
}

void TGaugeHost::SetAnimated(bool animated)
{
    TEntry entry(*this);
    if (animated == Animated())
        return;
    double const oldValue = Value();
    bool const changed = Attempt([&] {
        m_gauge->SetEnableAnimation(animated);
        if (!animated) {
            // A sweep under way ends now, where it was heading.
            m_gauge->FinishAnimation();
            m_gauge->SetValue(m_requestedValue);
        }
    });
    if (changed && Say(TNews::Animated))
        TellValueIfChanged(oldValue);
}

QColor TGaugeHost::Color(TColour which) const
{
    QColor const& set = m_explicitColors[static_cast<std::size_t>(which)];
    return set.isValid() ? set : FrontPalette(RoleOf(which));
}

void TGaugeHost::SetColor(TColour which, const QColor& color)
{
    TEntry entry(*this);
    QColor const before = Color(which);
    QColor& slot = m_explicitColors[static_cast<std::size_t>(which)];
    QColor const previous = std::exchange(slot, color);
    if (Color(which) == before)
        return;
    if (!Attempt([&] { ApplyAppearance(); })) {
        slot = previous;
        return;
    }
    Say(TNews::Colors);
}

QFont TGaugeHost::LabelFont() const
{
    if (m_explicitFont)
        return *m_explicitFont;
    // The front end's font as the program set it (its own, a style
    // sheet's, the application's); its size grows with the side unless one
    // was set.
    QFont font = FrontFont();
    if (!(font.resolveMask() & QFont::SizeResolved))
        font.setPixelSize(DefaultLabelPixels(m_side));
    return font;
}

void TGaugeHost::SetLabelFont(const QFont& font)
{
    TEntry entry(*this);
    if (m_explicitFont && *m_explicitFont == font)
        return;
    if (Attempt([&] { m_gauge->SetFont(FontOf(font, m_ratio, Color(TColour::Stroke))); })) {
        m_explicitFont = font;
        Say(TNews::LabelFont);
    }
}

void TGaugeHost::ResetLabelFont()
{
    TEntry entry(*this);
    if (!m_explicitFont)
        return;
    std::optional<QFont> const previous = std::exchange(m_explicitFont, std::nullopt);
    QFont const font = LabelFont();
    if (!Attempt([&] { m_gauge->SetFont(FontOf(font, m_ratio, Color(TColour::Stroke))); })) {
        m_explicitFont = previous;
        return;
    }
    Say(TNews::LabelFont);
}

namespace {
// The zones for a gauge of that side, whose widths are device pixels: a band
// wider than the gauge, which its face would clip, is as wide as the gauge,
// so that no size the front end takes refuses its zones.
std::vector<gauge::TVelmorZone> GaugeZones(const std::vector<TZone>& zones, double ratio, int side)
{
    std::vector<gauge::TVelmorZone> bands;
    bands.reserve(zones.size());
    for (const TZone& zone : zones) {
        bands.push_back({ zone.From, zone.To, ColorOf(zone.Color),
            static_cast<int>(std::clamp(std::round(zone.Width * ratio), 0.0, double(side))), zone.Name.toStdString() });
        if (zone.Color2.isValid())
            bands.back().Color2 = ColorOf(zone.Color2);
    }
    return bands;
}
}

void TGaugeHost::SetZones(const std::vector<TZone>& zones)
{
    TEntry entry(*this);
    for (const TZone& zone : zones) {
        if (!std::isfinite(zone.From) || !std::isfinite(zone.To) || zone.Width < 0) {
            SayRefused(QStringLiteral("A zone needs finite limits and a width of 0 or more"));
            return;
        }
        if (zone.Width > gauge::TVelmor::MaxSize) {
            SayRefused(QStringLiteral("A zone's width must be 0 to %1 pixels").arg(gauge::TVelmor::MaxSize));
            return;
        }
        if (!zone.Color.isValid()) {
            SayRefused(QStringLiteral("A zone needs a valid colour"));
            return;
        }
        if (!gauge::ZoneNameFits(zone.Name.toStdString())) {
            SayRefused(QStringLiteral("The zone name '%1' holds a character a zone's name cannot: a name holds no , ( ) \" # "
                                      "nor a control character, and no space at either end or beside another")
                           .arg(zone.Name));
            return;
        }
    }
    if (zones == m_zones)
        return;
    if (Attempt([&] { m_gauge->SetZones(GaugeZones(zones, m_ratio, m_gauge->Size())); })) {
        m_zones = zones;
        Say(TNews::Zones);
    }
}

template <typename T>
void TGaugeHost::Pass(T wanted, T (gauge::TVelmor::*get)() const, void (gauge::TVelmor::*set)(T), TNews news)
{
    TEntry entry(*this);
    if ((m_gauge->*get)() == wanted)
        return;
    // The gauge is named outside the lambda: GCC 12's vptr check misreads
    // the `this` a lambda in a member template captures.
    gauge::TVelmor& velmor = *m_gauge;
    if (Attempt([&] { (velmor.*set)(wanted); }))
        Say(news);
}

void TGaugeHost::SetAntialiased(bool on)
{
    Pass(on, &gauge::TVelmor::Antialiased, &gauge::TVelmor::SetAntialiased, TNews::Antialiased);
}
void TGaugeHost::SetShowValue(bool show)
{
    Pass(show, &gauge::TVelmor::ShowValue, &gauge::TVelmor::SetShowValue, TNews::ShowValue);
}
void TGaugeHost::SetValueDecimals(int decimals)
{
    Pass(decimals, &gauge::TVelmor::ValueDecimals, &gauge::TVelmor::SetValueDecimals, TNews::ValueDecimals);
}
void TGaugeHost::SetLabelDecimals(int decimals)
{
    Pass(decimals, &gauge::TVelmor::LabelDecimals, &gauge::TVelmor::SetLabelDecimals, TNews::LabelDecimals);
}
void TGaugeHost::SetShowOverRange(bool show)
{
    Pass(show, &gauge::TVelmor::ShowOverRange, &gauge::TVelmor::SetShowOverRange, TNews::ShowOverRange);
}
void TGaugeHost::SetAnimationStep(int degrees)
{
    Pass(degrees, &gauge::TVelmor::AnimationStep, &gauge::TVelmor::SetAnimationStep, TNews::AnimationStep);
}

void TGaugeHost::SetStartAngle(int degrees)
{
    Pass(degrees, &gauge::TVelmor::ArcStartAngle, &gauge::TVelmor::SetArcStartAngle, TNews::StartAngle);
}

void TGaugeHost::SetSweepAngle(int degrees)
{
    TEntry entry(*this);
    if (degrees == SweepAngle())
        return;
    if (!Attempt([&] { m_gauge->SetArcSweepAngle(degrees); }))
        return;
    // The new arc's sweep may divide a held scale.
    if (m_scaleHeld && !ShowAskedScale())
        return;
    Say(TNews::SweepAngle);
}

void TGaugeHost::SetNeedleResolution(double degrees)
{
    Pass(degrees, &gauge::TVelmor::NeedleResolution, &gauge::TVelmor::SetNeedleResolution, TNews::NeedleResolution);
}

void TGaugeHost::SetLabelThinning(bool thinning)
{
    Pass(thinning, &gauge::TVelmor::LabelThinning, &gauge::TVelmor::SetLabelThinning, TNews::LabelThinning);
}

void TGaugeHost::SetZoneHysteresis(double hysteresis)
{
    Pass(hysteresis, &gauge::TVelmor::ZoneHysteresis, &gauge::TVelmor::SetZoneHysteresis, TNews::ZoneHysteresis);
}

void TGaugeHost::SetZoneColoring(bool coloring)
{
    Pass(coloring, &gauge::TVelmor::ZoneColoring, &gauge::TVelmor::SetZoneColoring, TNews::ZoneColoring);
}

void TGaugeHost::SetAnimationDuration(int milliseconds)
{
    Pass(milliseconds, &gauge::TVelmor::AnimationDuration, &gauge::TVelmor::SetAnimationDuration, TNews::AnimationDuration);
}

void TGaugeHost::SetEasingCurve(const QEasingCurve& curve)
{
    TEntry entry(*this);
    // A curve's parameters shape each step; one that is not a number would
    // leave the needle nowhere.
    if (!std::isfinite(curve.amplitude()) || !std::isfinite(curve.overshoot()) || !std::isfinite(curve.period())) {
        SayRefused(QStringLiteral("The easing curve's amplitude, overshoot and period must be finite numbers"));
        return;
    }
    if (curve == m_easingCurve)
        return;
    m_easingCurve = curve;
    // The gauge follows Qt's curve itself, whatever its type and parameters;
    // the default, linear, needs no function.
    if (curve == QEasingCurve())
        m_gauge->SetEasingFunction({});
    else
        m_gauge->SetEasingFunction([curve](double time) { return curve.valueForProgress(time); });
    Say(TNews::EasingCurve);
}

void TGaugeHost::SetMeterMotion(bool on)
{
    Pass(on, &gauge::TVelmor::MeterMotion, &gauge::TVelmor::SetMeterMotion, TNews::MeterMotion);
}

void TGaugeHost::SetMeterFrequency(double hertz)
{
    Pass(hertz, &gauge::TVelmor::MeterFrequency, &gauge::TVelmor::SetMeterFrequency, TNews::MeterFrequency);
}

void TGaugeHost::SetMeterDamping(double ratio)
{
    Pass(ratio, &gauge::TVelmor::MeterDamping, &gauge::TVelmor::SetMeterDamping, TNews::MeterDamping);
}

// Extra needles and pointer styles --------------------------------------------

namespace {

// The needles for a gauge of that side, whose lengths and widths are device
// pixels, and whose colours are its own (clNone: the main needle's).
std::vector<gauge::TVelmorNeedle> GaugeNeedles(const std::vector<TNeedle>& needles, double ratio, int side)
{
    std::vector<gauge::TVelmorNeedle> result;
    result.reserve(needles.size());
    auto const pixels = [&](int length) { return static_cast<int>(std::clamp(std::round(length * ratio), 0.0, double(side))); };
    for (const TNeedle& needle : needles) {
        result.push_back({ needle.Value, needle.Color.isValid() ? ColorOf(needle.Color) : gauge::clNone, pixels(needle.Length),
            pixels(needle.Width), static_cast<gauge::TNeedleStyle>(needle.Style) });
    }
    return result;
}

}

std::vector<TNeedle> TGaugeHost::Needles() const
{
    std::vector<TNeedle> needles = m_needles;
    const std::vector<gauge::TVelmorNeedle>& shown = m_gauge->Needles();
    for (std::size_t i = 0; i < needles.size() && i < shown.size(); ++i)
        needles[i].Value = shown[i].Value;
    return needles;
}

double TGaugeHost::NeedleValue(int index) const
{
    const std::vector<gauge::TVelmorNeedle>& shown = m_gauge->Needles();
    return index >= 0 && static_cast<std::size_t>(index) < shown.size() ? shown[static_cast<std::size_t>(index)].Value : 0;
}

void TGaugeHost::SetNeedles(const std::vector<TNeedle>& needles)
{
    TEntry entry(*this);
    if (needles.size() > gauge::TVelmor::MaxNeedles) {
        SayRefused(QStringLiteral("%1 needles are too many; a gauge takes at most %2 besides its main needle")
                       .arg(needles.size())
                       .arg(gauge::TVelmor::MaxNeedles));
        return;
    }
    for (std::size_t i = 0; i < needles.size(); ++i) {
        const TNeedle& needle = needles[i];
        if (!std::isfinite(needle.Value)) {
            SayRefused(QStringLiteral("Needle %1: the value must be a finite number").arg(i + 1));
            return;
        }
        if (needle.Length < 0 || needle.Length > gauge::TVelmor::MaxSize || needle.Width < 0 || needle.Width > gauge::TVelmor::MaxSize) {
            SayRefused(QStringLiteral("Needle %1: a length or width must be 0 to %2 pixels").arg(i + 1).arg(gauge::TVelmor::MaxSize));
            return;
        }
        if (needle.Style < 0 || static_cast<std::size_t>(needle.Style) >= gauge::NeedleStyleNames.size()) {
            SayRefused(QStringLiteral("Needle %1: %2 is not a needle style").arg(i + 1).arg(needle.Style));
            return;
        }
    }
    if (needles == m_needles)
        return;
    if (Attempt([&] { m_gauge->SetNeedles(GaugeNeedles(needles, m_ratio, m_gauge->Size())); })) {
        m_needles = needles;
        Say(TNews::Needles);
    }
}

void TGaugeHost::SetNeedleValue(int index, double value)
{
    TEntry entry(*this);
    if (index < 0 || static_cast<std::size_t>(index) >= m_needles.size()) {
        SayRefused(QStringLiteral("Needle index %1 is out of range; the gauge has %2 extra needles").arg(index).arg(m_needles.size()));
        return;
    }
    if (!std::isfinite(value)) {
        SayRefused(QStringLiteral("Needle %1: the value must be a finite number").arg(index + 1));
        return;
    }
    double const old = NeedleValue(index);
    if (!Attempt([&] { m_gauge->SetNeedleValue(index, value); }))
        return;
    m_needles[static_cast<std::size_t>(index)].Value = value;
    if (NeedleValue(index) == old)
        return;
    if (m_frontAlive)
        TellNeedleValue(index);
    Say(TNews::Needles);
}

bool TGaugeHost::ShowAskedNeedles()
{
    std::vector<gauge::TVelmorNeedle> const before = m_gauge->Needles();
    Attempt([&] { m_gauge->SetNeedles(GaugeNeedles(m_needles, m_ratio, m_gauge->Size())); });
    const std::vector<gauge::TVelmorNeedle>& after = m_gauge->Needles();
    bool moved = false;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].Value != after[i].Value) {
            moved = true;
            if (m_frontAlive)
                TellNeedleValue(static_cast<int>(i));
        }
    }
    return !moved || Say(TNews::Needles);
}

int TGaugeHost::NeedleStyle() const { return m_gauge->NeedleStyle(); }

void TGaugeHost::SetNeedleStyle(int style)
{
    TEntry entry(*this);
    if (style < 0 || static_cast<std::size_t>(style) >= gauge::NeedleStyleNames.size()) {
        SayRefused(QStringLiteral("%1 is not a needle style").arg(style));
        return;
    }
    if (style == NeedleStyle())
        return;
    if (Attempt([&] { m_gauge->SetNeedleStyle(static_cast<gauge::TNeedleStyle>(style)); }))
        Say(TNews::NeedleStyle);
}

void TGaugeHost::SetNeedleColor(const QColor& color)
{
    TEntry entry(*this);
    if (color == m_needleColor)
        return;
    if (Attempt([&] { m_gauge->SetNeedleColor(color.isValid() ? ColorOf(color) : gauge::clNone); })) {
        m_needleColor = color;
        Say(TNews::NeedleColor);
    }
}

void TGaugeHost::SetHubColor(const QColor& color)
{
    TEntry entry(*this);
    if (color == m_hubColor)
        return;
    if (Attempt([&] { m_gauge->SetHubColor(color.isValid() ? ColorOf(color) : gauge::clNone); })) {
        m_hubColor = color;
        Say(TNews::HubColor);
    }
}

void TGaugeHost::SetNeedleImage(const QImage& image)
{
    TEntry entry(*this);
    if (image == m_needleImage)
        return;
    m_needleImage = image;
    ApplyNeedleImage();
    Say(TNews::NeedleImage);
}

void TGaugeHost::SetNeedlePivot(QPointF pivot)
{
    TEntry entry(*this);
    if (!std::isfinite(pivot.x()) || !std::isfinite(pivot.y())) {
        SayRefused(QStringLiteral("The needle pivot must be a finite point"));
        return;
    }
    if (pivot == m_needlePivot)
        return;
    m_needlePivot = pivot;
    ApplyNeedleImage();
    Say(TNews::NeedlePivot);
}

void TGaugeHost::ApplyNeedleImage()
{
    // A pivot outside the picture, or at its top edge, leaves the picture
    // out (the pointers draw as triangles) until both fit: the picture and
    // its pivot come in either order.
    gauge::TNeedleImage picture;
    QImage const argb = m_needleImage.convertToFormat(QImage::Format_ARGB32);
    bool const fits = !argb.isNull() && m_needlePivot.x() >= 0 && m_needlePivot.x() <= argb.width() && m_needlePivot.y() > 0
        && m_needlePivot.y() <= argb.height();
    if (fits) {
        picture.Width = argb.width();
        picture.Height = argb.height();
        picture.PivotX = m_needlePivot.x();
        picture.PivotY = m_needlePivot.y();
        picture.Pixels.reserve(static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height));
        for (int y = 0; y < argb.height(); ++y) {
            auto const* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            picture.Pixels.insert(picture.Pixels.end(), row, row + argb.width());
        }
    }
    Attempt([&] { m_gauge->SetNeedleImage(std::move(picture)); });
}

std::optional<double> TGaugeHost::TargetValue() const { return m_gauge->TargetValue(); }
bool TGaugeHost::PeakHold() const { return m_gauge->PeakHold(); }
int TGaugeHost::PeakHoldTime() const { return m_gauge->PeakHoldTime(); }
int TGaugeHost::HistorySeconds() const { return m_gauge->HistorySeconds(); }
bool TGaugeHost::ProgressArc() const { return m_gauge->ProgressArc(); }
std::optional<double> TGaugeHost::ProgressOrigin() const { return m_gauge->ProgressOrigin(); }

namespace {
QColor QtColor(classlib::TColor color)
{
    std::uint32_t const rgb = classlib::ColorToRGB(color);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}
}

QColor TGaugeHost::TargetColor() const { return QtColor(m_gauge->TargetColor()); }
QColor TGaugeHost::ProgressColor() const { return QtColor(m_gauge->ProgressColor()); }

void TGaugeHost::SetTargetValue(std::optional<double> value)
{
    TEntry entry(*this);
    if (value && !std::isfinite(*value)) {
        SayRefused(QStringLiteral("The target value must be a finite number; reset it to take the mark away"));
        return;
    }
    if (value == TargetValue())
        return;
    if (Attempt([&] { m_gauge->SetTargetValue(value); }))
        Say(TNews::TargetValue);
}

void TGaugeHost::SetTargetColor(const QColor& color)
{
    TEntry entry(*this);
    classlib::TColor const wanted = color.isValid() ? ColorOf(color) : classlib::clBlue;
    if (wanted == m_gauge->TargetColor())
        return;
    if (Attempt([&] { m_gauge->SetTargetColor(wanted); }))
        Say(TNews::TargetColor);
}

void TGaugeHost::SetPeakHold(bool hold) { Pass(hold, &gauge::TVelmor::PeakHold, &gauge::TVelmor::SetPeakHold, TNews::PeakHold); }

void TGaugeHost::SetPeakHoldTime(int milliseconds)
{
    Pass(milliseconds, &gauge::TVelmor::PeakHoldTime, &gauge::TVelmor::SetPeakHoldTime, TNews::PeakHoldTime);
}

void TGaugeHost::ResetPeaks()
{
    TEntry entry(*this);
    Attempt([&] { m_gauge->ResetPeaks(); });
}

void TGaugeHost::SetHistorySeconds(int seconds)
{
    Pass(seconds, &gauge::TVelmor::HistorySeconds, &gauge::TVelmor::SetHistorySeconds, TNews::HistorySeconds);
}

void TGaugeHost::SetProgressArc(bool on) { Pass(on, &gauge::TVelmor::ProgressArc, &gauge::TVelmor::SetProgressArc, TNews::ProgressArc); }

void TGaugeHost::SetProgressOrigin(std::optional<double> origin)
{
    TEntry entry(*this);
    if (origin && !std::isfinite(*origin)) {
        SayRefused(QStringLiteral("The progress origin must be a finite number; reset it to start at the scale's start"));
        return;
    }
    if (origin == ProgressOrigin())
        return;
    if (Attempt([&] { m_gauge->SetProgressOrigin(origin); }))
        Say(TNews::ProgressOrigin);
}

void TGaugeHost::SetProgressColor(const QColor& color)
{
    TEntry entry(*this);
    classlib::TColor const wanted = color.isValid() ? ColorOf(color) : classlib::clTeal;
    if (wanted == m_gauge->ProgressColor())
        return;
    if (Attempt([&] { m_gauge->SetProgressColor(wanted); }))
        Say(TNews::ProgressColor);
}

int TGaugeHost::DeviceProgressWidth(int side) const
{
    // As a zone's: a band wider than the gauge is as wide as the gauge.
    return static_cast<int>(std::clamp(std::round(m_progressWidth * m_ratio), 0.0, double(side)));
}

void TGaugeHost::SetProgressWidth(int width)
{
    TEntry entry(*this);
    if (width < 0 || width > gauge::TVelmor::MaxSize) {
        SayRefused(QStringLiteral("The progress width must be 0 to %1 pixels").arg(gauge::TVelmor::MaxSize));
        return;
    }
    if (width == m_progressWidth)
        return;
    int const previous = std::exchange(m_progressWidth, width);
    if (!Attempt([&] { m_gauge->SetProgressWidth(DeviceProgressWidth(m_gauge->Size())); })) {
        m_progressWidth = previous;
        return;
    }
    Say(TNews::ProgressWidth);
}

void TGaugeHost::SetReadOnly(bool readOnly)
{
    TEntry entry(*this);
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    Say(TNews::ReadOnly);
}

bool TGaugeHost::SetLabelFormatter(TFormatter formatter)
{
    TEntry entry(*this);
    TFormatter previous = std::exchange(m_formatter, std::move(formatter));
    m_formatterFault.clear();
    // A formatter that fails on the texts it is first given is refused
    // before anything is drawn: its fault fails the face drawing, which
    // the gauge then undoes.
    m_probingFormatter = true;
    bool const accepted = InstallTextFormatter();
    m_probingFormatter = false;
    m_formatterFault.clear();
    if (!accepted)
        m_formatter = std::move(previous);
    return accepted;
}

void TGaugeHost::SetLocale(const QLocale& locale)
{
    // Asked at each of the widget's paints: the same locale costs a
    // comparison.
    if (locale == m_locale)
        return;
    m_locale = locale;
    TEntry entry(*this);
    QString const point = locale.decimalPoint();
    if (point == m_decimalPoint)
        return;
    m_decimalPoint = point;
    // Without a formatter, the labels and the readout take the locale's
    // decimal point; a formatter decides for itself.
    if (!m_formatter)
        InstallTextFormatter();
}

bool TGaugeHost::InstallTextFormatter()
{
    // The gauge's own rules where they write what the host would, so that
    // a gauge left alone draws as the classic one does.
    gauge::TVelmor::TTextFormatter text;
    if (m_formatter || m_decimalPoint != QString::fromStdString(classlib::FormatSettings().DecimalSeparator))
        text = [this](double value, int decimals) { return FormattedText(value, decimals); };
    return Attempt([&] { m_gauge->SetTextFormatter(std::move(text)); });
}

std::string TGaugeHost::RuleText(double value, int decimals) const
{
    std::string text = decimals < 0 ? classlib::FloatToStr(value) : classlib::FixedToStr(value, decimals);
    // The rules' separator; an empty one stands for ".".
    std::string separator = classlib::FormatSettings().DecimalSeparator;
    if (separator.empty())
        separator = ".";
    std::string const point = m_decimalPoint.toStdString();
    if (point != separator) {
        if (auto const at = text.find(separator); at != std::string::npos)
            text.replace(at, separator.size(), point);
    }
    return text;
}

std::string TGaugeHost::FormattedText(double value, int decimals)
{
    // The formatter may delete the front end: the host stays until it
    // returns.
    std::optional<QString> text;
    if (m_formatter && m_frontAlive) {
        ++m_busy;
        try {
            text = m_formatter(value);
        } catch (const std::exception& exception) {
            if (m_formatterFault.isEmpty())
                m_formatterFault = QString::fromUtf8(exception.what());
        } catch (...) {
            if (m_formatterFault.isEmpty())
                m_formatterFault = QStringLiteral("it threw something other than an exception");
        }
        --m_busy;
    }
    if (text)
        return text->toStdString();
    if (m_probingFormatter)
        throw std::runtime_error(QStringLiteral("The label formatter failed: %1").arg(m_formatterFault).toStdString());
    // The value is written by the rules: there is no formatter, or it
    // failed, and is dropped once the gauge is done.
    return RuleText(value, decimals);
}

void TGaugeHost::DropFaultyFormatter()
{
    // A formatter that failed on a later value is dropped, and the face
    // written by the rules, so that no face mixes the two.
    QString const fault = std::exchange(m_formatterFault, QString());
    m_formatter = nullptr;
    InstallTextFormatter();
    m_formatterFault.clear();
    if (!m_refusal)
        m_refusal = QStringLiteral("The label formatter failed: %1").arg(fault);
    if (m_frontAlive)
        FormatterDropped();
}

// Appearance ----------------------------------------------------------------

bool TGaugeHost::ApplyAppearance()
{
    // Beside a round body the gauge shows its window's colour. The front
    // ends show what lies beneath there instead, masking the frame by the
    // body's coverage: the outline's colour, so that a smooth edge blends
    // the outline with the background alone.
    TColor const margin = ColorOf(Color(TColour::LineOut));
    bool const newMargin = m_window->Color() != margin;
    m_window->SetColor(margin);
    // Each of the gauge's colour setters draws its face anew, so only the
    // colours that differ are given.
    bool newColour = false;
    for (std::size_t i = 0; i < ColourSettings.size(); ++i) {
        TColor const wanted = ColorOf(Color(static_cast<TColour>(i)));
        if ((m_gauge->*ColourSettings[i].Get)() != wanted) {
            (m_gauge->*ColourSettings[i].Set)(wanted);
            newColour = true;
        }
    }
    bool drawn = newColour;
    classlib::TFont const font = FontOf(LabelFont(), m_ratio, Color(TColour::Stroke));
    if (!SameFont(font, m_gauge->Font())) {
        m_gauge->SetFont(font);
        drawn = true;
    }
    // The face takes the margin colour when it is next drawn.
    if (newMargin && !drawn)
        m_gauge->Rebuild();
    return newColour;
}

void TGaugeHost::FollowAppearance()
{
    TEntry entry(*this);
    // The palette or the font has changed already, so what is new is told
    // by what the gauge had: its colours, and its font but for the colour.
    classlib::TFont const oldFont = m_gauge->Font();
    bool newColour = false;
    Attempt([&] { newColour = ApplyAppearance(); });
    if (newColour && !Say(TNews::Colors))
        return;
    classlib::TFont font = m_gauge->Font();
    font.SetColor(oldFont.Color());
    if (!SameFont(font, oldFont))
        Say(TNews::LabelFont);
}

// Geometry ------------------------------------------------------------------

void TGaugeHost::FollowGeometry(QSizeF size, double ratio)
{
    TEntry entry(*this);
    // A size or ratio that is not a finite positive number (an item sized
    // to infinity, say) is taken at the nearest one the gauge can draw.
    auto const bounded = [](double value, double low, double high) {
        return std::isfinite(value) ? std::clamp(value, low, high) : (value > 0 ? high : low);
    };
    constexpr double Largest = gauge::TVelmor::MaxSize;
    m_size = QSizeF(bounded(size.width(), 0, 1e9), bounded(size.height(), 0, 1e9));
    ratio = bounded(ratio, 1.0 / 64, 64);
    int const side = static_cast<int>(bounded(std::min(m_size.width(), m_size.height()), 1, Largest));
    if (side == m_side && ratio == m_ratio)
        return;
    m_side = side;
    m_ratio = ratio;
    // The face is drawn at the screen's own resolution, within the gauge's
    // largest side.
    int const deviceSide = static_cast<int>(bounded(std::round(side * ratio), 1, Largest));
    // The size first: zone widths in device pixels are bounded by it.
    Attempt([&] {
        m_gauge->SetSize(deviceSide);
        m_gauge->SetProgressWidth(DeviceProgressWidth(deviceSide));
        if (!m_zones.empty())
            m_gauge->SetZones(GaugeZones(m_zones, m_ratio, deviceSide));
        classlib::TFont const font = FontOf(LabelFont(), m_ratio, Color(TColour::Stroke));
        if (!SameFont(font, m_gauge->Font()))
            m_gauge->SetFont(font);
    });
    // The needles' lengths and widths are device pixels too.
    if (!m_needles.empty())
        ShowAskedNeedles();
}

QRectF TGaugeHost::GaugeRect() const
{
    // Centred on whole device pixels, so that each of the frame's pixels is
    // one of the screen's at any ratio (1.5 included), and never before the
    // front end's own corner: a side rounded up by half a device pixel ends
    // at its far edge.
    double const side = m_gauge->Size();
    auto const start = [&](double extent) { return std::max(0.0, std::floor((extent * m_ratio - side) / 2)) / m_ratio; };
    return { start(m_size.width()), start(m_size.height()), side / m_ratio, side / m_ratio };
}

QRectF TGaugeHost::FrontRect(const QRect& part) const
{
    QRectF const area = GaugeRect();
    return { area.left() + part.left() / m_ratio, area.top() + part.top() / m_ratio, part.width() / m_ratio,
        part.height() / m_ratio };
}

// Input ---------------------------------------------------------------------

double TGaugeHost::ValueAt(QPointF point) const
{
    // The pointer's angle about the pivot, in the gauge's device pixels, as
    // a position along the scale at the needle's resolution; a point beyond
    // the scale's ends takes the nearer end.
    QRectF const area = GaugeRect();
    double const x = (point.x() - area.left()) * m_ratio - m_gauge->CenterX();
    double const y = (point.y() - area.top()) * m_ratio - m_gauge->CenterY();
    return gauge::AngleValue(std::atan2(y, x), m_gauge->ScaleMin(), m_gauge->ScaleMax(), m_gauge->StartAngle(),
        m_gauge->Sweep(), m_gauge->NeedleResolution(), m_gauge->ScaleType());
}

void TGaugeHost::Edit(double value)
{
    double const before = Value();
    SetValue(value);
    if (Value() != before)
        Say(TNews::ValueEdited);
}

namespace {

// A step along a logarithmic scale's marks: whole steps of its minor marks
// (1 … 9 times each power of ten) or of its decades (major), from value
// (above 0) upwards for steps above 0. A whole step from between two marks
// lands on the next one; a part of a step goes that part of the way.
double LogTowards(double value, double steps, bool major)
{
    // The marks as a coordinate: a decade's minor marks 1 … 9 lie at 9k …
    // 9k + 8, evenly between; a decade is 1.
    double const decade = std::floor(std::log10(value));
    double const power = std::pow(10.0, decade);
    double const mark = major ? std::log10(value) : 9 * decade + (value / power - 1);
    double const near = std::round(mark);
    bool const onMark = std::fabs(mark - near) < 1e-9;
    double target = mark + steps;
    if (steps == std::trunc(steps))
        target = (onMark ? near : steps > 0 ? std::floor(mark) : std::ceil(mark)) + steps;
    double const whole = std::floor(target);
    if (major)
        return target == whole ? std::pow(10.0, whole) : std::pow(10.0, target);
    // Back from the coordinate: a power of ten times 1 … 10, written as a
    // quotient below 1 so that 0.3 reads 0.3.
    double const k = std::floor(target / 9);
    double const multiple = 1 + (target - 9 * k);
    return k >= 0 ? multiple * std::pow(10.0, k) : multiple / std::pow(10.0, -k);
}

}

double TGaugeHost::Towards(double steps, double period, bool major) const
{
    // Up moves towards ScaleMax, whichever way the scale the gauge shows
    // runs.
    double const direction = m_gauge->ScaleMax() >= m_gauge->ScaleMin() ? 1 : -1;
    if (m_gauge->ScaleType() == gauge::stLogarithmic && Value() > 0)
        return LogTowards(Value(), direction * steps, major);
    return Value() + direction * steps * std::fabs(period);
}

bool TGaugeHost::Point(QPointF point, bool press)
{
    TEntry entry(*this);
    if (m_readOnly)
        return false;
    if (press) {
        // Grabbing the mark leaves it where it is; the drag moves it.
        m_draggingTarget = NearTarget(point);
        if (m_draggingTarget)
            return true;
    }
    if (m_draggingTarget && TargetValue()) {
        double const before = *TargetValue();
        SetTargetValue(ValueAt(point));
        if (TargetValue() && *TargetValue() != before)
            Say(TNews::TargetEdited);
        return true;
    }
    Edit(ValueAt(point));
    return true;
}

bool TGaugeHost::NearTarget(QPointF point) const
{
    classlib::TRect const mark = m_gauge->TargetMarkBounds();
    if (mark.Right <= mark.Left)
        return false;
    // A finger's width around the mark, in the front end's pixels.
    QRectF const area = FrontRect(QRect(mark.Left, mark.Top, mark.Right - mark.Left, mark.Bottom - mark.Top));
    return area.adjusted(-6, -6, 6, 6).contains(point);
}

bool TGaugeHost::Wheel(double notches)
{
    TEntry entry(*this);
    if (m_readOnly)
        return false;
    Edit(Towards(notches, m_gauge->GratingPeriodSupplementary()));
    return true;
}

bool TGaugeHost::Key(int key, bool rightToLeft)
{
    TEntry entry(*this);
    if (m_readOnly)
        return false;
    // Steps of the scale the gauge shows; in a right-to-left layout the
    // left arrow moves up, as a dial's does.
    double const minor = m_gauge->GratingPeriodSupplementary();
    double const major = m_gauge->GratingPeriodBasic();
    switch (key) {
    case Qt::Key_Up:
        Edit(Towards(1, minor));
        return true;
    case Qt::Key_Down:
        Edit(Towards(-1, minor));
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left:
        Edit(Towards((key == Qt::Key_Right) != rightToLeft ? 1 : -1, minor));
        return true;
    case Qt::Key_PageUp:
        Edit(Towards(1, major, true));
        return true;
    case Qt::Key_PageDown:
        Edit(Towards(-1, major, true));
        return true;
    case Qt::Key_Home:
        Edit(m_gauge->ScaleMin());
        return true;
    case Qt::Key_End:
        Edit(m_gauge->ScaleMax());
        return true;
    default:
        return false;
    }
}

// Changes, refusals and the frame hook --------------------------------------

bool TGaugeHost::Say(TNews news)
{
    if (m_frontAlive)
        Tell(news);
    return m_frontAlive;
}

bool TGaugeHost::SayRefused(const QString& message)
{
    if (m_frontAlive)
        Refused(message);
    return m_frontAlive;
}

bool TGaugeHost::Attempt(const std::function<void()>& change)
{
    // Frames drawn within a change are shown whole, and its news told when
    // the setting that asked for it ends.
    bool const outer = !m_changing;
    m_changing = true;
    bool done = false;
    std::optional<QString> refusal;
    try {
        change();
        done = true;
    } catch (const classlib::Exception& exception) {
        refusal = QString::fromStdString(exception.Message());
    } catch (const std::exception& exception) {
        refusal = QString::fromUtf8(exception.what());
    } catch (...) {
        refusal = QStringLiteral("An unknown error");
    }
    if (outer)
        m_changing = false;
    if (refusal && !m_refusal)
        m_refusal = std::move(refusal);
    return done;
}

bool TGaugeHost::Settle()
{
    // A slot may make a change of its own, whose news are told here too; a
    // slot that keeps doing so is heard out at the next setting.
    for (int round = 0; round < 16; ++round) {
        if (!m_formatterFault.isEmpty())
            DropFaultyFormatter();
        if (m_refusal && !SayRefused(*std::exchange(m_refusal, std::nullopt)))
            return false;
        // A change may have drawn several frames (a new body, then the value
        // on it): the needle is reported where it ended up.
        if (!ReportNeedle())
            return false;
        if (!ReportZone())
            return false;
        if (!m_refusal && m_formatterFault.isEmpty())
            break;
    }
    return true;
}

bool TGaugeHost::TellValueIfChanged(double oldValue) { return Value() == oldValue || Say(TNews::Value); }

bool TGaugeHost::ReportNeedle()
{
    int const position = m_gauge->CurrentPos();
    if (position != m_toldPosition) {
        m_toldPosition = position;
        m_resting = false;
        if (!Say(TNews::NeedleMoved))
            return false;
    }
    if (!m_resting && !m_gauge->NeedleMoving() && position == m_gauge->TargetPos()) {
        m_resting = true;
        return Say(TNews::NeedleArrived);
    }
    return true;
}

bool TGaugeHost::ReportZone()
{
    // Zones of one name are one zone to the user: only a new name is news.
    const std::string& zone = m_gauge->CurrentZoneName();
    if (zone == m_toldZone)
        return true;
    m_toldZone = zone;
    return Say(TNews::Zone);
}

void TGaugeHost::FrameDrawn()
{
    // A front end that went hears of no frame.
    if (!m_frontAlive)
        return;
    // A change of settings may have moved everything: the front end shows
    // the whole frame; a needle step shows only what it changed.
    classlib::TRect const change = m_gauge->LastFrameChange();
    FrameChanged(QRect(change.Left, change.Top, change.Width(), change.Height()), m_changing);
    if (m_entries > 0)
        return;
    // A step of the needle's own, in the gauge's drawing: a slot may delete
    // the front end, and the host stays until the gauge returns.
    ++m_busy;
    Settle();
    --m_busy;
}

}
