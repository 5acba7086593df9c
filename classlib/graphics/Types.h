// Points and rectangles in device pixels. A rectangle's right and bottom edges
// are excluded: TRect { 0, 0, 2, 2 } covers four pixels.
#pragma once

namespace classlib {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

}
