// VelmorWidget's motion settings: their signals and refusals, a QEasingCurve
// of any type driving a move of a duration, a meter's swing told by
// needleMoved and needleArrived, and a QPropertyAnimation on value driving
// an unanimated needle frame by frame. Ticks and frames are driven by hand.

#include "ManualAnimationDriver.h"
#include "SignalLog.h"

#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using testsupport::Emission;
using testsupport::PropertyValues;
using testsupport::SignalLog;

namespace {

// Any animation still pending after the show is run out here, so the signals and ticks a test
// records later come from its own calls.
std::unique_ptr<VelmorWidget> ShownGauge()
{
    auto widget = std::make_unique<VelmorWidget>();
    widget->show();
    gauge::RunAnimationOut(VelmorWidgetTestAccess::Gauge(*widget));
    return widget;
}

// One call on a widget and the emissions it should cause. The refusal test reads an empty Expected
// as "only the signal's name is checked", while the first test compares the list as it stands.
struct SettingCase {
    const char* Name;
    std::function<void(VelmorWidget&)> Act;
    std::vector<Emission> Expected;
};

}

TEST(WidgetMotion, EachSettingEmitsItsSignalOnceAndTheSameAgainNothing)
{
    QEasingCurve const elastic(QEasingCurve::OutElastic);
    for (const SettingCase& c : std::initializer_list<SettingCase> {
             { "animationDuration", [](VelmorWidget& w) { w.setAnimationDuration(250); }, { { "animationDurationChanged", { 250 } } } },
             { "easingCurve", [&](VelmorWidget& w) { w.setEasingCurve(elastic); },
                 { { "easingCurveChanged", { QVariant::fromValue(elastic) } } } },
             { "meterMotion", [](VelmorWidget& w) { w.setMeterMotion(true); }, { { "meterMotionChanged", { true } } } },
             { "meterFrequency", [](VelmorWidget& w) { w.setMeterFrequency(0.5); }, { { "meterFrequencyChanged", { 0.5 } } } },
             { "meterDamping", [](VelmorWidget& w) { w.setMeterDamping(3); }, { { "meterDampingChanged", { 3.0 } } } },
         }) {
        auto widget = ShownGauge();
        // The log starts after the gauge is shown and at rest, so that showing it adds nothing to
        // the expected list.
        SignalLog log(*widget);
        c.Act(*widget);
        EXPECT_EQ(log.Take(), c.Expected) << c.Name;
        // The first Take emptied the log, so whatever it holds now came from this repeated call
        // with an equal value.
        c.Act(*widget);
        EXPECT_TRUE(log.Take().empty()) << c.Name;
    }
}

TEST(WidgetMotion, SettingsOutOfRangeAreRefusedAndChangeNothing)
{
    double const infinity = std::numeric_limits<double>::infinity();
    for (const SettingCase& c : std::initializer_list<SettingCase> {
             { "NegativeDuration", [](VelmorWidget& w) { w.setAnimationDuration(-1); },
                 { { "errorOccurred", { QString("AnimationDuration -1 is out of range; it is 0 (the fixed rate) to 60000 milliseconds") } } } },
             { "DurationBeyondAMinute", [](VelmorWidget& w) { w.setAnimationDuration(60001); }, {} },
             { "SlowFrequency", [](VelmorWidget& w) { w.setMeterFrequency(0.25); },
                 { { "errorOccurred", { QString("MeterFrequency 0.25 is out of range; it is 0.5 to 20 Hz") } } } },
             { "FastFrequency", [](VelmorWidget& w) { w.setMeterFrequency(50); }, {} },
             { "NaNFrequency", [](VelmorWidget& w) { w.setMeterFrequency(std::nan("")); }, {} },
             { "NoDamping", [](VelmorWidget& w) { w.setMeterDamping(0); },
                 { { "errorOccurred", { QString("MeterDamping 0 is out of range; it is 0.1 to 3") } } } },
             { "InfiniteDamping", [&](VelmorWidget& w) { w.setMeterDamping(infinity); }, {} },
             { "CurveOfNoNumber", [](VelmorWidget& w) {
                  // OutBack is the curve type shaped by its overshoot, as OutElastic below is by
                  // its amplitude; each case spoils one parameter of an otherwise ordinary curve.
                  QEasingCurve curve(QEasingCurve::OutBack);
                  curve.setOvershoot(std::nan(""));
                  w.setEasingCurve(curve);
              },
                 { { "errorOccurred", { QString("The easing curve's amplitude, overshoot and period must be finite numbers") } } } },
             { "CurveOfInfiniteAmplitude", [&](VelmorWidget& w) {
                  QEasingCurve curve(QEasingCurve::OutElastic);
                  curve.setAmplitude(infinity);
                  w.setEasingCurve(curve);
              },
                 {} },
         }) {
        auto widget = ShownGauge();
        widget->setValue(20);
        // Taken after the value is set and just before the refused call, so a difference found at
        // the end can only come from that call.
        QVariantMap const before = PropertyValues(*widget);
        SignalLog log(*widget);
        // This has to precede the call, since it covers a message yet to come. It covers one
        // message, so each case asks for it again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VelmorWidget: "));
        c.Act(*widget);
        std::vector<Emission> const emitted = log.Take();
        // Stops the test unless there is exactly one emission, because the next line reads the
        // first.
        ASSERT_EQ(emitted.size(), 1u) << c.Name;
        EXPECT_EQ(emitted[0].Name, "errorOccurred") << c.Name;
        if (!c.Expected.empty()) {
            EXPECT_EQ(emitted, c.Expected) << c.Name;
        }
        EXPECT_EQ(PropertyValues(*widget), before) << c.Name;
    }
}

TEST(WidgetMotion, AnyEasingCurveDrivesAMoveOfTheDuration)
{
    // OutElastic is none of the gauge's own curves: the widget hands Qt's
    // curve to the gauge, which follows it tick by tick.
    auto widget = ShownGauge();
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    QEasingCurve curve(QEasingCurve::OutElastic);
    curve.setAmplitude(1.2);
    curve.setPeriod(0.4);
    // With a resolution of 0 the needle takes fractional degrees, which the 1e-9 tolerance below
    // depends on.
    widget->setNeedleResolution(0);
    widget->setAnimationDuration(200);
    widget->setEasingCurve(curve);
    QSignalSpy arrived(widget.get(), &VelmorWidget::needleArrived);
    // On the 0 to 50 scale with its sweep of 270 degrees, 25 lies at 135, the factor applied to
    // the curve below.
    widget->setValue(25);
    std::vector<double> degrees;
    // The degrees are noted after each tick. The 200 ms take 20 ticks, so entry k belongs to
    // progress (k + 1) / 20; entry 4, for example, is the curve at 0.25.
    gauge::RunAnimationOut(gauge, [&] { degrees.push_back(gauge.NeedleDegrees()); });
    ASSERT_EQ(degrees.size(), 20u);
    // The last entry is left out because the move must end on exactly 135, which is checked
    // without a tolerance below. The others are capped at 270, the end of the scale, where an
    // overshooting needle is held.
    for (std::size_t k = 0; k + 1 < degrees.size(); ++k)
        EXPECT_NEAR(degrees[k], std::min(270.0, 135 * curve.valueForProgress((k + 1) / 20.0)), 1e-9) << k;
    EXPECT_GT(*std::max_element(degrees.begin(), degrees.end()), 135); // it overshoots
    EXPECT_EQ(degrees.back(), 135);
    EXPECT_EQ(arrived.count(), 1);

    // The linear curve again: the gauge's own, a straight line.
    widget->setEasingCurve(QEasingCurve());
    // The move back starts from rest at 135, so its first tick covers one twentieth of the way:
    // 6.75 degrees, down to 128.25.
    widget->setValue(0);
    gauge.AnimationTimer().Tick();
    EXPECT_NEAR(gauge.NeedleDegrees(), 135 - 135 / 20.0, 1e-9);
}

TEST(WidgetMotion, AMetersSwingIsToldOnceItRests)
{
    auto widget = ShownGauge();
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    widget->setMeterMotion(true);
    widget->setMeterFrequency(1);
    // A damping well below 1 lets the needle swing past its target and back, which the checks on
    // the peak and the dip need.
    widget->setMeterDamping(0.2);
    QSignalSpy moved(widget.get(), &VelmorWidget::needleMoved);
    QSignalSpy arrived(widget.get(), &VelmorWidget::needleArrived);
    widget->setValue(25);
    std::vector<int> told;
    // A tick may tell of no move, so the spy is checked before its newest emission is taken out.
    // The result is the number of ticks until the needle rests.
    int ticks = gauge::RunAnimationOut(gauge, [&] {
        if (!moved.isEmpty())
            told.push_back(moved.takeLast().at(0).toInt());
    });
    // The needle passes 135, turns back below it and settles there.
    EXPECT_GT(*std::max_element(told.begin(), told.end()), 170);
    // The dip is looked for only from the peak onwards. The needle rises from 0, so over the whole
    // list the early positions would meet the limit of 120 without any swing back.
    auto const peak = std::max_element(told.begin(), told.end());
    EXPECT_LT(*std::min_element(peak, told.end()), 120);
    EXPECT_GT(ticks, 100);
    EXPECT_EQ(widget->needlePosition(), 135);
    // Arrival is told once for the whole swing, not each time the needle crosses 135.
    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived.at(0).at(0).toInt(), 135);
}

TEST(WidgetMotion, APropertyAnimationOnValueDrivesAnUnanimatedNeedleFrameByFrame)
{
    // Declared before the widget and the animation, so it is destroyed after both.
    testsupport::TManualAnimationDriver driver;
    auto widget = ShownGauge();
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    // Without its own animation the gauge puts the needle at each value as it is set, so only the
    // property animation sets the pace.
    widget->setAnimated(false);
    widget->setNeedleResolution(0);
    QPropertyAnimation animation(widget.get(), "value");
    animation.setStartValue(0.0);
    animation.setEndValue(50.0);
    animation.setDuration(500);
    animation.setEasingCurve(QEasingCurve::InOutQuad);
    animation.start();
    // Qt starts the animations' timers from the event loop, one after the
    // other.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    int frames = 0;
    // A deep copy, so that painting the next frame cannot alter the picture it is compared with.
    QImage shown = gauge.FrameImage().Image().copy();
    while (animation.state() == QAbstractAnimation::Running) {
        driver.Advance(16);
        ++frames;
        // Each frame the needle points at the value the animation gave, and
        // the frame shows it.
        EXPECT_EQ(gauge.NeedleDegrees(), static_cast<double>(gauge::ValuePosition(widget->value(), 0, 50, 270))) << frames;
        // The gauge's own timer must stay off, or two animations would be moving the needle.
        EXPECT_FALSE(gauge.AnimationTimer().Enabled());
        // At either end of the scale a frame may look the same as the one before, so only values
        // in between must change the picture.
        if (widget->value() != 0 && widget->value() != 50) {
            EXPECT_NE(gauge.FrameImage().Image(), shown) << frames;
        }
        shown = gauge.FrameImage().Image().copy();
        // Ends the test if the animation never stops, as the loop has no other limit.
        ASSERT_LT(frames, 100);
    }
    // After 31 frames 496 ms have passed and the animation still runs; the 32nd brings it to 512,
    // past its end, where the value is held at 50.
    EXPECT_EQ(frames, 32); // 500 ms in frames of 16
    EXPECT_EQ(widget->value(), 50);
    EXPECT_EQ(gauge.NeedleDegrees(), 270);
}
