// The rasterizer's pixel rules, read back from small buffers.

#include "classlib/graphics/Raster.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace classlib;
using namespace classlib::raster;

namespace {

// The three colours differ from one another because the tests tell outline, fill and untouched
// pixels apart by exact equality alone. If two shared a value, Where would mix them and the counts
// would prove nothing.
constexpr std::uint32_t Background = 0xFF000000;
constexpr std::uint32_t PenPixel = 0xFFFF0000;
constexpr std::uint32_t BrushPixel = 0xFF00FF00;
constexpr std::uint32_t Outside = 0; // beyond the buffer: clipped, not background

struct Image {
    // The buffer size comes from the parameters, not from W and H: Pixels is declared first, so it
    // is initialized before them. Every pixel starts as Background.
    explicit Image(int width = 40, int height = 40) : Pixels(static_cast<std::size_t>(width * height), Background), W(width), H(height) { }
    // A view into Pixels, not a copy, so it is good only while this Image lives. W is passed again
    // as the last value because rows follow one another without gaps, matching the y * W + x index
    // in At.
    TPixelBuffer Buffer() { return { Pixels.data(), W, H, W }; }
    std::uint32_t At(int x, int y) const
    {
        // Callers do pass coordinates off the buffer, such as the neighbours of edge pixels, so
        // the range check has to come before the index.
        if (x < 0 || y < 0 || x >= W || y >= H)
            return Outside;
        return Pixels[static_cast<std::size_t>(y * W + x)];
    }
    // Positions come back as (x, y) in a set, so two drawings compare with == whatever order their
    // pixels were written in.
    std::set<std::pair<int, int>> Where(std::uint32_t pixel) const
    {
        std::set<std::pair<int, int>> points;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (At(x, y) == pixel)
                    points.insert({ x, y });
        return points;
    }
    // True when no brush pixel touches the background: the outline encloses
    // the whole fill.
    bool FillEnclosed() const
    {
        // Only the four side neighbours count, so an outline that steps diagonally still encloses.
        // A fill cut off by the buffer edge passes too, since At gives Outside there and not
        // Background. With no brush pixels at all the result is true, so a test that needs a fill
        // must check for one separately.
        for (auto [x, y] : Where(BrushPixel))
            for (auto [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } })
                if (At(x + dx, y + dy) == Background)
                    return false;
        return true;
    }
    std::vector<std::uint32_t> Pixels;
    int W, H;
};

// Draws on a fresh 40 by 40 image. Pixels clipped away are missing from the set, so end points
// should lie within 0 to 39 when the count matters.
std::set<std::pair<int, int>> LinePixels(TPoint from, TPoint to, int width = 1)
{
    Image image;
    Line(image.Buffer(), from, to, width, PenPixel);
    return image.Where(PenPixel);
}

}

TEST(RasterLine, ThinLinesCoverTheSamePixelsBothWaysLessTheirEnd)
{
    for (auto [a, b] : std::initializer_list<std::pair<TPoint, TPoint>> {
             { { 2, 3 }, { 30, 11 } }, { { 5, 30 }, { 9, 2 } }, { { 20, 20 }, { 4, 28 } }, { { 3, 3 }, { 20, 20 } },
             { { 10, 5 }, { 10, 25 } }, { { 30, 7 }, { 2, 7 } }, { { 0, 0 }, { 7, 3 } }, { { 49 - 30, 9 }, { 1, 38 } } }) {
        auto forward = LinePixels(a, b);
        auto backward = LinePixels(b, a);
        EXPECT_FALSE(forward.contains({ b.X, b.Y }));
        EXPECT_FALSE(backward.contains({ a.X, a.Y }));
        // Each direction leaves out a different end, so both ends are put back before comparing.
        // From (0, 0) to (7, 3) the longer axis has 7 steps: 7 pixels drawn, 8 with the end.
        forward.insert({ b.X, b.Y });
        backward.insert({ a.X, a.Y });
        EXPECT_EQ(forward, backward);
        // One pixel per step of the longer axis.
        std::size_t const steps = static_cast<std::size_t>(std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)));
        EXPECT_EQ(forward.size(), steps + 1);
    }
    // Start and end are the same pixel and the end is left out, so nothing remains.
    EXPECT_TRUE(LinePixels({ 5, 5 }, { 5, 5 }).empty());
    EXPECT_EQ(LinePixels({ 5, 5 }, { 6, 5 }), (std::set<std::pair<int, int>> { { 5, 5 } }));
}

TEST(RasterLine, ClippedLinesDrawWhatTheWholeLineWouldAndFarEndsCostNothing)
{
    // The same line drawn whole inside a large buffer, then cropped.
    std::uint32_t seed = 99;
    // A fixed seed and wrapping unsigned arithmetic give the same points on each run. Values run
    // from -60 to 99, so many lines cross or miss the 40 by 40 buffer.
    auto next = [&] { seed = seed * 1103515245u + 12345u; return static_cast<int>((seed >> 16) % 160) - 60; };
    for (int i = 0; i < 500; ++i) {
        TPoint const a { next(), next() }, b { next(), next() };
        Image small;
        Line(small.Buffer(), a, b, 1, PenPixel);
        Image large(300, 300);
        // The shift by 100 puts coordinates between 40 and 199, well inside 300, so this line is
        // never clipped. Pixel (x, y) of the small image then matches (x + 100, y + 100) here.
        Line(large.Buffer(), { a.X + 100, a.Y + 100 }, { b.X + 100, b.Y + 100 }, 1, PenPixel);
        for (int y = 0; y < small.H; ++y)
            for (int x = 0; x < small.W; ++x)
                ASSERT_EQ(small.At(x, y), large.At(x + 100, y + 100)) << a.X << "," << a.Y << " → " << b.X << "," << b.Y;
    }
    // Far-off end points: only the pixels on the buffer are walked.
    Image image;
    // The ends are 4,000,000,000 apart, more than a 32-bit signed int can hold, so this also
    // exercises the range of the clipping arithmetic.
    Line(image.Buffer(), { -2000000000, 5 }, { 2000000000, 5 }, 1, PenPixel);
    Line(image.Buffer(), { 7, 2000000000 }, { 7, -2000000000 }, 1, PenPixel);
    // Row 5 and column 7 have 40 pixels each and share (7, 5), which is counted once.
    EXPECT_EQ(image.Where(PenPixel).size(), 40u + 40u - 1u);
}

TEST(RasterLine, WidthZeroDrawsOnePixelAndWideLinesHaveRoundEnds)
{
    EXPECT_EQ(LinePixels({ 2, 5 }, { 12, 9 }, 0), LinePixels({ 2, 5 }, { 12, 9 }, 1));

    auto const wide = LinePixels({ 10, 10 }, { 20, 10 }, 3);
    for (int x = 10; x <= 20; ++x)
        for (int y = 9; y <= 11; ++y)
            EXPECT_TRUE(wide.contains({ x, y })) << x << "," << y;
    EXPECT_TRUE(wide.contains({ 21, 10 }));   // the round end reaches past the end point
    // The distance here is the square root of 2, about 1.41. The pixels expected to stay clear,
    // (22, 10) and (15, 12), are 2 away from the line.
    EXPECT_TRUE(wide.contains({ 9, 11 }));    // within 1.5 of the start point
    EXPECT_FALSE(wide.contains({ 22, 10 }));
    EXPECT_FALSE(wide.contains({ 15, 12 }));
    // No end has to be put back here, unlike with thin lines: a wide line covers both of its ends.
    EXPECT_EQ(wide, LinePixels({ 20, 10 }, { 10, 10 }, 3));

    // An even width covers that many rows across a horizontal line.
    auto const two = LinePixels({ 10, 10 }, { 20, 10 }, 2);
    // Column 15 is far from the round ends. Only the number of rows is fixed, not which side of
    // the line gets the extra one.
    std::set<int> rows;
    for (auto [x, y] : two)
        if (x == 15)
            rows.insert(y);
    EXPECT_EQ(rows.size(), 2u);
}

TEST(RasterRectangle, CornersInEitherOrderAndExcludedFarEdges)
{
    Image a, b;
    Rectangle(a.Buffer(), Normalized(5, 6, 15, 12), 1, PenPixel, BrushPixel);
    Rectangle(b.Buffer(), Normalized(15, 12, 5, 6), 1, PenPixel, BrushPixel);
    EXPECT_EQ(a.Pixels, b.Pixels);
    EXPECT_EQ(a.At(5, 6), PenPixel);
    EXPECT_EQ(a.At(14, 11), PenPixel);
    EXPECT_EQ(a.At(15, 11), Background);
    EXPECT_EQ(a.At(14, 12), Background);
    EXPECT_EQ(a.At(6, 7), BrushPixel);
    // Outline and fill together cover the 10 by 6 box without a gap: 28 pen pixels around 8 by 4
    // brush pixels.
    EXPECT_EQ(a.Where(PenPixel).size() + a.Where(BrushPixel).size(), 10u * 6u);
    EXPECT_TRUE(a.FillEnclosed());
}

TEST(RasterFillRect, FillsTheHalfOpenRectangleClipped)
{
    Image image(10, 10);
    // Clipping leaves columns 0 to 3 and rows 8 and 9.
    FillRect(image.Buffer(), { -3, 8, 4, 20 }, BrushPixel);
    EXPECT_EQ(image.Where(BrushPixel).size(), 4u * 2u);
    FillRect(image.Buffer(), { 6, 6, 3, 3 }, PenPixel); // reversed: nothing
    EXPECT_TRUE(image.Where(PenPixel).empty());
}

TEST(RasterEllipse, InkStaysInsideTheBoxTouchesEachEdgeAndIsSymmetric)
{
    // Besides ordinary boxes there are a 2 by 2 one, one a single pixel wide, a flat one 3 high,
    // and one that hangs over the right and bottom edges.
    for (TRect box : { TRect { 10, 10, 30, 30 }, TRect { 3, 5, 24, 18 }, TRect { 0, 0, 40, 40 }, TRect { 7, 7, 9, 9 },
             TRect { 4, 4, 5, 12 }, TRect { 2, 20, 38, 23 }, TRect { 30, 30, 50, 50 } }) {
        Image image;
        Ellipse(image.Buffer(), box, 1, PenPixel, BrushPixel);
        // These starting values lie outside any buffer position, so an ellipse that draws nothing
        // fails the edge checks below.
        int left = 1000, right = -1, top = 1000, bottom = -1;
        for (int y = 0; y < image.H; ++y) {
            for (int x = 0; x < image.W; ++x) {
                std::uint32_t const pixel = image.At(x, y);
                if (pixel == Background || pixel == Outside)
                    continue;
                EXPECT_TRUE(x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) << x << "," << y;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                // Mirror images across both axes of the box (where on the buffer).
                int const mx = box.Left + box.Right - 1 - x, my = box.Top + box.Bottom - 1 - y;
                // For the box from 3 to 24, x = 3 mirrors to 23. In the overhanging box each
                // mirror falls at 40 or beyond, so symmetry is not compared there.
                if (mx < image.W && my < image.H) {
                    EXPECT_EQ(image.At(mx, y), pixel);
                    EXPECT_EQ(image.At(x, my), pixel);
                }
            }
        }
        EXPECT_EQ(left, box.Left);
        EXPECT_EQ(top, box.Top);
        EXPECT_EQ(right, std::min(box.Right, image.W) - 1);
        EXPECT_EQ(bottom, std::min(box.Bottom, image.H) - 1);
        EXPECT_TRUE(image.FillEnclosed()) << box.Left << "," << box.Top << "," << box.Right << "," << box.Bottom;
    }
}

TEST(RasterEllipse, WidePenStaysInsideAndEnclosesTheFill)
{
    Image image;
    Ellipse(image.Buffer(), { 5, 5, 35, 35 }, 3, PenPixel, BrushPixel);
    EXPECT_TRUE(image.FillEnclosed());
    // Three pen pixels across the ring on the horizontal axis.
    EXPECT_EQ(image.At(5, 20), PenPixel);
    EXPECT_EQ(image.At(7, 20), PenPixel);
    // The pen's width grows inward from the box edge: columns 5 to 7 are ring, and the fill starts
    // at 8.
    EXPECT_EQ(image.At(8, 20), BrushPixel);
    EXPECT_EQ(image.At(4, 20), Background);
}

TEST(RasterEllipse, AShapeDrawsTheSamePixelsWhereverItLiesWhateverWasDrawnBefore)
{
    // Sizes kept by the last few shapes drawn, drawn in turn so that each
    // is taken both fresh and kept; every one, moved anywhere (off the
    // buffer's edges too), is the same shape moved, and a box too tall to
    // keep agrees with itself the same way.
    struct Shape {
        int Width, Height, Pen;
    };
    // 14 by 14 appears with pens 1 and 3, so a kept shape must be told apart by pen as well as
    // size. The repeated entry and the second round ask for shapes again after others have been
    // drawn.
    Shape const shapes[] = { { 14, 14, 1 }, { 15, 9, 1 }, { 14, 14, 3 }, { 7, 20, 1 }, { 1, 1, 1 }, { 2, 3, 2 }, { 14, 14, 1 },
        { 40, 1100, 1 } };
    for (int round = 0; round < 2; ++round) {
        for (Shape const shape : shapes) {
            SCOPED_TRACE(testing::Message() << shape.Width << "x" << shape.Height << " pen " << shape.Pen);
            // One spare pixel on each side keeps the reference unclipped and shows ink that strays
            // just past the box.
            Image reference(shape.Width + 2, shape.Height + 2);
            Ellipse(reference.Buffer(), { 1, 1, 1 + shape.Width, 1 + shape.Height }, shape.Pen, PenPixel, BrushPixel);
            for (TPoint const at : { TPoint { 5, 7 }, TPoint { -4, 3 }, TPoint { 20, -6 }, TPoint { 33, 35 } }) {
                Image image;
                Ellipse(image.Buffer(), { at.X, at.Y, at.X + shape.Width, at.Y + shape.Height }, shape.Pen, PenPixel, BrushPixel);
                for (int y = 0; y < image.H; ++y)
                    for (int x = 0; x < image.W; ++x) {
                        // Moves the position from the shape's place to the reference's, which
                        // starts at (1, 1). With the shape at (-4, 3), image pixel (0, 3) is
                        // compared with reference pixel (5, 1). Positions beyond the reference
                        // must be untouched background.
                        std::uint32_t const expected = reference.At(x - at.X + 1, y - at.Y + 1);
                        ASSERT_EQ(image.At(x, y), expected == Outside ? Background : expected) << x << "," << y;
                    }
            }
        }
    }
}

TEST(RasterPolygon, ClosedOutlineEnclosesTheFillInEitherWinding)
{
    for (std::vector<TPoint> points : { std::vector<TPoint> { { 21, 4 }, { 36, 30 }, { 3, 33 } },
             std::vector<TPoint> { { 3, 33 }, { 36, 30 }, { 21, 4 } },
             std::vector<TPoint> { { 49 - 20, 30 }, { 5, 6 }, { 11, 3 } }, // a thin needle
             std::vector<TPoint> { { 5, 5 }, { 30, 5 }, { 30, 25 }, { 18, 12 }, { 5, 25 } } }) {
        Image image;
        // The first point is not repeated at the end, so Polygon itself has to draw the closing
        // edge or the fill would touch the background.
        Polygon(image.Buffer(), points, 1, PenPixel, BrushPixel);
        EXPECT_TRUE(image.FillEnclosed());
        for (TPoint p : points)
            EXPECT_EQ(image.At(p.X, p.Y), PenPixel);
        // Without this, a polygon with no fill would pass FillEnclosed.
        EXPECT_FALSE(image.Where(BrushPixel).empty());
    }
}

TEST(RasterPolygon, TrianglesFillLikeTheGeneralEvenOddFill)
{
    // A triangle with its last vertex repeated takes the general path.
    std::uint32_t seed = 12345;
    // Coordinates run from -5 to 44, so some triangles are clipped on any side of the buffer.
    auto next = [&] { seed = seed * 1103515245u + 12345u; return static_cast<int>((seed >> 16) % 50) - 5; };
    for (int i = 0; i < 300; ++i) {
        TPoint const a { next(), next() }, b { next(), next() }, c { next(), next() };
        Image triangle, general;
        TPoint const three[] = { a, b, c };
        TPoint const four[] = { a, b, c, c };
        // Pen and brush share one colour, so the two paths are compared by the area they cover. A
        // pixel that is outline on one path and fill on the other still matches.
        Polygon(triangle.Buffer(), three, 1, BrushPixel, BrushPixel);
        Polygon(general.Buffer(), four, 1, BrushPixel, BrushPixel);
        ASSERT_EQ(triangle.Pixels, general.Pixels) << a.X << "," << a.Y << " " << b.X << "," << b.Y << " " << c.X << "," << c.Y;
    }
}
