// What a Qt host of the gauge needs, a widget or a QML item alike: Qt's
// colours and fonts in the gauge's terms, the label size a host starts
// with, and the check that tells a scale the gauge could not draw before
// anything changes.
#pragma once

#include "classlib/graphics/Color.h"
#include "classlib/graphics/Font.h"

#include <optional>
#include <string>

class QColor;
class QFont;

namespace gauge {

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

// Why the gauge could not draw such a scale (limits that are not finite or
// equal, a step of 0 or not finite, divisions its arithmetic cannot count),
// or nothing when it could; the gauge is not touched.
std::optional<std::string> ScaleRefusal(double scaleMin, double scaleMax, double majorStep, double minorStep, int sweep);

}
