// Aliased rasterization of the canvas's shapes straight into 32-bit pixels.
//
// Pixel rules, shared by every shape:
//  - Boxes take their corners in either order; the smaller x and y are the
//    left and top edges, the larger ones the excluded right and bottom edges.
//  - A 1-pixel line covers the same pixels whichever way it runs, less its end
//    point. A wider line covers the pixels whose centres lie within half its
//    width of the segment (round ends), end points included.
//  - Outlines are closed and symmetric; the fill covers exactly the pixels
//    enclosed by the outline. Pens wider than 1 pixel lie inside the box of a
//    rectangle or an ellipse.
// Everything is clipped to the buffer.
#pragma once

#include "classlib/graphics/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace classlib::raster {

struct TPixelBuffer {
    std::uint32_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0; // pixels from one row to the next
};

void FillRect(const TPixelBuffer& buffer, TRect rect, std::uint32_t pixel);
void Line(const TPixelBuffer& buffer, TPoint from, TPoint to, int penWidth, std::uint32_t pen);
void Rectangle(const TPixelBuffer& buffer, TRect box, int penWidth, std::uint32_t pen, std::uint32_t brush);
void Ellipse(const TPixelBuffer& buffer, TRect box, int penWidth, std::uint32_t pen, std::uint32_t brush);
void Polygon(const TPixelBuffer& buffer, std::span<const TPoint> points, int penWidth, std::uint32_t pen, std::uint32_t brush);

// The box with its corners ordered: left ≤ right, top ≤ bottom.
TRect Normalized(int x1, int y1, int x2, int y2);

}
