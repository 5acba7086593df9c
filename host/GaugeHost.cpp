#include "host/GaugeHost.h"

#include "classlib/controls/WinControl.h"
#include "classlib/runtime/Exceptions.h"
#include "classlib/runtime/NumberText.h"
#include "gauge/Velmor.h"
#include "gauge/VelmorGeometry.h"

#include <Qt>

#include <algorithm>
#include <cmath>
#include <exception>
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

// Why the gauge could not draw such a scale (limits that are not finite or
// equal, a step of 0 or not finite, divisions its arithmetic cannot count),
// or nothing when it could; the gauge is not touched.
std::optional<std::string> ScaleRefusal(double scaleMin, double scaleMax, double majorStep, double minorStep, int sweep)
{
    if (!std::isfinite(scaleMin) || !std::isfinite(scaleMax))
        return "The scale's limits must be finite numbers";
    if (scaleMin == scaleMax)
        return QStringLiteral("The scale's limits must differ (both are %1)").arg(scaleMin).toStdString();
    if (!std::isfinite(majorStep) || majorStep == 0 || !std::isfinite(minorStep) || minorStep == 0)
        return "A scale step must be a finite number other than 0";
    // The gauge's own arithmetic decides the rest (a quotient too large for
    // a count, say).
    try {
        gauge::DivisionsOf(scaleMin, scaleMax, majorStep, minorStep, sweep);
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

TGaugeHost::TGaugeHost() : m_window(std::make_unique<classlib::TWinControl>(nullptr))
{
    // The gauge draws on a screen canvas, which needs a parent window: the
    // host's, never shown, and windowless where the program runs no
    // QApplication. The front end shows the gauge's frames.
    m_gauge = new gauge::TVelmor(m_window.get());
    m_gauge->SetParent(m_window.get());
    // The front end sizes the gauge in device pixels itself.
    m_gauge->SetFollowsScreen(false);
    m_gauge->OnFrameDrawn = [this](classlib::TComponent*) { FrameDrawn(); };
    m_toldPosition = m_gauge->CurrentPos();
}

TGaugeHost::~TGaugeHost()
{
    // Frames drawn while the gauge goes are no news for a front end that
    // goes; the window frees the gauge.
    m_gauge->OnFrameDrawn = nullptr;
}

void TGaugeHost::Start()
{
    Attempt([&] { ApplyAppearance(); });
}

// The settings --------------------------------------------------------------

double TGaugeHost::Value() const { return m_gauge->Value(); }
double TGaugeHost::ScaleMin() const { return m_gauge->ScaleMin(); }
double TGaugeHost::ScaleMax() const { return m_gauge->ScaleMax(); }
double TGaugeHost::MajorStep() const { return m_gauge->GratingPeriodBasic(); }
double TGaugeHost::MinorStep() const { return m_gauge->GratingPeriodSupplementary(); }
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

void TGaugeHost::SetValue(double value)
{
    if (!std::isfinite(value)) {
        Refused(QStringLiteral("The value must be a finite number"));
        return;
    }
    double const oldValue = Value();
    if (Attempt([&] { m_gauge->SetValue(value); })) {
        m_requestedValue = value;
        TellValueIfChanged(oldValue);
    }
}

void TGaugeHost::SetRange(double scaleMin, double scaleMax) { ChangeScale(scaleMin, scaleMax, MajorStep(), MinorStep()); }
void TGaugeHost::SetMajorStep(double step) { ChangeScale(ScaleMin(), ScaleMax(), step, MinorStep()); }
void TGaugeHost::SetMinorStep(double step) { ChangeScale(ScaleMin(), ScaleMax(), MajorStep(), step); }

bool TGaugeHost::ChangeScale(double scaleMin, double scaleMax, double majorStep, double minorStep)
{
    double const oldMin = ScaleMin(), oldMax = ScaleMax();
    double const oldMajor = MajorStep(), oldMinor = MinorStep();
    if (scaleMin == oldMin && scaleMax == oldMax && majorStep == oldMajor && minorStep == oldMinor)
        return true;
    if (auto const refusal = ScaleRefusal(scaleMin, scaleMax, majorStep, minorStep, m_gauge->Sweep())) {
        Refused(QString::fromStdString(*refusal));
        return false;
    }
    double const oldValue = Value();
    bool const changed = Attempt([&] {
        m_gauge->SetScale(scaleMin, scaleMax, majorStep, minorStep);
        // The value stays what was asked, within the new scale.
        m_gauge->SetValue(m_requestedValue);
    });
    if (!changed)
        return false;
    if (scaleMin != oldMin || scaleMax != oldMax)
        Tell(TNews::Range);
    if (majorStep != oldMajor)
        Tell(TNews::MajorStep);
    if (minorStep != oldMinor)
        Tell(TNews::MinorStep);
    TellValueIfChanged(oldValue);
    return true;
}

void TGaugeHost::SetUnit(const QString& unit)
{
    if (unit == Unit())
        return;
    if (Attempt([&] { m_gauge->SetTypeVelmor(unit.toStdString()); }))
        Tell(TNews::Unit);
}

void TGaugeHost::SetBodyType(int bodyType)
{
    if (bodyType == BodyType())
        return;
    if (bodyType < static_cast<int>(gauge::btRectangle) || bodyType > static_cast<int>(gauge::btHorizontal)) {
        Refused(QStringLiteral("Unknown body type %1").arg(bodyType));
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
    Tell(TNews::BodyType);
    TellValueIfChanged(oldValue);
}

void TGaugeHost::SetAnimated(bool animated)
{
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
    if (!changed)
        return;
    Tell(TNews::Animated);
    TellValueIfChanged(oldValue);
}

QColor TGaugeHost::Color(TColour which) const
{
    QColor const& set = m_explicitColors[static_cast<std::size_t>(which)];
    return set.isValid() ? set : PaletteColor(RoleOf(which));
}

void TGaugeHost::SetColor(TColour which, const QColor& color)
{
    QColor const before = Color(which);
    QColor& slot = m_explicitColors[static_cast<std::size_t>(which)];
    QColor const previous = std::exchange(slot, color);
    if (Color(which) == before)
        return;
    if (!Attempt([&] { ApplyAppearance(); })) {
        slot = previous;
        return;
    }
    Tell(TNews::Colors);
}

QFont TGaugeHost::LabelFont() const
{
    if (m_explicitFont)
        return *m_explicitFont;
    QFont font = BaseFont();
    font.setPixelSize(DefaultLabelPixels(m_side));
    return font;
}

void TGaugeHost::SetLabelFont(const QFont& font)
{
    if (m_explicitFont && *m_explicitFont == font)
        return;
    if (Attempt([&] { m_gauge->SetFont(FontOf(font, m_ratio, Color(TColour::Stroke))); })) {
        m_explicitFont = font;
        Tell(TNews::LabelFont);
    }
}

void TGaugeHost::ResetLabelFont()
{
    if (!m_explicitFont)
        return;
    std::optional<QFont> const previous = std::exchange(m_explicitFont, std::nullopt);
    QFont const font = LabelFont();
    if (!Attempt([&] { m_gauge->SetFont(FontOf(font, m_ratio, Color(TColour::Stroke))); })) {
        m_explicitFont = previous;
        return;
    }
    Tell(TNews::LabelFont);
}

namespace {
// The zones for the gauge, whose widths are device pixels.
std::vector<gauge::TVelmorZone> GaugeZones(const std::vector<TZone>& zones, double ratio)
{
    std::vector<gauge::TVelmorZone> bands;
    bands.reserve(zones.size());
    for (const TZone& zone : zones)
        bands.push_back({ zone.From, zone.To, ColorOf(zone.Color), static_cast<int>(std::lround(zone.Width * ratio)) });
    return bands;
}
}

void TGaugeHost::SetZones(const std::vector<TZone>& zones)
{
    for (const TZone& zone : zones) {
        if (!std::isfinite(zone.From) || !std::isfinite(zone.To) || zone.Width < 0) {
            Refused(QStringLiteral("A zone needs finite limits and a width of 0 or more"));
            return;
        }
        if (!zone.Color.isValid()) {
            Refused(QStringLiteral("A zone needs a valid colour"));
            return;
        }
    }
    if (zones == m_zones)
        return;
    if (Attempt([&] { m_gauge->SetZones(GaugeZones(zones, m_ratio)); })) {
        m_zones = zones;
        Tell(TNews::Zones);
    }
}

template <typename T>
void TGaugeHost::Pass(T wanted, T (gauge::TVelmor::*get)() const, void (gauge::TVelmor::*set)(T), TNews news)
{
    if ((m_gauge->*get)() == wanted)
        return;
    // The gauge is named outside the lambda: GCC 12's vptr check misreads
    // the `this` a lambda in a member template captures.
    gauge::TVelmor& velmor = *m_gauge;
    if (Attempt([&] { (velmor.*set)(wanted); }))
        Tell(news);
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

void TGaugeHost::SetReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    Tell(TNews::ReadOnly);
}

void TGaugeHost::SetLabelFormatter(TFormatter formatter)
{
    m_formatter = std::move(formatter);
    m_formatterFault.clear();
    m_formatterReported.clear();
    gauge::TVelmor::TTextFormatter text;
    if (m_formatter)
        text = [this](double value, int decimals) { return FormattedText(value, decimals); };
    Attempt([&] { m_gauge->SetTextFormatter(std::move(text)); });
}

std::string TGaugeHost::FormattedText(double value, int decimals)
{
    try {
        return m_formatter(value).toStdString();
    } catch (const std::exception& exception) {
        // The first fault of a drawing is the one told.
        if (m_formatterFault.isEmpty())
            m_formatterFault = QString::fromUtf8(exception.what());
    } catch (...) {
        if (m_formatterFault.isEmpty())
            m_formatterFault = QStringLiteral("an unknown error");
    }
    // The gauge is drawing: the fault is reported once it is done, and the
    // value is written as it would be without a formatter.
    return decimals < 0 ? classlib::FloatToStr(value) : classlib::FixedToStr(value, decimals);
}

void TGaugeHost::ReportFormatterFault()
{
    if (m_formatterFault.isEmpty())
        return;
    QString const fault = std::exchange(m_formatterFault, QString());
    // The same fault, for value after value, is told once.
    if (fault == m_formatterReported)
        return;
    m_formatterReported = fault;
    Refused(QStringLiteral("The label formatter failed: %1").arg(fault));
}

// Appearance ----------------------------------------------------------------

bool TGaugeHost::ApplyAppearance()
{
    // Beside a round body the gauge shows its window's colour: the
    // palette's, as a widget's window shows.
    TColor const margin = ColorOf(PaletteColor(QPalette::Window));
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
    // The palette or the font has changed already, so what is new is told
    // by what the gauge had: its colours, and its font but for the colour.
    classlib::TFont const oldFont = m_gauge->Font();
    bool newColour = false;
    Attempt([&] { newColour = ApplyAppearance(); });
    if (newColour)
        Tell(TNews::Colors);
    classlib::TFont font = m_gauge->Font();
    font.SetColor(oldFont.Color());
    if (!SameFont(font, oldFont))
        Tell(TNews::LabelFont);
}

// Geometry ------------------------------------------------------------------

void TGaugeHost::FollowGeometry(QSizeF size, double ratio)
{
    m_size = size;
    int const side = std::max(1, static_cast<int>(std::min(size.width(), size.height())));
    if (side == m_side && ratio == m_ratio)
        return;
    m_side = side;
    m_ratio = ratio;
    // The face is drawn at the screen's own resolution, within the gauge's
    // largest side.
    int const deviceSide = std::clamp(static_cast<int>(std::lround(side * ratio)), 1, gauge::TVelmor::MaxSize);
    Attempt([&] {
        if (!m_zones.empty())
            m_gauge->SetZones(GaugeZones(m_zones, m_ratio));
        m_gauge->SetSize(deviceSide);
        classlib::TFont const font = FontOf(LabelFont(), m_ratio, Color(TColour::Stroke));
        if (!SameFont(font, m_gauge->Font()))
            m_gauge->SetFont(font);
    });
}

QRectF TGaugeHost::GaugeRect() const
{
    double const side = m_gauge->Size() / m_ratio;
    return { std::floor((m_size.width() - side) / 2), std::floor((m_size.height() - side) / 2), side, side };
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
    // a whole position along the scale; a point beyond the scale's ends
    // takes the nearer end.
    QRectF const area = GaugeRect();
    double const x = (point.x() - area.left()) * m_ratio - m_gauge->CenterX();
    double const y = (point.y() - area.top()) * m_ratio - m_gauge->CenterY();
    double degrees = std::fmod((std::atan2(y, x) - m_gauge->StartAngle()) * 180 / M_PI, 360.0);
    if (degrees < 0)
        degrees += 360;
    int const sweep = m_gauge->Sweep();
    if (degrees > sweep)
        degrees = degrees - sweep < 360 - degrees ? sweep : 0;
    double const position = std::round(degrees);
    return ScaleMin() + position * (ScaleMax() - ScaleMin()) / sweep;
}

void TGaugeHost::Edit(double value)
{
    double const before = Value();
    SetValue(value);
    if (Value() != before)
        Tell(TNews::ValueEdited);
}

double TGaugeHost::Towards(double steps, double period) const
{
    // Up moves towards ScaleMax, whichever way the scale runs.
    double const direction = ScaleMax() >= ScaleMin() ? 1 : -1;
    return Value() + direction * steps * std::fabs(period);
}

bool TGaugeHost::Point(QPointF point)
{
    if (m_readOnly)
        return false;
    Edit(ValueAt(point));
    return true;
}

bool TGaugeHost::Wheel(double notches)
{
    if (m_readOnly)
        return false;
    Edit(Towards(notches, MinorStep()));
    return true;
}

bool TGaugeHost::Key(int key)
{
    if (m_readOnly)
        return false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        Edit(Towards(1, MinorStep()));
        return true;
    case Qt::Key_Down:
    case Qt::Key_Left:
        Edit(Towards(-1, MinorStep()));
        return true;
    case Qt::Key_PageUp:
        Edit(Towards(1, MajorStep()));
        return true;
    case Qt::Key_PageDown:
        Edit(Towards(-1, MajorStep()));
        return true;
    case Qt::Key_Home:
        Edit(ScaleMin());
        return true;
    case Qt::Key_End:
        Edit(ScaleMax());
        return true;
    default:
        return false;
    }
}

// Changes, refusals and the frame hook --------------------------------------

bool TGaugeHost::Attempt(const std::function<void()>& change)
{
    // A change within a change reports nothing of its own, so the front end
    // hears only where a change ends up.
    bool const outer = !m_changing;
    m_changing = true;
    bool done = false;
    try {
        change();
        done = true;
    } catch (const classlib::Exception& exception) {
        Refused(QString::fromStdString(exception.Message()));
    } catch (const std::exception& exception) {
        Refused(QString::fromUtf8(exception.what()));
    } catch (...) {
        if (outer)
            m_changing = false;
        throw;
    }
    if (outer) {
        m_changing = false;
        // A change may have drawn several frames (a new body, then the value
        // on it): the needle is reported where it ended up.
        ReportNeedle();
        ReportFormatterFault();
    }
    return done;
}

void TGaugeHost::TellValueIfChanged(double oldValue)
{
    if (Value() != oldValue)
        Tell(TNews::Value);
}

void TGaugeHost::ReportNeedle()
{
    int const position = m_gauge->CurrentPos();
    if (position != m_toldPosition) {
        m_toldPosition = position;
        m_resting = false;
        Tell(TNews::NeedleMoved);
    }
    if (!m_resting && !m_gauge->AnimationTimer().Enabled() && position == m_gauge->TargetPos()) {
        m_resting = true;
        Tell(TNews::NeedleArrived);
    }
}

void TGaugeHost::FrameDrawn()
{
    classlib::TRect const change = m_gauge->LastFrameChange();
    // A change of settings may have moved everything: the front end shows
    // the whole frame; a needle step shows only what it changed.
    FrameChanged(QRect(change.Left, change.Top, change.Width(), change.Height()), m_changing);
    if (!m_changing) {
        ReportNeedle();
        ReportFormatterFault();
    }
}

}
