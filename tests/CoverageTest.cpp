// The coverage mask a round body gives the front ends: kept as runs, it
// reads back every pixel as drawn, and masks a frame's parts as an 8-bit
// mask of the whole square does.

#include "host/Coverage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace {

// A drawing of coverage as the gauge makes it: each pixel's green channel.
QImage Drawing(int side, const std::function<int(int x, int y)>& cover)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int const c = cover(x, y);
            image.setPixel(x, y, qRgb(c, c, c));
        }
    }
    return image;
}

// A smooth disc filling the square, as a circle's coverage.
QImage Disc(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(0, 0, side, side));
    return image;
}

// A frame of distinct opaque pixels.
QImage Frame(int side)
{
    QImage frame(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            frame.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) * 5 % 256));
    }
    return frame;
}

}

TEST(CoverageMask, ReadsBackEveryPixelAndMasksPartsAsAWholeMaskWould)
{
    struct Row {
        const char* Name;
        QImage Drawn;
    };
    Row const rows[] = {
        { "smooth disc", Disc(141) },
        { "small smooth disc", Disc(9) },
        { "one pixel", Drawing(1, [](int, int) { return 200; }) },
        { "covered whole", Drawing(12, [](int, int) { return 255; }) },
        { "not covered", Drawing(12, [](int, int) { return 0; }) },
        // Two runs covered whole in a row, with gaps and partial pixels
        // between and beside them, rows empty and rows full.
        { "two runs", Drawing(16, [](int x, int y) {
              if (y % 4 == 0)
                  return 0;
              if (y % 4 == 1)
                  return 255;
              return (x >= 1 && x < 4) || (x >= 6 && x < 13) ? 255 : x * 16 % 256;
          }) },
        { "partial only", Drawing(10, [](int x, int y) { return (x * 31 + y * 17) % 255; }) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        int const side = row.Drawn.width();
        host::TCoverageMask const mask = host::TCoverageMask::FromDrawing(row.Drawn);
        ASSERT_FALSE(mask.isNull());
        EXPECT_EQ(mask.Side(), side);
        int wrong = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                wrong += mask.Value(x, y) != qGreen(row.Drawn.pixel(x, y));
        }
        EXPECT_EQ(wrong, 0);
        // Each part, whole or cut across the runs, comes out as each pixel
        // weighted by its coverage, premultiplied.
        QImage const frame = Frame(side);
        QRect const parts[] = { frame.rect(), QRect(0, 0, 1, 1), QRect(side / 2, side / 2, 1, 1),
            QRect(side / 3, 0, (side + 2) / 3, side), QRect(0, side / 4, side, 2), QRect(side - 1, 0, 1, side),
            QRect(1, 1, std::max(1, side - 2), std::max(1, side - 2)) };
        for (const QRect& wanted : parts) {
            // The small squares leave some parts of a size alone.
            QRect const part = wanted.intersected(frame.rect());
            if (part.isEmpty())
                continue;
            SCOPED_TRACE(testing::Message() << part.x() << "," << part.y() << " " << part.width() << "x" << part.height());
            QImage const masked = host::CoveredPart(frame, mask, part);
            ASSERT_EQ(masked.size(), part.size());
            int different = 0;
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    uint const c = qGreen(row.Drawn.pixel(x, y));
                    QRgb const expected = qPremultiply((frame.pixel(x, y) & 0x00ffffffU) | (c << 24));
                    auto const* shown = reinterpret_cast<const QRgb*>(masked.constScanLine(y - part.top()));
                    different += shown[x - part.left()] != expected;
                }
            }
            EXPECT_EQ(different, 0);
        }
    }
}

// A part is covered whole only where each of its pixels is, and on a disc a
// part along a row's run covered whole is, out to the run's ends, beyond the
// square inside the disc; a null mask covers everything.
TEST(CoverageMask, CoversWholeOnlyAPartWhosePixelsAreAllCovered)
{
    EXPECT_TRUE(host::TCoverageMask().CoversWhole(QRect(0, 0, 5, 5)));
    QImage const drawings[] = { Disc(141), Disc(9), Drawing(16, [](int x, int y) {
        return y % 3 == 0 ? 255 : (x >= 1 && x < 4) || (x >= 6 && x < 13) ? 255 : x * 16 % 256;
    }) };
    for (const QImage& drawn : drawings) {
        int const side = drawn.width();
        SCOPED_TRACE(side);
        host::TCoverageMask const mask = host::TCoverageMask::FromDrawing(drawn);
        int wrong = 0;
        for (int y = 0; y < side; y += 2) {
            for (int x = 0; x < side; x += 2) {
                for (int const extent : { 1, 3, 8, 30 }) {
                    QRect const part = QRect(x, y, extent, extent).intersected(QRect(0, 0, side, side));
                    bool whole = true;
                    for (int v = part.top(); v <= part.bottom(); ++v) {
                        for (int u = part.left(); u <= part.right(); ++u)
                            whole = whole && qGreen(drawn.pixel(u, v)) == 255;
                    }
                    wrong += mask.CoversWhole(part) && !whole;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_FALSE(mask.CoversWhole(QRect(0, side, 1, 1)));
        EXPECT_FALSE(mask.CoversWhole(QRect(0, -1, 1, 1)));
    }
    // A row of the disc a quarter of the way down: its run reaches beyond
    // the centred square covered whole.
    QImage const disc = Disc(141);
    host::TCoverageMask const mask = host::TCoverageMask::FromDrawing(disc);
    int const y = 141 / 4;
    int first = 0;
    while (qGreen(disc.pixel(first, y)) != 255)
        ++first;
    int end = first;
    while (end < 141 && qGreen(disc.pixel(end, y)) == 255)
        ++end;
    EXPECT_TRUE(mask.CoversWhole(QRect(first, y, end - first, 1)));
    EXPECT_FALSE(mask.CoversWhole(QRect(first - 1, y, end - first, 1)));
    EXPECT_FALSE(mask.CoversWhole(QRect(first, y, end - first + 1, 1)));
}
