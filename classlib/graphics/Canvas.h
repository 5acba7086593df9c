// A drawing surface: pen, brush and font, and the shapes and text drawn with
// them. Shapes are rasterized aliased by our own code (Raster.h states the
// pixel rules); text is drawn by Qt. A new canvas has a black pen of width 1
// (width 0 draws as 1 pixel), a white brush, the default font and opaque text
// background.
#pragma once

#include "classlib/graphics/Color.h"
#include "classlib/graphics/Font.h"
#include "classlib/graphics/Raster.h"
#include "classlib/graphics/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

class QImage;

namespace classlib {

class TCanvas;
struct TCanvasRecord;

// The device context of a canvas, as the block copy and the background mode
// take it.
using HDC = TCanvas*;

class TPen {
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int Width() const { return m_width; }
    void SetWidth(int width);

private:
    friend class TCanvas;
    explicit TPen(TCanvas& canvas) : m_canvas(canvas) { }
    TCanvas& m_canvas;
    TColor m_color = clBlack;
    int m_width = 1;
};

class TBrush {
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

private:
    friend class TCanvas;
    explicit TBrush(TCanvas& canvas) : m_canvas(canvas) { }
    TCanvas& m_canvas;
    TColor m_color = clWhite;
};

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

class TCanvas {
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen& Pen() { return m_pen; }
    TBrush& Brush() { return m_brush; }
    TFont& Font() { return m_font; }
    // Copies all attributes of font into the canvas's font.
    void SetFont(const TFont& font) { m_font.Assign(font); }

    // Whether ellipses, polygons and lines are drawn with smooth edges, each
    // pixel taking the shape's colour by the share of it the shape covers;
    // default false. A whole-pixel point is then the pixel's centre, and an
    // ellipse's box keeps its edges on pixel edges, so the picture lies where
    // the aliased one does. Rectangles cover whole pixels either way.
    bool Antialiased() const { return m_antialiased; }
    void SetAntialiased(bool antialiased) { m_antialiased = antialiased; }

    void FillRect(const TRect& rect);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(std::span<const TPoint> points);
    // Polygons are drawn only within clip, in the canvas's pixels, while one
    // is set (an empty optional: none, the default): a frame that renews a
    // part of itself redraws a shape over that part alone, so a smooth edge
    // outside it is not drawn twice. Other shapes are not clipped.
    void SetPolygonClip(std::optional<TRect> clip) { m_polygonClip = clip; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    // The canvas keeps the layouts of the texts it measured and drew with
    // its present font, at most this many and about this many bytes of
    // them; beyond either, the least recently used are laid out again
    // when next needed.
    static constexpr std::size_t MaxTextLayouts = 1024;
    static constexpr std::size_t MaxTextLayoutBytes = std::size_t { 16 } << 20;
    struct TTextCache {
        std::size_t Layouts = 0;
        std::size_t Bytes = 0;       // estimated
        std::uint64_t LayoutsMade = 0; // since the canvas was made
    };
    TTextCache TextCache() const;

    int TextWidth(std::string_view text);
    int TextHeight(std::string_view text);
    // Draws text (UTF-8) with its cell's top-left corner at x, y, in the
    // font's colour; in OPAQUE background mode the cell is first filled with
    // the brush.
    void TextOut(int x, int y, std::string_view text);
    // Draws text (UTF-8) turned by angle radians about its cell's centre,
    // clockwise on the screen (0 is upright), with that centre at x, y, in
    // the font's colour and never on a background. With smooth edges
    // (Antialiased) the glyphs are smoothed as the font draws them; without,
    // each pixel is the font's colour or left as it was.
    void RotatedTextOut(int x, int y, double angle, std::string_view text);

    HDC Handle() { return this; }
    int BackgroundMode() const { return m_backgroundMode; }
    void SetBackgroundMode(int mode) { m_backgroundMode = mode; }

    // The colour of one pixel as 0x00BBGGRR; −1 outside the surface.
    TColor Pixel(int x, int y);

    // Operations are appended to record while one is set (nullptr: none).
    void SetRecord(TCanvasRecord* record) { m_record = record; }

    // The pixels, made to cover at least right × bottom where the surface can
    // grow. An empty buffer when there is nothing to draw on.
    raster::TPixelBuffer Pixels(int right = 0, int bottom = 0);

protected:
    // The image drawn on, grown to cover right × bottom where the surface
    // allows; nullptr when there is none.
    virtual QImage* Surface(int right, int bottom) = 0;

private:
    friend class TPen;
    friend class TBrush;
    struct TTextEngine;

    void AppendToRecord(std::string line);
    void ClippedPolygon(std::span<const TPoint> points);
    bool Recording() const { return m_record != nullptr; }
    TTextEngine& Text();

    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    TPoint m_penPos;
    int m_backgroundMode = OPAQUE;
    bool m_antialiased = false;
    std::optional<TRect> m_polygonClip;
    TCanvasRecord* m_record = nullptr;
    std::unique_ptr<TTextEngine> m_text;
};

}
