#include "classlib/graphics/RasterSmooth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

// Contents: blending; a polygon's coverage; an ellipse's coverage; drawing;
// outline geometry; accumulated coverage; a line's coverage; the shapes.
//
// Every shape is drawn row by row, straight into the pixels. An outlined shape
// is two nested layers, the outer one (outline and fill) and the inner one
// (the fill alone), worked out together, so that the outline's share of a
// pixel is exactly the outer coverage less the inner. Along a row, pixels the
// edges cross are worked out one by one; the runs between them (empty, whole,
// or of a constant share where an edge runs along the row) are spans. Small
// lines and convex polygons are accumulated cell by cell instead, the work
// growing with their edges rather than their pixels.

namespace classlib::raster {

namespace {

constexpr int FullCoverage = 255;

// Keeps a coordinate where the integer conversions below are exact.
double Clamped(double x) { return std::clamp(x, -1e9, 1e9); }
int FloorOf(double x)
{
    x = Clamped(x);
    int const truncated = static_cast<int>(x);
    return truncated > x ? truncated - 1 : truncated;
}
int CeilOf(double x)
{
    x = Clamped(x);
    int const truncated = static_cast<int>(x);
    return truncated < x ? truncated + 1 : truncated;
}

// An area of a pixel, in either orientation, as 0 … FullCoverage.
int Quantized(double area)
{
    double const magnitude = std::abs(area);
    return static_cast<int>((magnitude < 1 ? magnitude : 1.0) * FullCoverage + 0.5);
}

// Blending ----------------------------------------------------------------------

// A pixel's four channels, each in 16 bits, so that one multiplication
// weighs all four.
std::uint64_t Spread(std::uint32_t pixel)
{
    return (pixel & 0x00FF00FFull) | (std::uint64_t { pixel & 0xFF00FF00u } << 24);
}
std::uint32_t Packed(std::uint64_t lanes)
{
    return static_cast<std::uint32_t>((lanes & 0x00FF00FFull) | ((lanes >> 24) & 0xFF00FF00ull));
}

// Lays the outer layer's colour, by its coverage less the inner one's, and
// the inner layer's colour, by its own, over pixels: coverages out of
// FullCoverage, inner ≤ outer.
class TBlender {
public:
    TBlender(std::uint32_t outer, std::uint32_t inner)
        : m_outer(outer)
        , m_inner(inner)
        , m_outerLanes(Spread(outer))
        , m_innerLanes(Spread(inner))
    {
    }

    void Pixel(std::uint32_t& pixel, int outer, int inner) const
    {
        if (outer == 0)
            return;
        if (inner == FullCoverage)
            pixel = m_inner;
        else if (outer == FullCoverage && inner == 0)
            pixel = m_outer;
        else
            pixel = Mixed(pixel, outer, Colour(outer, inner));
    }

    // The same without shortcuts, for pixels along edges, whose coverage
    // varies too much for branches to pay; exact at 0 and FullCoverage too.
    void Mix(std::uint32_t& pixel, int outer, int inner) const { pixel = Mixed(pixel, outer, Colour(outer, inner)); }

    void Span(std::uint32_t* first, std::uint32_t* last, int outer, int inner) const
    {
        if (outer == 0 || first >= last)
            return;
        if (inner == FullCoverage) {
            std::fill(first, last, m_inner);
        } else if (outer == FullCoverage && inner == 0) {
            std::fill(first, last, m_outer);
        } else {
            std::uint64_t const colour = Colour(outer, inner);
            for (std::uint32_t* pixel = first; pixel != last; ++pixel)
                *pixel = Mixed(*pixel, outer, colour);
        }
    }

private:
    std::uint64_t Colour(int outer, int inner) const
    {
        return m_outerLanes * static_cast<unsigned>(outer - inner) + m_innerLanes * static_cast<unsigned>(inner);
    }
    static std::uint32_t Mixed(std::uint32_t pixel, int outer, std::uint64_t colour)
    {
        std::uint64_t sum = Spread(pixel) * static_cast<unsigned>(FullCoverage - outer) + colour;
        // Each lane divided by 255, rounded to nearest: exact for lanes up to
        // 255 × 255.
        constexpr std::uint64_t LowBytes = 0x00FF00FF00FF00FFull;
        sum += 0x0080008000800080ull;
        sum = ((sum + ((sum >> 8) & LowBytes)) >> 8) & LowBytes;
        return Packed(sum);
    }

    std::uint32_t m_outer, m_inner;
    std::uint64_t m_outerLanes, m_innerLanes;
};

// The rows of pixels one row of coverage is laid on: one, or two where a
// shape is the same in a row and its mirror image. Column x of the coverage
// is pixel x + Shift.
struct TRowPixels {
    std::uint32_t* Rows[2];
    int Count;
    int Shift;

    void Mix(const TBlender& blender, int x, int outer, int inner) const
    {
        for (int i = 0; i < Count; ++i)
            blender.Mix(Rows[i][x + Shift], outer, inner);
    }
    void Span(const TBlender& blender, int begin, int end, int outer, int inner) const
    {
        for (int i = 0; i < Count; ++i)
            blender.Span(Rows[i] + (begin + Shift), Rows[i] + (end + Shift), outer, inner);
    }
};

// A polygon's coverage ----------------------------------------------------------

// The coverage of row y is swept from the pieces of the edges that cross the
// row's strip [y, y + 1). A piece covers, of each pixel column, the area to
// its right within the strip, signed by the edge's direction; summed over the
// pieces from the left this is the polygon's area in each pixel (nonzero
// rule). Each pixel's sum is worked out from the pieces alone, the same way
// whatever the clipping, so a clipped shape keeps the pixels it has unclipped.

// An edge within one row's strip: from x = Low to x = High over Height
// (signed) of the strip; its pixel range First … Last holds the columns it
// passes through. Layer 0 is the outer layer, 1 the inner.
struct TPiece {
    int First, Last;
    int Layer;
    double Low, High, Height, Curve;
};

// The area of column x, First ≤ x ≤ Last, to the right of the piece. Left
// of a vertical line s the piece has swept Curve (s − Low)² while s is
// within it, and Height (s − Middle) beyond it; each case below is the
// difference of that at the column's two edges (Middle: halfway along).
double ColumnArea(const TPiece& piece, int x)
{
    double const left = x;
    double const right = left + 1;
    if (piece.High <= right) {
        double const beyond = piece.Height * (right - (piece.Low + piece.High) / 2);
        return piece.Low >= left ? beyond : beyond - piece.Curve * (left - piece.Low) * (left - piece.Low);
    }
    if (piece.Low >= left)
        return piece.Curve * (right - piece.Low) * (right - piece.Low);
    return piece.Curve * (2 * (left - piece.Low) + 1);
}

// Adds a piece's share to the areas of the pixels begin … end − 1 (at
// areas[x − begin]): nothing left of it, the whole height right of it.
void AddShare(const TPiece& piece, int begin, int end, double* areas)
{
    int const first = std::max(piece.First, begin);
    int const last = std::min(piece.Last + 1, end);
    for (int x = first; x < last; ++x)
        areas[x - begin] += ColumnArea(piece, x);
    for (int x = std::max(last, first); x < end; ++x)
        areas[x - begin] += piece.Height;
}

// One polygon's edges, swept downwards a row at a time.
class TPolygonEdges {
public:
    void Start(std::span<const TPointF> points, int layer)
    {
        m_layer = layer;
        m_edges.clear();
        m_active.clear();
        m_next = 0;
        m_firstEnd = INFINITY;
        for (std::size_t i = 0; i < points.size(); ++i) {
            TPointF p = points[i];
            TPointF q = points[(i + 1) % points.size()];
            if (p.Y == q.Y)
                continue; // no height, no area
            double sign = 1;
            if (p.Y > q.Y) {
                std::swap(p, q);
                sign = -1;
            }
            double const slope = (q.X - p.X) / (q.Y - p.Y);
            // A piece's parabola: its height over twice its width, the same
            // in every row the edge crosses.
            double const curve = slope != 0 ? sign / (2 * std::abs(slope)) : 0;
            m_edges.push_back(
                { p.Y, q.Y, p.X, q.X, std::min(p.X, q.X), std::max(p.X, q.X), slope, sign, curve, i, NAN, 0 });
        }
        // Edges are ordered by reference: they are large, and a polygon's
        // arcs give many of them.
        m_order.resize(m_edges.size());
        for (std::size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = static_cast<std::uint32_t>(i);
        std::sort(m_order.begin(), m_order.end(), [this](std::uint32_t a, std::uint32_t b) {
            const TEdge& first = m_edges[a];
            const TEdge& second = m_edges[b];
            return first.Top != second.Top ? first.Top < second.Top : first.Index < second.Index;
        });
    }

    // An edge gives at most one piece a row.
    std::size_t Edges() const { return m_edges.size(); }

    // Adds the pieces of row y to the `count` pieces, kept in order of First
    // (ties in the order added); rows must come downwards.
    void AddPieces(int y, TPiece* pieces, std::size_t& count)
    {
        double const top = y;
        double const bottom = y + 1.0;
        bool added = false;
        while (m_next < m_order.size() && m_edges[m_order[m_next]].Top < bottom) {
            m_active.push_back(m_order[m_next++]);
            added = true;
        }
        if (added || m_firstEnd <= top) {
            std::erase_if(m_active, [&](std::size_t edge) { return m_edges[edge].Bottom <= top; });
            m_firstEnd = INFINITY;
            for (std::size_t const index : m_active)
                m_firstEnd = std::min(m_firstEnd, m_edges[index].Bottom);
        }
        for (std::size_t const index : m_active)
            AddPiece(m_edges[index], top, bottom, pieces, count);
    }

private:
    struct TEdge {
        double Top, Bottom; // Top < Bottom
        double XTop, XBottom, Lowest, Highest, Slope;
        double Sign; // +1 downwards, −1 upwards
        double Curve;
        std::size_t Index;
        // The edge's x where it crosses the row boundary LastT, kept for
        // the next row, which starts there.
        double LastT, LastX;
    };

    void AddPiece(TEdge& edge, double top, double bottom, TPiece* pieces, std::size_t& count) const
    {
        double const from = std::max(top, edge.Top);
        double const to = std::min(bottom, edge.Bottom);
        if (!(to > from))
            return;
        auto xAt = [&](double t) {
            if (t == edge.Top)
                return edge.XTop;
            if (t == edge.Bottom)
                return edge.XBottom;
            return std::clamp(edge.XTop + (t - edge.Top) * edge.Slope, edge.Lowest, edge.Highest);
        };
        double const a = from == edge.LastT ? edge.LastX : xAt(from);
        double const b = xAt(to);
        edge.LastT = to;
        edge.LastX = b;
        TPiece piece;
        piece.Layer = m_layer;
        piece.Low = std::min(a, b);
        piece.High = std::max(a, b);
        piece.Height = (to - from) * edge.Sign;
        piece.Curve = piece.High > piece.Low ? edge.Curve : 0;
        piece.First = FloorOf(piece.Low);
        piece.Last = CeilOf(piece.High) - 1;
        std::size_t j = count++;
        for (; j > 0 && pieces[j - 1].First > piece.First; --j)
            pieces[j] = pieces[j - 1];
        pieces[j] = piece;
    }

    int m_layer = 0;
    std::vector<TEdge> m_edges;
    std::vector<std::uint32_t> m_order; // the edges by Top
    std::size_t m_next = 0; // the first edge in m_order not yet active
    std::vector<std::size_t> m_active;
    double m_firstEnd = INFINITY; // the least Bottom of the active edges
};

// Lays one row of a polygon's layers, from their pieces in order of First,
// on the columns left … right − 1; `areas` holds room for two layers' areas
// of right − left pixels.
void PolygonRow(std::span<const TPiece> pieces, int left, int right, double* areas, const TRowPixels& pixels,
    const TBlender& blender)
{
    double base[2] = { 0, 0 }; // each layer's area of the pieces wholly to the left
    int x = left;
    std::size_t i = 0;
    while (i < pieces.size() && x < right) {
        // A cluster: pieces whose pixel ranges overlap.
        int const first = pieces[i].First;
        int last = pieces[i].Last;
        bool layered = pieces[i].Layer != 0;
        std::size_t j = i + 1;
        for (; j < pieces.size() && pieces[j].First <= last; ++j) {
            last = std::max(last, pieces[j].Last);
            layered = layered || pieces[j].Layer != 0;
        }
        int const gapEnd = std::clamp(first, x, right);
        int const outerBase = Quantized(base[0]);
        pixels.Span(blender, x, gapEnd, outerBase, std::min(Quantized(base[1]), outerBase));
        x = gapEnd;
        int const clusterEnd = std::clamp(last + 1, x, right);
        int const count = clusterEnd - x;
        if (count > 0 && j - i <= 2 && (j - i == 1 || pieces[i].Layer != pieces[i + 1].Layer)) {
            // At most one piece a layer, the common case: each pixel's area
            // is its layer's base and the piece's share, worked out alike.
            const TPiece* layerPiece[2] = { nullptr, nullptr };
            for (std::size_t k = i; k < j; ++k)
                layerPiece[pieces[k].Layer] = &pieces[k];
            auto share = [&](int layer, int column) {
                const TPiece* piece = layerPiece[layer];
                if (piece == nullptr)
                    return base[layer];
                if (column < piece->First)
                    return base[layer] + 0.0;
                return base[layer] + (column > piece->Last ? piece->Height : ColumnArea(*piece, column));
            };
            for (; x < clusterEnd; ++x) {
                int const outer = Quantized(share(0, x));
                pixels.Mix(blender, x, outer, std::min(Quantized(share(1, x)), outer));
            }
        } else if (count > 0) {
            // Each pixel's area: the base, then each piece's share in turn.
            double* const layerAreas[2] = { areas, areas + (right - left) };
            std::fill_n(layerAreas[0], count, base[0]);
            if (layered)
                std::fill_n(layerAreas[1], count, base[1]);
            for (std::size_t k = i; k < j; ++k)
                AddShare(pieces[k], x, clusterEnd, layerAreas[pieces[k].Layer]);
            int const innerBase = Quantized(base[1]);
            for (int n = 0; n < count; ++n) {
                int const outer = Quantized(layerAreas[0][n]);
                // Rounding each layer apart may leave the inner one a step above.
                int const inner = layered ? Quantized(layerAreas[1][n]) : innerBase;
                pixels.Mix(blender, x + n, outer, std::min(inner, outer));
            }
            x = clusterEnd;
        }
        for (std::size_t k = i; k < j; ++k)
            base[pieces[k].Layer] += pieces[k].Height;
        i = j;
    }
    int const outerBase = Quantized(base[0]);
    pixels.Span(blender, x, right, outerBase, std::min(Quantized(base[1]), outerBase));
}

// An ellipse's coverage ---------------------------------------------------------

// The area of the unit quarter disc between x = 0 and x = u, 0 ≤ u ≤ 1.
double QuarterDiscArea(double u) { return 0.5 * (u * std::sqrt(1 - u * u) + std::asin(u)); }

// A pixel's area is worked out exactly from A(U, V), the signed area of the
// ellipse between its centre lines and the point (U, V) relative to its
// centre, taken at the pixel's corners. A is odd in U and in V and built from
// |U| and |V| alone, and the corners are differenced in mirrored pairs, so
// pixels mirrored about the centre lines get bit-identical areas.
class TEllipseLayer {
public:
    // A row boundary: its sign and distance from the centre in the unit
    // scale, the unit disc's half width x* there, and the quarter disc area
    // up to x*.
    struct TLine {
        double Offset, Sign, V, VSquared, X, Area;
    };
    // The columns of one row the ellipse reaches, Begin … End − 1, and of
    // those the ones it covers whole, WholeBegin … WholeEnd − 1.
    struct TReach {
        int Begin, WholeBegin, WholeEnd, End;
        // 0 outside, 1 along the edge, 2 covered whole.
        int StateAt(int x) const { return x < Begin || x >= End ? 0 : x >= WholeBegin && x < WholeEnd ? 2 : 1; }
    };

    // The ellipse inscribed in a box with left < right and top < bottom, or
    // none when the box has no area, over the columns left … right − 1.
    void Start(TRectF box, int left, int right)
    {
        m_empty = !(box.Right > box.Left && box.Bottom > box.Top);
        m_left = left;
        m_columns.clear();
        if (m_empty)
            return;
        m_centreX = (box.Left + box.Right) / 2;
        m_centreY = (box.Top + box.Bottom) / 2;
        m_halfWidth = (box.Right - box.Left) / 2;
        m_halfHeight = (box.Bottom - box.Top) / 2;
        m_area = m_halfWidth * m_halfHeight;
        // About a centre on the pixel grid, column boundary k mirrors to
        // 2 × centre − k at the same distance: worked out once for both.
        double const doubled = box.Left + box.Right;
        bool const mirrored = doubled == std::floor(doubled) && std::abs(doubled) < 1e9;
        int const mirror = mirrored ? static_cast<int>(doubled) : 0;
        m_columns.resize(static_cast<std::size_t>(right - left + 1));
        for (int k = left; k <= right; ++k) {
            TColumn& column = m_columns[static_cast<std::size_t>(k - left)];
            int const image = mirror - k;
            if (mirrored && image < k && image >= left) {
                column = m_columns[static_cast<std::size_t>(image - left)];
                column.Offset = -column.Offset;
                column.SignedArea = -column.SignedArea;
                continue;
            }
            double const offset = k - m_centreX;
            double const u = std::min(std::abs(offset) / m_halfWidth, 1.0);
            column = { offset, offset < 0 ? -m_area : m_area, u, u * u, QuarterDiscArea(u) };
        }
    }

    // Row boundary y.
    TLine LineAt(int y) const
    {
        if (m_empty)
            return {};
        double const offset = y - m_centreY;
        double const v = std::min(std::abs(offset) / m_halfHeight, 1.0);
        double const x = std::sqrt(std::max(0.0, 1 - v * v));
        return { offset, offset < 0 ? -1.0 : 1.0, v, v * v, x, QuarterDiscArea(x) };
    }

    // The reach of the row between two row boundaries, over left … right − 1.
    TReach ReachOf(const TLine& top, const TLine& bottom, int left, int right) const
    {
        TReach none { left, left, left, left };
        if (m_empty)
            return none;
        bool const straddles = top.Offset <= 0 && bottom.Offset >= 0;
        // The unit disc's half width where the strip is widest, and where it
        // is narrowest if the strip lies wholly within the ellipse's height.
        double const widest = straddles ? 1 : std::max(top.X, bottom.X);
        if (widest <= 0)
            return none;
        double const outerHalf = m_halfWidth * widest;
        bool const within = top.V < 1 && bottom.V < 1;
        double const innerHalf = within ? m_halfWidth * std::min(top.X, bottom.X) : -1;
        TReach reach;
        reach.Begin = std::clamp(FloorOf(m_centreX - outerHalf), left, right);
        reach.End = std::clamp(CeilOf(m_centreX + outerHalf), reach.Begin, right);
        // Pixels whose corners all lie inside are covered whole.
        reach.WholeBegin = std::clamp(CeilOf(m_centreX - innerHalf), reach.Begin, reach.End);
        reach.WholeEnd = std::clamp(FloorOf(m_centreX + innerHalf), reach.WholeBegin, reach.End);
        if (innerHalf < 0.5)
            reach.WholeBegin = reach.WholeEnd = reach.End;
        return reach;
    }

    // A(U, V) at column boundary k and a row boundary.
    double Corner(int k, const TLine& line) const
    {
        const TColumn& column = m_columns[static_cast<std::size_t>(k - m_left)];
        double const quarter
            = column.USquared + line.VSquared <= 1 ? column.U * line.V : line.V * line.X + column.Area - line.Area;
        return column.SignedArea * line.Sign * quarter;
    }

private:
    // A column boundary: its offset from the centre, the ellipse's area with
    // the offset's sign, its distance from the centre in the unit scale, and
    // the quarter disc area up to it.
    struct TColumn {
        double Offset, SignedArea, U, USquared, Area;
    };

    bool m_empty = true;
    int m_left = 0;
    double m_centreX = 0, m_centreY = 0, m_halfWidth = 0, m_halfHeight = 0, m_area = 0;
    std::vector<TColumn> m_columns; // boundaries left … right
};

// The areas of the pixels of one row of an ellipse, from left to right,
// reusing each pixel's right corners as the next one's left.
class TEllipseRowAreas {
public:
    TEllipseRowAreas(const TEllipseLayer& layer, const TEllipseLayer::TLine& top, const TEllipseLayer::TLine& bottom)
        : m_layer(layer)
        , m_top(top)
        , m_bottom(bottom)
    {
    }
    int At(int x)
    {
        if (x != m_next) {
            m_topLeft = m_layer.Corner(x, m_top);
            m_bottomLeft = m_layer.Corner(x, m_bottom);
        }
        double const topRight = m_layer.Corner(x + 1, m_top);
        double const bottomRight = m_layer.Corner(x + 1, m_bottom);
        int const coverage = Quantized((bottomRight - m_bottomLeft) - (topRight - m_topLeft));
        m_topLeft = topRight;
        m_bottomLeft = bottomRight;
        m_next = x + 1;
        return coverage;
    }

private:
    const TEllipseLayer& m_layer;
    const TEllipseLayer::TLine& m_top;
    const TEllipseLayer::TLine& m_bottom;
    int m_next = INT32_MIN;
    double m_topLeft = 0, m_bottomLeft = 0;
};

// Where a row of coverage goes: laid on pixels, or kept as coverage.
struct TPixelSink {
    const TRowPixels& Pixels;
    const TBlender& Blender;
    void Span(int begin, int end, int outer, int inner) const { Pixels.Span(Blender, begin, end, outer, inner); }
    void Mix(int x, int outer, int inner) const { Pixels.Mix(Blender, x, outer, inner); }
};
// Coverage kept per pixel, the outer and the inner layer's in two masks of
// rows of Width; column x is at x − Left.
struct TMaskSink {
    std::uint8_t* Outer[2];
    std::uint8_t* Inner[2];
    int Count;
    int Left;
    void Span(int begin, int end, int outer, int inner) const
    {
        for (int i = 0; i < Count; ++i) {
            std::fill(Outer[i] + (begin - Left), Outer[i] + (end - Left), static_cast<std::uint8_t>(outer));
            std::fill(Inner[i] + (begin - Left), Inner[i] + (end - Left), static_cast<std::uint8_t>(inner));
        }
    }
    void Mix(int x, int outer, int inner) const { Span(x, x + 1, outer, inner); }
};

// Lays one row of an ellipse's two layers, between the given row boundaries
// of each, on the columns left … right − 1.
template <typename Sink>
void EllipseRow(const TEllipseLayer& outer, const TEllipseLayer& inner, const TEllipseLayer::TLine (&lines)[2][2],
    int left, int right, const Sink& sink)
{
    TEllipseLayer::TReach const outerReach = outer.ReachOf(lines[0][0], lines[0][1], left, right);
    if (outerReach.Begin >= outerReach.End)
        return;
    TEllipseLayer::TReach const innerReach = inner.ReachOf(lines[1][0], lines[1][1], left, right);
    // Both reaches' bounds, each in order already, merged.
    int const outerBounds[] = { outerReach.Begin, outerReach.WholeBegin, outerReach.WholeEnd, outerReach.End };
    int const innerBounds[] = { innerReach.Begin, innerReach.WholeBegin, innerReach.WholeEnd, innerReach.End };
    std::array<int, 8> bounds;
    std::merge(
        std::begin(outerBounds), std::end(outerBounds), std::begin(innerBounds), std::end(innerBounds), bounds.begin());
    TEllipseRowAreas outerAreas(outer, lines[0][0], lines[0][1]);
    TEllipseRowAreas innerAreas(inner, lines[1][0], lines[1][1]);
    int begin = outerReach.Begin;
    for (int const end : bounds) {
        if (end <= begin)
            continue;
        int const outerState = outerReach.StateAt(begin);
        int const innerState = innerReach.StateAt(begin);
        if (outerState != 1 && innerState != 1) {
            int const outerCoverage = outerState == 2 ? FullCoverage : 0;
            sink.Span(begin, end, outerCoverage, innerState == 2 ? outerCoverage : 0);
        } else {
            for (int x = begin; x < end; ++x) {
                int const outerCoverage = outerState == 2 ? FullCoverage : outerAreas.At(x);
                int const innerCoverage = innerState == 0 ? 0 : innerState == 2 ? FullCoverage : innerAreas.At(x);
                sink.Mix(x, outerCoverage, std::min(innerCoverage, outerCoverage));
            }
        }
        begin = end;
    }
}

// Drawing -----------------------------------------------------------------------

// Rows Top … Bottom − 1 and columns Left … Right − 1.
struct TBounds {
    int Left, Top, Right, Bottom;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};
// Ellipses of up to this many pixels a side keep their coverage: the hub,
// drawn alike in every frame, is then worked out once.
constexpr int MaxKeptEllipse = 64;

// The coverage of the last small ellipse drawn, over its whole box: it does
// not depend on the clipping nor on the origin.
struct TKeptEllipse {
    bool Valid = false;
    TRectF Box;
    double Inset = 0;
    std::vector<std::uint8_t> Outer, Inner;
};

// What one thread reuses from shape to shape, so that drawing allocates
// nothing once the buffers have grown.
struct TScratch {
    TPolygonEdges OuterEdges, InnerEdges;
    std::vector<TPiece> Pieces;
    std::vector<double> Areas;
    TEllipseLayer OuterEllipse, InnerEllipse;
    TKeptEllipse KeptEllipse;
    std::vector<TPointF> Points, Local, Normals, Outline, Inside, Spare;
    std::vector<double> Cells, InnerCells;
    std::vector<int> CellSpans, InnerCellSpans;
};
TScratch& Scratch()
{
    thread_local TScratch scratch;
    return scratch;
}

bool Usable(const TPixelBuffer& buffer) { return buffer.Bits != nullptr && buffer.Width > 0 && buffer.Height > 0; }

// A shape is worked out relative to a whole-pixel corner near it, taken from
// its own geometry. Moving a shape by whole pixels (with coordinates that stay
// exact) then moves its pixels and nothing else, and coordinates stay small.
struct TOrigin {
    int X, Y;
};
TPointF Local(TPointF p, TOrigin origin) { return { p.X - origin.X, p.Y - origin.Y }; }

TBounds BoundsOf(std::span<const TPointF> points)
{
    double left = points[0].X, right = points[0].X, top = points[0].Y, bottom = points[0].Y;
    for (TPointF p : points) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    return { FloorOf(left), FloorOf(top), CeilOf(right), CeilOf(bottom) };
}
// The bounds, relative to the origin, cut to the buffer's pixels.
TBounds Clipped(TBounds bounds, const TPixelBuffer& buffer, TOrigin origin)
{
    return { std::max(bounds.Left, -origin.X), std::max(bounds.Top, -origin.Y),
        std::min(bounds.Right, buffer.Width - origin.X), std::min(bounds.Bottom, buffer.Height - origin.Y) };
}

// Far enough inside the range of FloorOf and CeilOf that every pixel of a
// buffer keeps a column and a row relative to it.
constexpr int MaxOrigin = 1 << 29;

TOrigin OriginOf(std::span<const TPointF> points)
{
    TBounds const bounds = BoundsOf(points);
    return { std::clamp(bounds.Left, -MaxOrigin, MaxOrigin), std::clamp(bounds.Top, -MaxOrigin, MaxOrigin) };
}

// Draws a polygon, or an outer and an inner one (`inside`, which may be
// empty), given relative to the origin: the outer one in outerColour less
// the inner one, the inner one in innerColour.
void DrawPolygon(const TPixelBuffer& buffer, TOrigin origin, std::span<const TPointF> outside,
    std::span<const TPointF> inside, std::uint32_t outerColour, std::uint32_t innerColour)
{
    TBounds const bounds = Clipped(BoundsOf(outside), buffer, origin);
    if (bounds.Empty())
        return;
    TScratch& scratch = Scratch();
    scratch.OuterEdges.Start(outside, 0);
    scratch.InnerEdges.Start(inside, 1);
    scratch.Areas.resize(2 * static_cast<std::size_t>(bounds.Right - bounds.Left));
    scratch.Pieces.resize(scratch.OuterEdges.Edges() + scratch.InnerEdges.Edges());
    TPiece* const pieces = scratch.Pieces.data();
    TBlender const blender(outerColour, innerColour);
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        std::size_t count = 0;
        scratch.OuterEdges.AddPieces(y, pieces, count);
        if (count == 0)
            continue;
        scratch.InnerEdges.AddPieces(y, pieces, count);
        TRowPixels const pixels { { buffer.Bits + (y + origin.Y) * buffer.Stride, nullptr }, 1, origin.X };
        PolygonRow({ pieces, count }, bounds.Left, bounds.Right, scratch.Areas.data(), pixels, blender);
    }
}

// Works out the rows of an ellipse's layers that have a row in `bounds`
// (relative to the origin; `whole` holds the ellipse), handing each with its
// row boundaries to lay(lines, rows, count) for the count (1 or 2) rows of
// `bounds` it stands for.
template <typename Lay>
void SweepEllipse(
    const TEllipseLayer& outer, const TEllipseLayer& inner, TRectF box, TBounds whole, TBounds bounds, Lay&& lay)
{
    // An ellipse centred on a row boundary or a pixel centre is the same in
    // row y and row mirror − y: each such pair is worked out once.
    double const rows = box.Top + box.Bottom;
    bool const paired = rows == std::floor(rows) && std::abs(rows) < MaxOrigin;
    int const mirror = paired ? static_cast<int>(rows) - 1 : 0;
    // Row boundaries are worked out once, for the rows above and below them.
    TEllipseLayer::TLine lines[2][2] {};
    int linesAt = INT32_MIN; // the row `lines` hold
    auto draw = [&](int y) {
        if (y == linesAt + 1) {
            lines[0][0] = lines[0][1];
            lines[1][0] = lines[1][1];
        } else {
            lines[0][0] = outer.LineAt(y);
            lines[1][0] = inner.LineAt(y);
        }
        lines[0][1] = outer.LineAt(y + 1);
        lines[1][1] = inner.LineAt(y + 1);
        linesAt = y;
        int targets[2];
        int count = 0;
        if (y >= bounds.Top && y < bounds.Bottom)
            targets[count++] = y;
        if (paired && mirror - y != y && mirror - y >= bounds.Top && mirror - y < bounds.Bottom)
            targets[count++] = mirror - y;
        if (count > 0)
            lay(lines, targets, count);
    };
    if (!paired) {
        for (int y = bounds.Top; y < bounds.Bottom; ++y)
            draw(y);
        return;
    }
    // The upper rows of the pairs with a row in the bounds: rows of the
    // bounds, and rows whose mirror image is in them.
    int const middle = mirror >= 0 ? mirror / 2 : -((1 - mirror) / 2); // ⌊mirror / 2⌋
    auto drawRows = [&](int first, int last) {
        for (int y = std::max(first, whole.Top); y <= std::min(last, middle); ++y)
            draw(y);
    };
    int const first[] = { bounds.Top, mirror - (bounds.Bottom - 1) };
    int const last[] = { bounds.Bottom - 1, mirror - bounds.Top };
    int const lower = first[0] <= first[1] ? 0 : 1;
    int const upper = 1 - lower;
    if (first[upper] <= last[lower] + 1) {
        drawRows(first[lower], std::max(last[lower], last[upper]));
    } else {
        drawRows(first[lower], last[lower]);
        drawRows(first[upper], last[upper]);
    }
}

// Draws the ellipse inscribed in a box given relative to the origin, in
// outerColour less the ellipse of the box shrunk by `inset` (none when
// inset ≤ 0), and that one in innerColour.
void DrawEllipse(const TPixelBuffer& buffer, TOrigin origin, TRectF box, double inset, std::uint32_t outerColour,
    std::uint32_t innerColour)
{
    TPointF const corners[] = { { box.Left, box.Top }, { box.Right, box.Bottom } };
    TBounds const whole = BoundsOf(corners);
    TBounds const bounds = Clipped(whole, buffer, origin);
    if (bounds.Empty())
        return;
    TScratch& scratch = Scratch();
    TEllipseLayer& outer = scratch.OuterEllipse;
    TEllipseLayer& inner = scratch.InnerEllipse;
    TRectF const shrunk
        = inset > 0 ? TRectF { box.Left + inset, box.Top + inset, box.Right - inset, box.Bottom - inset } : TRectF {};
    TBlender const blender(outerColour, innerColour);
    int const width = whole.Right - whole.Left;
    int const height = whole.Bottom - whole.Top;
    if (width > MaxKeptEllipse || height > MaxKeptEllipse) {
        outer.Start(box, bounds.Left, bounds.Right);
        inner.Start(shrunk, bounds.Left, bounds.Right);
        SweepEllipse(outer, inner, box, whole, bounds,
            [&](const TEllipseLayer::TLine(&lines)[2][2], const int* rows, int count) {
                TRowPixels pixels { { nullptr, nullptr }, count, origin.X };
                for (int i = 0; i < count; ++i)
                    pixels.Rows[i] = buffer.Bits + (rows[i] + origin.Y) * buffer.Stride;
                EllipseRow(outer, inner, lines, bounds.Left, bounds.Right, TPixelSink { pixels, blender });
            });
        return;
    }
    TKeptEllipse& kept = scratch.KeptEllipse;
    bool const same = kept.Valid && kept.Box.Left == box.Left && kept.Box.Top == box.Top && kept.Box.Right == box.Right
        && kept.Box.Bottom == box.Bottom && kept.Inset == inset;
    if (!same) {
        kept.Valid = false;
        kept.Box = box;
        kept.Inset = inset;
        auto const size = static_cast<std::size_t>(width * height);
        kept.Outer.assign(size, 0);
        kept.Inner.assign(size, 0);
        outer.Start(box, whole.Left, whole.Right);
        inner.Start(shrunk, whole.Left, whole.Right);
        SweepEllipse(
            outer, inner, box, whole, whole, [&](const TEllipseLayer::TLine(&lines)[2][2], const int* rows, int count) {
                TMaskSink mask { { nullptr, nullptr }, { nullptr, nullptr }, count, whole.Left };
                for (int i = 0; i < count; ++i) {
                    std::size_t const offset = static_cast<std::size_t>((rows[i] - whole.Top) * width);
                    mask.Outer[i] = kept.Outer.data() + offset;
                    mask.Inner[i] = kept.Inner.data() + offset;
                }
                EllipseRow(outer, inner, lines, whole.Left, whole.Right, mask);
            });
        kept.Valid = true;
    }
    int const count = bounds.Right - bounds.Left;
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        std::uint32_t* const pixels = buffer.Bits + (y + origin.Y) * buffer.Stride + (bounds.Left + origin.X);
        std::size_t const at = static_cast<std::size_t>((y - whole.Top) * width + (bounds.Left - whole.Left));
        std::uint8_t const* const outerRow = kept.Outer.data() + at;
        std::uint8_t const* const innerRow = kept.Inner.data() + at;
        for (int x = 0; x < count; ++x)
            blender.Pixel(pixels[x], outerRow[x], innerRow[x]);
    }
}

// Outline geometry --------------------------------------------------------------

TPointF operator+(TPointF a, TPointF b) { return { a.X + b.X, a.Y + b.Y }; }
TPointF operator-(TPointF a, TPointF b) { return { a.X - b.X, a.Y - b.Y }; }
TPointF operator*(double k, TPointF a) { return { k * a.X, k * a.Y }; }

// +1 or −1, the sense in which a convex polygon turns; 0 for one that is not
// convex or has no area. Turning always the same way, a polygon is convex
// when it goes round once: when its edges turn from going down to going up
// (or back) twice, not four or more times.
double ConvexSense(std::span<const TPointF> points)
{
    std::size_t const n = points.size();
    if (n < 3)
        return 0;
    double sense = 0;
    int reversals = 0;
    double lastRise = 0; // the last edge's nonzero change in y
    for (std::size_t i = 0; i < n; ++i) {
        TPointF const a = points[i];
        TPointF const b = points[(i + 1) % n];
        TPointF const c = points[(i + 2) % n];
        TPointF const d1 = b - a;
        TPointF const d2 = c - b;
        double const cross = d1.X * d2.Y - d1.Y * d2.X;
        if (cross != 0) {
            double const here = cross > 0 ? 1 : -1;
            if (sense != 0 && here != sense)
                return 0;
            sense = here;
        } else if (d1.X * d2.X + d1.Y * d2.Y < 0) {
            return 0; // doubles back on itself
        }
        if (d1.Y != 0) {
            if (lastRise != 0 && (d1.Y > 0) != (lastRise > 0))
                ++reversals;
            lastRise = d1.Y;
        }
    }
    // The count above leaves out the turn from the last rising or falling
    // edge back to the first.
    for (std::size_t i = 0; i < n; ++i) {
        double const rise = points[(i + 1) % n].Y - points[i].Y;
        if (rise != 0) {
            reversals += (rise > 0) != (lastRise > 0);
            break;
        }
    }
    return reversals == 2 ? sense : 0;
}

// The unit normals of a convex polygon's edges, outwards for the sense it
// turns in: normal i for the edge from point i to point i + 1.
void NormalsOf(std::span<const TPointF> points, double sense, std::vector<TPointF>& normals)
{
    std::size_t const n = points.size();
    normals.clear();
    for (std::size_t i = 0; i < n; ++i) {
        TPointF const d = points[(i + 1) % n] - points[i];
        double const scale = sense / std::sqrt(d.X * d.X + d.Y * d.Y);
        normals.push_back({ d.Y * scale, -d.X * scale });
    }
}

// The convex polygon grown by `by` on every side, its corners bevelled: the
// outer edge of an outline of width 2 × by.
void Grown(std::span<const TPointF> points, std::span<const TPointF> normals, double by, std::vector<TPointF>& grown)
{
    std::size_t const n = points.size();
    grown.clear();
    for (std::size_t i = 0; i < n; ++i) {
        TPointF const before = points[i] + by * normals[(i + n - 1) % n];
        TPointF const after = points[i] + by * normals[i];
        grown.push_back(before);
        if (after != before)
            grown.push_back(after);
    }
}

// The convex polygon shrunk by `by` on every side: the points at least `by`
// inside each edge, the inner edge of an outline of width 2 × by. Empty when
// nothing is left.
void Shrunk(std::span<const TPointF> points, std::span<const TPointF> normals, double by, std::vector<TPointF>& shrunk,
    std::vector<TPointF>& spare)
{
    std::size_t const n = points.size();
    shrunk.assign(points.begin(), points.end());
    for (std::size_t i = 0; i < n && shrunk.size() >= 3; ++i) {
        TPointF const a = points[i];
        TPointF const normal = normals[i];
        auto beyond = [&](TPointF p) { return normal.X * (p.X - a.X) + normal.Y * (p.Y - a.Y) + by; };
        spare.clear();
        for (std::size_t j = 0; j < shrunk.size(); ++j) {
            TPointF const p = shrunk[j];
            TPointF const q = shrunk[(j + 1) % shrunk.size()];
            double const fp = beyond(p);
            double const fq = beyond(q);
            if (fp <= 0)
                spare.push_back(p);
            if ((fp <= 0) != (fq <= 0))
                spare.push_back(p + (fp / (fp - fq)) * (q - p));
        }
        std::swap(shrunk, spare);
    }
    if (shrunk.size() < 3)
        shrunk.clear();
}

bool Finite(TPointF p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// Accumulated coverage ----------------------------------------------------------

// A polygon's coverage accumulated cell by cell, for shapes of a few
// thousand pixels: each edge adds to the cells of the rows it crosses the
// signed area it sweeps to its right within the row, so that a row's running
// sum is each pixel's area. Exact for straight edges, and its work grows
// with the edges' length, not with the pixels they bound.
class TAccumulation {
public:
    // The most cells a shape may take this way.
    static constexpr std::size_t MaxCells = 1 << 14;

    // Room for the pixels of `bounds`, all areas 0.
    TAccumulation(std::vector<double>& cells, std::vector<int>& spans, TBounds bounds)
        : m_cells(cells)
        , m_spans(spans)
        , m_left(bounds.Left)
        , m_top(bounds.Top)
        , m_width(bounds.Right - bounds.Left)
        , m_height(bounds.Bottom - bounds.Top)
        , m_stride(m_width + 2)
    {
        // The cells are all 0 between shapes: each shape clears the ones it
        // touched when done, so only those are written twice.
        std::size_t const count = static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(m_height);
        if (m_cells.size() < count)
            m_cells.resize(count, 0.0);
        // Each row's touched cells, first and last: a closed shape's row sums
        // to nothing, so past its last touched cell every area is 0.
        m_spans.assign(2 * static_cast<std::size_t>(m_height), 0);
        for (int y = 0; y < m_height; ++y)
            m_spans[2 * y] = m_stride;
    }
    ~TAccumulation()
    {
        for (int y = 0; y < m_height; ++y) {
            int const first = m_spans[2 * y];
            int const last = m_spans[2 * y + 1];
            if (first <= last)
                std::fill(m_cells.data() + static_cast<std::size_t>(y) * m_stride + first,
                    m_cells.data() + static_cast<std::size_t>(y) * m_stride + last + 1, 0.0);
        }
    }
    TAccumulation(const TAccumulation&) = delete;
    TAccumulation& operator=(const TAccumulation&) = delete;

    static bool Fits(TBounds bounds)
    {
        auto const width = static_cast<std::size_t>(bounds.Right - bounds.Left) + 2;
        auto const height = static_cast<std::size_t>(bounds.Bottom - bounds.Top);
        return height <= MaxCells && width * height <= MaxCells;
    }

    // Adds the edge from `from` to `to`, both within the bounds.
    void Edge(TPointF from, TPointF to)
    {
        double x0 = from.X - m_left, y0 = from.Y - m_top;
        double x1 = to.X - m_left, y1 = to.Y - m_top;
        if (y0 == y1)
            return;
        double direction = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            direction = -1;
        }
        double const slope = (x1 - x0) / (y1 - y0);
        double const widest = m_width;
        double x = std::clamp(x0, 0.0, widest);
        int const last = std::min(m_height, CeilOf(y1));
        for (int y = std::max(0, FloorOf(y0)); y < last; ++y) {
            double* const row = m_cells.data() + static_cast<std::size_t>(y) * m_stride;
            double const height = std::min(y + 1.0, y1) - std::max(double(y), y0);
            double const next = std::clamp(x + slope * height, 0.0, widest);
            double const share = height * direction;
            double const low = std::min(x, next);
            double const high = std::max(x, next);
            double const lowFloor = std::floor(low);
            int const first = static_cast<int>(lowFloor);
            int const beyond = static_cast<int>(std::ceil(high));
            Touch(y, first, std::max(beyond, first + 1));
            if (beyond <= first + 1) {
                // Within one column: the part of it right of the edge.
                double const middle = (x + next) / 2 - lowFloor;
                row[first] += share - share * middle;
                row[first + 1] += share * middle;
            } else {
                double const perColumn = 1 / (high - low);
                double const lowPart = low - lowFloor;
                double const firstArea = perColumn * (1 - lowPart) * (1 - lowPart) / 2;
                double const highPart = high - beyond + 1;
                double const lastArea = perColumn * highPart * highPart / 2;
                row[first] += share * firstArea;
                if (beyond == first + 2) {
                    row[first + 1] += share * (1 - firstArea - lastArea);
                } else {
                    double const secondArea = perColumn * (1.5 - lowPart);
                    row[first + 1] += share * (secondArea - firstArea);
                    for (int column = first + 2; column < beyond - 1; ++column)
                        row[column] += share * perColumn;
                    double const before = secondArea + (beyond - first - 3) * perColumn;
                    row[beyond - 1] += share * (1 - before - lastArea);
                }
                row[beyond] += share * lastArea;
            }
            x = next;
        }
    }

    // Adds `area` to pixel (x, y) of the bounds alone.
    void Add(int x, int y, double area)
    {
        double* const row = m_cells.data() + static_cast<std::size_t>(y - m_top) * m_stride;
        row[x - m_left] += area;
        row[x - m_left + 1] -= area;
        Touch(y - m_top, x - m_left, x - m_left + 1);
    }

    // Hands lay(x, area) the area of each pixel of row y from `from` on, the
    // sign of the area that of the edges' sense.
    template <typename Lay>
    void Row(int y, int from, int to, Lay&& lay) const
    {
        double const* const row = m_cells.data() + static_cast<std::size_t>(y - m_top) * m_stride;
        int const first = m_spans[2 * (y - m_top)];
        int const last = std::min(m_spans[2 * (y - m_top) + 1], to - m_left - 1);
        double sum = 0;
        for (int x = first; x <= last; ++x) {
            sum += row[x];
            if (x + m_left >= from)
                lay(x + m_left, sum);
        }
    }

    // The cells of row y, column x at x − Left(), and the first and last
    // that were touched (first > last: none).
    const double* Cells(int y) const { return m_cells.data() + static_cast<std::size_t>(y - m_top) * m_stride; }
    int FirstTouched(int y) const { return m_spans[2 * (y - m_top)] + m_left; }
    int LastTouched(int y) const { return m_spans[2 * (y - m_top) + 1] + m_left; }
    int Left() const { return m_left; }

private:
    void Touch(int row, int first, int last)
    {
        m_spans[2 * row] = std::min(m_spans[2 * row], first);
        m_spans[2 * row + 1] = std::max(m_spans[2 * row + 1], last);
    }

    std::vector<double>& m_cells;
    std::vector<int>& m_spans;
    int m_left, m_top, m_width, m_height, m_stride;
};

// Draws a convex polygon, or an outer and an inner one (`inside`, which may
// be empty, lies within it), given relative to the origin, as DrawPolygon
// does; small ones accumulated cell by cell.
void DrawConvexPolygon(const TPixelBuffer& buffer, TOrigin origin, std::span<const TPointF> outside,
    std::span<const TPointF> inside, std::uint32_t outerColour, std::uint32_t innerColour)
{
    TBounds const whole = BoundsOf(outside);
    if (!TAccumulation::Fits(whole)) {
        DrawPolygon(buffer, origin, outside, inside, outerColour, innerColour);
        return;
    }
    TBounds const bounds = Clipped(whole, buffer, origin);
    if (bounds.Empty())
        return;
    TScratch& scratch = Scratch();
    TAccumulation outer(scratch.Cells, scratch.CellSpans, whole);
    TAccumulation inner(scratch.InnerCells, scratch.InnerCellSpans, whole);
    for (std::size_t i = 0; i < outside.size(); ++i)
        outer.Edge(outside[i], outside[(i + 1) % outside.size()]);
    for (std::size_t i = 0; i < inside.size(); ++i)
        inner.Edge(inside[i], inside[(i + 1) % inside.size()]);
    TBlender const blender(outerColour, innerColour);
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        // The inner polygon's cells lie among the outer one's.
        int const first = std::min(outer.FirstTouched(y), inner.FirstTouched(y));
        int const last = std::min(std::max(outer.LastTouched(y), inner.LastTouched(y)), bounds.Right - 1);
        const double* const outerCells = outer.Cells(y) - outer.Left();
        const double* const innerCells = inner.Cells(y) - inner.Left();
        std::uint32_t* const row = buffer.Bits + (y + origin.Y) * buffer.Stride + origin.X;
        double outerSum = 0, innerSum = 0;
        for (int x = first; x <= last; ++x) {
            outerSum += outerCells[x];
            innerSum += innerCells[x];
            if (x < bounds.Left)
                continue;
            int const outerCoverage = Quantized(outerSum);
            blender.Pixel(row[x], outerCoverage, std::min(Quantized(innerSum), outerCoverage));
        }
    }
}

// A line's coverage --------------------------------------------------------------
//
// A line with round ends is a capsule: the rectangle the segment sweeps
// across its width, and the half discs beyond its two ends; a line with
// square ends is the rectangle grown by half its width at each end. The parts
// do not overlap, so a pixel's area is the sum of its areas of each, and each
// is worked out exactly. A short line's rectangle is accumulated cell by cell
// and its half discs' pixels added to it. A long one is worked out pixel by
// pixel: most pixels see only the rectangle's long sides, a strip, whose area
// is closed-form; pixels at the ends are clipped to each part, and a half
// disc's share is the area of a disc within a polygon.

// A convex polygon of a few points: a pixel square cut by up to four lines.
// Its points are left unset until written, since it is made per pixel.
struct TSmallPolygon {
    struct TPoint {
        double X, Y;
        operator TPointF() const { return { X, Y }; }
    };
    TPoint Points[8];
    int Count = 0;
};

// The unit square with its top-left corner at (left, top).
TSmallPolygon PixelSquare(double left, double top)
{
    TSmallPolygon square;
    square.Points[0] = { left, top };
    square.Points[1] = { left + 1, top };
    square.Points[2] = { left + 1, top + 1 };
    square.Points[3] = { left, top + 1 };
    square.Count = 4;
    return square;
}

// The part of `polygon` where normal · p ≤ limit, into `cut`.
void Cut(const TSmallPolygon& polygon, TPointF normal, double limit, TSmallPolygon& cut)
{
    cut.Count = 0;
    if (polygon.Count == 0)
        return;
    TPointF p = polygon.Points[polygon.Count - 1];
    double fp = normal.X * p.X + normal.Y * p.Y - limit;
    for (int i = 0; i < polygon.Count; ++i) {
        TPointF const q = polygon.Points[i];
        double const fq = normal.X * q.X + normal.Y * q.Y - limit;
        if ((fp <= 0) != (fq <= 0)) {
            double const t = fp / (fp - fq);
            cut.Points[cut.Count++] = { p.X + t * (q.X - p.X), p.Y + t * (q.Y - p.Y) };
        }
        if (fq <= 0)
            cut.Points[cut.Count++] = { q.X, q.Y };
        p = q;
        fp = fq;
    }
}

// A polygon cut by one line after another, kept in two buffers in turn.
class TCutPolygon {
public:
    explicit TCutPolygon(const TSmallPolygon& start)
    {
        m_buffers[0] = start;
    }
    void Cut(TPointF normal, double limit)
    {
        raster::Cut(m_buffers[m_current], normal, limit, m_buffers[1 - m_current]);
        m_current = 1 - m_current;
    }
    const TSmallPolygon& Polygon() const { return m_buffers[m_current]; }

private:
    TSmallPolygon m_buffers[2];
    int m_current = 0;
};

double AreaOf(const TSmallPolygon& polygon)
{
    if (polygon.Count < 3)
        return 0;
    double twice = 0;
    TPointF p = polygon.Points[polygon.Count - 1];
    for (int i = 0; i < polygon.Count; ++i) {
        TPointF const q = polygon.Points[i];
        twice += p.X * q.Y - q.X * p.Y;
        p = q;
    }
    return std::abs(twice) / 2;
}

// The area of the disc of radius r about the origin within a convex polygon
// of positive orientation that lies in a half plane through the origin. The
// area is that of the polygon's edges inside the disc, joined by arcs of the
// circle; the arcs together span at most half a turn, so their angles are
// summed as one product of turns, with one arctangent.
double DiscInPolygon(const TSmallPolygon& polygon, double r)
{
    double const r2 = r * r;
    bool inside = true;
    for (int i = 0; i < polygon.Count && inside; ++i)
        inside = polygon.Points[i].X * polygon.Points[i].X + polygon.Points[i].Y * polygon.Points[i].Y <= r2;
    if (inside)
        return AreaOf(polygon);
    double twiceStraight = 0;
    double turnX = 1, turnY = 0; // the arcs' turns so far, as a complex number
    bool turned = false;
    auto arc = [&](TPointF a, TPointF b) {
        double const x = a.X * b.X + a.Y * b.Y;
        double const y = a.X * b.Y - a.Y * b.X;
        double const productX = turnX * x - turnY * y;
        double const productY = turnX * y + turnY * x;
        double const scale = std::max(std::abs(productX), std::abs(productY));
        if (scale > 0) {
            turnX = productX / scale;
            turnY = productY / scale;
        }
        turned = true;
    };
    TPointF p = polygon.Points[polygon.Count - 1];
    for (int i = 0; i < polygon.Count; ++i) {
        TPointF const q = polygon.Points[i];
        TPointF const d { q.X - p.X, q.Y - p.Y };
        double const a = d.X * d.X + d.Y * d.Y;
        // Where p + t d crosses the circle: a t² + 2 b t + c = 0.
        double const b = p.X * d.X + p.Y * d.Y;
        double const c = p.X * p.X + p.Y * p.Y - r2;
        double const discriminant = b * b - a * c;
        if (a == 0) {
            // no edge
        } else if (discriminant <= 0) {
            arc(p, q);
        } else {
            double const root = std::sqrt(discriminant);
            double const enter = std::clamp((-b - root) / a, 0.0, 1.0);
            double const leave = std::clamp((-b + root) / a, 0.0, 1.0);
            if (enter >= leave) {
                arc(p, q);
            } else {
                TPointF const in { p.X + enter * d.X, p.Y + enter * d.Y };
                TPointF const out { p.X + leave * d.X, p.Y + leave * d.Y };
                twiceStraight += in.X * out.Y - in.Y * out.X;
                if (enter > 0)
                    arc(p, in);
                if (leave < 1)
                    arc(out, q);
            }
        }
        p = q;
    }
    double angle = turned ? std::atan2(turnY, turnX) : 0;
    if (angle < -std::numbers::pi / 2)
        angle += 2 * std::numbers::pi; // half a turn, read as its negative
    return std::abs(twiceStraight / 2 + r2 / 2 * angle);
}

// The area of a pixel square on one side of a straight line, for the line's
// unit normal n: Below(t) is the square's area where n · p ≤ t, p relative to
// the square's centre (a ramp, quadratic where a corner crosses the line).
class TStripArea {
public:
    explicit TStripArea(TPointF normal)
        : m_long(std::max(std::abs(normal.X), std::abs(normal.Y)))
        , m_short(std::min(std::abs(normal.X), std::abs(normal.Y)))
        , m_reach((m_long + m_short) / 2)
    {
    }

    // Half the square's extent along the normal.
    double Reach() const { return m_reach; }

    // The square's area where n · p ≤ t, p relative to its centre.
    double Below(double t) const
    {
        if (t <= -m_reach)
            return 0;
        if (t >= m_reach)
            return 1;
        double const from = t + m_reach; // 0 … 2 reach
        if (m_short == 0)
            return from / m_long;
        if (from <= m_short)
            return from * from / (2 * m_long * m_short);
        double const to = 2 * m_reach - from;
        if (to <= m_short)
            return 1 - to * to / (2 * m_long * m_short);
        return (from - m_short / 2) / m_long;
    }

private:
    double m_long, m_short, m_reach;
};

// What one pixel of a capsule covers, worked out from the pixel's place
// relative to the segment's start.
class TCapsuleArea {
    static constexpr double HalfDiagonal = 0.70710678118654757; // a little over √2 / 2
public:
    TCapsuleArea(TPointF start, TPointF end, double radius)
        : m_start(start)
        , m_radius(radius)
        , m_length(std::hypot(end.X - start.X, end.Y - start.Y))
        , m_along { (end.X - start.X) / m_length, (end.Y - start.Y) / m_length }
        , m_across { -m_along.Y, m_along.X }
        , m_strip(m_across)
    {
    }

    double Length() const { return m_length; }

    // The area of pixel (x, y) within the capsule.
    double At(int x, int y) const
    {
        // The pixel relative to the start, and its centre along and across.
        double const left = x - m_start.X;
        double const top = y - m_start.Y;
        double const u = (left + 0.5) * m_along.X + (top + 0.5) * m_along.Y;
        double const v = (left + 0.5) * m_across.X + (top + 0.5) * m_across.Y;
        double const reach = m_strip.Reach();
        if (u - reach >= 0 && u + reach <= m_length)
            return m_strip.Below(m_radius - v) - m_strip.Below(-m_radius - v);
        // Near an end: a pixel whose centre is half a diagonal or more beyond
        // the radius from the segment is missed; one as far within it is
        // covered.
        double const beyond = u < 0 ? u : u > m_length ? u - m_length : 0;
        double const distance = std::sqrt(beyond * beyond + v * v);
        if (distance >= m_radius + HalfDiagonal)
            return 0;
        if (distance + HalfDiagonal <= m_radius)
            return 1;
        double area = 0;
        if (u + reach > 0 && u - reach < m_length && std::abs(v) < m_radius + reach) {
            // Only the lines that cross the square cut it.
            TCutPolygon body(PixelSquare(left, top));
            if (u - reach < 0)
                body.Cut(-1.0 * m_along, 0);
            if (u + reach > m_length)
                body.Cut(m_along, m_length);
            if (v + reach > m_radius)
                body.Cut(m_across, m_radius);
            if (v - reach < -m_radius)
                body.Cut(-1.0 * m_across, m_radius);
            area += AreaOf(body.Polygon());
        }
        if (u - reach < 0)
            area += HalfDisc(left, top, { 0, 0 }, -1.0 * m_along);
        if (u + reach > m_length)
            area += HalfDisc(left, top, m_length * m_along, m_along);
        return area;
    }

    // The area of pixel (x, y) within the half disc beyond the start (end 0)
    // or the end (end 1).
    double CapAt(int end, int x, int y) const
    {
        double const left = x - m_start.X;
        double const top = y - m_start.Y;
        return end == 0 ? HalfDisc(left, top, { 0, 0 }, -1.0 * m_along)
                        : HalfDisc(left, top, m_length * m_along, m_along);
    }

    TPointF Across() const { return m_across; }

private:
    // The area of `square` within the half disc about `centre` that lies
    // towards `outwards`.
    double HalfDisc(double left, double top, TPointF centre, TPointF outwards) const
    {
        left -= centre.X;
        top -= centre.Y;
        // The square's nearest point to the centre is too far.
        double const dx = std::max({ left, 0.0, -(left + 1) });
        double const dy = std::max({ top, 0.0, -(top + 1) });
        if (dx * dx + dy * dy >= m_radius * m_radius)
            return 0;
        // The disc wholly inside the square: the half disc is.
        if (left <= -m_radius && left + 1 >= m_radius && top <= -m_radius && top + 1 >= m_radius)
            return std::numbers::pi * m_radius * m_radius / 2;
        TSmallPolygon part;
        Cut(PixelSquare(left, top), -1.0 * outwards, 0, part);
        return part.Count >= 3 ? DiscInPolygon(part, m_radius) : 0;
    }

    TPointF m_start;
    double m_radius, m_length;
    TPointF m_along, m_across;
    TStripArea m_strip;
};

}

void SmoothPolygon(const TPixelBuffer& buffer, std::span<const TPointF> points, double penWidth, std::uint32_t pen,
    std::uint32_t brush)
{
    if (!Usable(buffer) || points.empty() || !std::all_of(points.begin(), points.end(), Finite))
        return;
    TScratch& scratch = Scratch();
    std::vector<TPointF>& shape = scratch.Points;
    shape.clear();
    for (TPointF p : points)
        if (shape.empty() || p != shape.back())
            shape.push_back(p);
    while (shape.size() > 1 && shape.front() == shape.back())
        shape.pop_back();
    TOrigin const origin = OriginOf(shape);
    std::vector<TPointF>& local = scratch.Local;
    local.clear();
    for (TPointF p : shape)
        local.push_back(Local(p, origin));
    bool const outlined = penWidth > 0 && std::isfinite(penWidth);
    if (!outlined) {
        if (local.size() >= 3)
            DrawPolygon(buffer, origin, local, {}, brush, brush);
        return;
    }
    if (double const sense = ConvexSense(local); sense != 0) {
        NormalsOf(local, sense, scratch.Normals);
        Grown(local, scratch.Normals, penWidth / 2, scratch.Outline);
        Shrunk(local, scratch.Normals, penWidth / 2, scratch.Inside, scratch.Spare);
        DrawConvexPolygon(buffer, origin, scratch.Outline, scratch.Inside, pen, brush);
        return;
    }
    if (local.size() >= 3)
        DrawPolygon(buffer, origin, local, {}, brush, brush);
    if (shape.size() <= 2) {
        SmoothLine(buffer, shape.front(), shape.back(), penWidth, pen);
        return;
    }
    for (std::size_t i = 0; i < shape.size(); ++i)
        SmoothLine(buffer, shape[i], shape[(i + 1) % shape.size()], penWidth, pen);
}

void SmoothEllipse(const TPixelBuffer& buffer, TRectF box, double penWidth, std::uint32_t pen, std::uint32_t brush)
{
    if (!Usable(buffer) || !Finite({ box.Left, box.Top }) || !Finite({ box.Right, box.Bottom }))
        return;
    TPointF const corners[] = { { std::min(box.Left, box.Right), std::min(box.Top, box.Bottom) },
        { std::max(box.Left, box.Right), std::max(box.Top, box.Bottom) } };
    TOrigin const origin = OriginOf(corners);
    TPointF const topLeft = Local(corners[0], origin);
    TPointF const bottomRight = Local(corners[1], origin);
    if (!(bottomRight.X > topLeft.X && bottomRight.Y > topLeft.Y) || !std::isfinite(bottomRight.X - topLeft.X)
        || !std::isfinite(bottomRight.Y - topLeft.Y))
        return;
    TRectF const local { topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y };
    if (penWidth > 0 && std::isfinite(penWidth))
        DrawEllipse(buffer, origin, local, penWidth, pen, brush);
    else
        DrawEllipse(buffer, origin, local, 0, brush, brush);
}

void SmoothLine(
    const TPixelBuffer& buffer, TPointF from, TPointF to, double width, std::uint32_t pen, TLineEnds ends)
{
    if (!Usable(buffer) || !(width > 0) || !std::isfinite(width) || !Finite(from) || !Finite(to))
        return;
    double const radius = width / 2;
    if (from == to) {
        TRectF const dot { from.X - radius, from.Y - radius, from.X + radius, from.Y + radius };
        if (ends == TLineEnds::Round) {
            SmoothEllipse(buffer, dot, 0, pen, pen);
        } else {
            TPointF const square[] = { { dot.Left, dot.Top }, { dot.Right, dot.Top }, { dot.Right, dot.Bottom },
                { dot.Left, dot.Bottom } };
            SmoothPolygon(buffer, square, 0, pen, pen);
        }
        return;
    }
    TPointF const points[] = { from, to };
    TOrigin const origin = OriginOf(points);
    TPointF const start = Local(from, origin);
    TPointF const end = Local(to, origin);
    TCapsuleArea const capsule(start, end, radius);
    if (!(capsule.Length() > 0) || !std::isfinite(capsule.Length()) || !std::isfinite(radius + capsule.Length()))
        return;
    TPointF const side = radius * capsule.Across();
    TPointF const beyond = ends == TLineEnds::Square ? (radius / capsule.Length()) * (end - start) : TPointF {};
    // The rectangle along the segment, its edges in turn.
    TPointF const rectangle[] = { start - beyond + side, end + beyond + side, end + beyond - side,
        start - beyond - side };
    TPointF const corners[] = { { std::min(start.X, end.X) - radius, std::min(start.Y, end.Y) - radius },
        { std::max(start.X, end.X) + radius, std::max(start.Y, end.Y) + radius } };
    TBounds const whole = ends == TLineEnds::Square ? BoundsOf(rectangle) : BoundsOf(corners);
    TBounds const bounds = Clipped(whole, buffer, origin);
    if (bounds.Empty())
        return;
    if (ends == TLineEnds::Square && !TAccumulation::Fits(whole)) {
        DrawPolygon(buffer, origin, rectangle, {}, pen, pen);
        return;
    }
    TBlender const blender(pen, pen);
    if (TAccumulation::Fits(whole)) {
        // A short line: the rectangle's edges accumulated, the half discs'
        // pixels added to it, all of the line's pixels worked out alike
        // whatever the clipping.
        TScratch& scratch = Scratch();
        TAccumulation accumulation(scratch.Cells, scratch.CellSpans, whole);
        for (int i = 0; i < 4; ++i)
            accumulation.Edge(rectangle[i], rectangle[(i + 1) % 4]);
        // The rectangle's area comes out with the sign of its edges' sense.
        TPointF const along = end - start;
        double const sense = along.X * side.Y - along.Y * side.X > 0 ? 1.0 : -1.0;
        for (int cap = 0; cap < 2 && ends == TLineEnds::Round; ++cap) {
            TPointF const centre = cap == 0 ? start : end;
            int const top = std::max(whole.Top, FloorOf(centre.Y - radius));
            int const bottom = std::min(whole.Bottom, CeilOf(centre.Y + radius));
            int const left = std::max(whole.Left, FloorOf(centre.X - radius));
            int const right = std::min(whole.Right, CeilOf(centre.X + radius));
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    if (double const area = capsule.CapAt(cap, x, y); area > 0)
                        accumulation.Add(x, y, sense * area);
        }
        for (int y = bounds.Top; y < bounds.Bottom; ++y) {
            std::uint32_t* const row = buffer.Bits + (y + origin.Y) * buffer.Stride + origin.X;
            accumulation.Row(y, bounds.Left, bounds.Right, [&](int x, double area) {
                int const coverage = Quantized(area);
                blender.Pixel(row[x], coverage, coverage);
            });
        }
        return;
    }
    double const low = std::min(start.Y, end.Y);
    double const high = std::max(start.Y, end.Y);
    double const slope = end.Y != start.Y ? (end.X - start.X) / (end.Y - start.Y) : 0;
    for (int y = bounds.Top; y < bounds.Bottom; ++y) {
        // The columns the capsule reaches in this row: those within the
        // radius of the segment's part that lies within the radius of it.
        double const first = std::clamp(y - radius, low, high);
        double const last = std::clamp(y + 1 + radius, low, high);
        double left = std::min(start.X, end.X);
        double right = std::max(start.X, end.X);
        if (end.Y != start.Y) {
            double const a = start.X + (first - start.Y) * slope;
            double const b = start.X + (last - start.Y) * slope;
            left = std::min(a, b);
            right = std::max(a, b);
        }
        int const begin = std::max(bounds.Left, FloorOf(left - radius));
        int const stop = std::min(bounds.Right, CeilOf(right + radius));
        std::uint32_t* const row = buffer.Bits + (y + origin.Y) * buffer.Stride + origin.X;
        for (int x = begin; x < stop; ++x) {
            int const coverage = Quantized(capsule.At(x, y));
            blender.Pixel(row[x], coverage, coverage);
        }
    }
}

}
