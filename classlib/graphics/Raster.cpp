#include "classlib/graphics/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace classlib::raster {

__extension__ typedef unsigned __int128 UInt128;
__extension__ typedef __int128 Int128;

namespace {

// A run of pixels [Left, Right] in one row; empty when Left > Right.
struct TSpan {
    int Left = 1;
    int Right = 0;
    bool Empty() const { return Left > Right; }
};

// Floor and ceiling for values well inside the int range, without libm calls.
int FloorOf(double x)
{
    int const truncated = static_cast<int>(x);
    return truncated > x ? truncated - 1 : truncated;
}
int CeilOf(double x)
{
    int const truncated = static_cast<int>(x);
    return truncated < x ? truncated + 1 : truncated;
}

// Keeps a coordinate where FloorOf and CeilOf are exact.
double Clamped(double x) { return std::clamp(x, -1e9, 1e9); }

void Plot(const TPixelBuffer& buffer, int x, int y, std::uint32_t pixel)
{
    if (x >= 0 && y >= 0 && x < buffer.Width && y < buffer.Height)
        buffer.Bits[y * buffer.Stride + x] = pixel;
}

void FillSpan(const TPixelBuffer& buffer, int y, int left, int right, std::uint32_t pixel)
{
    if (y < 0 || y >= buffer.Height)
        return;
    left = std::max(left, 0);
    right = std::min(right, buffer.Width - 1);
    if (left > right)
        return;
    std::fill_n(buffer.Bits + y * buffer.Stride + left, right - left + 1, pixel);
}

// Fills `span` less the pixels of `hole` (both in one row).
void FillSpanAround(const TPixelBuffer& buffer, int y, TSpan span, TSpan hole, std::uint32_t pixel)
{
    if (hole.Empty()) {
        FillSpan(buffer, y, span.Left, span.Right, pixel);
        return;
    }
    FillSpan(buffer, y, span.Left, std::min(span.Right, hole.Left - 1), pixel);
    FillSpan(buffer, y, std::max(span.Left, hole.Right + 1), span.Right, pixel);
}

// Copies the run [left, right] of row `from` into rows first … last − 1.
// Block copies of a finished row run several times faster than filling.
void CopyRowDown(const TPixelBuffer& buffer, int from, int first, int last, int left, int right)
{
    left = std::max(left, 0);
    right = std::min(right, buffer.Width - 1);
    if (left > right)
        return;
    std::uint32_t const* source = buffer.Bits + from * buffer.Stride + left;
    auto const bytes = static_cast<std::size_t>(right - left + 1) * sizeof(std::uint32_t);
    for (int y = std::max(first, 0); y < std::min(last, buffer.Height); ++y)
        std::memcpy(buffer.Bits + y * buffer.Stride + left, source, bytes);
}

std::int64_t FloorDivide(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A polygon edge walked exactly in integers: its crossing with row y is
// Quotient + Remainder / Height, stepped one row at a time without a division.
struct TEdge {
    // The edge from p to q (p above q), positioned at row `first`.
    static TEdge Between(TPoint p, TPoint q, int first)
    {
        std::int64_t const dx = std::int64_t { q.X } - p.X;
        std::int64_t const dy = std::int64_t { q.Y } - p.Y;
        TEdge edge { p.Y, q.Y, p.X, 0, FloorDivide(dx, dy), 0, dy };
        edge.StepRemainder = dx - edge.StepQuotient * dy;
        if (edge.Top < first) {
            std::int64_t const rows = std::int64_t { first } - edge.Top;
            std::int64_t const advance = FloorDivide(rows * dx, dy);
            edge.Quotient += advance;
            edge.Remainder = rows * dx - advance * dy;
            edge.Top = first;
        }
        return edge;
    }
    int Top, Bottom;                // rows Top … Bottom − 1
    std::int64_t Quotient, Remainder; // 0 ≤ Remainder < Height
    std::int64_t StepQuotient, StepRemainder, Height;
    void Step()
    {
        Quotient += StepQuotient;
        Remainder += StepRemainder;
        if (Remainder >= Height) {
            ++Quotient;
            Remainder -= Height;
        }
    }
};
struct TCrossing {
    std::int64_t Quotient, Remainder, Height;
    // Orders by the exact rational value.
    bool operator>(const TCrossing& other) const
    {
        if (Quotient != other.Quotient)
            return Quotient > other.Quotient;
        return static_cast<Int128>(Remainder) * other.Height > static_cast<Int128>(other.Remainder) * Height;
    }
};

// Fills the pixels whose centres lie between two crossings of row y.
void FillBetween(const TPixelBuffer& buffer, int y, const TCrossing& left, const TCrossing& right, std::uint32_t pixel)
{
    std::int64_t const first = left.Quotient + (left.Remainder > 0 ? 1 : 0);
    std::int64_t const last = right.Quotient;
    FillSpan(buffer, y, static_cast<int>(std::clamp<std::int64_t>(first, INT32_MIN, INT32_MAX)),
        static_cast<int>(std::clamp<std::int64_t>(last, INT32_MIN, INT32_MAX)), pixel);
}

// A triangle, the needle's shape, has exactly two crossings on each row:
// its long side against one of the two short ones. Walking those gives the
// same pixels as the even-odd fill, with far fewer branches.
void FillTriangle(const TPixelBuffer& buffer, TPoint a, TPoint b, TPoint c, std::uint32_t pixel)
{
    if (a.Y > b.Y)
        std::swap(a, b);
    if (b.Y > c.Y)
        std::swap(b, c);
    if (a.Y > b.Y)
        std::swap(a, b);
    if (a.Y == c.Y)
        return;
    int const top = std::max(a.Y, 0);
    int const bottom = std::min(c.Y, buffer.Height); // rows top … bottom − 1
    TEdge longSide = TEdge::Between(a, c, top);
    for (int part = 0; part < 2; ++part) {
        TPoint const from = part == 0 ? a : b;
        TPoint const to = part == 0 ? b : c;
        if (from.Y == to.Y)
            continue;
        int const first = std::max(from.Y, top);
        int const last = std::min(to.Y, bottom);
        TEdge shortSide = TEdge::Between(from, to, first);
        for (int y = first; y < last; ++y) {
            TCrossing const one { longSide.Quotient, longSide.Remainder, longSide.Height };
            TCrossing const other { shortSide.Quotient, shortSide.Remainder, shortSide.Height };
            if (one > other)
                FillBetween(buffer, y, other, one, pixel);
            else
                FillBetween(buffer, y, one, other, pixel);
            longSide.Step();
            shortSide.Step();
        }
    }
}

// The pixel centres inside the polygon by the even-odd rule, each edge taken
// half-open in y so that vertices count once. The edges are taken in order
// of their first row and each row walks only those that cross it, so a shape
// of many edges (a band along an arc) costs its rows' crossings, not its
// edges times its rows.
void FillPolygon(const TPixelBuffer& buffer, std::span<const TPoint> points, std::uint32_t brush)
{
    int top = points[0].Y, bottom = points[0].Y;
    for (TPoint p : points) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, buffer.Height - 1);
    // Shapes of up to InlineVertices vertices need no heap.
    constexpr std::size_t InlineVertices = 16;
    TEdge inlineEdges[InlineVertices];
    TEdge inlineActive[InlineVertices];
    TCrossing inlineCrossings[InlineVertices];
    std::vector<TEdge> heapEdges;
    std::vector<TEdge> heapActive;
    std::vector<TCrossing> heapCrossings;
    TEdge* edges = inlineEdges;
    TEdge* active = inlineActive;
    TCrossing* crossings = inlineCrossings;
    if (points.size() > InlineVertices) {
        heapEdges.resize(points.size());
        heapActive.resize(points.size());
        heapCrossings.resize(points.size());
        edges = heapEdges.data();
        active = heapActive.data();
        crossings = heapCrossings.data();
    }
    std::size_t edgeCount = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        TPoint p = points[i];
        TPoint q = points[(i + 1) % points.size()];
        if (p.Y == q.Y)
            continue;
        if (p.Y > q.Y)
            std::swap(p, q);
        // An edge wholly above or below the rows drawn crosses none of them.
        if (q.Y <= top || p.Y > bottom)
            continue;
        edges[edgeCount++] = TEdge::Between(p, q, top);
    }
    std::sort(edges, edges + edgeCount, [](const TEdge& a, const TEdge& b) { return a.Top < b.Top; });
    std::size_t next = 0;
    std::size_t activeCount = 0;
    for (int y = top; y <= bottom; ++y) {
        while (next < edgeCount && edges[next].Top <= y)
            active[activeCount++] = edges[next++];
        std::size_t count = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < activeCount; ++i) {
            TEdge edge = active[i];
            if (y >= edge.Bottom)
                continue;
            TCrossing const crossing { edge.Quotient, edge.Remainder, edge.Height };
            edge.Step();
            active[kept++] = edge;
            std::size_t j = count++;
            for (; j > 0 && crossings[j - 1] > crossing; --j)
                crossings[j] = crossings[j - 1];
            crossings[j] = crossing;
        }
        activeCount = kept;
        for (std::size_t i = 0; i + 1 < count; i += 2)
            FillBetween(buffer, y, crossings[i], crossings[i + 1], brush);
        if (activeCount == 0 && next == edgeCount)
            break;
    }
}

std::uint64_t IntegerSqrt(std::uint64_t n)
{
    auto root = static_cast<std::uint64_t>(n < (1ull << 52) ? std::sqrt(static_cast<double>(n)) : std::sqrt(static_cast<long double>(n)));
    while (root > 0 && UInt128 { root } * root > n)
        --root;
    while (UInt128 { root + 1 } * (root + 1) <= n)
        ++root;
    return root;
}

// The ellipse inscribed in a box, row by row: the pixels of row y whose
// centres lie inside it. Computed in integers on doubled coordinates, so the
// result is exactly symmetric about both axes of the box; the constants of
// the box are worked out once.
class TEllipseShape {
public:
    explicit TEllipseShape(TRect box)
        : m_box(box)
        , m_w(std::int64_t { box.Right } - box.Left)
        , m_h(std::int64_t { box.Bottom } - box.Top)
        , m_small(m_w < (1 << 15) && m_h < (1 << 15))
        , m_inverseH(m_h > 0 ? 1.0 / static_cast<double>(m_h) : 0)
        , m_sum(std::int64_t { box.Left } + box.Right - 1)
    {
    }

    TSpan Row(int y) const
    {
        if (m_w <= 0 || m_h <= 0 || y < m_box.Top || y >= m_box.Bottom)
            return {};
        // Pixel centre relative to the box centre, doubled: py2 = 2y + 1 − (top + bottom).
        std::int64_t const py2 = 2 * std::int64_t { y } + 1 - m_box.Top - m_box.Bottom;
        // Inside when px2² h² + py2² w² ≤ w² h², that is px2² h² ≤ w² (h² − py2²).
        auto const uw = static_cast<std::uint64_t>(m_w);
        auto const uh = static_cast<std::uint64_t>(m_h);
        // |py2| < h < 2^32, so its square fits 64 bits unsigned.
        auto const py2Magnitude = static_cast<std::uint64_t>(py2 < 0 ? -py2 : py2);
        std::uint64_t const py2Squared = py2Magnitude * py2Magnitude;
        std::int64_t q;
        if (m_small) {
            // Everything fits 64 bits: estimate, then settle q² h² ≤ n exactly.
            std::uint64_t const n = uw * uw * (uh * uh - py2Squared);
            auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)) * m_inverseH);
            while (root > 0 && root * root * uh * uh > n)
                --root;
            while ((root + 1) * (root + 1) * uh * uh <= n)
                ++root;
            q = static_cast<std::int64_t>(root);
        } else {
            UInt128 const numerator = UInt128 { uw * uw } * (uh * uh - py2Squared);
            q = static_cast<std::int64_t>(IntegerSqrt(static_cast<std::uint64_t>(numerator / (UInt128 { uh } * uh))));
        }
        // px2 has the parity of w + 1.
        if (((q ^ (m_w + 1)) & 1) != 0)
            --q;
        if (q < 0)
            return {};
        return { static_cast<int>((m_sum - q) / 2), static_cast<int>((m_sum + q) / 2) };
    }

private:
    TRect m_box;
    std::int64_t m_w, m_h;
    bool m_small;
    double m_inverseH;
    std::int64_t m_sum;
};

// Saturates at the int range: a pen far wider than the box leaves an empty
// (inverted) box.
int Saturated(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); }
TRect Shrunk(TRect box, int by)
{
    return { Saturated(std::int64_t { box.Left } + by), Saturated(std::int64_t { box.Top } + by),
        Saturated(std::int64_t { box.Right } - by), Saturated(std::int64_t { box.Bottom } - by) };
}

// The rows of an ellipse around row y: above, at and below it, moved down
// one row at a time so that each row is computed once.
class TEllipseRows {
public:
    TEllipseRows(TRect box, int y) : m_shape(box), m_y(y)
    {
        m_above = m_shape.Row(y - 1);
        m_row = m_shape.Row(y);
        m_below = m_shape.Row(y + 1);
    }
    void Next()
    {
        ++m_y;
        m_above = m_row;
        m_row = m_below;
        m_below = m_shape.Row(m_y + 1);
    }
    TSpan Row() const { return m_row; }
    // The pixels of the row that have all four neighbours in the ellipse too:
    // what the outline encloses.
    TSpan Interior() const
    {
        if (m_row.Empty() || m_above.Empty() || m_below.Empty())
            return {};
        return { std::max({ m_row.Left + 1, m_above.Left, m_below.Left }),
            std::min({ m_row.Right - 1, m_above.Right, m_below.Right }) };
    }

private:
    TEllipseShape m_shape;
    int m_y;
    TSpan m_above, m_row, m_below;
};

// An ellipse's rows depend on its box's size alone, not on where it lies:
// the last few sizes drawn keep theirs, relative to the box, so that a shape
// drawn again and again (a needle's hub, frame after frame) is filled from
// them. Each thread keeps its own.
struct TEllipseSpans {
    TSpan Row, Interior;
};
class TEllipseCache {
public:
    // Boxes taller than this are worked out row by row as they are drawn.
    static constexpr std::int64_t MaxRows = 1024;

    static const std::vector<TEllipseSpans>& Rows(int width, int height, int penWidth)
    {
        thread_local TEllipseCache cache;
        return cache.Find(width, height, std::max(penWidth, 1));
    }

private:
    struct TEntry {
        int Width = 0, Height = 0, Pen = 0;
        std::vector<TEllipseSpans> Rows;
    };

    const std::vector<TEllipseSpans>& Find(int width, int height, int pen)
    {
        for (const TEntry& entry : m_entries)
            if (entry.Width == width && entry.Height == height && entry.Pen == pen)
                return entry.Rows;
        TEntry& entry = m_entries[m_next];
        m_next = (m_next + 1) % m_entries.size();
        entry.Width = width;
        entry.Height = height;
        entry.Pen = pen;
        entry.Rows.clear();
        TRect const box { 0, 0, width, height };
        TRect const inner = Shrunk(box, pen - 1);
        TEllipseRows outer(box, 0);
        std::optional<TEllipseRows> shrunk;
        if (inner != box)
            shrunk.emplace(inner, 0);
        for (int y = 0; y < height; ++y) {
            entry.Rows.push_back({ outer.Row(), shrunk ? shrunk->Interior() : outer.Interior() });
            outer.Next();
            if (shrunk)
                shrunk->Next();
        }
        return entry.Rows;
    }

    std::array<TEntry, 4> m_entries;
    std::size_t m_next = 0;
};

TSpan Moved(TSpan span, int by) { return span.Empty() ? span : TSpan { span.Left + by, span.Right + by }; }

// Bresenham along the longer axis: calls at(i, m) for the steps i from first
// to last, m being the minor coordinate after i steps,
// floor((2 minor i + major − 1) / (2 major)). The walk can so start where the
// line enters the buffer and stop where it leaves: a line with far-off end
// points costs no more than one across the buffer.
template <typename Plot>
void WalkBresenham(std::int64_t major, std::int64_t minor, std::int64_t first, std::int64_t last, Plot&& at)
{
    if (first > last)
        return;
    std::int64_t steps = 0;
    std::int64_t error = 2 * minor - major;
    if (first > 0) {
        steps = static_cast<std::int64_t>((Int128 { 2 } * minor * first + major - 1) / (2 * major));
        error = static_cast<std::int64_t>(Int128 { 2 } * minor * (first + 1) - major - Int128 { 2 } * major * steps);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        at(i, steps);
        if (error > 0) {
            ++steps;
            error -= 2 * major;
        }
        error += 2 * minor;
    }
}

void ThinLine(const TPixelBuffer& buffer, TPoint from, TPoint to, std::uint32_t pixel)
{
    if (from == to)
        return;
    // Trace from the smaller end, so both directions give the same pixels;
    // then leave out the true end point.
    TPoint a = from;
    TPoint b = to;
    if (a.X > b.X || (a.X == b.X && a.Y > b.Y))
        std::swap(a, b);
    // Skip lines that cannot touch the buffer.
    if (std::max(a.X, b.X) < 0 || std::min(a.X, b.X) >= buffer.Width || std::max(a.Y, b.Y) < 0
        || std::min(a.Y, b.Y) >= buffer.Height)
        return;
    std::int64_t const dx = std::int64_t { b.X } - a.X;
    std::int64_t const dy = std::llabs(std::int64_t { b.Y } - a.Y);
    int const stepY = b.Y >= a.Y ? 1 : -1;
    bool const inside = std::min(a.X, b.X) >= 0 && std::max(a.X, b.X) < buffer.Width && std::min(a.Y, b.Y) >= 0
        && std::max(a.Y, b.Y) < buffer.Height;
    if (inside) {
        // The whole line lies in the buffer: a plain walk from a, the same
        // steps as WalkBresenham's, skipping the end point, which is a or b.
        bool const major = dx >= dy;
        std::int64_t const along = major ? dx : dy;
        std::int64_t const across = major ? dy : dx;
        std::ptrdiff_t const alongStep = major ? 1 : stepY * buffer.Stride;
        std::ptrdiff_t const acrossStep = major ? stepY * buffer.Stride : 1;
        std::int64_t const skipped = a == to ? 0 : along;
        std::uint32_t* at = buffer.Bits + a.Y * buffer.Stride + a.X;
        std::int64_t error = 2 * across - along;
        for (std::int64_t i = 0; i <= along; ++i) {
            if (i != skipped)
                *at = pixel;
            if (error > 0) {
                at += acrossStep;
                error -= 2 * along;
            }
            error += 2 * across;
            at += alongStep;
        }
        return;
    }
    auto plot = [&](std::int64_t x, std::int64_t y) {
        if (x == to.X && y == to.Y)
            return;
        if (inside)
            buffer.Bits[y * buffer.Stride + x] = pixel;
        else if (x >= 0 && y >= 0 && x < buffer.Width && y < buffer.Height)
            buffer.Bits[y * buffer.Stride + x] = pixel;
    };
    if (dx >= dy) {
        std::int64_t const first = std::max<std::int64_t>(0, -std::int64_t { a.X });
        std::int64_t const last = std::min<std::int64_t>(dx, std::int64_t { buffer.Width } - 1 - a.X);
        WalkBresenham(dx, dy, first, last, [&](std::int64_t i, std::int64_t m) { plot(a.X + i, a.Y + stepY * m); });
    } else {
        std::int64_t const first = stepY > 0 ? std::max<std::int64_t>(0, -std::int64_t { a.Y })
                                             : std::max<std::int64_t>(0, std::int64_t { a.Y } - (buffer.Height - 1));
        std::int64_t const last = stepY > 0 ? std::min<std::int64_t>(dy, std::int64_t { buffer.Height } - 1 - a.Y)
                                            : std::min<std::int64_t>(dy, a.Y);
        WalkBresenham(dy, dx, first, last, [&](std::int64_t i, std::int64_t m) { plot(a.X + m, a.Y + stepY * i); });
    }
}

// The x range [lo, hi] where lo ≤ a·x + b ≤ hi, intersected into [low, high].
void ClampLinear(double a, double b, double lo, double hi, double& low, double& high)
{
    if (a == 0) {
        if (b < lo || b > hi) {
            low = 1;
            high = 0;
        }
        return;
    }
    double x1 = (lo - b) / a;
    double x2 = (hi - b) / a;
    if (x1 > x2)
        std::swap(x1, x2);
    low = std::max(low, x1);
    high = std::min(high, x2);
}

void WideLine(const TPixelBuffer& buffer, TPoint from, TPoint to, int width, std::uint32_t pixel)
{
    TPoint a = from;
    TPoint b = to;
    if (a.X > b.X || (a.X == b.X && a.Y > b.Y))
        std::swap(a, b);
    double const radius = width / 2.0;
    // Pixel centres are sampled a hair off the grid, so that a boundary that
    // runs exactly through centres (even widths) takes one side only.
    constexpr double nudge = 1.0 / 4096;
    double const ax = a.X, ay = a.Y;
    double const dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    double const lengthSquared = dx * dx + dy * dy;
    double const length = std::sqrt(lengthSquared);
    // Clamped to the buffer before converting, which a far-off row would
    // not survive.
    int const top = static_cast<int>(std::clamp(std::floor(std::min(a.Y, b.Y) - radius), 0.0, double(buffer.Height)));
    int const bottom = static_cast<int>(std::clamp(std::ceil(std::max(a.Y, b.Y) + radius), -1.0, double(buffer.Height - 1)));
    for (int y = top; y <= bottom; ++y) {
        double const sy = y + nudge;
        double low = INFINITY, high = -INFINITY;
        for (TPoint end : { a, b }) {
            double const ey = sy - end.Y;
            if (std::abs(ey) <= radius) {
                double const half = std::sqrt(radius * radius - ey * ey);
                low = std::min(low, end.X - half);
                high = std::max(high, end.X + half);
            }
        }
        if (lengthSquared > 0) {
            // Along the segment (0 ≤ projection ≤ length²) and within radius
            // of its line (|cross| ≤ radius × length).
            double const vy = sy - ay;
            double stripLow = -INFINITY, stripHigh = INFINITY;
            ClampLinear(dx, vy * dy, 0, lengthSquared, stripLow, stripHigh);
            ClampLinear(dy, -vy * dx, -radius * length, radius * length, stripLow, stripHigh);
            if (stripLow <= stripHigh) {
                low = std::min(low, stripLow + ax);
                high = std::max(high, stripHigh + ax);
            }
        }
        if (low <= high)
            FillSpan(buffer, y, CeilOf(Clamped(low - nudge)), FloorOf(Clamped(high - nudge)), pixel);
    }
}

}

TRect Normalized(int x1, int y1, int x2, int y2)
{
    return { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) };
}

void FillRect(const TPixelBuffer& buffer, TRect rect, std::uint32_t pixel)
{
    if (rect.Right <= rect.Left)
        return;
    int const top = std::max(rect.Top, 0);
    int const bottom = std::min(rect.Bottom, buffer.Height);
    if (top >= bottom)
        return;
    FillSpan(buffer, top, rect.Left, rect.Right - 1, pixel);
    CopyRowDown(buffer, top, top + 1, bottom, rect.Left, rect.Right - 1);
}

void Line(const TPixelBuffer& buffer, TPoint from, TPoint to, int penWidth, std::uint32_t pen)
{
    if (penWidth <= 1)
        ThinLine(buffer, from, to, pen);
    else
        WideLine(buffer, from, to, penWidth, pen);
}

void Rectangle(const TPixelBuffer& buffer, TRect box, int penWidth, std::uint32_t pen, std::uint32_t brush)
{
    // Compared, not subtracted: a box may span more than the int range.
    if (box.Right <= box.Left || box.Bottom <= box.Top)
        return;
    int const band = std::max(penWidth, 1);
    TRect const inside = Shrunk(box, band);
    int const top = std::max(box.Top, 0);
    int const bottom = std::min(box.Bottom, buffer.Height);
    int firstInterior = -1;
    for (int y = top; y < bottom; ++y) {
        bool const interiorRow = y >= inside.Top && y < inside.Bottom && inside.Left < inside.Right;
        if (interiorRow && firstInterior >= 0) {
            // Every interior row is the same as the first one.
            int const last = std::min(inside.Bottom, bottom);
            CopyRowDown(buffer, firstInterior, y, last, box.Left, box.Right - 1);
            y = last - 1;
            continue;
        }
        TSpan const hole = interiorRow ? TSpan { inside.Left, inside.Right - 1 } : TSpan {};
        FillSpanAround(buffer, y, { box.Left, box.Right - 1 }, hole, pen);
        if (!hole.Empty()) {
            FillSpan(buffer, y, hole.Left, hole.Right, brush);
            firstInterior = y;
        }
    }
}

void Ellipse(const TPixelBuffer& buffer, TRect box, int penWidth, std::uint32_t pen, std::uint32_t brush)
{
    // Compared, not subtracted: a box may span more than the int range.
    if (box.Right <= box.Left || box.Bottom <= box.Top)
        return;
    // The outline is what lies inside the box's ellipse but not inside the
    // interior of the ellipse shrunk by the pen's width less one.
    std::int64_t const width = std::int64_t { box.Right } - box.Left;
    std::int64_t const height = std::int64_t { box.Bottom } - box.Top;
    if (height <= TEllipseCache::MaxRows && width <= INT32_MAX) {
        const std::vector<TEllipseSpans>& rows
            = TEllipseCache::Rows(static_cast<int>(width), static_cast<int>(height), penWidth);
        int const first = std::max(box.Top, 0);
        int const last = std::min(box.Bottom, buffer.Height);
        if (box.Left >= 0 && box.Top >= 0 && box.Right <= buffer.Width && box.Bottom <= buffer.Height) {
            // Inside the buffer, as a hub is: each row its outline, its
            // interior and its outline again, unclipped.
            for (int y = first; y < last; ++y) {
                TEllipseSpans const spans = rows[static_cast<std::size_t>(y - box.Top)];
                if (spans.Row.Empty())
                    continue;
                std::uint32_t* const row = buffer.Bits + y * buffer.Stride + box.Left;
                if (spans.Interior.Empty()) {
                    std::fill(row + spans.Row.Left, row + spans.Row.Right + 1, pen);
                    continue;
                }
                std::fill(row + spans.Row.Left, row + spans.Interior.Left, pen);
                std::fill(row + spans.Interior.Left, row + spans.Interior.Right + 1, brush);
                std::fill(row + spans.Interior.Right + 1, row + spans.Row.Right + 1, pen);
            }
            return;
        }
        for (int y = first; y < last; ++y) {
            TEllipseSpans const spans = rows[static_cast<std::size_t>(y - box.Top)];
            if (spans.Row.Empty())
                continue;
            TSpan const interior = Moved(spans.Interior, box.Left);
            FillSpanAround(buffer, y, Moved(spans.Row, box.Left), interior, pen);
            if (!interior.Empty())
                FillSpan(buffer, y, interior.Left, interior.Right, brush);
        }
        return;
    }
    TRect const inner = Shrunk(box, std::max(penWidth, 1) - 1);
    int const top = std::max(box.Top, 0);
    int const bottom = std::min(box.Bottom, buffer.Height);
    // A 1-pixel pen encloses the ellipse's own interior; a wider one that of
    // the shrunk ellipse.
    TEllipseRows outer(box, top);
    std::optional<TEllipseRows> shrunk;
    if (inner != box)
        shrunk.emplace(inner, top);
    for (int y = top; y < bottom; ++y) {
        TSpan const row = outer.Row();
        TSpan const interior = shrunk ? shrunk->Interior() : outer.Interior();
        outer.Next();
        if (shrunk)
            shrunk->Next();
        if (row.Empty())
            continue;
        FillSpanAround(buffer, y, row, interior, pen);
        if (!interior.Empty())
            FillSpan(buffer, y, interior.Left, interior.Right, brush);
    }
}

void Polygon(const TPixelBuffer& buffer, std::span<const TPoint> points, int penWidth, std::uint32_t pen, std::uint32_t brush)
{
    if (points.empty())
        return;
    if (points.size() == 3)
        FillTriangle(buffer, points[0], points[1], points[2], brush);
    else
        FillPolygon(buffer, points, brush);
    // Outline: each edge with its start point; the next edge starts where
    // this one's excluded end is, so the outline closes.
    if (points.size() == 1) {
        Plot(buffer, points[0].X, points[0].Y, pen);
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        TPoint const p = points[i];
        TPoint const q = points[(i + 1) % points.size()];
        if (penWidth <= 1) {
            ThinLine(buffer, p, q, pen);
            Plot(buffer, p.X, p.Y, pen);
        } else {
            WideLine(buffer, p, q, penWidth, pen);
        }
    }
}

}
