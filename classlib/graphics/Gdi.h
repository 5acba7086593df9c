// Block transfer between canvases and the background mode of text output.
#pragma once

#include "classlib/graphics/Canvas.h"

#include <cstdint>

namespace classlib {

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// Copies the width × height block at (sourceX, sourceY) of source to (x, y)
// of destination, clipped to both. Only SRCCOPY is supported.
bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, std::uint32_t rop);

// Sets TRANSPARENT or OPAQUE text background; returns the previous mode.
int SetBkMode(HDC dc, int mode);

}
