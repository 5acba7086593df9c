// A font: face, height in pixels, colour, character set, style and pitch.
// A negative height is the character height without internal leading, a
// positive one the whole cell's, 0 the default (11 pixels); size in points
// and height convert at 96 dots per inch. A font is at most MaxHeight pixels
// high either way, so Qt is never asked for glyphs beyond the largest gauge.
#pragma once

#include "classlib/components/Persistent.h"
#include "classlib/graphics/Color.h"

#include <cstdint>
#include <string>

namespace classlib {

using TFontStyles = std::uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

using TFontCharset = std::uint8_t;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;

class TFont : public TPersistent {
public:
    static constexpr int PixelsPerInch = 96;
    // The face a new font starts with.
    static constexpr const char* DefaultName = "DejaVu Sans";
    // The largest |Height| in pixels, no smaller than the largest gauge, and
    // the largest |Size| in points that converts to it.
    static constexpr int MaxHeight = 4096;
    static constexpr int MaxSize = MaxHeight * 72 / PixelsPerInch;

    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    // Copies face, height, colour, character set, style and pitch.
    void Assign(const TFont& source);

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    int Height() const { return m_height; }
    // Pixels. Beyond ±MaxHeight raises EArgumentOutOfRange "Font height
    // H is out of range; a font is at most 4096 pixels high" and changes
    // nothing.
    void SetHeight(int height);
    // Points = −Height × 72 / 96 and Height = −(Points × 96 / 72), each
    // rounded with halves away from zero.
    int Size() const;
    // Points; a size whose height lies beyond ±MaxHeight (beyond ±3072
    // points) raises EArgumentOutOfRange "Font size P is out of range; a
    // font is at most 3072 points high" and changes nothing.
    void SetSize(int points);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    // The character set, 0 … 255. Published as an integer, whose property
    // refuses values outside that range (see Published in Properties.h).
    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset charset);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);
    TFontPitch Pitch() const { return m_pitch; }
    void SetPitch(TFontPitch pitch);

    // Grows on every change, so that a canvas can tell its cached glyphs from
    // a changed font.
    std::uint64_t Revision() const { return m_revision; }

    std::span<const TPropertyInfo> Properties() const override;

private:
    void Changed();

    std::string m_name = DefaultName;
    int m_height = -11;
    TColor m_color = clWindowText;
    TFontCharset m_charset = DEFAULT_CHARSET;
    TFontStyles m_style = 0;
    TFontPitch m_pitch = fpDefault;
    std::uint64_t m_revision = 0;
};

}
