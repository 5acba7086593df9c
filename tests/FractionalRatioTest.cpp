// VelmorWidget paints every device pixel it covers, at any device pixel
// ratio (CTest runs it at 1.25, 1.5 and 1.75 too), and shows the gauge's
// frame pixel for pixel: opaque as it declares itself, and crisp.

#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

TEST(WidgetRatio, EveryDevicePixelIsPaintedAndTheFrameShowsPixelForPixel)
{
    QSize const sizes[] = { { 141, 141 }, { 197, 197 }, { 300, 197 }, { 197, 260 } };
    for (QSize const size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        VelmorWidget widget;
        widget.setAnimated(false);
        widget.setValue(20);
        widget.resize(size);
        widget.show();
        QCoreApplication::processEvents();
        double const ratio = widget.devicePixelRatioF();
        // The widget's device pixels, as Qt rounds them.
        QPixmap canvas(size * ratio);
        canvas.setDevicePixelRatio(ratio);
        QColor const unpainted(255, 0, 255);
        canvas.fill(unpainted);
        widget.render(&canvas);
        QImage const shot = canvas.toImage().convertToFormat(QImage::Format_RGB32);
        int missing = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                missing += shot.pixel(x, y) == unpainted.rgb();
        }
        EXPECT_EQ(missing, 0);
        // The square starts on a whole device pixel, centred.
        QImage const frame = VelmorWidgetTestAccess::Gauge(widget).FrameImage().Image().convertToFormat(QImage::Format_RGB32);
        int const left = std::max(0, int(std::floor((size.width() * ratio - frame.width()) / 2)));
        int const top = std::max(0, int(std::floor((size.height() * ratio - frame.height()) / 2)));
        EXPECT_EQ(shot.copy(left, top, frame.width(), frame.height()), frame);
    }
}

}
