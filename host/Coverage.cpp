#include "host/Coverage.h"

#include "classlib/graphics/Bitmap.h"
#include "classlib/runtime/Exceptions.h"
#include "gauge/Velmor.h"

#include <cmath>
#include <cstring>

namespace host {

const QImage& TCoverage::Of(const gauge::TVelmor& gauge)
{
    const QImage& frame = gauge.FrameImage().Image();
    int const side = frame.isNull() ? 0 : frame.width();
    TKey const key { side, gauge.BodyType() == gauge::btCircle, gauge.Antialiased(), gauge.BodyPenWidth() };
    if (key == m_key)
        return m_coverage;
    m_key = key;
    m_coverage = QImage();
    m_core = QRect(0, 0, side, side);
    if (!key.Round || side == 0)
        return m_coverage;
    // Within the circle's smooth edge, a pixel wide, the body covers whole:
    // the largest square inside that, on whole pixels.
    double const half = side / 2.0;
    int const inset = static_cast<int>(std::ceil(half - (half - key.PenWidth - 1) / std::sqrt(2.0)));
    m_core = QRect(inset, inset, side - 2 * inset, side - 2 * inset);
    try {
        classlib::TBitmap shape;
        shape.SetSize(side, side);
        gauge.DrawBodyCoverage(shape.Canvas());
        const QImage& drawn = shape.Image();
        QImage coverage(side, side, QImage::Format_Alpha8);
        for (int y = 0; y < side; ++y) {
            auto const* from = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            uchar* to = coverage.scanLine(y);
            for (int x = 0; x < side; ++x)
                to[x] = static_cast<uchar>(qGreen(from[x]));
        }
        m_coverage = std::move(coverage);
    } catch (const classlib::Exception&) {
        // No memory for the mask: the corners stay the outline's colour.
        m_core = QRect(0, 0, side, side);
    }
    return m_coverage;
}

void CopyCovered(const QImage& frame, const QImage& coverage, const QRect& part, uchar* dest, qsizetype bytesPerLine)
{
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto const* from = reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + part.left();
        uchar const* cover = coverage.constScanLine(y) + part.left();
        auto* to = reinterpret_cast<QRgb*>(dest + (y - part.top()) * bytesPerLine);
        int x = 0;
        while (x < part.width()) {
            // Where the body covers whole, the pixels go as they are, a run
            // at a time; the frame's pixels are opaque, so that weighted
            // they are premultiplied.
            int run = x;
            while (run < part.width() && cover[run] == 255)
                ++run;
            std::memcpy(to + x, from + x, static_cast<std::size_t>(run - x) * sizeof(QRgb));
            for (x = run; x < part.width() && cover[x] != 255; ++x)
                to[x] = qPremultiply((from[x] & 0x00ffffffU) | (uint(cover[x]) << 24));
        }
    }
}

QImage CoveredPart(const QImage& frame, const QImage& coverage, const QRect& part)
{
    QImage result(part.size(), QImage::Format_ARGB32_Premultiplied);
    if (!result.isNull())
        CopyCovered(frame, coverage, part, result.bits(), result.bytesPerLine());
    return result;
}

}
