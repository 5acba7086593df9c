// Colours. A plain colour is 0x00BBGGRR (blue in the third byte); a system
// colour has the high byte 0xFF and a palette index in the low byte, and is
// resolved from the desktop's palette when it is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace classlib {

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clWindow = clSystemColor | 5;       // background of edit fields and controls
inline constexpr TColor clWindowText = clSystemColor | 8;   // text on clWindow
inline constexpr TColor clBtnFace = clSystemColor | 15;     // face of buttons, panels and forms
inline constexpr TColor clBtnText = clSystemColor | 18;

// The colour as 0x00BBGGRR, system colours resolved.
std::uint32_t ColorToRGB(TColor color);

// The colour as a 32-bit pixel of the canvas images (0xFFRRGGBB).
std::uint32_t ColorToPixel(TColor color);

// The colour of a name ("clNavy"); empty for a name that is none.
std::optional<TColor> IdentToColor(std::string_view name);

}
