/*
 * Packs the gauge's drawing of its body into a mask of rows, and copies parts of a frame through
 * it so that what the body leaves uncovered turns transparent. TCoverage::Of draws the shape when
 * its key changes and FromDrawing packs it; CopyCovered walks the mask's rows beside the frame's,
 * and CoveredPart gives it an image to fill. A null mask has no rows, so the copy tests for it
 * before reading them. Mask and frame share their coordinates and need the same side.
 */
#include "host/Coverage.h"

#include "classlib/graphics/Bitmap.h"
#include "classlib/runtime/Exceptions.h"
#include "gauge/Velmor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

std::uint8_t TCoverageMask::Value(int x, int y) const
{
    const TRow& row = m_runs->Rows[static_cast<std::size_t>(y)];
    if (x < row.Left || x >= row.Right)
        return 0;
    if (x >= row.CoverLeft && x < row.CoverRight)
        return 255;
    // The stored values leave out the middle run, so a pixel to its right counts on from the end
    // of the left edge. With Left 3, CoverLeft 5, CoverRight 10 and Right 12, x = 4 reads value 1
    // and x = 10 reads value 2.
    std::size_t const at = x < row.CoverLeft ? x - row.Left : (row.CoverLeft - row.Left) + (x - row.CoverRight);
    return m_runs->Values[row.Values + at];
}

bool TCoverageMask::CoversWhole(const QRect& part) const
{
    if (m_runs == nullptr)
        return true;
    if (part.top() < 0 || part.bottom() >= Side())
        return false;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const TRow& row = m_runs->Rows[static_cast<std::size_t>(y)];
        // QRect's right() is the last pixel, while CoverRight is one past it, so the end is taken
        // from the width. A row without a pixel at 255 has an empty run and fails.
        if (part.left() < row.CoverLeft || part.left() + part.width() > row.CoverRight)
            return false;
    }
    return true;
}

TCoverageMask TCoverageMask::FromDrawing(const QImage& coverage)
{
    auto runs = std::make_shared<TRuns>();
    int const side = coverage.width();
    runs->Rows.resize(static_cast<std::size_t>(side));
    std::vector<std::uint8_t> line(static_cast<std::size_t>(side));
    for (int y = 0; y < side; ++y) {
        auto const* from = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        for (int x = 0; x < side; ++x)
            line[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(qGreen(from[x]));
        auto const covered = [&](int x) { return line[static_cast<std::size_t>(x)]; };
        TRow& row = runs->Rows[static_cast<std::size_t>(y)];
        // A row of zeros ends with both at side and stores nothing. The row 0 0 80 255 255 120 0 0
        // gives left 2, right 6, a run from 3 to 5, and the stored values 80 and 120.
        int left = 0;
        while (left < side && covered(left) == 0)
            ++left;
        int right = side;
        while (right > left && covered(right - 1) == 0)
            --right;
        // The longest run covered whole is left out of the stored values;
        // any other pixel is stored as it is, so that a mask of any shape
        // reads back exactly.
        int coverLeft = left, coverRight = left;
        for (int x = left; x < right;) {
            if (covered(x) != 255) {
                ++x;
                continue;
            }
            int end = x;
            while (end < right && covered(end) == 255)
                ++end;
            if (end - x > coverRight - coverLeft) {
                coverLeft = x;
                coverRight = end;
            }
            x = end;
        }
        // The size is read before the row's own values are appended, which makes it their starting
        // index.
        row = { static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(coverLeft),
            static_cast<std::uint16_t>(coverRight), static_cast<std::uint16_t>(right),
            static_cast<std::uint32_t>(runs->Values.size()) };
        runs->Values.insert(runs->Values.end(), line.begin() + left, line.begin() + coverLeft);
        runs->Values.insert(runs->Values.end(), line.begin() + coverRight, line.begin() + right);
    }
    runs->Values.shrink_to_fit();
    TCoverageMask mask;
    mask.m_runs = std::move(runs);
    return mask;
}

const TCoverageMask& TCoverage::Of(const gauge::TVelmor& gauge)
{
    const QImage& frame = gauge.FrameImage().Image();
    int const side = frame.isNull() ? 0 : frame.width();
    TKey const key { side, gauge.BodyType() == gauge::btCircle, gauge.Antialiased(), gauge.BodyPenWidth() };
    if (key == m_key)
        return m_coverage;
    // Kept before the drawing, so that one that fails is tried again only when the key changes,
    // not at each call.
    m_key = key;
    m_coverage = TCoverageMask();
    m_core = QRect(0, 0, side, side);
    if (!key.Round || side == 0)
        return m_coverage;
    // Within the circle's smooth edge, a pixel wide, the body covers whole:
    // the largest square inside that, on whole pixels.
    double const half = side / 2.0;
    // For a side of 200 and a pen of 1, the radius left is 98, half the core is 98 / 1.414 = 69.3,
    // and 30.7 rounds up to 31: a core of 138 pixels. Rounded down, its corners would pass that
    // radius.
    int const inset = static_cast<int>(std::ceil(half - (half - key.PenWidth - 1) / std::sqrt(2.0)));
    m_core = QRect(inset, inset, side - 2 * inset, side - 2 * inset);
    try {
        classlib::TBitmap shape;
        shape.SetSize(side, side);
        gauge.DrawBodyCoverage(shape.Canvas());
        m_coverage = TCoverageMask::FromDrawing(shape.Image());
    } catch (const classlib::Exception&) {
        // No memory for the mask: the corners stay the outline's colour.
        m_core = QRect(0, 0, side, side);
    }
    return m_coverage;
}

void CopyCovered(const QImage& frame, const TCoverageMask& coverage, const QRect& part, uchar* dest, qsizetype bytesPerLine)
{
    int const first = part.left();
    int const end = part.left() + part.width();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto const* from = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(dest + (y - part.top()) * bytesPerLine);
        // The pixel for the frame's x, as from is indexed.
        auto to = [&](int x) { return line + (x - first); };
        if (coverage.isNull()) {
            std::memcpy(to(first), from + first, static_cast<std::size_t>(end - first) * sizeof(QRgb));
            continue;
        }
        const TCoverageMask::TRow& row = coverage.m_runs->Rows[static_cast<std::size_t>(y)];
        const std::uint8_t* values = coverage.m_runs->Values.data() + row.Values;
        auto clamped = [&](int x) { return std::clamp(x, first, end); };
        // The frame's pixels are opaque, so that weighted they are
        // premultiplied; where the body covers whole they go as they are.
        auto weighted = [&](int start, int stop, const std::uint8_t* cover) {
            // The loop is clipped to the part, but cover is indexed from the span's own start, so
            // a part that begins within the edge skips the values before it.
            for (int x = clamped(start); x < clamped(stop); ++x) {
                uint const c = cover[x - start];
                *to(x) = c == 255 ? from[x] : qPremultiply((from[x] & 0x00ffffffU) | (c << 24));
            }
        };
        // The spans meet end to end, so each pixel is written once, even in memory never cleared.
        // For a part from 10 to 30 and a row of 4, 7, 25, 28, pixels 10 to 25 are copied, 25 to 28
        // weighted and 28 to 30 zeroed.
        int const left = clamped(row.Left), right = clamped(row.Right);
        std::memset(to(first), 0, static_cast<std::size_t>(left - first) * sizeof(QRgb));
        weighted(row.Left, row.CoverLeft, values);
        int const coverLeft = clamped(row.CoverLeft), coverRight = clamped(row.CoverRight);
        std::memcpy(to(coverLeft), from + coverLeft, static_cast<std::size_t>(coverRight - coverLeft) * sizeof(QRgb));
        weighted(row.CoverRight, row.Right, values + (row.CoverLeft - row.Left));
        std::memset(to(right), 0, static_cast<std::size_t>(end - right) * sizeof(QRgb));
    }
}

QImage CoveredPart(const QImage& frame, const TCoverageMask& coverage, const QRect& part)
{
    QImage result(part.size(), QImage::Format_ARGB32_Premultiplied);
    // An empty part, or no memory for the image, leaves it null, and it is returned so.
    if (!result.isNull())
        CopyCovered(frame, coverage, part, result.bits(), result.bytesPerLine());
    return result;
}

}
