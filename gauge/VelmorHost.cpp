/*
 * Translates Qt colours and fonts into the gauge's own types, hands an appearance to the gauge,
 * and runs changes to it on behalf of a host. A scale change is first tested by ScaleRefusal
 * without touching the gauge, then carried out inside Attempt, and only afterwards reported
 * through the host's hooks. Attempt shares one flag between nested calls, so the outermost one
 * alone signals the end. Needle reports depend on what the previous report left behind, so
 * ReportNeedle has to be called again as the needle moves.
 */
#include "gauge/VelmorHost.h"

#include "classlib/controls/Control.h"
#include "classlib/runtime/Exceptions.h"
#include "gauge/Velmor.h"
#include "gauge/VelmorGeometry.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <algorithm>
#include <cmath>
#include <exception>

namespace gauge {

classlib::TColor ColorOf(const QColor& color)
{
    // Red ends up in the low byte and alpha is dropped: red 255, green 128, blue 0 gives 0x0080FF.
    QRgb const rgb = color.rgb();
    return static_cast<classlib::TColor>(qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb));
}

bool Apply(TVelmor& gauge, classlib::TControl& host, const TAppearance& appearance)
{
    // Compared before SetColor, which would otherwise make the two colours equal and hide the
    // change.
    bool const newMargin = host.Color() != appearance.Margin;
    host.SetColor(appearance.Margin);
    struct TSetting {
        classlib::TColor (TVelmor::*Get)() const;
        void (TVelmor::*Set)(classlib::TColor);
    };
    // The order must match appearance.Colors, since the loop pairs the two by position; the
    // assertion below checks the count, not the order.
    static constexpr std::array<TSetting, 7> Settings { {
        { &TVelmor::BorderInColor, &TVelmor::SetBorderInColor },
        { &TVelmor::BorderOutColor, &TVelmor::SetBorderOutColor },
        { &TVelmor::LineInColor, &TVelmor::SetLineInColor },
        { &TVelmor::LineMedColor, &TVelmor::SetLineMedColor },
        { &TVelmor::LineOutColor, &TVelmor::SetLineOutColor },
        { &TVelmor::ScaleBkColor, &TVelmor::SetScaleBkColor },
        { &TVelmor::ScaleStrokeColor, &TVelmor::SetScaleStrokeColor },
    } };
    static_assert(Settings.size() == std::tuple_size_v<decltype(appearance.Colors)>);
    bool newColour = false;
    auto colour = appearance.Colors.begin();
    for (const TSetting& setting : Settings) {
        classlib::TColor const wanted = *colour++;
        if ((gauge.*setting.Get)() != wanted) {
            (gauge.*setting.Set)(wanted);
            newColour = true;
        }
    }
    // Tracks whether a setter has already redrawn the face, so that a new margin colour does not
    // cause a second redraw.
    bool drawn = newColour;
    if (!SameFont(appearance.Font, gauge.Font())) {
        gauge.SetFont(appearance.Font);
        drawn = true;
    }
    // The face takes the margin colour when it is next drawn.
    if (newMargin && !drawn)
        gauge.Rebuild();
    return newColour;
}

bool TGaugeHost::Attempt(const std::function<void()>& change)
{
    // Only the call that finds the flag clear may clear it again; an inner call leaves it set for
    // the one around it.
    bool const outer = !m_changing;
    m_changing = true;
    bool done = false;
    try {
        change();
        done = true;
    } catch (const classlib::Exception& exception) {
        OnRefused(exception.Message());
    } catch (const std::exception& exception) {
        OnRefused(exception.what());
    } catch (...) {
        // An exception of another type passes through, so the flag is reset here; otherwise every
        // later change would count as nested and OnChanged would not be called.
        if (outer)
            m_changing = false;
        throw;
    }
    if (outer) {
        m_changing = false;
        OnChanged();
    }
    return done;
}

bool TGaugeHost::ChangeScale(double scaleMin, double scaleMax, double majorStep, double minorStep, double requested)
{
    TVelmor& gauge = HostedGauge();
    double const oldMin = gauge.ScaleMin(), oldMax = gauge.ScaleMax();
    double const oldMajor = gauge.GratingPeriodBasic(), oldMinor = gauge.GratingPeriodSupplementary();
    // An unchanged scale succeeds without any report, and `requested` is then not applied. NaN
    // equals nothing, so it goes on to the refusal check.
    if (scaleMin == oldMin && scaleMax == oldMax && majorStep == oldMajor && minorStep == oldMinor)
        return true;
    if (auto const refusal = ScaleRefusal(scaleMin, scaleMax, majorStep, minorStep, gauge.Sweep())) {
        OnRefused(*refusal);
        return false;
    }
    // Read before SetScale and SetValue so that the comparison at the end covers the effect of
    // both.
    double const oldValue = gauge.Value();
    bool const changed = Attempt([&] {
        gauge.SetScale(scaleMin, scaleMax, majorStep, minorStep);
        // The value stays what was asked, within the new scale.
        gauge.SetValue(requested);
    });
    if (!changed)
        return false;
    // For an outermost change OnChanged has already run inside Attempt; the scale is reported
    // next, and the value last.
    OnScaleChanged(scaleMin, scaleMax, majorStep, minorStep, scaleMin != oldMin || scaleMax != oldMax,
        majorStep != oldMajor, minorStep != oldMinor);
    ValueMayHaveChanged(oldValue);
    return true;
}

void TGaugeHost::ValueMayHaveChanged(double oldValue)
{
    double const value = HostedGauge().Value();
    if (value != oldValue)
        OnValueChanged(value);
}

void TGaugeHost::ReportNeedle()
{
    TVelmor& gauge = HostedGauge();
    int const position = gauge.CurrentPos();
    if (position != m_toldPosition) {
        // Stored before the hook runs, so a nested report from the hook does not announce the same
        // position again.
        m_toldPosition = position;
        m_resting = false;
        OnNeedleMoved(position);
    }
    // Rest needs both a stopped timer and the target reached. If the told position is 40 and the
    // needle stands at its target 90 with the timer off, one call reports the move and then the
    // arrival; the next reports nothing.
    if (!m_resting && !gauge.AnimationTimer().Enabled() && position == gauge.TargetPos()) {
        m_resting = true;
        OnNeedleArrived(position);
    }
}

// A side of 100 gives 9.5, rounded to 10; a side of 5 gives 0.475, which rounds to 0 and is raised
// to 1.
int DefaultLabelPixels(int side) { return std::max(1, static_cast<int>(std::lround(side * 19.0 / 200.0))); }

classlib::TFont FontOf(const QFont& font, double ratio, const QColor& color)
{
    classlib::TFont result;
    result.SetName(font.family().toStdString());
    double pixels = font.pixelSize();
    // Qt returns -1 as the pixel size of a font set in points, so the size is then worked out from
    // points at 72 to the inch.
    if (pixels <= 0)
        pixels = font.pointSizeF() * classlib::TFont::PixelsPerInch / 72.0;
    // Limited while still a long, so the narrowing to int cannot overflow, and never 0. For
    // example, 16 pixels at a ratio of 1.5 become a height of -24.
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

bool SameFont(const classlib::TFont& a, const classlib::TFont& b)
{
    return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() && a.Color() == b.Color()
        && a.Charset() == b.Charset() && a.Pitch() == b.Pitch();
}

std::optional<std::string> ScaleRefusal(double scaleMin, double scaleMax, double majorStep, double minorStep, int sweep)
{
    // Tested first because NaN would pass the equality test below. Reversed limits and negative
    // steps are not refused by these tests, but left to DivisionsOf.
    if (!std::isfinite(scaleMin) || !std::isfinite(scaleMax))
        return "The scale's limits must be finite numbers";
    if (scaleMin == scaleMax)
        return QStringLiteral("The scale's limits must differ (both are %1)").arg(scaleMin).toStdString();
    if (!std::isfinite(majorStep) || majorStep == 0 || !std::isfinite(minorStep) || minorStep == 0)
        return "A scale step must be a finite number other than 0";
    // The gauge's own arithmetic decides the rest (a quotient too large for
    // a count, say).
    try {
        // Called only for the exception it may raise; the result is dropped. Just classlib
        // exceptions become a refusal, and others reach the caller.
        DivisionsOf(scaleMin, scaleMax, majorStep, minorStep, sweep);
    } catch (const classlib::Exception& exception) {
        return exception.Message();
    }
    return std::nullopt;
}

}
