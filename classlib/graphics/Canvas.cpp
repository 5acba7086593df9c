#include "classlib/graphics/Canvas.h"

#include "classlib/graphics/CanvasRecord.h"
#include "classlib/graphics/RasterSmooth.h"
#include "classlib/graphics/FontConversion.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <cstdio>

namespace classlib {

namespace {

std::string ColorText(TColor color)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", ColorToRGB(color));
    return text;
}

std::string Coordinates(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values) {
        text += ' ';
        text += std::to_string(value);
    }
    return text;
}

// a + b, held at the int range: the far edge of a shape near INT_MAX.
int SaturatedSum(int a, int b)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t { a } + b, INT32_MIN, INT32_MAX));
}

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

}

// Qt's font and its metrics for the canvas font, and the laid-out texts
// drawn with it, rebuilt when the font changes. Laying out text is most of
// its cost, and a face redraws the same labels on every rebuild, so the
// layouts are kept, the least recently used given up first once there are
// MaxTextLayouts of them or their estimated size passes MaxTextLayoutBytes.
// A text whose layout alone would pass it is laid out anew each time.
namespace {

// The widths of short texts, shared by every canvas of the process: shaping
// a text is most of measuring it, and a hundred gauges measure the same
// labels in the same font. Only what enters the layout keys a width (not
// the colour); the table is emptied when full.
class TSharedWidths {
public:
    static constexpr std::size_t MaxTextBytes = 256;
    static constexpr std::size_t MaxWidths = 4096;

    static std::string FontKey(const TFont& font)
    {
        return font.Name() + '\n' + std::to_string(font.Height()) + '\n' + std::to_string(font.Style()) + '\n'
            + std::to_string(font.Pitch()) + '\n' + std::to_string(font.Charset()) + '\n';
    }

    static int WidthOf(const std::string& fontKey, const QFontMetrics& metrics, std::string_view text)
    {
        if (text.size() > MaxTextBytes)
            return Measured(metrics, text);
        static TSharedWidths shared;
        std::string key = fontKey;
        key.append(text);
        {
            std::lock_guard const lock(shared.m_lock);
            if (auto const found = shared.m_widths.find(key); found != shared.m_widths.end())
                return found->second;
        }
        int const width = Measured(metrics, text);
        std::lock_guard const lock(shared.m_lock);
        if (shared.m_widths.size() >= MaxWidths)
            shared.m_widths.clear();
        shared.m_widths.emplace(std::move(key), width);
        return width;
    }

private:
    static int Measured(const QFontMetrics& metrics, std::string_view text)
    {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

    std::mutex m_lock;
    std::unordered_map<std::string, int> m_widths;
};

}

namespace {

// The prepared glyphs of texts, and Qt's fonts for the canvas fonts, shared
// by the canvases of one thread while any of them lives: a hundred gauges
// draw the same labels in the same font, and each copy of a static text or
// a font shares its private part. A static text is only drawn on the thread
// whose font cache laid it out, so each thread has its own; each table is
// emptied when full (the canvases keep their copies).
class TSharedGlyphs {
public:
    static constexpr std::size_t MaxTexts = 4096;
    static constexpr std::size_t MaxFonts = 256;

    // The table of this thread, made for the first canvas that draws text.
    static std::shared_ptr<TSharedGlyphs> OfThisThread()
    {
        thread_local std::weak_ptr<TSharedGlyphs> current;
        std::shared_ptr<TSharedGlyphs> table = current.lock();
        if (table == nullptr) {
            table = std::make_shared<TSharedGlyphs>();
            current = table;
        }
        return table;
    }

    QStaticText GlyphsOf(const std::string& fontKey, const QFont& font, std::string_view text)
    {
        std::string key = fontKey;
        key.append(text);
        if (auto const found = m_glyphs.find(key); found != m_glyphs.end())
            return found->second;
        QStaticText glyphs = Prepared(font, text);
        if (m_glyphs.size() >= MaxTexts)
            m_glyphs.clear();
        m_glyphs.emplace(std::move(key), glyphs);
        return glyphs;
    }

    // Qt's font for font, whose key (TSharedWidths::FontKey) is fontKey.
    QFont FontOf(const std::string& fontKey, const TFont& font)
    {
        if (auto const found = m_fonts.find(fontKey); found != m_fonts.end())
            return found->second;
        QFont made = ToQFont(font);
        if (m_fonts.size() >= MaxFonts)
            m_fonts.clear();
        m_fonts.emplace(fontKey, made);
        return made;
    }

    // The glyphs of text in font, laid out for drawing.
    static QStaticText Prepared(const QFont& font, std::string_view text)
    {
        QStaticText glyphs(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        glyphs.setTextFormat(Qt::PlainText);
        glyphs.setPerformanceHint(QStaticText::AggressiveCaching);
        glyphs.prepare(QTransform(), font);
        return glyphs;
    }

private:
    std::unordered_map<std::string, QStaticText> m_glyphs;
    std::unordered_map<std::string, QFont> m_fonts;
};

}

struct TCanvas::TTextEngine {
    // A text's width, and its glyphs, laid out when it is first drawn: most
    // texts a face measures (to place the others) are never drawn.
    struct Layout {
        int Width = 0;
        // Made when first drawn: even an empty static text holds a private
        // part of a few hundred bytes.
        std::optional<QStaticText> Text;
    };
    struct Entry {
        std::string Key;
        Layout Value;
        std::size_t Bytes = 0;
    };

    std::uint64_t Revision = 0;
    QFont Font;
    // Empty until the first font: no font has that key.
    std::string FontKey;
    QFontMetrics Metrics { QFont() };
    // Most recently used first; the index looks entries up by a view of
    // their own key, which a list node keeps in place.
    std::list<Entry> Entries;
    std::unordered_map<std::string_view, std::list<Entry>::iterator> Index;
    std::size_t Bytes = 0;
    std::uint64_t LayoutsMade = 0;
    Layout Uncached;
    // The thread's shared glyphs and fonts, held from the first text.
    mutable std::shared_ptr<TSharedGlyphs> SharedGlyphs;

    // What a layout costs, measured with Qt 6.4: about 14 bytes a byte of
    // text for the string and its glyphs, plus the key, plus some 700 bytes
    // of fixed parts.
    static std::size_t EstimatedBytes(std::string_view text) { return 700 + 16 * text.size(); }

    void Update(const TFont& font)
    {
        if (font.Revision() == Revision)
            return;
        Revision = font.Revision();
        // A layout holds no colour (the painter's pen gives it), so a font
        // of another colour alone keeps them: hosts colour the font from
        // the palette after setting it.
        std::string key = TSharedWidths::FontKey(font);
        if (key == FontKey)
            return;
        FontKey = std::move(key);
        if (SharedGlyphs == nullptr)
            SharedGlyphs = TSharedGlyphs::OfThisThread();
        Font = SharedGlyphs->FontOf(FontKey, font);
        Metrics = QFontMetrics(Font);
        Index.clear();
        Entries.clear();
        Bytes = 0;
    }

    void LayOut(std::string_view text, Layout& layout)
    {
        layout.Width = TSharedWidths::WidthOf(FontKey, Metrics, text);
        layout.Text.reset();
        ++LayoutsMade;
    }

    // The layout's glyphs, for drawing text, which the layout is of.
    const QStaticText& Glyphs(Layout& layout, std::string_view text) const
    {
        if (!layout.Text) {
            if (text.size() <= TSharedWidths::MaxTextBytes) {
                if (SharedGlyphs == nullptr)
                    SharedGlyphs = TSharedGlyphs::OfThisThread();
                layout.Text = SharedGlyphs->GlyphsOf(FontKey, Font, text);
            } else {
                layout.Text = TSharedGlyphs::Prepared(Font, text);
            }
        }
        return *layout.Text;
    }

    // The layout stays valid until the next call.
    Layout& LayoutOf(std::string_view text)
    {
        auto const found = Index.find(text);
        if (found != Index.end()) {
            Entries.splice(Entries.begin(), Entries, found->second);
            return found->second->Value;
        }
        std::size_t const bytes = EstimatedBytes(text);
        if (bytes > MaxTextLayoutBytes) {
            LayOut(text, Uncached);
            return Uncached;
        }
        while (!Entries.empty() && (Entries.size() >= MaxTextLayouts || Bytes + bytes > MaxTextLayoutBytes)) {
            Bytes -= Entries.back().Bytes;
            Index.erase(Entries.back().Key);
            Entries.pop_back();
        }
        Entry& entry = Entries.emplace_front();
        entry.Key = std::string(text);
        entry.Bytes = bytes;
        LayOut(text, entry.Value);
        Index.emplace(entry.Key, Entries.begin());
        Bytes += bytes;
        return entry.Value;
    }
};

void TPen::SetColor(TColor color)
{
    m_color = color;
    if (m_canvas.Recording())
        m_canvas.AppendToRecord("Pen.Color " + ColorText(color));
}

void TPen::SetWidth(int width)
{
    m_width = width;
    if (m_canvas.Recording())
        m_canvas.AppendToRecord("Pen.Width " + std::to_string(width));
}

void TBrush::SetColor(TColor color)
{
    m_color = color;
    if (m_canvas.Recording())
        m_canvas.AppendToRecord("Brush.Color " + ColorText(color));
}

TCanvas::TCanvas() : m_pen(*this), m_brush(*this) { }

TCanvas::~TCanvas() = default;

void TCanvas::AppendToRecord(std::string line) { m_record->Lines.push_back(std::move(line)); }

raster::TPixelBuffer TCanvas::Pixels(int right, int bottom)
{
    QImage* image = Surface(right, bottom);
    if (image == nullptr || image->isNull())
        return {};
    return { reinterpret_cast<std::uint32_t*>(image->bits()), image->width(), image->height(),
        image->bytesPerLine() / 4 };
}

void TCanvas::FillRect(const TRect& rect)
{
    if (Recording())
        AppendToRecord("FillRect" + Coordinates({ rect.Left, rect.Top, rect.Right, rect.Bottom }));
    raster::FillRect(Pixels(rect.Right, rect.Bottom), rect, ColorToPixel(m_brush.Color()));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (Recording())
        AppendToRecord("Rectangle" + Coordinates({ x1, y1, x2, y2 }));
    TRect const box = raster::Normalized(x1, y1, x2, y2);
    raster::Rectangle(Pixels(box.Right, box.Bottom), box, m_pen.Width(), ColorToPixel(m_pen.Color()),
        ColorToPixel(m_brush.Color()));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (Recording())
        AppendToRecord("Ellipse" + Coordinates({ x1, y1, x2, y2 }));
    TRect const box = raster::Normalized(x1, y1, x2, y2);
    if (m_antialiased) {
        raster::SmoothEllipse(Pixels(box.Right, box.Bottom), { double(box.Left), double(box.Top), double(box.Right), double(box.Bottom) },
            std::max(1, m_pen.Width()), ColorToPixel(m_pen.Color()), ColorToPixel(m_brush.Color()));
        return;
    }
    raster::Ellipse(Pixels(box.Right, box.Bottom), box, m_pen.Width(), ColorToPixel(m_pen.Color()),
        ColorToPixel(m_brush.Color()));
}

void TCanvas::Polygon(std::span<const TPoint> points)
{
    int right = 0, bottom = 0;
    std::string line = Recording() ? "Polygon" : "";
    for (TPoint p : points) {
        right = std::max(right, SaturatedSum(p.X, 1));
        bottom = std::max(bottom, SaturatedSum(p.Y, 1));
        if (Recording())
            line += Coordinates({ p.X, p.Y });
    }
    if (Recording())
        AppendToRecord(std::move(line));
    if (m_polygonClip) {
        ClippedPolygon(points);
        return;
    }
    if (m_antialiased) {
        // Whole-pixel points stand for the pixels' centres; the outline's
        // half width reaches one pixel further.
        // Shapes of a few points, as a needle's, need no heap.
        std::array<raster::TPointF, 16> inlineCentres;
        std::vector<raster::TPointF> heapCentres;
        std::span<raster::TPointF> centres(inlineCentres.data(), points.size());
        if (points.size() > inlineCentres.size()) {
            heapCentres.resize(points.size());
            centres = heapCentres;
        }
        for (std::size_t i = 0; i < points.size(); ++i)
            centres[i] = { points[i].X + 0.5, points[i].Y + 0.5 };
        raster::SmoothPolygon(Pixels(SaturatedSum(right, 1), SaturatedSum(bottom, 1)), centres, std::max(1, m_pen.Width()),
            ColorToPixel(m_pen.Color()), ColorToPixel(m_brush.Color()));
        return;
    }
    raster::Polygon(Pixels(right, bottom), points, m_pen.Width(), ColorToPixel(m_pen.Color()),
        ColorToPixel(m_brush.Color()));
}

void TCanvas::ClippedPolygon(std::span<const TPoint> points)
{
    // The clip is a window onto the pixels, and the points move with it by
    // whole pixels: each pixel inside it comes out as the unclipped shape's.
    int right = 0, bottom = 0;
    for (TPoint p : points) {
        right = std::max(right, SaturatedSum(p.X, 2));
        bottom = std::max(bottom, SaturatedSum(p.Y, 2));
    }
    raster::TPixelBuffer const whole = Pixels(right, bottom);
    TRect const clip = *m_polygonClip;
    int const left = std::clamp(clip.Left, 0, whole.Width);
    int const top = std::clamp(clip.Top, 0, whole.Height);
    int const width = std::clamp(clip.Right, 0, whole.Width) - left;
    int const height = std::clamp(clip.Bottom, 0, whole.Height) - top;
    if (whole.Bits == nullptr || width <= 0 || height <= 0)
        return;
    raster::TPixelBuffer const window { whole.Bits + top * whole.Stride + left, width, height, whole.Stride };
    // Kept from one shape to the next, so that a frame's shapes need no heap.
    static thread_local std::vector<TPoint> moved;
    static thread_local std::vector<raster::TPointF> centres;
    moved.assign(points.begin(), points.end());
    for (TPoint& p : moved) {
        p.X -= left;
        p.Y -= top;
    }
    if (m_antialiased) {
        centres.clear();
        for (TPoint p : moved)
            centres.push_back({ p.X + 0.5, p.Y + 0.5 });
        raster::SmoothPolygon(window, centres, std::max(1, m_pen.Width()), ColorToPixel(m_pen.Color()), ColorToPixel(m_brush.Color()));
        return;
    }
    raster::Polygon(window, moved, m_pen.Width(), ColorToPixel(m_pen.Color()), ColorToPixel(m_brush.Color()));
}

void TCanvas::MoveTo(int x, int y)
{
    if (Recording())
        AppendToRecord("MoveTo" + Coordinates({ x, y }));
    m_penPos = { x, y };
}

void TCanvas::LineTo(int x, int y)
{
    if (Recording())
        AppendToRecord("LineTo" + Coordinates({ x, y }));
    TPoint const to { x, y };
    int const reach = m_pen.Width() / 2 + 1;
    if (m_antialiased) {
        // A 1-pixel line leaves out its end point, as the aliased one does:
        // it ends one step short, and its ends are square, as the pixels of
        // the aliased one are.
        double endX = x, endY = y;
        int const width = std::max(1, m_pen.Width());
        double const steps = std::max(std::fabs(double(x) - m_penPos.X), std::fabs(double(y) - m_penPos.Y));
        bool const thin = width == 1 && steps > 0;
        if (thin) {
            endX -= (double(x) - m_penPos.X) / steps;
            endY -= (double(y) - m_penPos.Y) / steps;
        }
        raster::SmoothLine(Pixels(SaturatedSum(std::max(m_penPos.X, x), reach + 1), SaturatedSum(std::max(m_penPos.Y, y), reach + 1)),
            { m_penPos.X + 0.5, m_penPos.Y + 0.5 }, { endX + 0.5, endY + 0.5 }, width, ColorToPixel(m_pen.Color()),
            thin ? raster::TLineEnds::Square : raster::TLineEnds::Round);
        m_penPos = to;
        return;
    }
    raster::Line(Pixels(SaturatedSum(std::max(m_penPos.X, x), reach), SaturatedSum(std::max(m_penPos.Y, y), reach)),
        m_penPos, to, m_pen.Width(), ColorToPixel(m_pen.Color()));
    m_penPos = to;
}

TCanvas::TTextEngine& TCanvas::Text()
{
    if (!m_text)
        m_text = std::make_unique<TTextEngine>();
    m_text->Update(m_font);
    return *m_text;
}

int TCanvas::TextWidth(std::string_view text) { return Text().LayoutOf(text).Width; }

int TCanvas::TextHeight(std::string_view) { return Text().Metrics.height(); }

void TCanvas::TextOut(int x, int y, std::string_view text)
{
    TTextEngine& engine = Text();
    TTextEngine::Layout& layout = engine.LayoutOf(text);
    int const width = layout.Width;
    int const height = engine.Metrics.height();
    if (Recording())
        AppendToRecord("TextOut" + Coordinates({ x, y, width, height }) + ' ' + Quoted(text));
    QImage* image = Surface(SaturatedSum(x, width), SaturatedSum(y, height));
    if (image == nullptr || image->isNull())
        return;
    // A cell wholly off the image draws nothing; leaving it out keeps Qt's
    // rectangles, whose edges are ints, away from the int range's ends.
    if (x >= image->width() || y >= image->height() || std::int64_t { x } + width <= 0
        || std::int64_t { y } + height <= 0)
        return;
    QPainter painter(image);
    if (m_backgroundMode == OPAQUE)
        painter.fillRect(x, y, width, height, QColor::fromRgb(ColorToPixel(m_brush.Color())));
    painter.setFont(engine.Font);
    painter.setPen(QColor::fromRgb(ColorToPixel(m_font.Color())));
    // A static text is placed by the top of its line: the cell's top.
    painter.drawStaticText(x, y, engine.Glyphs(layout, text));
}

void TCanvas::RotatedTextOut(int x, int y, double angle, std::string_view text)
{
    TTextEngine& engine = Text();
    TTextEngine::Layout& layout = engine.LayoutOf(text);
    int const width = layout.Width;
    int const height = engine.Metrics.height();
    if (Recording()) {
        // The angle in whole millidegrees, so that a record reads the same
        // on every machine.
        int const millidegrees = static_cast<int>(std::lround(angle * 180000.0 / 3.14159265358979323846));
        AppendToRecord("RotatedTextOut" + Coordinates({ x, y, millidegrees, width, height }) + ' ' + Quoted(text));
    }
    // The turned cell lies within the circle through its corners.
    int const reach = static_cast<int>(std::ceil(std::hypot(width, height) / 2)) + 1;
    QImage* image = Surface(SaturatedSum(x, reach), SaturatedSum(y, reach));
    if (image == nullptr || image->isNull() || !std::isfinite(angle))
        return;
    if (std::int64_t { x } - reach >= image->width() || std::int64_t { y } - reach >= image->height()
        || std::int64_t { x } + reach <= 0 || std::int64_t { y } + reach <= 0)
        return;
    QPainter painter(image);
    QFont font = engine.Font;
    if (!m_antialiased)
        font.setStyleStrategy(QFont::NoAntialias);
    painter.setRenderHint(QPainter::TextAntialiasing, m_antialiased);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(ColorToPixel(m_font.Color())));
    painter.translate(x, y);
    painter.rotate(angle * 180.0 / 3.14159265358979323846);
    painter.drawText(QPointF(-width / 2.0, -height / 2.0 + engine.Metrics.ascent()),
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

TCanvas::TTextCache TCanvas::TextCache() const
{
    if (!m_text)
        return {};
    return { m_text->Entries.size(), m_text->Bytes, m_text->LayoutsMade };
}

TColor TCanvas::Pixel(int x, int y)
{
    raster::TPixelBuffer const buffer = Pixels();
    if (x < 0 || y < 0 || x >= buffer.Width || y >= buffer.Height)
        return -1;
    std::uint32_t const pixel = buffer.Bits[y * buffer.Stride + x];
    return static_cast<TColor>((pixel >> 16 & 0xFFu) | (pixel & 0xFF00u) | (pixel & 0xFFu) << 16);
}

}
