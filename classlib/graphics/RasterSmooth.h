// Antialiased rasterization of the gauge's shapes straight into 32-bit pixels:
// each pixel takes a shape's colour in proportion to the area of the pixel
// the shape covers.
//
// Pixel rules, shared by every shape:
//  - Geometry is real-valued, in pixels: pixel (x, y) is the square
//    [x, x + 1) × [y, y + 1), its centre at (x + 0.5, y + 0.5).
//  - Coverage is the exact area, rounded to 255ths; a pixel becomes
//    dst + (colour − dst) × coverage in each channel, rounded to nearest. A
//    pixel the shape misses is left alone, one it covers whole takes the
//    colour exactly.
//  - A shape's outline and fill are one picture: a pixel shared by both takes
//    each colour by its share of the area, with no background showing through
//    the seam between them.
//  - Nothing outside the shape's bounding box is touched; everything is
//    clipped to the buffer, and a pixel's value does not depend on the
//    clipping.
// In these terms a whole-pixel point of the aliased Line and Polygon is the
// pixel centre (X + 0.5, Y + 0.5), and a box of the aliased Ellipse is the
// same box, its edges on pixel edges. Axis-aligned rectangles on whole-pixel
// coordinates need no smoothing: the aliased Rectangle and FillRect already
// cover whole pixels exactly. Each thread keeps its own working memory, so
// threads may draw at once (into different buffers).
#pragma once

#include "classlib/graphics/Raster.h"

#include <cstdint>
#include <span>

namespace classlib::raster {

// A point in pixels, real-valued.
struct TPointF {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TPointF&, const TPointF&) = default;
};

// A box in pixels, real-valued; corners in either order.
struct TRectF {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// Fills the polygon through `points` (closed, nonzero rule) with `brush` and,
// when penWidth > 0, outlines it with `pen`, the outline penWidth pixels wide
// and centred on the edges, its corners bevelled. A convex polygon's outline
// and fill are exact; a concave or self-crossing one is outlined edge by edge
// with round-ended lines, which blend twice where they overlap at corners.
// Fewer than three distinct points, or no area, draw the outline alone (a dot
// or a line). Points that are not finite draw nothing. Raises nothing.
void SmoothPolygon(const TPixelBuffer& buffer, std::span<const TPointF> points, double penWidth, std::uint32_t pen,
    std::uint32_t brush);

// Fills the ellipse inscribed in `box` with `brush` and, when penWidth > 0,
// outlines it with `pen`. The outline lies inside the box: it is the ring
// between the box's ellipse and the ellipse of the box shrunk by penWidth
// pixels on every side (all of it when that leaves nothing). Exactly
// symmetric about the box's centre lines when they lie on pixel centres or
// pixel edges. A box without area draws nothing. Raises nothing.
void SmoothEllipse(const TPixelBuffer& buffer, TRectF box, double penWidth, std::uint32_t pen, std::uint32_t brush);

// How a smooth line ends: with a half disc about each end point, or with
// half a square of the line's width beyond it.
enum class TLineEnds { Round, Square };

// Draws the line of `width` pixels along the segment from `from` to `to` in
// `pen`: with round ends, the points within width / 2 of the segment (equal
// ends draw a dot of that diameter); with square ends, the rectangle from
// width / 2 before `from` to width / 2 past `to` (equal ends draw the square
// of that side about the point, its edges upright). A width ≤ 0 draws
// nothing. Raises nothing.
void SmoothLine(const TPixelBuffer& buffer, TPointF from, TPointF to, double width, std::uint32_t pen,
    TLineEnds ends = TLineEnds::Round);

}
