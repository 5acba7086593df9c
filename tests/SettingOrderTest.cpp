// VelmorWidget's scale set in the orders form tools use: Designer's
// property editor (one property, then the event loop), uic's generated code
// (value first, then the limits), and the reverse. A scale that cannot be
// drawn on the way is held as asked, and reported only if it still cannot be
// drawn when control returns to the event loop.

#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<VelmorWidget> RestingGauge()
{
    auto widget = std::make_unique<VelmorWidget>();
    widget->setAnimated(false);
    return widget;
}

struct OrderCase {
    const char* Name;
    // Each step runs, then the event loop, as a form tool's steps do.
    std::vector<std::function<void(VelmorWidget&)>> Steps;
    double Value, ScaleMin, ScaleMax, MajorStep;
    int Errors;
};

class SettingOrders : public testing::TestWithParam<OrderCase> { };

TEST_P(SettingOrders, ReachTheSameScale)
{
    // From the defaults, 0 … 50 by 10 and 1.
    auto widget = RestingGauge();
    QSignalSpy errors(widget.get(), &VelmorWidget::errorOccurred);
    if (GetParam().Errors > 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VelmorWidget: "));
    for (const auto& step : GetParam().Steps) {
        step(*widget);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(widget->value(), GetParam().Value);
    EXPECT_EQ(widget->scaleMin(), GetParam().ScaleMin);
    EXPECT_EQ(widget->scaleMax(), GetParam().ScaleMax);
    EXPECT_EQ(widget->majorStep(), GetParam().MajorStep);
    EXPECT_EQ(errors.count(), GetParam().Errors);
    // The gauge draws what the settings say.
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    EXPECT_EQ(gauge.ScaleMin(), GetParam().ScaleMin);
    EXPECT_EQ(gauge.ScaleMax(), GetParam().ScaleMax);
}

INSTANTIATE_TEST_SUITE_P(VelmorWidget, SettingOrders,
    testing::Values(
        // Designer: the lower limit onto the upper one is held, told once
        // the editor returns to the event loop, and made good by the next.
        OrderCase { "DesignerMinimumFirst",
            { [](VelmorWidget& w) { w.setScaleMin(50); }, [](VelmorWidget& w) { w.setScaleMax(60); } }, 50, 50, 60,
            10, 1 },
        OrderCase { "DesignerMaximumFirst",
            { [](VelmorWidget& w) { w.setScaleMax(60); }, [](VelmorWidget& w) { w.setScaleMin(50); } }, 50, 50, 60,
            10, 0 },
        // uic: every setting of a form in one go, the value first.
        OrderCase { "Uic",
            { [](VelmorWidget& w) {
                w.setValue(55);
                w.setScaleMin(50);
                w.setScaleMax(60);
                w.setMajorStep(2);
            } },
            55, 50, 60, 2, 0 },
        OrderCase { "UicReversed",
            { [](VelmorWidget& w) {
                w.setMajorStep(2);
                w.setScaleMax(60);
                w.setScaleMin(50);
                w.setValue(55);
            } },
            55, 50, 60, 2, 0 },
        // A downward scale passes through no undrawable state; its values
        // all end at its start, as the classic gauge's do.
        OrderCase { "Downward",
            { [](VelmorWidget& w) {
                w.setScaleMin(100);
                w.setScaleMax(0);
                w.setValue(30);
            } },
            100, 100, 0, 10, 0 }),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.Name); });

struct HeldCase {
    const char* Name;
    std::function<void(VelmorWidget&)> Hold;
    std::function<void(VelmorWidget&)> MakeGood;
};

class HeldScales : public testing::TestWithParam<HeldCase> { };

TEST_P(HeldScales, ShowTheLastPictureUntilMadeGood)
{
    auto widget = RestingGauge();
    widget->setValue(20);
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    QImage const picture = gauge.FrameImage().Image().copy();
    QSignalSpy errors(widget.get(), &VelmorWidget::errorOccurred);
    QSignalSpy ranges(widget.get(), &VelmorWidget::rangeChanged);
    GetParam().Hold(*widget);
    // Held, not refused: nothing is told before the event loop, and the
    // picture stays.
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(gauge.FrameImage().Image(), picture);
    EXPECT_EQ(widget->value(), 20);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VelmorWidget: .*until the scale can be drawn"));
    QCoreApplication::processEvents();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(gauge.FrameImage().Image(), picture);
    // Still held, and told again only after a later change.
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.count(), 1);
    GetParam().MakeGood(*widget);
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.count(), 1);
    EXPECT_NE(gauge.FrameImage().Image(), picture);
    EXPECT_EQ(gauge.ScaleMin(), widget->scaleMin());
    EXPECT_EQ(gauge.ScaleMax(), widget->scaleMax());
    EXPECT_EQ(gauge.GratingPeriodSupplementary(), widget->minorStep());
    EXPECT_EQ(widget->value(), 20);
}

INSTANTIATE_TEST_SUITE_P(VelmorWidget, HeldScales,
    testing::Values(HeldCase { "EqualLimits", [](VelmorWidget& w) { w.setRange(7, 7); },
                        [](VelmorWidget& w) { w.setScaleMax(70); } },
        // Far more divisions than a count can hold.
        HeldCase { "StepTooSmallForTheRange", [](VelmorWidget& w) { w.setMinorStep(1e-300); },
            [](VelmorWidget& w) { w.setMinorStep(2); } }),
    [](const testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.Name); });

TEST(VelmorWidget, DeletedWhileTheEventLoopIsAwayTellsNothing)
{
    // The report of a held scale goes with the widget.
    auto widget = RestingGauge();
    widget->setScaleMin(50);
    widget.reset();
    QCoreApplication::processEvents();
}

}
