// The antialiased rasterizer against a finely supersampled picture of the same
// geometry, and its pixel rules read back from small buffers.

#include "classlib/graphics/RasterSmooth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

using namespace classlib::raster;

namespace {

// Pen in red and brush in green over black: a pixel's red and green channels
// read back the outline's and the fill's coverage.
constexpr std::uint32_t Background = 0xFF000000;
constexpr std::uint32_t PenPixel = 0xFFFF0000;
constexpr std::uint32_t BrushPixel = 0xFF00FF00;

// The bound on a pixel's error, of full scale, that the accuracy test holds
// every shape to: the areas are exact but for rounding each of two layers to
// 255ths (an outline's share is their difference: 1/255) and the sampled
// reference's own error (0.5/255), with a little to spare.
constexpr double MaxError = 2.0 / 255;

struct TImage {
    explicit TImage(int width = 40, int height = 40, std::uint32_t fill = Background)
        : Pixels(static_cast<std::size_t>(width * height), fill)
        , W(width)
        , H(height)
    {
    }
    TPixelBuffer Buffer() { return { Pixels.data(), W, H, W }; }
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * W + x)]; }
    long Drawn() const
    {
        return std::count_if(Pixels.begin(), Pixels.end(), [](std::uint32_t p) { return p != Background; });
    }
    std::vector<std::uint32_t> Pixels;
    int W, H;
};

// What lies at a point: 0 nothing, 1 the outline, 2 the fill.
using TShape = std::function<int(double x, double y)>;

TPointF Minus(TPointF a, TPointF b) { return { a.X - b.X, a.Y - b.Y }; }
double Dot(TPointF a, TPointF b) { return a.X * b.X + a.Y * b.Y; }

// Nonzero winding number of the closed polygon around p.
bool InPolygon(const std::vector<TPointF>& polygon, TPointF p)
{
    int winding = 0;
    std::size_t const n = polygon.size();
    const TPointF* const points = polygon.data();
    for (std::size_t i = 0; i < n; ++i) {
        TPointF const a = points[i];
        TPointF const b = points[i + 1 < n ? i + 1 : 0];
        double const side = (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
        if (a.Y <= p.Y && b.Y > p.Y && side > 0)
            ++winding;
        else if (a.Y > p.Y && b.Y <= p.Y && side < 0)
            --winding;
    }
    return winding != 0;
}

bool InTriangle(TPointF a, TPointF b, TPointF c, TPointF p)
{
    double const ab = (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
    double const bc = (c.X - b.X) * (p.Y - b.Y) - (c.Y - b.Y) * (p.X - b.X);
    double const ca = (a.X - c.X) * (p.Y - c.Y) - (a.Y - c.Y) * (p.X - c.X);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

double DistanceToSegment(TPointF a, TPointF b, TPointF p)
{
    TPointF const d = Minus(b, a);
    double const lengthSquared = Dot(d, d);
    double const t = std::clamp(lengthSquared > 0 ? Dot(Minus(p, a), d) / lengthSquared : 0, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * d.X), p.Y - (a.Y + t * d.Y));
}

// An outline centred on a polygon's edges with bevelled corners: the points
// within `half` of an edge, measured square to it, and the triangles that
// close the gaps between those bands at the corners.
struct TBevelledOutline {
    TBevelledOutline(std::vector<TPointF> polygon, double half)
        : Half(half)
    {
        std::size_t const n = polygon.size();
        for (std::size_t i = 0; i < n; ++i) {
            TPointF const a = polygon[i];
            TPointF const d = Minus(polygon[(i + 1) % n], a);
            double const length = std::sqrt(Dot(d, d));
            Bands.push_back({ a, { d.X / length, d.Y / length }, length });
        }
        for (std::size_t i = 0; i < n; ++i) {
            TBand const& before = Bands[(i + n - 1) % n];
            TBand const& after = Bands[i];
            TPointF const v = polygon[i];
            for (double const side : { half, -half }) {
                Corners.push_back({ v, { v.X + side * before.Unit.Y, v.Y - side * before.Unit.X },
                    { v.X + side * after.Unit.Y, v.Y - side * after.Unit.X } });
            }
        }
    }
    // Written out plainly: the reference samples millions of points.
    bool Contains(TPointF p) const
    {
        const TBand* const bands = Bands.data();
        for (std::size_t i = 0; i < Bands.size(); ++i) {
            double const dx = p.X - bands[i].Start.X;
            double const dy = p.Y - bands[i].Start.Y;
            double const along = dx * bands[i].Unit.X + dy * bands[i].Unit.Y;
            double const across = bands[i].Unit.X * dy - bands[i].Unit.Y * dx;
            if (along >= 0 && along <= bands[i].Length && across <= Half && across >= -Half)
                return true;
        }
        // A corner's triangle lies within the half width of its corner.
        const std::array<TPointF, 3>* const corners = Corners.data();
        for (std::size_t i = 0; i < Corners.size(); ++i) {
            TPointF const v = corners[i][0];
            if ((p.X - v.X) * (p.X - v.X) + (p.Y - v.Y) * (p.Y - v.Y) <= Half * Half
                && InTriangle(v, corners[i][1], corners[i][2], p))
                return true;
        }
        return false;
    }
    struct TBand {
        TPointF Start, Unit;
        double Length;
    };
    double Half;
    std::vector<TBand> Bands;
    std::vector<std::array<TPointF, 3>> Corners;
};

bool InEllipse(TRectF box, TPointF p)
{
    double const a = (box.Right - box.Left) / 2;
    double const b = (box.Bottom - box.Top) / 2;
    if (a <= 0 || b <= 0)
        return false;
    double const u = (p.X - (box.Left + box.Right) / 2) / a;
    double const v = (p.Y - (box.Top + box.Bottom) / 2) / b;
    return u * u + v * v <= 1;
}

TShape PolygonShape(std::vector<TPointF> polygon, double penWidth)
{
    auto const outline = std::make_shared<TBevelledOutline>(polygon, penWidth / 2);
    return [=](double x, double y) {
        TPointF const p { x, y };
        if (penWidth > 0 && outline->Contains(p))
            return 1;
        return InPolygon(polygon, p) ? 2 : 0;
    };
}

TShape EllipseShape(TRectF box, double penWidth)
{
    return [=](double x, double y) {
        TPointF const p { x, y };
        if (!InEllipse(box, p))
            return 0;
        if (penWidth <= 0)
            return 2;
        TRectF const inner { box.Left + penWidth, box.Top + penWidth, box.Right - penWidth, box.Bottom - penWidth };
        return InEllipse(inner, p) ? 2 : 1;
    };
}

TShape LineShape(TPointF from, TPointF to, double width)
{
    return [=](double x, double y) { return DistanceToSegment(from, to, { x, y }) <= width / 2 ? 1 : 0; };
}

// A line with square ends: within width / 2 across the segment and along it
// beyond either end.
TShape SquareLineShape(TPointF from, TPointF to, double width)
{
    TPointF const d = Minus(to, from);
    double const length = std::sqrt(Dot(d, d));
    TPointF const along { d.X / length, d.Y / length };
    return [=](double x, double y) {
        TPointF const p = Minus({ x, y }, from);
        double const u = Dot(p, along);
        double const v = p.X * along.Y - p.Y * along.X;
        return u >= -width / 2 && u <= length + width / 2 && std::abs(v) <= width / 2 ? 1 : 0;
    };
}

struct TCoverage {
    double Pen = 0, Brush = 0; // fractions of the pixel
    int Whole = -1; // what covers the whole pixel, if one thing does
};

// Samples of pixel (x, y) at the `points` points of a Fibonacci lattice
// (step: the Fibonacci number before), whose x and y coordinates are all
// distinct, so that even an edge along a row or a column of samples is
// resolved to 1 / points.
std::array<int, 3> Counts(const TShape& shape, int x, int y, int points, int step)
{
    std::array<int, 3> counts {};
    for (int k = 0; k < points; ++k)
        ++counts[static_cast<std::size_t>(shape(x + (k + 0.5) / points, y + ((k * step) % points + 0.5) / points))];
    return counts;
}

// Pixel (x, y) by sampling. A 9 × 9 lattice over the pixel, its edges
// included, and a 233-point Fibonacci lattice (for slivers between the rows
// of the first) find the pixels one thing covers whole; the others are
// sampled at 4181 points.
TCoverage Sampled(const TShape& shape, int x, int y)
{
    int const first = shape(x, y);
    bool uniform = true;
    for (int j = 0; j <= 8 && uniform; ++j)
        for (int i = 0; i <= 8 && uniform; ++i)
            uniform = shape(x + i / 8.0, y + j / 8.0) == first;
    uniform = uniform && Counts(shape, x, y, 233, 144)[static_cast<std::size_t>(first)] == 233;
    TCoverage coverage;
    if (uniform) {
        coverage.Pen = first == 1;
        coverage.Brush = first == 2;
        coverage.Whole = first;
        return coverage;
    }
    constexpr int Points = 4181;
    std::array<int, 3> const counts = Counts(shape, x, y, Points, 2584);
    coverage.Pen = counts[1] / double(Points);
    coverage.Brush = counts[2] / double(Points);
    for (int what = 0; what < 3; ++what)
        if (counts[static_cast<std::size_t>(what)] == Points)
            coverage.Whole = what;
    return coverage;
}

struct TCase {
    std::string Name;
    std::function<void(const TPixelBuffer&)> Draw;
    TShape Shape;
    TRectF Box; // the geometry's extent
};

TRectF BoxOf(const std::vector<TPointF>& points, double margin)
{
    TRectF box { points[0].X, points[0].Y, points[0].X, points[0].Y };
    for (TPointF p : points)
        box = { std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X), std::max(box.Bottom, p.Y) };
    return { box.Left - margin, box.Top - margin, box.Right + margin, box.Bottom + margin };
}

TCase PolygonCase(std::string name, std::vector<TPointF> points, double penWidth)
{
    // A bevelled corner reaches no farther out than the pen's half width.
    return { name, [=](const TPixelBuffer& buffer) { SmoothPolygon(buffer, points, penWidth, PenPixel, BrushPixel); },
        PolygonShape(points, penWidth), BoxOf(points, penWidth / 2) };
}

TCase EllipseCase(std::string name, TRectF box, double penWidth)
{
    return { name, [=](const TPixelBuffer& buffer) { SmoothEllipse(buffer, box, penWidth, PenPixel, BrushPixel); },
        EllipseShape(box, penWidth), box };
}

TCase LineCase(std::string name, TPointF from, TPointF to, double width)
{
    return { name, [=](const TPixelBuffer& buffer) { SmoothLine(buffer, from, to, width, PenPixel); },
        LineShape(from, to, width), BoxOf({ from, to }, width / 2) };
}

TCase SquareLineCase(std::string name, TPointF from, TPointF to, double width)
{
    return { name,
        [=](const TPixelBuffer& buffer) { SmoothLine(buffer, from, to, width, PenPixel, TLineEnds::Square); },
        SquareLineShape(from, to, width), BoxOf({ from, to }, width / 2 * std::sqrt(2.0)) };
}

// The gauge's needle at an angle: the tip at the needle's length from the
// pivot, the base corners twice the hub's radius behind it at ±0.2 radians.
std::vector<TPointF> Needle(TPointF pivot, double length, double hub, double angle)
{
    return { { pivot.X + length * std::cos(angle), pivot.Y + length * std::sin(angle) },
        { pivot.X - 2 * hub * std::cos(angle + 0.2), pivot.Y - 2 * hub * std::sin(angle + 0.2) },
        { pivot.X - 2 * hub * std::cos(angle - 0.2), pivot.Y - 2 * hub * std::sin(angle - 0.2) } };
}

std::vector<TCase> AccuracyCases()
{
    std::vector<TCase> cases {
        PolygonCase("tiny triangle", { { 3.2, 3.1 }, { 3.8, 3.3 }, { 3.4, 3.9 } }, 0),
        PolygonCase("tiny outlined triangle", { { 3.2, 3.1 }, { 3.8, 3.3 }, { 3.4, 3.9 } }, 1),
        PolygonCase("large triangle", { { 2.3, 1.7 }, { 37.6, 9.2 }, { 11.1, 38.4 } }, 0),
        PolygonCase("large outlined triangle", { { 2.3, 1.7 }, { 37.6, 9.2 }, { 11.1, 38.4 } }, 1),
        PolygonCase("large triangle, wide outline", { { 11.1, 38.4 }, { 37.6, 9.2 }, { 2.3, 1.7 } }, 2.5),
        PolygonCase("sliver", { { 1.5, 20.25 }, { 38.7, 21.0 }, { 1.5, 20.75 } }, 0),
        PolygonCase("outlined sliver", { { 1.5, 20.25 }, { 38.7, 21.0 }, { 1.5, 20.75 } }, 1),
        PolygonCase("quadrilateral", { { 5.3, 5.7 }, { 30.2, 8.1 }, { 33.9, 31.4 }, { 8.6, 27.2 } }, 1.5),
        PolygonCase("concave arrow", { { 5, 5 }, { 35.3, 20.1 }, { 5, 35 }, { 15.6, 20.4 } }, 0),
        PolygonCase("whole-pixel square", { { 10, 10 }, { 20, 10 }, { 20, 20 }, { 10, 20 } }, 0),
        PolygonCase("across the edges", { { -10.3, -5.2 }, { 55.7, 8.9 }, { 3.3, 50.1 } }, 1),
        EllipseCase("tiny ellipse", { 3.2, 3.3, 3.7, 3.9 }, 0),
        EllipseCase("circle on a pixel centre", { 20.5 - 7.375, 20.5 - 7.375, 20.5 + 7.375, 20.5 + 7.375 }, 1),
        EllipseCase("ellipse, wide outline", { 4.3, 10.1, 35.9, 29.6 }, 2.5),
        EllipseCase("flat ellipse", { 2.2, 19.8, 37.4, 20.3 }, 0),
        EllipseCase("circle across the edges", { -15.5, -8.25, 30.75, 38.0 }, 1),
        EllipseCase("large ellipse across the edges", { -30.3, -12.7, 50.9, 70.2 }, 1.5),
        EllipseCase("outline wider than the ellipse", { 10.2, 10.4, 18.9, 17.7 }, 5),
        EllipseCase("hub", { 13, 13, 27, 27 }, 1),
        LineCase("thin horizontal line", { 3.2, 10.3 }, { 30.7, 10.3 }, 1),
        LineCase("thin diagonal", { 2.5, 3.5 }, { 35.1, 30.2 }, 1),
        LineCase("wide line", { 5.2, 33.1 }, { 33.3, 6.6 }, 3.5),
        LineCase("dot", { 20.3, 20.6 }, { 20.3, 20.6 }, 3),
        LineCase("line across the edges", { -20.2, 5.3 }, { 60.1, 30.7 }, 2.2),
        LineCase("short tick", { 12.4, 12.6 }, { 14.1, 16.2 }, 2),
        LineCase("thin tick from a pixel centre", { 10.5, 20.5 }, { 16.5, 17.5 }, 1),
        LineCase("thick tick between pixel centres", { 20.5, 8.5 }, { 27.5, 19.5 }, 3),
        LineCase("line shorter than its width", { 30.3, 30.1 }, { 31.2, 29.4 }, 4.5),
        SquareLineCase("thin square-ended tick", { 10.5, 20.5 }, { 16.5, 17.5 }, 1),
        SquareLineCase("square-ended line across the edges", { -20.2, 5.3 }, { 60.1, 30.7 }, 2.2),
        // Lines too long to accumulate cell by cell, worked out pixel by pixel.
        LineCase("long line", { -500.3, 3.2 }, { 500.6, 36.1 }, 3),
        SquareLineCase("long square-ended line", { -500.3, 36.2 }, { 500.6, 3.1 }, 3),
    };
    // The needle of a gauge 48 pixels wide (length 0.36, hub 0.05 of that),
    // round the dial.
    for (int const degrees : { 0, 17, 45, 90, 135, 163, 180, 225, 270, 315 })
        cases.push_back(PolygonCase("needle at " + std::to_string(degrees) + " degrees",
            Needle({ 20.5, 20.5 }, 0.36 * 48, 0.05 * 48, degrees * std::numbers::pi / 180), 1));
    return cases;
}

}

TEST(RasterSmooth, CoverageMatchesASupersampledPicture)
{
    double worst = 0;
    std::string worstCase;
    for (const TCase& shape : AccuracyCases()) {
        SCOPED_TRACE(shape.Name);
        TImage image;
        shape.Draw(image.Buffer());
        int const left = static_cast<int>(std::floor(shape.Box.Left)) - 1;
        int const top = static_cast<int>(std::floor(shape.Box.Top)) - 1;
        int const right = static_cast<int>(std::ceil(shape.Box.Right)) + 1;
        int const bottom = static_cast<int>(std::ceil(shape.Box.Bottom)) + 1;
        for (int y = 0; y < image.H; ++y) {
            for (int x = 0; x < image.W; ++x) {
                std::uint32_t const pixel = image.At(x, y);
                if (x < left || x >= right || y < top || y >= bottom) {
                    ASSERT_EQ(pixel, Background) << "outside the box at " << x << ", " << y;
                    continue;
                }
                TCoverage const expected = Sampled(shape.Shape, x, y);
                double const pen = ((pixel >> 16) & 0xFF) / 255.0;
                double const brush = ((pixel >> 8) & 0xFF) / 255.0;
                double const error = std::max(std::abs(pen - expected.Pen), std::abs(brush - expected.Brush));
                if (error > worst) {
                    worst = error;
                    worstCase = shape.Name;
                }
                ASSERT_LE(error, MaxError) << "at " << x << ", " << y << ": pen " << pen << " of " << expected.Pen
                                           << ", brush " << brush << " of " << expected.Brush;
                if (expected.Whole == 1) {
                    ASSERT_EQ(pixel, PenPixel) << "at " << x << ", " << y;
                } else if (expected.Whole == 2) {
                    ASSERT_EQ(pixel, BrushPixel) << "at " << x << ", " << y;
                }
            }
        }
    }
    RecordProperty("WorstError", std::to_string(worst * 255) + "/255 in " + worstCase);
}

TEST(RasterSmooth, BlendsByCoverageAndLeavesUncoveredPixels)
{
    // Columns 1 and 2 whole, column 3 a quarter, column 4 untouched.
    constexpr std::uint32_t Under = 0xFF204060;
    constexpr std::uint32_t Colour = 0xFFC0A181;
    TImage image(6, 3, Under);
    std::vector<TPointF> const bar { { 1, 0 }, { 3.25, 0 }, { 3.25, 3 }, { 1, 3 } };
    SmoothPolygon(image.Buffer(), bar, 0, 0, Colour);
    int const coverage = 64; // a quarter of 255, rounded
    auto mixed = [&](int shift) {
        int const under = (Under >> shift) & 0xFF;
        int const colour = (Colour >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::lround(under + (colour - under) * coverage / 255.0)) << shift;
    };
    std::uint32_t const quarter = 0xFF000000 | mixed(16) | mixed(8) | mixed(0);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(image.At(0, y), Under);
        EXPECT_EQ(image.At(1, y), Colour);
        EXPECT_EQ(image.At(2, y), Colour);
        EXPECT_EQ(image.At(3, y), quarter);
        EXPECT_EQ(image.At(4, y), Under);
    }
}

TEST(RasterSmooth, CirclesOnThePixelGridAreExactlySymmetric)
{
    struct TRound {
        double CentreX, CentreY, RadiusX, RadiusY, PenWidth;
    };
    for (TRound const round :
        std::initializer_list<TRound> { { 20.5, 20.5, 7.375, 7.375, 1 }, { 20.5, 20.5, 0.75, 0.75, 0 },
            { 20, 20, 10, 10, 1 }, { 20, 20.5, 13.3, 6.2, 2.5 }, { 20.5, 20, 17.9, 19.7, 3 }, { 20, 20, 2.4, 2.4, 1 },
            { 20.5, 20.5, 37.375, 37.375, 1 }, { 20, 20.5, 45.1, 33.7, 2 } }) {
        SCOPED_TRACE(round.RadiusX);
        TImage image;
        SmoothEllipse(image.Buffer(),
            { round.CentreX - round.RadiusX, round.CentreY - round.RadiusY, round.CentreX + round.RadiusX,
                round.CentreY + round.RadiusY },
            round.PenWidth, PenPixel, BrushPixel);
        // Pixel x mirrors to 2 × centre − 1 − x.
        int const mirrorX = static_cast<int>(2 * round.CentreX) - 1;
        int const mirrorY = static_cast<int>(2 * round.CentreY) - 1;
        for (int y = std::max(0, mirrorY - (image.H - 1)); y < image.H && y <= mirrorY; ++y)
            for (int x = std::max(0, mirrorX - (image.W - 1)); x < image.W && x <= mirrorX; ++x) {
                ASSERT_EQ(image.At(x, y), image.At(mirrorX - x, y)) << x << ", " << y;
                ASSERT_EQ(image.At(x, y), image.At(x, mirrorY - y)) << x << ", " << y;
            }
        EXPECT_NE(image.At(static_cast<int>(round.CentreX), static_cast<int>(round.CentreY)), Background);
    }
}

namespace {

// A 24 × 24 view into an image with a margin of 32 pixels all round.
constexpr int ViewSize = 24;
constexpr int ViewMargin = 32;
constexpr int ViewImage = ViewSize + 2 * ViewMargin;

TPointF InView(TPointF p) { return p; }
TPointF InImage(TPointF p) { return { p.X + ViewMargin, p.Y + ViewMargin }; }

}

TEST(RasterSmooth, ClippingKeepsThePixelsInside)
{
    // Each shape crosses the edges of the view; the same shape moved by whole
    // pixels into the image, which holds all of it that the view shows,
    // gives the same pixels there. Coordinates are in 64ths, so moving them
    // is exact.
    struct TClipCase {
        std::string Name;
        std::function<void(const TPixelBuffer&, TPointF (*)(TPointF))> Draw;
    };
    std::vector<TClipCase> const cases {
        { "outlined triangle",
            [](const TPixelBuffer& buffer, TPointF (*at)(TPointF)) {
                TPointF const points[] = { at({ -9.25, -3.5 }), at({ 30.125, 11.75 }), at({ 4.5, 33.015625 }) };
                SmoothPolygon(buffer, points, 1, PenPixel, BrushPixel);
            } },
        { "needle",
            [](const TPixelBuffer& buffer, TPointF (*at)(TPointF)) {
                TPointF const points[] = { at({ 28.5, 17.25 }), at({ -3.75, 6.5 }), at({ -1.25, 2.515625 }) };
                SmoothPolygon(buffer, points, 1, PenPixel, BrushPixel);
            } },
        { "outlined circle",
            [](const TPixelBuffer& buffer, TPointF (*at)(TPointF)) {
                TPointF const a = at({ -7.5, -9.25 });
                TPointF const b = at({ 30.75, 27.125 });
                SmoothEllipse(buffer, { a.X, a.Y, b.X, b.Y }, 2.5, PenPixel, BrushPixel);
            } },
        { "large outlined ellipse",
            [](const TPixelBuffer& buffer, TPointF (*at)(TPointF)) {
                TPointF const a = at({ -40.5, -30.25 });
                TPointF const b = at({ 50.75, 45.125 });
                SmoothEllipse(buffer, { a.X, a.Y, b.X, b.Y }, 3, PenPixel, BrushPixel);
            } },
        { "wide line",
            [](const TPixelBuffer& buffer, TPointF (*at)(TPointF)) {
                SmoothLine(buffer, at({ -6.125, 20.5 }), at({ 29.75, -4.25 }), 3.5, PenPixel);
            } },
    };
    for (const TClipCase& shape : cases) {
        SCOPED_TRACE(shape.Name);
        TImage whole(ViewImage, ViewImage);
        shape.Draw(whole.Buffer(), InImage);
        TImage clipped(ViewImage, ViewImage);
        TPixelBuffer const view { clipped.Pixels.data() + ViewMargin * ViewImage + ViewMargin, ViewSize, ViewSize,
            ViewImage };
        shape.Draw(view, InView);
        int drawn = 0;
        for (int y = 0; y < ViewImage; ++y)
            for (int x = 0; x < ViewImage; ++x) {
                bool const inView
                    = x >= ViewMargin && x < ViewMargin + ViewSize && y >= ViewMargin && y < ViewMargin + ViewSize;
                ASSERT_EQ(clipped.At(x, y), inView ? whole.At(x, y) : Background) << x << ", " << y;
                drawn += inView && clipped.At(x, y) != Background;
            }
        EXPECT_GT(drawn, 0);
    }
}

TEST(RasterSmooth, UnusableGeometryDrawsNothingAndFarOffGeometryOnlyWhatIsInside)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const infinity = std::numeric_limits<double>::infinity();
    std::vector<std::function<void(const TPixelBuffer&)>> const nothing {
        [](const TPixelBuffer& b) { SmoothPolygon(b, {}, 1, PenPixel, BrushPixel); },
        [&](const TPixelBuffer& b) {
            TPointF const points[] = { { 1, 1 }, { nan, 5 }, { 9, 9 } };
            SmoothPolygon(b, points, 1, PenPixel, BrushPixel);
        },
        [](const TPixelBuffer& b) {
            TPointF const points[] = { { 1, 1 }, { 5, 5 }, { 9, 9 } }; // no area
            SmoothPolygon(b, points, 0, PenPixel, BrushPixel);
        },
        [](const TPixelBuffer& b) {
            SmoothEllipse(b, { 4, 4, 4, 12 }, 1, PenPixel, BrushPixel);
        },
        [&](const TPixelBuffer& b) {
            SmoothEllipse(b, { 4, 4, infinity, 12 }, 1, PenPixel, BrushPixel);
        },
        [](const TPixelBuffer& b) {
            SmoothLine(b, { 2, 2 }, { 9, 9 }, 0, PenPixel);
        },
        [&](const TPixelBuffer& b) {
            SmoothLine(b, { 2, 2 }, { 9, 9 }, infinity, PenPixel);
        },
        [](const TPixelBuffer& b) {
            SmoothLine(b, { 2, 2 }, { 9, 9 }, -1, PenPixel);
        },
        [](const TPixelBuffer& b) {
            SmoothEllipse(b, { -1e12, -1e12, -1e11, -1e11 }, 1, PenPixel, BrushPixel);
        },
    };
    for (std::size_t i = 0; i < nothing.size(); ++i) {
        TImage image(12, 12);
        nothing[i](image.Buffer());
        EXPECT_EQ(image.Drawn(), 0) << "case " << i;
    }
    // Shapes far larger than the buffer cover it whole.
    TImage image(12, 12);
    TPointF const huge[] = { { -1e12, -1e12 }, { 3e12, -1e12 }, { -1e12, 3e12 } };
    SmoothPolygon(image.Buffer(), huge, 1, PenPixel, BrushPixel);
    for (std::uint32_t const pixel : image.Pixels)
        ASSERT_EQ(pixel, BrushPixel);
    SmoothEllipse(image.Buffer(), { -1e9, -1e9, 1e9, 1e9 }, 0, PenPixel, PenPixel);
    for (std::uint32_t const pixel : image.Pixels)
        ASSERT_EQ(pixel, PenPixel);
}

TEST(RasterSmooth, ASmallEllipseDrawnAgainKeepsItsPixels)
{
    // The hub is drawn alike in every frame; drawn again, here moved by whole
    // pixels and clipped, an ellipse gives the pixels it gave when worked out.
    TRectF const hub { 3.25, 4.5, 17.75, 16.125 };
    TRectF const moved { hub.Left + 30, hub.Top + 31, hub.Right + 30, hub.Bottom + 31 };
    TImage first(60, 60);
    SmoothEllipse(first.Buffer(), hub, 1.5, PenPixel, BrushPixel);
    TImage again(40, 40);
    SmoothEllipse(again.Buffer(), moved, 1.5, PenPixel, BrushPixel);
    SmoothEllipse(TImage().Buffer(), { 1, 1, 9, 9 }, 1, PenPixel, BrushPixel); // another ellipse in between
    TImage afresh(40, 40);
    SmoothEllipse(afresh.Buffer(), moved, 1.5, PenPixel, BrushPixel);
    EXPECT_EQ(again.Pixels, afresh.Pixels);
    for (int y = 31; y < 40; ++y)
        for (int x = 30; x < 40; ++x)
            ASSERT_EQ(again.At(x, y), first.At(x - 30, y - 31)) << x << ", " << y;
}

TEST(RasterSmooth, PolygonsThatAreNotConvexAreOutlinedAlongEveryEdge)
{
    // A concave arrow and a five-pointed star (which turns the same way at
    // every corner but goes round twice): pixels on each edge's middle take
    // the pen, pixels well inside the fill take the brush.
    std::vector<std::vector<TPointF>> const shapes {
        { { 5.5, 5.5 }, { 35.5, 20.5 }, { 5.5, 35.5 }, { 15.5, 20.5 } },
        { { 20.5, 2.5 }, { 31.1, 35.1 }, { 3.4, 14.6 }, { 37.6, 14.6 }, { 9.9, 35.1 } },
    };
    for (const auto& shape : shapes) {
        TImage image;
        SmoothPolygon(image.Buffer(), shape, 1, PenPixel, BrushPixel);
        for (std::size_t i = 0; i < shape.size(); ++i) {
            TPointF const a = shape[i];
            TPointF const b = shape[(i + 1) % shape.size()];
            int const x = static_cast<int>(std::floor((a.X + b.X) / 2));
            int const y = static_cast<int>(std::floor((a.Y + b.Y) / 2));
            EXPECT_GE((image.At(x, y) >> 16) & 0xFF, 128u) << "edge " << i;
        }
        EXPECT_EQ(image.At(20, 20), BrushPixel);
    }
}
