/*
 * Turns colour values and names into pixels. ColorToRGB settles a system colour into a plain
 * 0x00BBGGRR value through SystemColorToRGB, and ColorToPixel builds on that result, so the
 * palette is consulted at each conversion and nothing is cached. IdentToColor is a separate lookup
 * that returns system colours still unresolved.
 */
#include "classlib/graphics/Color.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <utility>

namespace classlib {

namespace {

struct TNamedColor {
    std::string_view Name;
    TColor Value;
};

// The size must match the list: a spare element would have an empty name and the value 0, and an
// empty name would then find it.
constexpr std::array<TNamedColor, 24> NamedColors { {
    { "clBlack", clBlack }, { "clMaroon", clMaroon }, { "clGreen", clGreen }, { "clOlive", clOlive },
    { "clNavy", clNavy }, { "clPurple", clPurple }, { "clTeal", clTeal }, { "clGray", clGray },
    { "clSilver", clSilver }, { "clRed", clRed }, { "clLime", clLime }, { "clYellow", clYellow },
    { "clBlue", clBlue }, { "clFuchsia", clFuchsia }, { "clAqua", clAqua }, { "clWhite", clWhite },
    { "clMoneyGreen", clMoneyGreen }, { "clSkyBlue", clSkyBlue }, { "clCream", clCream },
    { "clMedGray", clMedGray }, { "clWindow", clWindow }, { "clWindowText", clWindowText },
    { "clBtnFace", clBtnFace }, { "clBtnText", clBtnText },
} };

std::uint32_t FromQRgb(QRgb rgb)
{
    return static_cast<std::uint32_t>(qRed(rgb)) | static_cast<std::uint32_t>(qGreen(rgb)) << 8
        | static_cast<std::uint32_t>(qBlue(rgb)) << 16;
}

// System colours come from the application's palette; without an
// application (a program that only computes) the usual light desktop values.
std::uint32_t SystemColorToRGB(int index)
{
    // The palette role to ask for, paired with the value used when there is no application.
    std::pair<QPalette::ColorRole, QRgb> role;
    switch (index) {
    case 5: role = { QPalette::Base, qRgb(255, 255, 255) }; break;
    case 8: role = { QPalette::Text, qRgb(0, 0, 0) }; break;
    case 15: role = { QPalette::Button, qRgb(240, 240, 240) }; break;
    case 18: role = { QPalette::ButtonText, qRgb(0, 0, 0) }; break;
    // Index 15 and unlisted indexes end in the same grey without an application, but an unlisted
    // one takes the Window role with one.
    default: role = { QPalette::Window, qRgb(240, 240, 240) }; break;
    }
    if (qGuiApp == nullptr)
        return FromQRgb(role.second);
    return FromQRgb(QGuiApplication::palette().color(QPalette::Active, role.first).rgb());
}

}

std::uint32_t ColorToRGB(TColor color)
{
    auto const value = static_cast<std::uint32_t>(color);
    // Only a high byte of exactly 0xFF marks a system colour; other high bytes are masked off
    // below. So −1 counts as system index 255 and resolves to the Window role.
    if ((value & 0xFF000000u) == 0xFF000000u)
        return SystemColorToRGB(static_cast<int>(value & 0xFFu));
    return value & 0x00FFFFFFu;
}

std::uint32_t ColorToPixel(TColor color)
{
    std::uint32_t const rgb = ColorToRGB(color);
    // Red and blue change places, green stays and alpha becomes opaque: clNavy, 0x800000, gives
    // 0xFF000080.
    return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

std::optional<TColor> IdentToColor(std::string_view name)
{
    // The match is exact, including case: "clnavy" finds nothing.
    for (const TNamedColor& named : NamedColors) {
        if (named.Name == name)
            return named.Value;
    }
    return std::nullopt;
}

}
