#include "classlib/graphics/Bitmap.h"

#include "classlib/runtime/Exceptions.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace classlib {

class TBitmap::TBitmapCanvas final : public TCanvas {
public:
    explicit TBitmapCanvas(QImage& image) : m_image(image) { }

protected:
    QImage* Surface(int, int) override { return &m_image; }

private:
    QImage& m_image;
};

namespace {

// The pixels of a bitmap's image, with the count of Qt images over them in
// front: the last image to go frees them.
struct TPixelBlock {
    std::atomic<int> Images { 1 };
    // Rows of whole pixels follow, aligned as malloc aligns.
    static constexpr std::size_t Header = 16;
    uchar* Pixels() { return reinterpret_cast<uchar*>(this) + Header; }
};
static_assert(sizeof(TPixelBlock) <= TPixelBlock::Header);

void ReleaseBlock(void* info)
{
    auto* block = static_cast<TPixelBlock*>(info);
    if (block->Images.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~TPixelBlock();
        std::free(block);
    }
}

// An image over pixels of its own block, which another image can be made
// over anew (ReleasePainter); null where there is no memory for it.
QImage ImageOver(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    qsizetype const bytesPerLine = qsizetype { width } * 4;
    std::size_t const bytes = TPixelBlock::Header + static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
    void* memory = std::malloc(bytes);
    if (memory == nullptr)
        return QImage();
    auto* block = new (memory) TPixelBlock;
    QImage image(block->Pixels(), width, height, bytesPerLine, QImage::Format_RGB32, ReleaseBlock, block);
    if (image.isNull())
        ReleaseBlock(block);
    return image;
}

}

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
    QImage grown = ImageOver(width, height);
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
    m_blockSerial = m_image->cacheKey() >> 32;
}

TCanvas& TBitmap::Canvas() { return *m_canvas; }

void TBitmap::ReleasePainter()
{
    // Qt keeps an image's paint engine with its pixels' owner until that
    // goes: a new image over the same pixels lets the old one go. Where a
    // copy shares the image, or the image left its block for a copy of its
    // own, the engine goes with the image's last copy.
    // An image's serial number (the high half of its cache key) is its own
    // and stays when it is drawn on, so it tells the image made over a
    // block from a copy of it.
    if (m_image->isNull() || !m_image->isDetached() || m_image->cacheKey() >> 32 != m_blockSerial)
        return;
    auto* block = reinterpret_cast<TPixelBlock*>(const_cast<uchar*>(m_image->constBits()) - TPixelBlock::Header);
    block->Images.fetch_add(1, std::memory_order_relaxed);
    *m_image = QImage(block->Pixels(), m_width, m_height, qsizetype { m_width } * 4, QImage::Format_RGB32, ReleaseBlock, block);
    m_blockSerial = m_image->cacheKey() >> 32;
}

const QImage& TBitmap::Image() const { return *m_image; }

}
