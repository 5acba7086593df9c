// Motion beyond the classic fixed rate: the easing curves against Qt's, a
// move of a given duration, a moving-coil meter's overshoot and settling,
// new values mid-move, the scale's stops, the settings' limits and their
// text in form descriptions. The ticks are driven by hand.

#include "TestSupport.h"

#include "classlib/forms/PropertyText.h"

#include <QEasingCurve>
#include <QImage>

#include <cmath>
#include <numbers>
#include <vector>

using namespace classlib;
using namespace gauge;
using testsupport::GaugeTest;
using testsupport::MessageOf;

namespace {

// The needle's exact position after each tick until it rests.
std::vector<double> Degrees(TVelmor& gauge)
{
    std::vector<double> degrees;
    RunAnimationOut(gauge, [&] { degrees.push_back(gauge.NeedleDegrees()); });
    return degrees;
}

// Each position of actual within 1e-9 degrees of expected's.
void ExpectPositions(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << "tick " << k + 1;
}

// The closed-form step response of a damped oscillator below critical
// damping, from rest at 0 towards target, t seconds after the step.
double Underdamped(double target, double frequency, double damping, double t)
{
    double const omega = 2 * std::numbers::pi * frequency;
    double const omegaD = omega * std::sqrt(1 - damping * damping);
    return target * (1 - std::exp(-damping * omega * t) * (std::cos(omegaD * t) + damping * omega / omegaD * std::sin(omegaD * t)));
}

}

TEST(MotionCurves, EachCurveIsQtsCurveOfTheSameName)
{
    QEasingCurve::Type const types[] = { QEasingCurve::Linear, QEasingCurve::InQuad, QEasingCurve::OutQuad, QEasingCurve::InOutQuad,
        QEasingCurve::InCubic, QEasingCurve::OutCubic, QEasingCurve::InOutCubic, QEasingCurve::InSine, QEasingCurve::OutSine,
        QEasingCurve::InOutSine, QEasingCurve::OutBack };
    static_assert(std::size(types) == EasingCurveNames.size());
    for (std::size_t curve = 0; curve < EasingCurveNames.size(); ++curve) {
        SCOPED_TRACE(std::string(EasingCurveNames[curve]));
        QEasingCurve const qt(types[curve]);
        for (int step = 0; step <= 20; ++step) {
            double const t = step / 20.0;
            EXPECT_NEAR(EasedProgress(static_cast<TEasingCurve>(curve), t), qt.valueForProgress(t), 1e-12) << t;
        }
        // The ends exactly, and times beyond them taken as the ends.
        EXPECT_EQ(EasedProgress(static_cast<TEasingCurve>(curve), 0), 0);
        EXPECT_EQ(EasedProgress(static_cast<TEasingCurve>(curve), 1), 1);
        EXPECT_EQ(EasedProgress(static_cast<TEasingCurve>(curve), -0.5), 0);
        EXPECT_EQ(EasedProgress(static_cast<TEasingCurve>(curve), 1.5), 1);
    }
    // A move's ticks: the duration rounded up to whole ticks, at least one.
    for (auto [duration, ticks] : { std::pair { 1, 1 }, { 10, 1 }, { 11, 2 }, { 95, 10 }, { 100, 10 }, { 60000, 6000 } })
        EXPECT_EQ(MoveTicks(duration), ticks) << duration;
}

TEST_F(GaugeTest, AnEasedMoveTakesItsDurationWhateverItsDistance)
{
    Configure({ { "AnimationDuration", "100" }, { "EasingCurve", "ecOutQuad" }, { "NeedleResolution", "0" } });
    // 0 → 270 degrees in ten ticks: 270 × (1 − (1 − k/10)²).
    Gauge->SetValue(50);
    std::vector<double> const sweep = Degrees(*Gauge);
    ExpectPositions(sweep, { 51.3, 97.2, 137.7, 172.8, 202.5, 226.8, 245.7, 259.2, 267.3, 270 });
    EXPECT_EQ(sweep.back(), 270);
    EXPECT_TRUE(Gauge->Rising());
    EXPECT_EQ(Gauge->NeedleDegrees(), Gauge->TargetDegrees());

    // Any distance, up or down, in whole resolutions or not: ten ticks, the
    // last exactly on the target, the others between the ends.
    struct Case {
        double Resolution, From, To;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 0, 0, 0.01 }, { 0, 50, 13.37 }, { 1, 0, 0.2 }, { 1, 0, 30 }, { 1, 30, 29.8 }, { 0.5, 0, 50 } }) {
        SCOPED_TRACE(testing::Message() << c.Resolution << ": " << c.From << " to " << c.To);
        Gauge->SetNeedleResolution(c.Resolution);
        Gauge->SetEnableAnimation(false);
        Gauge->SetValue(c.From);
        Gauge->SetEnableAnimation(true);
        double const from = Gauge->NeedleDegrees();
        Gauge->SetValue(c.To);
        double const to = Gauge->TargetDegrees();
        if (to == from) {
            EXPECT_FALSE(Gauge->AnimationTimer().Enabled()); // nothing to move
            continue;
        }
        std::vector<double> const degrees = Degrees(*Gauge);
        ASSERT_EQ(degrees.size(), 10u);
        EXPECT_EQ(degrees.back(), to);
        for (double position : degrees) {
            EXPECT_GE(position, std::min(from, to));
            EXPECT_LE(position, std::max(from, to));
            if (c.Resolution > 0) {
                EXPECT_EQ(std::remainder(position, c.Resolution), 0) << position;
            }
        }
        EXPECT_EQ(Gauge->Rising(), to > from);
    }
}

TEST_F(GaugeTest, AnEasedMoveAtTheClassicResolutionAndOneThatOvershoots)
{
    // Whole degrees: 0 → 162 over 50 ms, linear.
    Configure({ { "AnimationDuration", "50" } });
    Gauge->SetValue(30);
    EXPECT_EQ(testsupport::Positions(*Gauge), (std::vector<int> { 32, 65, 97, 130, 162 }));
    // ecOutBack passes the target and comes back, but never leaves the
    // scale: 162 → 270 pins at the end.
    Configure({ { "EasingCurve", "ecOutBack" } });
    Gauge->SetValue(40);
    std::vector<int> const back = testsupport::Positions(*Gauge);
    EXPECT_EQ(back, (std::vector<int> { 200, 218, 221, 219, 216 }));
    Gauge->SetValue(50);
    for (int position : testsupport::Positions(*Gauge))
        EXPECT_LE(position, 270);
    EXPECT_EQ(Gauge->CurrentPos(), 270);
}

TEST_F(GaugeTest, ANewValueMidMoveStartsANewMoveFromWhereTheNeedleStands)
{
    Configure({ { "AnimationDuration", "100" }, { "NeedleResolution", "0" } });
    Gauge->SetValue(50);
    for (int i = 0; i < 4; ++i)
        Gauge->AnimationTimer().Tick();
    EXPECT_DOUBLE_EQ(Gauge->NeedleDegrees(), 108);
    // The same target again goes on with the move.
    Gauge->SetValue(50);
    Gauge->AnimationTimer().Tick();
    EXPECT_DOUBLE_EQ(Gauge->NeedleDegrees(), 135);
    // A new one: ten ticks from 135 down to 54, with no jump.
    Gauge->SetValue(10);
    EXPECT_DOUBLE_EQ(Gauge->NeedleDegrees(), 135);
    std::vector<double> const degrees = Degrees(*Gauge);
    ASSERT_EQ(degrees.size(), 10u);
    for (std::size_t k = 0; k < degrees.size(); ++k)
        EXPECT_NEAR(degrees[k], 135 - 81 * (k + 1) / 10.0, 1e-9) << k;
    EXPECT_EQ(degrees.back(), 54);
    EXPECT_FALSE(Gauge->Rising());

    // An easing function of the program's own takes the curve's place; a
    // result that is no number counts as the time.
    Gauge->SetEasingFunction([](double t) { return t < 0.5 ? std::nan("") : t * t; });
    Gauge->SetValue(0);
    std::vector<double> const own = Degrees(*Gauge);
    ASSERT_EQ(own.size(), 10u);
    EXPECT_NEAR(own[0], 54 - 54 * 0.1, 1e-9);
    EXPECT_NEAR(own[5], 54 - 54 * 0.36, 1e-9);
    EXPECT_EQ(own.back(), 0);
}

TEST_F(GaugeTest, AMeterNeedleOvershootsAndSettlesOnTheTarget)
{
    Configure({ { "MeterMotion", "true" }, { "NeedleResolution", "0" } });
    Gauge->SetValue(25); // 135 degrees, at 2 Hz and a damping of 0.5
    std::vector<double> const degrees = Degrees(*Gauge);
    // Each tick is the exact response of the oscillator, until it rests.
    ASSERT_GT(degrees.size(), 100u);
    for (std::size_t k = 0; k + 1 < degrees.size(); ++k)
        ASSERT_NEAR(degrees[k], Underdamped(135, 2, 0.5, (k + 1) * 0.01), 1e-9) << k;
    // The trace, every tenth tick: up past the target by 16 %, back below
    // it, and settling.
    std::vector<double> every;
    for (std::size_t k = 9; k < degrees.size(); k += 10)
        every.push_back(std::round(degrees[k] * 10) / 10);
    every.resize(12);
    EXPECT_EQ(every, (std::vector<double> { 64.7, 138.6, 156.8, 144.8, 133.6, 131.5, 133.7, 135.3, 135.5, 135.2, 134.9, 134.9 }));
    auto const peak = std::max_element(degrees.begin(), degrees.end());
    EXPECT_NEAR(*peak, 135 * (1 + std::exp(-std::numbers::pi * 0.5 / std::sqrt(0.75))), 0.1);
    EXPECT_EQ(peak - degrees.begin(), 28); // at half the damped period, 0.289 s
    // It rests exactly on the target, after 1.33 s.
    EXPECT_EQ(degrees.size(), 133u);
    EXPECT_EQ(degrees.back(), 135);
    EXPECT_FALSE(Gauge->AnimationTimer().Enabled());
    EXPECT_EQ(Gauge->NeedleSpeed(), 0);

    // At the classic resolution the same swing is drawn in whole degrees.
    Configure({ { "NeedleResolution", "1" } });
    Gauge->SetValue(0);
    for (double position : Degrees(*Gauge))
        EXPECT_EQ(position, std::round(position));
    EXPECT_EQ(Gauge->CurrentPos(), 0);
}

TEST_F(GaugeTest, ANewValueMidSwingContinuesFromThePositionAndTheSpeed)
{
    Configure({ { "MeterMotion", "true" }, { "MeterFrequency", "1.5" }, { "MeterDamping", "0.3" }, { "NeedleResolution", "0" } });
    Gauge->SetValue(40);
    for (int i = 0; i < 15; ++i)
        Gauge->AnimationTimer().Tick();
    TMeterState const before { Gauge->NeedleDegrees(), Gauge->NeedleSpeed() };
    ASSERT_GT(before.Speed, 100);
    Gauge->SetValue(10);
    // Nothing jumps as the value comes, and the next tick is the response
    // from the same state towards the new target.
    EXPECT_EQ(Gauge->NeedleDegrees(), before.Position);
    EXPECT_EQ(Gauge->NeedleSpeed(), before.Speed);
    Gauge->AnimationTimer().Tick();
    TMeterState const next = TMeterResponse(1.5, 0.3).Step(before, 54);
    EXPECT_DOUBLE_EQ(Gauge->NeedleDegrees(), next.Position);
    EXPECT_DOUBLE_EQ(Gauge->NeedleSpeed(), next.Speed);
    EXPECT_GT(Gauge->NeedleDegrees(), before.Position); // still rising: it carries on
    // From there on no tick moves further than its speeds allow: the
    // needle's path stays smooth.
    TMeterState last { Gauge->NeedleDegrees(), Gauge->NeedleSpeed() };
    RunAnimationOut(*Gauge, [&] {
        double const bound = 1.2 * std::max(std::abs(last.Speed), std::abs(Gauge->NeedleSpeed())) * MotionTick + 0.05;
        EXPECT_LE(std::abs(Gauge->NeedleDegrees() - last.Position), bound);
        last = { Gauge->NeedleDegrees(), Gauge->NeedleSpeed() };
    });
    EXPECT_EQ(Gauge->NeedleDegrees(), 54);

    // Settings changed mid-swing go on from the needle's state too.
    Gauge->SetValue(50);
    Gauge->AnimationTimer().Tick();
    TMeterState const state { Gauge->NeedleDegrees(), Gauge->NeedleSpeed() };
    Gauge->SetMeterDamping(1);
    Gauge->AnimationTimer().Tick();
    EXPECT_DOUBLE_EQ(Gauge->NeedleDegrees(), TMeterResponse(1.5, 1).Step(state, 270).Position);
}

TEST_F(GaugeTest, TheScalesEndsStopAMeterNeedle)
{
    Configure({ { "MeterMotion", "true" }, { "MeterDamping", "0.2" }, { "NeedleResolution", "0" } });
    Gauge->SetValue(50);
    std::vector<double> const up = Degrees(*Gauge);
    // It reaches the end, rests against it and settles there at once.
    EXPECT_EQ(*std::max_element(up.begin(), up.end()), 270);
    EXPECT_EQ(up.back(), 270);
    EXPECT_LT(up.size(), 40u);
    Gauge->SetValue(0);
    std::vector<double> const down = Degrees(*Gauge);
    EXPECT_EQ(*std::min_element(down.begin(), down.end()), 0);
    EXPECT_EQ(down.back(), 0);
}

TEST_F(GaugeTest, TheSlowestMetersRestWithinAMinute)
{
    struct Case {
        double Frequency, Damping;
    };
    for (const Case& c : std::initializer_list<Case> { { TVelmor::MinMeterFrequency, TVelmor::MinMeterDamping },
             { TVelmor::MinMeterFrequency, TVelmor::MaxMeterDamping }, { TVelmor::MaxMeterFrequency, TVelmor::MinMeterDamping },
             { TVelmor::MaxMeterFrequency, TVelmor::MaxMeterDamping }, { 3, 1 } }) {
        SCOPED_TRACE(testing::Message() << c.Frequency << " Hz, " << c.Damping);
        Gauge->SetMeterMotion(true);
        Gauge->SetMeterFrequency(c.Frequency);
        Gauge->SetMeterDamping(c.Damping);
        Gauge->SetNeedleResolution(0);
        for (double value : { 49.99, 0.01 }) {
            Gauge->SetValue(value);
            int const ticks = RunAnimationOut(*Gauge);
            EXPECT_LE(ticks, 6000);
            EXPECT_FALSE(Gauge->AnimationTimer().Enabled());
            EXPECT_EQ(Gauge->NeedleDegrees(), Gauge->TargetDegrees());
        }
    }
}

TEST(MotionCurves, FinishingAMoveEndsWhereTheTicksEnd)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<const char*, const char*>> Settings;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "Eased", { { "AnimationDuration", "250" }, { "EasingCurve", "ecInOutCubic" } } },
             { "Meter", { { "MeterMotion", "true" }, { "NeedleResolution", "0.25" } } },
         }) {
        TWinControl window(nullptr);
        auto* ticked = new TVelmor(&window);
        auto* finished = new TVelmor(&window);
        for (TVelmor* gauge : { ticked, finished }) {
            gauge->SetParent(&window);
            RunAnimationOut(*gauge);
            for (const auto& [name, value] : c.Settings)
                AssignProperty(*gauge, name, value);
            gauge->SetValue(44);
            for (int i = 0; i < 7; ++i)
                gauge->AnimationTimer().Tick();
            gauge->SetValue(3);
        }
        int const ticks = RunAnimationOut(*ticked);
        EXPECT_EQ(finished->FinishAnimation(), ticks) << c.Name;
        EXPECT_EQ(finished->NeedleDegrees(), ticked->NeedleDegrees()) << c.Name;
        EXPECT_EQ(finished->Rising(), ticked->Rising()) << c.Name;
        EXPECT_EQ(finished->FrameImage().Image(), ticked->FrameImage().Image()) << c.Name;
    }
}

TEST_F(GaugeTest, JumpsEndAMoveAndAChangedBodyRestartsIt)
{
    Configure({ { "MeterMotion", "true" } });
    Gauge->SetValue(30);
    Gauge->AnimationTimer().Tick();
    // Off, a value jumps there and the swing ends with it.
    Gauge->SetEnableAnimation(false);
    Gauge->SetValue(20);
    EXPECT_EQ(Gauge->CurrentPos(), 108);
    EXPECT_FALSE(Gauge->AnimationTimer().Enabled());
    EXPECT_EQ(Gauge->NeedleSpeed(), 0);
    // A new body puts the needle at its start mid-move: the move goes on
    // from there, at rest, and ends within the new scale.
    Gauge->SetEnableAnimation(true);
    Gauge->SetValue(50);
    for (int i = 0; i < 5; ++i)
        Gauge->AnimationTimer().Tick();
    Gauge->SetBodyType(btAngle);
    Gauge->AnimationTimer().Tick();
    EXPECT_LT(Gauge->CurrentPos(), 5);
    std::vector<int> const positions = testsupport::Positions(*Gauge);
    EXPECT_EQ(positions.back(), 90);
    EXPECT_EQ(*std::max_element(positions.begin(), positions.end()), 90);
}

TEST_F(GaugeTest, MotionSettingsOutOfRangeChangeNothing)
{
    struct Case {
        const char* Name;
        const char* Value;
        const char* Message;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "AnimationDuration", "-1", "AnimationDuration -1 is out of range; it is 0 (the fixed rate) to 60000 milliseconds" },
             { "AnimationDuration", "60001", "AnimationDuration 60001 is out of range; it is 0 (the fixed rate) to 60000 milliseconds" },
             { "MeterFrequency", "0.4", "MeterFrequency 0.4 is out of range; it is 0.5 to 20 Hz" },
             { "MeterFrequency", "21", "MeterFrequency 21 is out of range; it is 0.5 to 20 Hz" },
             { "MeterDamping", "0", "MeterDamping 0 is out of range; it is 0.1 to 3" },
             { "MeterDamping", "3.5", "MeterDamping 3.5 is out of range; it is 0.1 to 3" },
         }) {
        EXPECT_EQ(MessageOf<EArgumentOutOfRange>([&] { AssignProperty(*Gauge, c.Name, c.Value); }), c.Message) << c.Name;
    }
    EXPECT_EQ(MessageOf<EArgumentOutOfRange>([&] { Gauge->SetMeterFrequency(std::nan("")); }),
        "MeterFrequency nan is out of range; it is 0.5 to 20 Hz");
    EXPECT_EQ(Gauge->AnimationDuration(), 0);
    EXPECT_EQ(Gauge->MeterFrequency(), 2);
    EXPECT_EQ(Gauge->MeterDamping(), 0.5);
    EXPECT_EQ(MessageOf<EArgumentOutOfRange>([&] { Gauge->SetEasingCurve(static_cast<TEasingCurve>(11)); }),
        "EasingCurve 11 is not a curve");
    EXPECT_EQ(Gauge->EasingCurve(), ecLinear);
    // The meter keeps its response: a swing still settles at 2 Hz.
    Configure({ { "MeterMotion", "true" }, { "NeedleResolution", "0" } });
    Gauge->SetValue(25);
    EXPECT_EQ(RunAnimationOut(*Gauge), 133);
}

TEST(MotionCurves, TheThreeMotionsSideBySide)
{
    // The trace the README shows: 0 → 135 degrees, at the listed ticks.
    int const ticks[] = { 10, 20, 30, 40, 60, 80, 100, 133, 135 };
    struct Case {
        const char* Name;
        std::vector<std::pair<const char*, const char*>> Settings;
        std::vector<double> Degrees;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "FixedRate", {}, { 10, 20, 30, 40, 60, 80, 100, 133, 135 } },
             { "OutQuad", { { "AnimationDuration", "300" }, { "EasingCurve", "ecOutQuad" } },
                 { 75, 120, 135, 135, 135, 135, 135, 135, 135 } },
             { "Meter", { { "MeterMotion", "true" }, { "NeedleResolution", "0" } },
                 { 64.7, 138.6, 156.8, 144.8, 131.5, 135.3, 135.2, 135, 135 } },
         }) {
        TWinControl window(nullptr);
        auto* gauge = new TVelmor(&window);
        gauge->SetParent(&window);
        RunAnimationOut(*gauge);
        for (const auto& [name, value] : c.Settings)
            AssignProperty(*gauge, name, value);
        gauge->SetValue(25);
        std::vector<double> sampled;
        int tick = 0;
        for (int at : ticks) {
            for (; tick < at; ++tick)
                gauge->AnimationTimer().Tick();
            sampled.push_back(std::round(gauge->NeedleDegrees() * 10) / 10);
        }
        EXPECT_EQ(sampled, c.Degrees) << c.Name;
        EXPECT_FALSE(gauge->AnimationTimer().Enabled()) << c.Name;
    }
}
