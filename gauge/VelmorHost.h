// What a Qt host of the gauge needs, a widget or a QML item alike: Qt's
// colours and fonts in the gauge's terms, the label size a host starts
// with, the way its colours and font are handed to the gauge, and the check
// that tells a scale the gauge could not draw before anything changes.
#pragma once

#include "classlib/graphics/Color.h"
#include "classlib/graphics/Font.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class QColor;
class QFont;

namespace classlib {
class TControl;
}

namespace gauge {

class TVelmor;

// The colour as 0x00BBGGRR.
classlib::TColor ColorOf(const QColor& color);

// The label font's pixel height a host starts with: 19 px at a side of 200,
// the classic gauge's own, in proportion elsewhere; at least 1.
int DefaultLabelPixels(int side);

// The gauge's font for a Qt font shown at that device pixel ratio (a font
// of so many pixels on the screen is ratio times as many device pixels), in
// that colour; larger than a gauge can draw, it is drawn at the largest.
classlib::TFont FontOf(const QFont& font, double ratio, const QColor& color);

// Whether the two draw alike: face, height, style, colour, character set and
// pitch.
bool SameFont(const classlib::TFont& a, const classlib::TFont& b);

// What a host shows the gauge in: its seven colours in the order of the
// gauge's settings (inner frame, outer frame, the inner, middle and outer
// outlines, the scale's face, ticks and labels), the host window's colour
// (beside a round body) and the labels' font.
struct TAppearance {
    std::array<classlib::TColor, 7> Colors {};
    classlib::TColor Margin = 0;
    classlib::TFont Font;
};

// Gives the gauge, and the host window it lies on, what differs of
// `appearance`: each of the gauge's colour setters draws its face anew, so
// only the colours that differ are given, and a new margin colour alone
// draws it anew once. Returns whether any of the seven colours was new.
// Raises what the gauge's setters raise.
bool Apply(TVelmor& gauge, classlib::TControl& host, const TAppearance& appearance);

// The part of a Qt host of the gauge that a widget and a QML item share.
// Each change of the gauge runs so that an error refuses it rather than
// leaving the host; a change within a change reports nothing of its own, so
// a host reports only where a change ends up; and it tells which of the
// host's signals a change or a frame calls for. A host derives from it and
// answers the hooks.
class TGaugeHost {
public:
    TGaugeHost() = default;
    TGaugeHost(const TGaugeHost&) = delete;
    TGaugeHost& operator=(const TGaugeHost&) = delete;
    virtual ~TGaugeHost() = default;

    // Runs change. An error it raises is refused (OnRefused) and nothing else
    // leaves it; the outermost change then ends with OnChanged. Returns
    // whether the change ran through.
    bool Attempt(const std::function<void()>& change);
    // Whether a change runs now.
    bool Changing() const { return m_changing; }
    // Gives the gauge that scale, the value asked for (`requested`) shown
    // again within it, and reports what changed (OnScaleChanged,
    // OnValueChanged). A scale the gauge could not draw is refused before
    // anything changes. Returns false when refused.
    bool ChangeScale(double scaleMin, double scaleMax, double majorStep, double minorStep, double requested);
    // Reports the stored value (OnValueChanged) when it is not oldValue.
    void ValueMayHaveChanged(double oldValue);
    // Reports where the needle stands: OnNeedleMoved when it moved since it
    // was last told, OnNeedleArrived once each time it comes to rest.
    void ReportNeedle();
    // Takes the needle as told where it stands, as a host starts.
    void NeedleToldAt(int position) { m_toldPosition = position; }

protected:
    virtual TVelmor& HostedGauge() = 0;
    virtual void OnRefused(const std::string& message) = 0;
    virtual void OnChanged() = 0;
    // The scale's new limits and steps, and which of them changed.
    virtual void OnScaleChanged(double scaleMin, double scaleMax, double majorStep, double minorStep, bool range,
        bool major, bool minor)
        = 0;
    virtual void OnValueChanged(double value) = 0;
    virtual void OnNeedleMoved(int position) = 0;
    virtual void OnNeedleArrived(int position) = 0;

private:
    bool m_changing = false;
    int m_toldPosition = 0;
    bool m_resting = false;
};

// Why the gauge could not draw such a scale (limits that are not finite or
// equal, a step of 0 or not finite, divisions its arithmetic cannot count),
// or nothing when it could; the gauge is not touched.
std::optional<std::string> ScaleRefusal(double scaleMin, double scaleMax, double majorStep, double minorStep, int sweep);

}
