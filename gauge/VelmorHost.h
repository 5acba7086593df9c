// What a Qt host of the gauge needs, a widget or a QML item alike: Qt's
// colours and fonts in the gauge's terms, the label size a host starts
// with, the way its colours and font are handed to the gauge, and the check
// that tells a scale the gauge could not draw before anything changes.
#pragma once

#include "classlib/graphics/Color.h"
#include "classlib/graphics/Font.h"

#include <array>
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

// Why the gauge could not draw such a scale (limits that are not finite or
// equal, a step of 0 or not finite, divisions its arithmetic cannot count),
// or nothing when it could; the gauge is not touched.
std::optional<std::string> ScaleRefusal(double scaleMin, double scaleMax, double majorStep, double minorStep, int sweep);

}
