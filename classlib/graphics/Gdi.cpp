/*
 * Copies pixel blocks between canvases and switches the text background mode. BitBlt takes both
 * canvases' pixel buffers, letting the destination grow first, then reduces the block to the part
 * both hold and copies it at once or row by row.
 */
#include "classlib/graphics/Gdi.h"

#include <algorithm>
#include <cstring>

namespace classlib {

bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, std::uint32_t rop)
{
    if (rop != SRCCOPY || destination == nullptr || source == nullptr)
        return false;
    raster::TPixelBuffer const from = source->Pixels();
    raster::TPixelBuffer const to = destination->Pixels(x + width, y + height);
    // Clip the block to both buffers.
    int left = 0, top = 0;
    // Offsets within the block, not canvas coordinates: with x = −5 the first five columns are
    // skipped.
    left = std::max({ left, -x, -sourceX });
    top = std::max({ top, -y, -sourceY });
    // With width 10, x = 95 and a destination 100 wide, right is 5.
    int const right = std::min({ width, to.Width - x, from.Width - sourceX });
    int const bottom = std::min({ height, to.Height - y, from.Height - sourceY });
    // A block clipped away entirely, or an empty buffer, still counts as success.
    if (left >= right || top >= bottom)
        return true;
    auto const bytes = static_cast<std::size_t>(right - left) * 4;
    // Whole rows of equal stride are one contiguous block.
    if (left == 0 && x == 0 && sourceX == 0 && right == to.Width && right == from.Width && to.Stride == from.Stride
        && to.Stride == to.Width) {
        // Strides count pixels, and a stride equal to the width means no padding lies between rows
        // that the single copy could overwrite.
        std::memcpy(to.Bits + (y + top) * to.Stride, from.Bits + (sourceY + top) * from.Stride, bytes * (bottom - top));
        return true;
    }
    for (int row = top; row < bottom; ++row) {
        std::memcpy(to.Bits + (y + row) * to.Stride + x + left, from.Bits + (sourceY + row) * from.Stride + sourceX + left,
            bytes);
    }
    return true;
}

// The returned mode lets a caller restore it afterwards. Unlike in BitBlt, dc must not be null.
int SetBkMode(HDC dc, int mode)
{
    int const previous = dc->BackgroundMode();
    dc->SetBackgroundMode(mode);
    return previous;
}

}
