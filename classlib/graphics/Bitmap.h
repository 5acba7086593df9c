// An off-screen image of 32-bit pixels with a canvas. A new bitmap is 0 × 0;
// growing it keeps the old pixels and makes the new ones white. Its pixels
// (4 bytes each) are claimed from the process's image memory budget
// (ImageMemory.h).
#pragma once

#include "classlib/graphics/Canvas.h"
#include "classlib/graphics/ImageMemory.h"

#include <cstdint>
#include <memory>

namespace classlib {

class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    void SetWidth(int width);
    void SetHeight(int height);
    // Pixels; a negative side counts as 0. A size beyond the image memory
    // budget raises EOutOfResources "Out of image memory: ..." and one the
    // system cannot allocate "Out of memory for a W x H image"; either
    // leaves the bitmap as it was.
    void SetSize(int width, int height);

    TCanvas& Canvas();
    // Gives back what drawing text on the bitmap made and keeps for the
    // next text (Qt's paint engine of the image, a few kB): for a picture
    // drawn once and then only read. The next text makes it again; the
    // pixels stay as they are.
    void ReleasePainter();

    // Glue: the Qt image behind the canvas.
    const QImage& Image() const;

private:
    class TBitmapCanvas;
    // Kept apart from the image, which Qt cannot hold with one side 0.
    int m_width = 0;
    int m_height = 0;
    TImageMemory m_memory;
    std::unique_ptr<QImage> m_image;
    // The serial number of the image made over the bitmap's own pixels.
    std::int64_t m_blockSerial = -1;
    std::unique_ptr<TBitmapCanvas> m_canvas;
};

}
