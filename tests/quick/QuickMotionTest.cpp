// VelmorGauge's motion in QML: easingCurve written with QML's Easing types
// drives a move of a duration, a meter's settings are refused as the other
// settings are, and a Behavior on value drives an unanimated needle frame by
// frame. Ticks and animation frames are driven by hand.

#include "ManualAnimationDriver.h"
#include "QuickGaugeTest.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <vector>

using quicktest::QuickGauge;

TEST_F(QuickGauge, EasingCurveTakesQmlsEasingTypesAndDrivesTheMove)
{
    Make("animationDuration: 100; needleResolution: 0; easingCurve.type: Easing.OutBack; easingCurve.overshoot: 3");
    EXPECT_EQ(item->easingCurve().type(), QEasingCurve::OutBack);
    EXPECT_EQ(item->easingCurve().overshoot(), 3);
    gauge::RunAnimationOut(Gauge());
    item->setValue(25);
    std::vector<double> degrees;
    gauge::RunAnimationOut(Gauge(), [&] { degrees.push_back(Gauge().NeedleDegrees()); });
    ASSERT_EQ(degrees.size(), 10u);
    QEasingCurve expected(QEasingCurve::OutBack);
    expected.setOvershoot(3);
    for (std::size_t k = 0; k + 1 < degrees.size(); ++k)
        EXPECT_NEAR(degrees[k], 135 * expected.valueForProgress((k + 1) / 10.0), 1e-9) << k;
    EXPECT_GT(*std::max_element(degrees.begin(), degrees.end()), 135);
    EXPECT_EQ(degrees.back(), 135);

    // A new type from QML later: the signal, and the new curve's first step.
    QSignalSpy changed(item.get(), &VelmorGauge::easingCurveChanged);
    QQmlProperty::write(item.get(), "easingCurve", QVariant::fromValue(QEasingCurve(QEasingCurve::InQuad)));
    EXPECT_EQ(changed.count(), 1);
    item->setValue(0);
    Gauge().AnimationTimer().Tick();
    EXPECT_NEAR(Gauge().NeedleDegrees(), 135 - 135 * 0.01, 1e-9);
}

TEST_F(QuickGauge, AMetersSettingsOutOfRangeAreRefused)
{
    Make("meterMotion: true; meterFrequency: 5; meterDamping: 0.8");
    EXPECT_TRUE(item->meterMotion());
    EXPECT_EQ(item->meterFrequency(), 5);
    EXPECT_EQ(item->meterDamping(), 0.8);
    QSignalSpy errors(item.get(), &VelmorGauge::errorOccurred);
    QTest::ignoreMessage(QtWarningMsg, "VelmorGauge: MeterFrequency 40 is out of range; it is 0.5 to 20 Hz");
    item->setProperty("meterFrequency", 40);
    QTest::ignoreMessage(QtWarningMsg, "VelmorGauge: MeterDamping 0 is out of range; it is 0.1 to 3");
    item->setProperty("meterDamping", 0);
    QTest::ignoreMessage(QtWarningMsg,
        "VelmorGauge: AnimationDuration -5 is out of range; it is 0 (the fixed rate) to 60000 milliseconds");
    item->setProperty("animationDuration", -5);
    EXPECT_EQ(errors.count(), 3);
    EXPECT_EQ(item->meterFrequency(), 5);
    EXPECT_EQ(item->meterDamping(), 0.8);
    EXPECT_EQ(item->animationDuration(), 0);
    // The swing it keeps: at 5 Hz, critically damped nearly, it rests on 54.
    gauge::RunAnimationOut(Gauge());
    item->setValue(10);
    EXPECT_LT(gauge::RunAnimationOut(Gauge()), 100);
    EXPECT_EQ(item->needlePosition(), 54);
}

TEST_F(QuickGauge, ABehaviorOnValueDrivesAnUnanimatedNeedleFrameByFrame)
{
    testsupport::TManualAnimationDriver driver;
    Make("animated: false; needleResolution: 0; Behavior on value { NumberAnimation { duration: 400 } }");
    QImage shown = Gauge().FrameImage().Image().copy();
    // Written as QML writes it, through the Behavior.
    item->setProperty("value", 50);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    int frames = 0;
    double last = 0;
    while (item->value() < 50) {
        driver.Advance(16);
        ++frames;
        ASSERT_LT(frames, 100);
        // Each frame the needle points at the value the animation gave,
        // the value only grows, and the frame shows the needle anew.
        EXPECT_EQ(Gauge().NeedleDegrees(), static_cast<double>(gauge::ValuePosition(item->value(), 0, 50, 270))) << frames;
        EXPECT_GT(item->value(), last) << frames;
        EXPECT_NE(Gauge().FrameImage().Image(), shown) << frames;
        EXPECT_FALSE(Gauge().AnimationTimer().Enabled());
        last = item->value();
        shown = Gauge().FrameImage().Image().copy();
    }
    EXPECT_EQ(frames, 25); // 400 ms in frames of 16
    EXPECT_EQ(Gauge().NeedleDegrees(), 270);
}
