// A widget or QML item made when the image memory is used up: no exception
// leaves its constructor (which would end a QML program); the face it could
// not draw is reported, and drawn at the first change that finds memory.

#include "QuickGaugeTest.h"

#include "classlib/graphics/ImageMemory.h"
#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cstdint>
#include <memory>

namespace {

using classlib::TImageMemory;
using quicktest::QuickGauge;

// No image memory beyond what is in use, until the scope ends.
class ExhaustedImageMemory {
public:
    ExhaustedImageMemory() : m_saved(TImageMemory::SetBudget(TImageMemory::InUse())) { }
    ~ExhaustedImageMemory() { TImageMemory::SetBudget(m_saved); }
    ExhaustedImageMemory(const ExhaustedImageMemory&) = delete;
    ExhaustedImageMemory& operator=(const ExhaustedImageMemory&) = delete;

private:
    std::int64_t m_saved;
};

TEST(OutOfImageMemory, AWidgetIsMadeReportedAndDrawsOnceThereIsMemory)
{
    std::unique_ptr<VelmorWidget> widget;
    {
        ExhaustedImageMemory const exhausted;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VelmorWidget: Out of image memory"));
        widget = std::make_unique<VelmorWidget>();
        widget->setAnimated(false);
        widget->setValue(20);
        EXPECT_EQ(widget->value(), 20);
        EXPECT_TRUE(VelmorWidgetTestAccess::Gauge(*widget).FrameImage().Image().isNull());
        // It paints the window's colour meanwhile.
        QImage const blank = widget->grab().toImage();
        EXPECT_EQ(blank.pixelColor(100, 100), widget->palette().color(QPalette::Window));
    }
    widget->resize(150, 150);
    widget->show();
    QCoreApplication::processEvents();
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    EXPECT_EQ(gauge.FrameImage().Width(), 150);
    EXPECT_EQ(gauge.Value(), 20);
}

TEST_F(QuickGauge, AnItemIsMadeReportedAndDrawsOnceThereIsMemory)
{
    {
        ExhaustedImageMemory const exhausted;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VelmorGauge: Out of image memory"));
        Make("animated: false; value: 20", { 150, 150 });
        EXPECT_TRUE(Gauge().FrameImage().Image().isNull());
        // The window renders without the gauge's node.
        Shot();
    }
    item->setSize({ 120, 120 });
    EXPECT_EQ(Gauge().FrameImage().Width(), 120);
    EXPECT_EQ(Shot().copy(item->gaugeRect().toRect()), Gauge().FrameImage().Image().convertToFormat(QImage::Format_RGB32));
}

}
