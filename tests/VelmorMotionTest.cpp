// Value and needle motion: clamping, the one-degree steps, the twitch, the
// effect of switching animation or body mid-sweep, and the failures.

#include "TestSupport.h"

#include <cmath>

#include <QImage>

#include <cstring>
#include <functional>

using namespace classlib;
using namespace gauge;
using testsupport::ErrorCapture;
using testsupport::GaugeTest;
using testsupport::Positions;


// The constructor leaves the needle at its target with the timer running. With no distance to
// cover, the first tick steps one degree past, to 1, and the second brings it back to 0.
TEST(VelmorMotion, ConstructionStartsAOneDegreeTwitch)
{
    TWinControl window(nullptr);
    auto* gauge = new TVelmor(&window);
    gauge->SetParent(&window);
    EXPECT_EQ(gauge->CurrentPos(), 0);
    EXPECT_EQ(gauge->TargetPos(), 0);
    EXPECT_TRUE(gauge->AnimationTimer().Enabled());
    EXPECT_EQ(gauge->AnimationTimer().Interval(), 10);
    EXPECT_EQ(Positions(*gauge), (std::vector<int> { 1, 0 }));
}

TEST_F(GaugeTest, AnimatedValueSweepsOneDegreePerTick)
{
    Gauge->SetValue(30);
    // The scale 0 to 50 covers 270 degrees, so 30 gives 30 / 50 * 270 = 162. Assigning a value
    // moves the target; the needle waits at 0 for the timer.
    EXPECT_EQ(Gauge->TargetPos(), 162);
    EXPECT_EQ(Gauge->CurrentPos(), 0);
    std::vector<int> const positions = Positions(*Gauge);
    ASSERT_EQ(positions.size(), 162u);
    EXPECT_EQ(positions.front(), 1);
    EXPECT_EQ(positions.back(), 162);
    EXPECT_TRUE(Gauge->Rising());

    // The same value again at rest: one degree past and back.
    Gauge->SetValue(30);
    EXPECT_EQ(Positions(*Gauge), (std::vector<int> { 163, 162 }));
    EXPECT_FALSE(Gauge->Rising());

    // Assigning the target again while on the way causes no twitch.
    Gauge->SetValue(10);
    // One tick takes the needle from 162 to 161, so it is under way when 10 is assigned again. The
    // remaining 107 positions run from 160 down to 54; a twitch would lengthen that list.
    Gauge->AnimationTimer().Tick();
    Gauge->SetValue(10);
    std::vector<int> const back = Positions(*Gauge);
    EXPECT_EQ(back.back(), 54);
    EXPECT_EQ(back.size(), 161u - 54u);
}

TEST_F(GaugeTest, ValuesAreClampedToTheScale)
{
    struct Case {
        double Value, Stored;
        int Target;
    };
    for (const Case& c : std::initializer_list<Case> { { 80, 50, 270 }, { -5, 0, 0 }, { 50, 50, 270 }, { 25, 25, 135 } }) {
        Gauge->SetValue(c.Value);
        EXPECT_EQ(Gauge->Value(), c.Stored);
        EXPECT_EQ(Gauge->TargetPos(), c.Target);
        RunAnimationOut(*Gauge);
        EXPECT_EQ(Gauge->CurrentPos(), c.Target);
    }
    // A falling scale always ends at its minimum.
    Configure({ { "ScaleMin", "50" }, { "ScaleMax", "0" } });
    // With ScaleMin above ScaleMax, 20 breaks both limits at once, being below 50 and above 0. The
    // minimum wins, which puts the needle at position 0.
    Gauge->SetValue(20);
    EXPECT_EQ(Gauge->Value(), 50);
    EXPECT_EQ(Gauge->TargetPos(), 0);
}

TEST_F(GaugeTest, WithoutAnimationTheNeedleJumps)
{
    Configure({ { "EnableAnimation", "false" } });
    Gauge->SetValue(50);
    EXPECT_EQ(Gauge->CurrentPos(), 270);
    EXPECT_FALSE(Gauge->AnimationTimer().Enabled());
    // A deep copy, so that the drawing below cannot change the picture it is compared with.
    QImage const shown = Gauge->FrameImage().Image().copy();
    // This asks for a frame with the needle at 0 while CurrentPos is still 270. The comparison
    // then tells whether Paint goes by the needle's own position or by the last frame drawn.
    Gauge->DrawFrame(0);
    Gauge->Paint(); // a repaint shows the needle where it stands
    EXPECT_EQ(Gauge->FrameImage().Image(), shown);

    Configure({ { "ScaleMax", "300" } });
    Gauge->SetValue(300);
    EXPECT_EQ(Gauge->TargetPos(), 270);
    EXPECT_EQ(Gauge->CurrentPos(), 270);
}

TEST_F(GaugeTest, SwitchingAnimationOffMidSweepJumpsThenTwitches)
{
    Gauge->SetValue(30);
    // Twenty ticks bring the needle to 20. Because the timer keeps running after the switch, the
    // next value first puts the needle straight at 54, and the ticks still to come find it at its
    // target and twitch.
    for (int i = 0; i < 20; ++i)
        Gauge->AnimationTimer().Tick();
    Gauge->SetEnableAnimation(false);
    EXPECT_TRUE(Gauge->AnimationTimer().Enabled()); // the sweep is not stopped
    Gauge->SetValue(10);
    EXPECT_EQ(Gauge->CurrentPos(), 54);
    EXPECT_EQ(Positions(*Gauge), (std::vector<int> { 55, 54 }));
}

TEST_F(GaugeTest, SwitchingAnimationOffLetsTheSweepFinish)
{
    Gauge->SetValue(30);
    Gauge->AnimationTimer().Tick();
    Gauge->SetEnableAnimation(false);
    EXPECT_EQ(Positions(*Gauge).back(), 162);
}

TEST_F(GaugeTest, ChangingBodyMidSweepRestartsAndStopsAtTheNewEnd)
{
    Gauge->SetValue(30);
    for (int i = 0; i < 10; ++i)
        Gauge->AnimationTimer().Tick();
    // The new body resets needle and value to 0 but keeps the old target, 162. The needle
    // therefore climbs past the 90 degree sweep, is turned back at 91 and stops at 90, short of
    // its target.
    Gauge->SetBodyType(btAngle);
    EXPECT_EQ(Gauge->CurrentPos(), 0);
    EXPECT_EQ(Gauge->Value(), 0);
    EXPECT_EQ(Gauge->Sweep(), 90);
    std::vector<int> const positions = Positions(*Gauge);
    ASSERT_GE(positions.size(), 2u);
    EXPECT_EQ(positions[positions.size() - 2], 91);
    EXPECT_EQ(positions.back(), 90);
    EXPECT_EQ(Gauge->TargetPos(), 162);
    EXPECT_EQ(Gauge->Value(), 0);
}

TEST_F(GaugeTest, ChangingBodyAtRestShowsTheScaleStart)
{
    Configure({ { "ScaleMin", "10" } });
    Gauge->SetValue(30);
    RunAnimationOut(*Gauge);
    Gauge->SetBodyType(btAngle);
    EXPECT_EQ(Gauge->CurrentPos(), 0);
    EXPECT_EQ(Gauge->Value(), 0); // below the scale, not clamped
    EXPECT_FALSE(Gauge->AnimationTimer().Enabled());
}

TEST_F(GaugeTest, ScaleChangesLeaveTheNeedleWhereItStands)
{
    Gauge->SetValue(30);
    RunAnimationOut(*Gauge);
    // On the longer scale 30 would belong at 30 / 100 * 270 = 81, yet neither the needle nor its
    // target is recomputed here.
    Gauge->SetScaleMax(100);
    EXPECT_EQ(Gauge->CurrentPos(), 162);
    EXPECT_EQ(Gauge->TargetPos(), 162);
    EXPECT_EQ(Gauge->Value(), 30);
}

TEST_F(GaugeTest, AValueWithoutAPositionFailsAfterItIsStored)
{
    // A zero range, which would leave every value without a position, is
    // refused; a value that is not a number has none on any scale.
    Configure({ { "ScaleMin", "5" }, { "ScaleMax", "5" } });
    EXPECT_EQ(Gauge->ScaleMax(), 50);
    int const target = Gauge->TargetPos();
    try {
        // The value is stored before its position is worked out. The failure therefore leaves the
        // new value beside the old target, and the timer is not started.
        Gauge->SetValue(NAN);
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const EInvalidOp& error) {
        EXPECT_EQ(error.Message(), "Invalid floating point operation");
    }
    EXPECT_TRUE(std::isnan(Gauge->Value()));
    EXPECT_EQ(Gauge->TargetPos(), target);
    EXPECT_FALSE(Gauge->AnimationTimer().Enabled());
}

TEST(VelmorMotion, WithoutAParentFramesFailAfterTheStateChanged)
{
    ErrorCapture errors;
    TVelmor gauge(nullptr);
    gauge.SetName("Lonely");
    // Both ticks of the constructor's twitch report the missing window.
    RunAnimationOut(gauge);
    EXPECT_EQ(errors.Messages, (std::vector<std::string>(2, "Control 'Lonely' has no parent window")));
    EXPECT_EQ(gauge.CurrentPos(), 0);

    EXPECT_THROW(gauge.SetEnableAnimation(false), EInvalidOperation); // the rebuild cannot show itself
    EXPECT_FALSE(gauge.EnableAnimation());
    try {
        // Value, target and needle are all updated before the frame is presented, and presenting
        // is what throws. A caller that catches the error finds the gauge at 20 / 50 * 270 = 108,
        // not at its former state.
        gauge.SetValue(20);
        FAIL() << "no error";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.Message(), "Control 'Lonely' has no parent window");
    }
    EXPECT_EQ(gauge.Value(), 20);
    EXPECT_EQ(gauge.TargetPos(), 108);
    EXPECT_EQ(gauge.CurrentPos(), 108);
    EXPECT_EQ(gauge.FrameImage().Canvas().Pixel(100, 100), clGray); // the frame was composed
}

TEST(VelmorMotion, AGaugeThatPresentsNoFramesNeedsNoWindow)
{
    // A host that shows FrameImage itself: the frames are composed, and no
    // screen is asked for.
    ErrorCapture errors;
    TVelmor gauge(nullptr);
    // This has to come before the first tick, since the twitch begun by the constructor would
    // otherwise report the missing window.
    gauge.SetPresentsFrames(false);
    RunAnimationOut(gauge);
    gauge.SetEnableAnimation(false);
    gauge.SetValue(20);
    EXPECT_TRUE(errors.Messages.empty());
    EXPECT_EQ(gauge.CurrentPos(), 108);
    EXPECT_EQ(gauge.FrameImage().Canvas().Pixel(100, 100), clGray);
}

TEST(VelmorMotion, FinishingAnAnimationEndsWhereTheTicksEndAndDrawsOnce)
{
    // Two gauges given the same history: one ticked step by step, the other
    // finished at once. Their needles and pictures must agree.
    struct Case {
        const char* Name;
        std::function<void(TVelmor&)> History;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "Twitch", [](TVelmor&) { } },
             { "Rising", [](TVelmor& g) { g.SetValue(40); } },
             { "RetargetedMidSweep",
                 [](TVelmor& g) {
                     // The value 40 aims at 216, and thirty ticks reach 30. The value 5 then aims
                     // at 27, so the needle has to turn round and fall three degrees.
                     g.SetValue(40);
                     for (int i = 0; i < 30; ++i)
                         g.AnimationTimer().Tick();
                     g.SetValue(5);
                 } },
             { "BeyondANewBodysEnd",
                 [](TVelmor& g) {
                     g.SetValue(50);
                     RunAnimationOut(g);
                     g.SetBodyType(btAngle);
                     g.SetValue(50);
                 } },
         }) {
        TWinControl window(nullptr);
        auto* ticked = new TVelmor(&window);
        auto* finished = new TVelmor(&window);
        ticked->SetParent(&window);
        finished->SetParent(&window);
        c.History(*ticked);
        c.History(*finished);
        int const ticks = RunAnimationOut(*ticked);
        int frames = 0;
        // The handler is attached after the history has run, so frames drawn by the assignments
        // are not counted. For the rising case 216 ticks must collapse into one frame.
        finished->OnFrameDrawn = [&](TComponent*) { ++frames; };
        EXPECT_EQ(finished->FinishAnimation(), ticks) << c.Name;
        EXPECT_EQ(frames, ticks > 0 ? 1 : 0) << c.Name;
        EXPECT_EQ(finished->CurrentPos(), ticked->CurrentPos()) << c.Name;
        EXPECT_EQ(finished->Rising(), ticked->Rising()) << c.Name;
        EXPECT_EQ(finished->AnimationTimer().Enabled(), ticked->AnimationTimer().Enabled()) << c.Name;
        EXPECT_EQ(finished->FrameImage().Image(), ticked->FrameImage().Image()) << c.Name;
    }
}
