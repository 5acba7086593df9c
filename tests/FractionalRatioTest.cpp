// VelmorWidget at any device pixel ratio (CTest runs it at 1.25, 1.5 and
// 1.75 too): it paints every device pixel of its square and shows the
// gauge's frame there pixel for pixel, crisp; beside the square and outside
// a round body it shows what lies beneath it.

#include "Composite.h"
#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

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
        QColor const beneath(255, 0, 255);
        canvas.fill(beneath);
        widget.render(&canvas, {}, {}, QWidget::DrawChildren);
        QImage const shot = canvas.toImage().convertToFormat(QImage::Format_RGB32);
        // The square starts on a whole device pixel, centred.
        QImage const frame = VelmorWidgetTestAccess::Gauge(widget).FrameImage().Image().convertToFormat(QImage::Format_RGB32);
        int const left = std::max(0, int(std::floor((size.width() * ratio - frame.width()) / 2)));
        int const top = std::max(0, int(std::floor((size.height() * ratio - frame.height()) / 2)));
        QRect const square(left, top, frame.width(), frame.height());
        EXPECT_EQ(shot.copy(square), frame);
        int painted = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                painted += !square.contains(x, y) && shot.pixel(x, y) != beneath.rgb();
        }
        EXPECT_EQ(painted, 0);
    }
}

// A window that paints a colour of its own, not its palette's, under its
// gauges.
class TBackground : public QWidget {
public:
    static constexpr QRgb Colour = qRgb(200, 40, 160);

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(Colour)); }
};

TEST(WidgetRatio, MarginsAndARoundBodysCornersShowWhatLiesBeneath)
{
    // Through the window's own repaints, the needle's steps included: on the
    // offscreen platform a screen's grab is the window's backing store, in
    // device pixels at a ratio of 1. At another ratio the window is painted
    // anew for the look.
    TBackground window;
    window.resize(420, 220);
    auto* round = new VelmorWidget(&window);
    round->setGeometry(0, 0, 200, 200);
    round->setBodyType(VelmorWidget::Circle);
    auto* wide = new VelmorWidget(&window);
    wide->setGeometry(210, 0, 200, 150);
    for (VelmorWidget* gauge : { round, wide })
        gauge->setAnimated(false);
    window.show();
    QCoreApplication::processEvents();
    double const ratio = window.devicePixelRatioF();
    // Steps that take the needle past the circle's edge and back.
    for (double const value : { 0.0, 12.5, 25.0, 37.5, 50.0, 3.0 }) {
        round->setValue(value);
        wide->setValue(value);
        QCoreApplication::processEvents();
        QPixmap const grab = ratio == 1 ? window.screen()->grabWindow(window.winId()) : window.grab();
        QImage const shot = grab.toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull());
        struct {
            VelmorWidget* Gauge;
            const char* Name;
        } const shown[] = { { round, "round" }, { wide, "wide" } };
        for (auto const& [gauge, name] : shown) {
            SCOPED_TRACE(testing::Message() << name << " at " << value);
            VelmorWidgetPrivate& host = VelmorWidgetPrivate::Of(*gauge);
            QImage const frame = host.Gauge().FrameImage().Image();
            QRectF const area = host.GaugeRect().translated(gauge->pos());
            QPoint const at(int(std::lround(area.left() * ratio)), int(std::lround(area.top() * ratio)));
            EXPECT_EQ(testsupport::MismatchesOver(shot, at, frame, host.Coverage(), QColor(TBackground::Colour)), 0);
            // Beside the square, the window beneath.
            QRect const device = QRectF(QPointF(gauge->pos()) * ratio, QSizeF(gauge->size()) * ratio).toAlignedRect();
            int painted = 0;
            for (int y = device.top(); y <= device.bottom(); ++y) {
                for (int x = device.left(); x <= device.right(); ++x)
                    painted += !QRect(at, frame.size()).contains(x, y) && shot.pixel(x, y) != TBackground::Colour;
            }
            EXPECT_EQ(painted, 0);
        }
    }
    // The round body leaves its corners to what lies beneath; the other
    // fills its square, and only a square that fills the widget makes it
    // opaque.
    EXPECT_FALSE(VelmorWidgetPrivate::Of(*round).Coverage().isNull());
    EXPECT_TRUE(VelmorWidgetPrivate::Of(*wide).Coverage().isNull());
    EXPECT_FALSE(round->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(wide->testAttribute(Qt::WA_OpaquePaintEvent));
    wide->resize(200, 200);
    EXPECT_TRUE(wide->testAttribute(Qt::WA_OpaquePaintEvent));
}

}
