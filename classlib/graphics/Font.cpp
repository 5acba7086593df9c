/*
 * Holds a font's attributes and gives the font a new revision number when they are set, which is
 * how a canvas learns that its cached text is out of date. The setters store a value and call
 * Changed, while Assign does so once for all attributes and only if one differs. Size is not
 * stored: it is computed from the height, and SetSize goes through SetHeight. Properties exposes
 * the same getters and setters as a table.
 */
#include "classlib/graphics/Font.h"

#include "classlib/components/Properties.h"
#include "classlib/runtime/Exceptions.h"

#include <cstdlib>

namespace classlib {

namespace {

// Each font's revisions start from a fresh number, so that two fonts never
// share one and a canvas that switches fonts always sees a change.
std::uint64_t NextRevision()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

// In 64 bits, where every int times 96 fits.
std::int64_t DivideRoundingAway(std::int64_t numerator, std::int64_t denominator)
{
    // Division truncates towards zero and the remainder keeps the numerator's sign, so its doubled
    // magnitude decides the rounding; the denominator must be positive. For 144 / 96 the quotient
    // is 1 and the remainder 48, exactly half, which gives 2; −144 gives −2.
    std::int64_t const quotient = numerator / denominator;
    std::int64_t const remainder = numerator % denominator;
    if (2 * std::llabs(remainder) >= denominator)
        return quotient + (numerator < 0 ? -1 : 1);
    return quotient;
}

}

TFont::TFont() : m_revision(NextRevision()) { }

// The members start from their defaults and Assign then copies the source's. The number drawn
// first gives a copy its own revision even if the source equals a default font and Assign returns
// early.
TFont::TFont(const TFont& other) : TPersistent(), m_revision(NextRevision()) { Assign(other); }

TFont& TFont::operator=(const TFont& other)
{
    Assign(other);
    return *this;
}

// The revision itself is not copied. Assigning a font to itself ends at the comparison.
void TFont::Assign(const TFont& source)
{
    // An unchanged copy keeps the revision, so a canvas's cached text stays valid.
    if (m_name == source.m_name && m_height == source.m_height && m_color == source.m_color
        && m_charset == source.m_charset && m_style == source.m_style && m_pitch == source.m_pitch)
        return;
    m_name = source.m_name;
    m_height = source.m_height;
    m_color = source.m_color;
    m_charset = source.m_charset;
    m_style = source.m_style;
    m_pitch = source.m_pitch;
    Changed();
}

void TFont::Changed() { m_revision = NextRevision(); }

// Unlike Assign, the setters take a new revision even when the value is the one already held.
void TFont::SetName(const std::string& name)
{
    m_name = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    // Checked before anything is stored, so a refused height leaves both the height and the
    // revision as they were.
    if (height < -MaxHeight || height > MaxHeight) {
        throw EArgumentOutOfRange("Font height " + std::to_string(height) + " is out of range; a font is at most "
            + std::to_string(MaxHeight) + " pixels high");
    }
    m_height = height;
    Changed();
}

// Widened before the negation and the product, so neither can overflow. A positive height gives a
// negative size: 16 pixels read as −12 points, and SetSize(−12) gives 16 again.
int TFont::Size() const { return static_cast<int>(DivideRoundingAway(-std::int64_t { m_height } * 72, PixelsPerInch)); }

void TFont::SetSize(int points)
{
    // Kept in 64 bits until the range is checked, so a huge size cannot wrap into a valid height.
    // 8 points make 768 / 72, rounded to 11, hence height −11.
    std::int64_t const height = -DivideRoundingAway(std::int64_t { points } * PixelsPerInch, 72);
    // SetHeight would refuse the same heights, but its message would speak of pixels the caller
    // never passed. 3072 points give exactly 4096 and pass; 3073 give 4097 and do not.
    if (height < -MaxHeight || height > MaxHeight) {
        throw EArgumentOutOfRange("Font size " + std::to_string(points) + " is out of range; a font is at most "
            + std::to_string(MaxSize) + " points high");
    }
    SetHeight(static_cast<int>(height));
}

void TFont::SetColor(TColor color)
{
    m_color = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset)
{
    m_charset = charset;
    Changed();
}

void TFont::SetStyle(TFontStyles style)
{
    m_style = style;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    m_pitch = pitch;
    Changed();
}

std::span<const TPropertyInfo> TFont::Properties() const
{
    // In the order of the style bits, fsBold = 1 to fsStrikeOut = 8; the pitch names follow the
    // order of TFontPitch.
    static constexpr std::string_view styleNames[] = { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" };
    static constexpr std::string_view pitchNames[] = { "fpDefault", "fpVariable", "fpFixed" };
    // Static, because the returned span only points at the table. Height and Size write the same
    // field, so the one set last decides.
    static const TPropertyInfo properties[] = {
        Published<&TFont::Charset, &TFont::SetCharset>("Charset", TPropertyKind::Integer),
        Published<&TFont::Color, &TFont::SetColor>("Color", TPropertyKind::Color),
        Published<&TFont::Height, &TFont::SetHeight>("Height", TPropertyKind::Integer),
        Published<&TFont::Name, &TFont::SetName>("Name", TPropertyKind::String),
        Published<&TFont::Pitch, &TFont::SetPitch>("Pitch", TPropertyKind::Enumeration, pitchNames),
        Published<&TFont::Size, &TFont::SetSize>("Size", TPropertyKind::Integer),
        Published<&TFont::Style, &TFont::SetStyle>("Style", TPropertyKind::Set, styleNames),
    };
    return properties;
}

}
