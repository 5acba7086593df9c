#include "classlib/graphics/Bitmap.h"

#include "classlib/runtime/Exceptions.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace classlib {

class TBitmap::TBitmapCanvas final : public TCanvas {
public:
    explicit TBitmapCanvas(QImage& image) : m_image(image) { }

protected:
    QImage* Surface(int, int) override { return &m_image; }

private:
    QImage& m_image;
};

TBitmap::TBitmap() : m_image(std::make_unique<QImage>()), m_canvas(std::make_unique<TBitmapCanvas>(*m_image)) { }

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return m_width; }
int TBitmap::Height() const { return m_height; }
void TBitmap::SetWidth(int width) { SetSize(width, Height()); }
void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height)
        return;
    // More memory is claimed before the image is made, and given back should
    // Qt fail, so that a refused size changes nothing; less is given back
    // once the smaller image exists. Only growing a claim can raise.
    bool const growing = std::int64_t { width } * height > std::int64_t { m_width } * m_height;
    if (growing)
        m_memory.Resize(width, height);
    QImage grown(width, height, QImage::Format_RGB32);
    if (grown.isNull() && width > 0 && height > 0) {
        m_memory.Resize(m_width, m_height);
        throw EOutOfResources("Out of memory for a " + std::to_string(width) + " x " + std::to_string(height) + " image");
    }
    m_memory.Resize(width, height);
    m_width = width;
    m_height = height;
    grown.fill(Qt::white);
    int const rows = std::min(height, m_image->height());
    int const rowBytes = std::min(width, m_image->width()) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(grown.scanLine(y), m_image->constScanLine(y), static_cast<std::size_t>(rowBytes));
    *m_image = std::move(grown);
}

TCanvas& TBitmap::Canvas() { return *m_canvas; }

const QImage& TBitmap::Image() const { return *m_image; }

}
