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
    m_width = width;
    m_height = height;
    QImage grown(width, height, QImage::Format_RGB32);
    if (grown.isNull() && width > 0 && height > 0)
        throw EOutOfResources("Out of memory for a " + std::to_string(width) + " x " + std::to_string(height) + " image");
    grown.fill(Qt::white);
    int const rows = std::min(height, m_image->height());
    int const bytes = std::min(width, m_image->width()) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(grown.scanLine(y), m_image->constScanLine(y), static_cast<std::size_t>(bytes));
    *m_image = std::move(grown);
}

TCanvas& TBitmap::Canvas() { return *m_canvas; }

const QImage& TBitmap::Image() const { return *m_image; }

}
