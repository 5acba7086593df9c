#include "classlib/graphics/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace classlib::raster {

__extension__ typedef unsigned __int128 UInt128;

namespace {

// A run of pixels [Left, Right] in one row; empty when Left > Right.
struct TSpan {
    int Left = 1;
    int Right = 0;
    bool Empty() const { return Left > Right; }
};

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

std::uint64_t IntegerSqrt(std::uint64_t n)
{
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
    while (root > 0 && UInt128 { root } * root > n)
        --root;
    while (UInt128 { root + 1 } * (root + 1) <= n)
        ++root;
    return root;
}

// The pixels of row y whose centres lie inside the ellipse inscribed in box.
// Computed in integers on doubled coordinates, so the result is exactly
// symmetric about both axes of the box.
TSpan EllipseRow(TRect box, int y)
{
    std::int64_t const w = std::int64_t { box.Right } - box.Left;
    std::int64_t const h = std::int64_t { box.Bottom } - box.Top;
    if (w <= 0 || h <= 0 || y < box.Top || y >= box.Bottom)
        return {};
    // Pixel centre relative to the box centre, doubled: py2 = 2y + 1 − (top + bottom).
    std::int64_t const py2 = 2 * std::int64_t { y } + 1 - box.Top - box.Bottom;
    // Inside when px2² h² + py2² w² ≤ w² h², that is px2² ≤ w² (h² − py2²) / h².
    auto const uw = static_cast<std::uint64_t>(w);
    auto const uh = static_cast<std::uint64_t>(h);
    UInt128 const numerator = UInt128 { uw * uw } * (uh * uh - static_cast<std::uint64_t>(py2 * py2));
    auto const bound = static_cast<std::uint64_t>(numerator / (UInt128 { uh } * uh));
    std::int64_t q = static_cast<std::int64_t>(IntegerSqrt(bound));
    // px2 has the parity of w + 1.
    if (((q ^ (w + 1)) & 1) != 0)
        --q;
    if (q < 0)
        return {};
    std::int64_t const sum = std::int64_t { box.Left } + box.Right - 1;
    return { static_cast<int>((sum - q) / 2), static_cast<int>((sum + q) / 2) };
}

TRect Shrunk(TRect box, int by) { return { box.Left + by, box.Top + by, box.Right - by, box.Bottom - by }; }

// The pixels of row y in the ellipse of box that have all four neighbours in
// it too: what the outline encloses.
TSpan EllipseInteriorRow(TRect box, int y)
{
    TSpan const row = EllipseRow(box, y);
    TSpan const above = EllipseRow(box, y - 1);
    TSpan const below = EllipseRow(box, y + 1);
    if (row.Empty() || above.Empty() || below.Empty())
        return {};
    return { std::max({ row.Left + 1, above.Left, below.Left }), std::min({ row.Right - 1, above.Right, below.Right }) };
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
    auto plot = [&](std::int64_t x, std::int64_t y) {
        if (x != to.X || y != to.Y)
            Plot(buffer, static_cast<int>(x), static_cast<int>(y), pixel);
    };
    std::int64_t x = a.X;
    std::int64_t y = a.Y;
    if (dx >= dy) {
        std::int64_t error = 2 * dy - dx;
        for (std::int64_t i = 0; i <= dx; ++i, ++x) {
            plot(x, y);
            if (error > 0) {
                y += stepY;
                error -= 2 * dx;
            }
            error += 2 * dy;
        }
    } else {
        std::int64_t error = 2 * dx - dy;
        for (std::int64_t i = 0; i <= dy; ++i, y += stepY) {
            plot(x, y);
            if (error > 0) {
                ++x;
                error -= 2 * dy;
            }
            error += 2 * dx;
        }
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
    int const top = std::max(0, static_cast<int>(std::floor(std::min(a.Y, b.Y) - radius)));
    int const bottom = std::min(buffer.Height - 1, static_cast<int>(std::ceil(std::max(a.Y, b.Y) + radius)));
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
            FillSpan(buffer, y, static_cast<int>(std::ceil(low - nudge)), static_cast<int>(std::floor(high - nudge)), pixel);
    }
}

}

TRect Normalized(int x1, int y1, int x2, int y2)
{
    return { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) };
}

void FillRect(const TPixelBuffer& buffer, TRect rect, std::uint32_t pixel)
{
    int const top = std::max(rect.Top, 0);
    int const bottom = std::min(rect.Bottom, buffer.Height);
    for (int y = top; y < bottom; ++y)
        FillSpan(buffer, y, rect.Left, rect.Right - 1, pixel);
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
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    int const band = std::max(penWidth, 1);
    TRect const inside = Shrunk(box, band);
    int const top = std::max(box.Top, 0);
    int const bottom = std::min(box.Bottom, buffer.Height);
    for (int y = top; y < bottom; ++y) {
        bool const interiorRow = y >= inside.Top && y < inside.Bottom && inside.Left < inside.Right;
        TSpan const hole = interiorRow ? TSpan { inside.Left, inside.Right - 1 } : TSpan {};
        FillSpanAround(buffer, y, { box.Left, box.Right - 1 }, hole, pen);
        if (!hole.Empty())
            FillSpan(buffer, y, hole.Left, hole.Right, brush);
    }
}

void Ellipse(const TPixelBuffer& buffer, TRect box, int penWidth, std::uint32_t pen, std::uint32_t brush)
{
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    TRect const inner = Shrunk(box, std::max(penWidth, 1) - 1);
    int const top = std::max(box.Top, 0);
    int const bottom = std::min(box.Bottom, buffer.Height);
    for (int y = top; y < bottom; ++y) {
        TSpan const row = EllipseRow(box, y);
        if (row.Empty())
            continue;
        TSpan const interior = EllipseInteriorRow(inner, y);
        FillSpanAround(buffer, y, row, interior, pen);
        if (!interior.Empty())
            FillSpan(buffer, y, interior.Left, interior.Right, brush);
    }
}

void Polygon(const TPixelBuffer& buffer, std::span<const TPoint> points, int penWidth, std::uint32_t pen, std::uint32_t brush)
{
    if (points.empty())
        return;
    // Fill: the pixel centres inside the polygon by the even-odd rule, each
    // edge taken half-open in y so that vertices count once.
    int top = points[0].Y, bottom = points[0].Y;
    for (TPoint p : points) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, buffer.Height - 1);
    constexpr std::size_t kInline = 16;
    double inlineCrossings[kInline];
    std::vector<double> heapCrossings;
    double* crossings = inlineCrossings;
    if (points.size() > kInline) {
        heapCrossings.resize(points.size());
        crossings = heapCrossings.data();
    }
    for (int y = top; y <= bottom; ++y) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            TPoint const p = points[i];
            TPoint const q = points[(i + 1) % points.size()];
            if (p.Y == q.Y || y < std::min(p.Y, q.Y) || y >= std::max(p.Y, q.Y))
                continue;
            crossings[count++] = p.X + double(y - p.Y) * (q.X - p.X) / (q.Y - p.Y);
        }
        std::sort(crossings, crossings + count);
        for (std::size_t i = 0; i + 1 < count; i += 2)
            FillSpan(buffer, y, static_cast<int>(std::ceil(crossings[i])), static_cast<int>(std::floor(crossings[i + 1])), brush);
    }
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
