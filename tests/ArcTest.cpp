// Arcs of their own and the needle's resolution: the value-to-angle map and
// its inverse at both ends, the fit of an arc into the square, and gauges on
// arcs whose needle is read back from the frame.

#include "TestSupport.h"

#include "classlib/graphics/Bitmap.h"
#include "classlib/graphics/Gdi.h"
#include "classlib/runtime/Exceptions.h"
#include "gauge/Velmor.h"
#include "gauge/VelmorGeometry.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <numbers>
#include <vector>

using namespace gauge;
using namespace classlib;

namespace {

// Half a pixel's worth of angle at the needle lengths below is far more
// than this.
constexpr double AngleTolerance = 1e-12;

// A clock's degrees (clockwise from 12 o'clock) as the gauge's radians.
double ClockRadians(double degrees) { return (degrees - 90) * std::numbers::pi / 180; }

}

// The value-to-angle map -----------------------------------------------------

TEST(ArcGeometry, ValueAndPositionMeetAtBothEndsExactly)
{
    struct Case {
        double Min, Max;
        int Sweep;
    };
    for (const Case& c : std::initializer_list<Case> { { 0, 50, 270 }, { -6, 6, 90 }, { 0.1, 0.3, 360 }, { 50, 0, 180 },
             { -1e300, 1e300, 240 }, { 3, 1e-9, 5 } }) {
        SCOPED_TRACE(testing::Message() << c.Min << " … " << c.Max << " over " << c.Sweep);
        EXPECT_EQ(ValuePosition(c.Min, c.Min, c.Max, c.Sweep), 0);
        EXPECT_EQ(ValuePosition(c.Max, c.Min, c.Max, c.Sweep), c.Sweep);
        EXPECT_EQ(PositionValue(0, c.Min, c.Max, c.Sweep), c.Min);
        EXPECT_EQ(PositionValue(c.Sweep, c.Min, c.Max, c.Sweep), c.Max);
        // Beyond the ends the ends themselves.
        EXPECT_EQ(PositionValue(-5, c.Min, c.Max, c.Sweep), c.Min);
        EXPECT_EQ(PositionValue(c.Sweep + 5, c.Min, c.Max, c.Sweep), c.Max);
        for (double const resolution : { 0.0, 1.0, 0.25 }) {
            EXPECT_EQ(NeedlePositionOf(c.Min, c.Min, c.Max, c.Sweep, resolution), 0) << resolution;
            EXPECT_EQ(NeedlePositionOf(c.Max, c.Min, c.Max, c.Sweep, resolution), c.Sweep) << resolution;
        }
    }
    EXPECT_THROW(ValuePosition(5, 5, 5, 270), classlib::EInvalidOp);
    EXPECT_THROW(ValuePosition(6, 5, 5, 270), classlib::EZeroDivide);
}

TEST(ArcGeometry, ResolutionRoundsToItsMultiplesWithinTheSweep)
{
    struct Case {
        Extended Position;
        double Resolution;
        int Sweep;
        Extended Resolved;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 72.3L, 0, 270, 72.3L },  // continuous: the position itself
             { 72.3L, 1, 270, 72 },
             { 72.5L, 1, 270, 72 },     // ties go to even, as TargetPosition's
             { 73.5L, 1, 270, 74 },
             { 10.1L, 0.25, 270, 10 },
             { 10.2L, 0.25, 270, 10.25L },
             { 269, 7, 270, 266 },      // 38 × 7
             { 270, 7, 270, 270 },      // 39 × 7 lies beyond: the end
             { 0.004L, 0.01, 90, 0 },
             { 89.6L, 90, 90, 90 },
         }) {
        EXPECT_EQ(ResolvedPosition(c.Position, c.Resolution, c.Sweep), c.Resolved)
            << static_cast<double>(c.Position) << " at " << c.Resolution;
    }
    // At the classic resolution the map is TargetPosition's.
    for (double const value : { 0.0, 1.0, 3.0, 10.0, 13.37, 22.5, 49.99, 50.0 })
        EXPECT_EQ(NeedlePositionOf(value, 0, 50, 270, 1), TargetPosition(value, 0, 50, 270)) << value;
    for (double const value : { 0.0, 1.0, 1.5, 3.0, 3.99, 4.0 })
        EXPECT_EQ(NeedlePositionOf(value, 0, 4, 90, 1), TargetPosition(value, 0, 4, 90)) << value;
}

TEST(ArcGeometry, AngleToValueInvertsValueToAngle)
{
    struct Case {
        int Start, Sweep; // a clock's degrees
    };
    for (const Case& c : std::initializer_list<Case> { { 225, 270 }, { 270, 180 }, { 240, 240 }, { 0, 360 }, { 270, 90 },
             { -90, 5 } }) {
        SCOPED_TRACE(testing::Message() << "arc " << c.Start << " + " << c.Sweep);
        double const start = ArcStartRadians(c.Start);
        EXPECT_NEAR(start, ClockRadians(c.Start), AngleTolerance);
        // Both ends, each way.
        EXPECT_EQ(ValueAngle(0, 0, 50, start, c.Sweep, 0), start);
        EXPECT_NEAR(ValueAngle(50, 0, 50, start, c.Sweep, 0), ClockRadians(c.Start + c.Sweep), AngleTolerance);
        EXPECT_EQ(AngleValue(start, 0, 50, start, c.Sweep, 0), 0);
        // The end's angle, as the map gives it, reads back as the end; a
        // full circle's end is its start again.
        if (c.Sweep < 360) {
            EXPECT_NEAR(AngleValue(ValueAngle(50, 0, 50, start, c.Sweep, 0), 0, 50, start, c.Sweep, 0), 50, 1e-9);
            EXPECT_EQ(AngleValue(ValueAngle(50, 0, 50, start, c.Sweep, 1), 0, 50, start, c.Sweep, 1), 50);
        }
        // Round the circle: a turn more or less is the same angle.
        EXPECT_NEAR(AngleValue(start + 2 * std::numbers::pi + 1e-3, 0, 50, start, c.Sweep, 0), 1e-3 * 180 / std::numbers::pi * 50 / c.Sweep, 1e-9);
        // Between the ends, continuous and at a resolution.
        for (double const value : { 0.5, 13.37, 25.0, 41.2 }) {
            double const angle = ValueAngle(value, 0, 50, start, c.Sweep, 0);
            EXPECT_NEAR(AngleValue(angle, 0, 50, start, c.Sweep, 0), value, 1e-9) << value;
            EXPECT_NEAR(angle, ClockRadians(c.Start + value / 50 * c.Sweep), AngleTolerance) << value;
            double const whole = ValueAngle(value, 0, 50, start, c.Sweep, 1);
            EXPECT_DOUBLE_EQ(AngleValue(whole, 0, 50, start, c.Sweep, 1), std::nearbyint(value / 50 * c.Sweep) * 50 / c.Sweep) << value;
        }
        if (c.Sweep < 360) {
            // Beyond the ends the nearer one; across the gap's middle the start.
            double const gap = (360 - c.Sweep) * std::numbers::pi / 180;
            EXPECT_EQ(AngleValue(start - gap / 4, 0, 50, start, c.Sweep, 0), 0);
            EXPECT_EQ(AngleValue(ClockRadians(c.Start + c.Sweep) + gap / 4, 0, 50, start, c.Sweep, 0), 50);
        }
    }
}

// The fit of an arc ----------------------------------------------------------

TEST(ArcGeometry, TheBoxHoldsTicksHubNeedleBaseLabelsAndCaption)
{
    // At a side of 200 the major ticks are 13 long and the hub 10 wide, so
    // a needle of 50 reaches 63 with its ticks and its base lies 20 behind
    // the pivot.
    struct Case {
        const char* Name;
        int Start, Sweep;
        std::vector<TArcLabel> Labels;
        int CaptionWidth, CaptionHeight;
        TArcBox Box;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "a circle", 0, 360, {}, 0, 0, { -63, -63, 63, 63 } },
             { "a quarter, 12 to 3 o'clock, the base behind", 0, 90, {}, 0, 0, { -20, -63, 63, 20 } },
             { "a label wider than the ticks", 90, 90, { { 0, 60, 10 } }, 0, 0, { -20, -20, 68, 63 } },
             { "the label closing a circle is left out", 0, 360, { { 0, 10, 10 }, { 360, 200, 10 } }, 0, 0, { -63, -63, 63, 63 } },
             { "a caption in a narrow arc's middle", 0, 90, {}, 180, 10, { -72, -63, 108, 20 } },
             { "a caption in a wide arc's gap", 225, 270, {}, 10, 90, { -63, -63, 63, 70 } },
         }) {
        SCOPED_TRACE(c.Name);
        TArcBox const box = ArcBoxOf(200, ArcStartRadians(c.Start), c.Sweep, 50, c.Labels, c.CaptionWidth, c.CaptionHeight);
        EXPECT_NEAR(static_cast<double>(box.Left), static_cast<double>(c.Box.Left), 0.5);
        EXPECT_NEAR(static_cast<double>(box.Top), static_cast<double>(c.Box.Top), 0.5);
        EXPECT_NEAR(static_cast<double>(box.Right), static_cast<double>(c.Box.Right), 0.5);
        EXPECT_NEAR(static_cast<double>(box.Bottom), static_cast<double>(c.Box.Bottom), 0.5);
    }
}

TEST(ArcGeometry, AnArcFitsTheSquareAsLargeAsItGoes)
{
    // Six labels of a 0 … 50 scale, 20 × 19 pixels each, and a caption of
    // 12 × 19, at a side of 200: the scale area less a frame inset leaves
    // 170 pixels from 15 to 185.
    struct Case {
        int Start, Sweep;
        int NeedleLength;
        TPoint Pivot;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 225, 270, 72, { 100, 112 } }, // the round bodies' arc, its gap below
             { 270, 180, 72, { 100, 132 } }, // the upper part, the needle's base below the pivot
             { 240, 240, 72, { 100, 120 } },
             { 0, 360, 72, { 100, 100 } },
             { 270, 90, 137, { 165, 165 } }, // the pivot in the corner, its needle's base beside it
             { 90, 90, 137, { 35, 35 } },
             { 358, 5, 137, { 99, 165 } },   // as long as a quarter's: the box is as high
         }) {
        SCOPED_TRACE(testing::Message() << "arc " << c.Start << " + " << c.Sweep);
        double const start = ArcStartRadians(c.Start);
        std::vector<TArcLabel> labels;
        for (int i = 0; i <= 5; ++i)
            labels.push_back({ static_cast<Extended>(i) * c.Sweep / 5, 20, 19 });
        TArcLayout const layout = ArcLayoutOf(200, start, c.Sweep, labels, 12, 19, 19);
        EXPECT_EQ(layout.NeedleLength, c.NeedleLength);
        EXPECT_EQ(layout.Pivot, c.Pivot);
        // Its box fits the room and is centred in it; a longer needle does
        // not fit.
        auto const boxAt = [&](int length) { return ArcBoxOf(200, start, c.Sweep, length, labels, 12, 19); };
        TArcBox const box = boxAt(layout.NeedleLength);
        EXPECT_GE(layout.Pivot.X + box.Left, 15 - 1);
        EXPECT_LE(layout.Pivot.X + box.Right, 185 + 1);
        EXPECT_GE(layout.Pivot.Y + box.Top, 15 - 1);
        EXPECT_LE(layout.Pivot.Y + box.Bottom, 185 + 1);
        EXPECT_NEAR(static_cast<double>(layout.Pivot.X + (box.Left + box.Right) / 2), 100, 1);
        EXPECT_NEAR(static_cast<double>(layout.Pivot.Y + (box.Top + box.Bottom) / 2), 100, 1);
        TArcBox const longer = boxAt(layout.NeedleLength + 1);
        EXPECT_TRUE(longer.Right - longer.Left > 170 || longer.Bottom - longer.Top > 170);
        // The caption lies half the needle from the pivot, the readout a line
        // nearer or beyond the hub, clear of it.
        auto const distance = [&](TPoint p) { return std::hypot(p.X - layout.Pivot.X, p.Y - layout.Pivot.Y); };
        EXPECT_NEAR(distance(layout.Caption), layout.NeedleLength / 2, 1);
        EXPECT_GE(distance(layout.Readout), HubRadius(200) + 9);
    }
}

TEST(ArcGeometry, OnlyAFullCircleClosesOnItsStart)
{
    struct Case {
        Extended Degrees;
        int Sweep;
        bool Closes;
    };
    for (const Case& c : std::initializer_list<Case> { { 360, 360, true }, { 359.9999999L, 360, true }, { 360.0000001L, 360, true },
             { 359, 360, false }, { 0, 360, false }, { 270, 270, false }, { 90, 90, false } }) {
        EXPECT_EQ(ClosesCircle(c.Degrees, c.Sweep), c.Closes) << static_cast<double>(c.Degrees) << " of " << c.Sweep;
    }
}

// Gauges on arcs --------------------------------------------------------------

namespace {

class ArcGauge : public testsupport::GaugeTest {
protected:
    // The pixel of the frame farthest from the pivot among those the frame
    // changed from the face: the needle's tip. The needle is outlined in
    // black and filled, as the ticks are drawn, in the stroke colour, which
    // is blue here, so the tip differs from any tick it meets.
    TPoint TipOfFrame() const
    {
        QImage const& frame = Gauge->FrameImage().Image();
        QImage const& face = Gauge->DialImage().Image();
        TPoint tip { Gauge->CenterX(), Gauge->CenterY() };
        double farthest = -1;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (frame.pixel(x, y) == face.pixel(x, y))
                    continue;
                double const distance = std::hypot(x - Gauge->CenterX(), y - Gauge->CenterY());
                if (distance > farthest) {
                    farthest = distance;
                    tip = { x, y };
                }
            }
        }
        return tip;
    }
    // Where the needle's tip belongs for a value: its length from the
    // pivot, at the value's own angle on the clock's arc.
    std::pair<double, double> TipOfValue(double value, int start, int sweep) const
    {
        double const angle = ClockRadians(start + (value - Gauge->ScaleMin()) / (Gauge->ScaleMax() - Gauge->ScaleMin()) * sweep);
        return { Gauge->CenterX() + Gauge->NeedleLength() * std::cos(angle), Gauge->CenterY() + Gauge->NeedleLength() * std::sin(angle) };
    }
    // The larger of the two distances along the axes.
    static double Off(TPoint tip, std::pair<double, double> wanted)
    {
        return std::max(std::fabs(tip.X - wanted.first), std::fabs(tip.Y - wanted.second));
    }
};

}

TEST_F(ArcGauge, AContinuousNeedlesTipLandsWhereItsValueLies)
{
    struct Arc {
        int Start, Sweep;
    };
    for (const Arc& arc : std::initializer_list<Arc> { { 270, 180 }, { 240, 240 }, { 225, 270 }, { 0, 360 }, { 270, 90 } }) {
        SCOPED_TRACE(testing::Message() << "arc " << arc.Start << " + " << arc.Sweep);
        Configure({ { "Size", "600" }, { "BodyType", "btArc" }, { "StartAngle", std::to_string(arc.Start).c_str() },
            { "SweepAngle", std::to_string(arc.Sweep).c_str() }, { "EnableAnimation", "false" }, { "ScaleStrokeColor", "clBlue" },
            { "NeedleResolution", "0" } });
        ASSERT_EQ(Gauge->Sweep(), arc.Sweep);
        ASSERT_EQ(Gauge->StartAngle(), ArcStartRadians(arc.Start));
        // Half-degree positions, where whole degrees would miss by far more
        // than a pixel at these needle lengths (about 230 to 460).
        for (double const position : { 0.0, 0.5, 20.5, 89.5, 0.45 * arc.Sweep + 0.5, arc.Sweep - 0.5, double(arc.Sweep) }) {
            double const value = position / arc.Sweep * 50;
            SCOPED_TRACE(testing::Message() << "value " << value);
            Gauge->SetValue(value);
            EXPECT_EQ(Gauge->NeedleDegrees(), static_cast<double>(ValuePosition(value, 0, 50, arc.Sweep)));
            EXPECT_LE(Off(TipOfFrame(), TipOfValue(value, arc.Start, arc.Sweep)), 1);
            if (position != std::floor(position)) {
                // The classic whole degree misses it: the reading above is
                // that fine.
                Gauge->SetNeedleResolution(1);
                EXPECT_GT(Off(TipOfFrame(), TipOfValue(value, arc.Start, arc.Sweep)), 1);
                Gauge->SetNeedleResolution(0);
            }
        }
    }
}

TEST_F(ArcGauge, TheNeedleSweepsInStepsOfTheResolution)
{
    // 0 … 50 over 270 degrees: 10.1 lies at 54.54 degrees.
    struct Case {
        double Resolution;
        int AnimationStep;
        double Target;
        std::vector<double> Start; // the first positions tick by tick
        int Ticks;                 // until the needle rests on the target
    };
    for (const Case& c : std::initializer_list<Case> {
             { 1, 1, 55, { 1, 2, 3 }, 55 },
             { 0, 1, 54.54, { 1, 2, 3 }, 55 },
             { 0, 10, 54.54, { 10, 20, 30, 40, 50, 54.54 }, 6 },
             { 0.5, 1, 54.5, { 1, 2, 3 }, 55 },
             { 0.25, 3, 54.5, { 3, 6, 9 }, 19 },
             { 5, 1, 55, { 5, 10, 15 }, 11 },
             { 2.5, 4, 55, { 2.5, 5, 7.5 }, 22 },
         }) {
        SCOPED_TRACE(testing::Message() << "resolution " << c.Resolution << ", step " << c.AnimationStep);
        Gauge->SetEnableAnimation(false);
        Gauge->SetValue(0);
        Gauge->SetEnableAnimation(true);
        Gauge->SetNeedleResolution(c.Resolution);
        Gauge->SetAnimationStep(c.AnimationStep);
        Gauge->SetValue(10.1);
        EXPECT_NEAR(Gauge->TargetDegrees(), c.Target, 1e-9);
        std::vector<double> positions;
        RunAnimationOut(*Gauge, [&] { positions.push_back(Gauge->NeedleDegrees()); });
        ASSERT_EQ(static_cast<int>(positions.size()), c.Ticks);
        for (std::size_t i = 0; i < c.Start.size(); ++i)
            EXPECT_NEAR(positions[i], c.Start[i], 1e-9) << "tick " << i + 1;
        EXPECT_EQ(positions.back(), Gauge->TargetDegrees());
        EXPECT_EQ(Gauge->CurrentPos(), std::lround(c.Target));
    }
}

TEST_F(ArcGauge, EachFrameIsTheFaceWithTheNeedleWhereverItWent)
{
    // Only the old and the new needle's area is renewed at a step: on an
    // arc, at fractional positions, a frame still equals the face with one
    // needle drawn on it.
    Configure({ { "BodyType", "btArc" }, { "StartAngle", "300" }, { "SweepAngle", "300" }, { "NeedleResolution", "0" },
        { "Antialiased", "true" } });
    for (double const position : { 0.0, 17.25, 150.5, 299.75, 3.125, 300.0, 120.0 }) {
        Gauge->DrawFrame(position);
        TBitmap reference;
        reference.SetSize(Gauge->Size(), Gauge->Size());
        TCanvas& canvas = reference.Canvas();
        canvas.SetAntialiased(true);
        BitBlt(canvas.Handle(), 0, 0, Gauge->Size(), Gauge->Size(), Gauge->DialImage().Canvas().Handle(), 0, 0, SRCCOPY);
        TPoint const pivot { Gauge->CenterX(), Gauge->CenterY() };
        int const hub = HubRadius(Gauge->Size());
        TNeedle const needle = NeedleAt(btArc, pivot, Gauge->NeedleLength(), hub, PositionAngle(position, Gauge->StartAngle()));
        TPoint const triangle[] = { needle.Tip, needle.Base1, needle.Base2 };
        canvas.Brush().SetColor(Gauge->ScaleStrokeColor());
        canvas.Polygon(triangle);
        canvas.Brush().SetColor(Gauge->BorderInColor());
        canvas.Ellipse(pivot.X + hub, pivot.Y + hub, pivot.X - hub, pivot.Y - hub);
        ASSERT_EQ(Gauge->FrameImage().Image(), reference.Image()) << "position " << position;
    }
}

TEST_F(ArcGauge, AFullCircleLeavesOutTheMarkAndLabelOverItsStart)
{
    // 0 … 50 in tens: six labels and major marks, fifty-one minor ones; on a
    // full circle the last of each falls on the first.
    auto const count = [](const std::vector<std::string>& lines, std::string_view prefix) {
        return static_cast<int>(testsupport::LinesStartingWith(lines, prefix).size());
    };
    Configure({ { "BodyType", "btArc" }, { "SweepAngle", "359" } });
    std::vector<std::string> const open = RecordRebuild();
    Configure({ { "SweepAngle", "360" } });
    std::vector<std::string> const closed = RecordRebuild();
    EXPECT_EQ(count(open, "TextOut"), 6 + 1);
    EXPECT_EQ(count(closed, "TextOut"), 5 + 1);
    EXPECT_EQ(count(open, "LineTo") - count(closed, "LineTo"), 2);
}

TEST_F(ArcGauge, TheArcIsBtArcsAloneAndRefusalsChangeNothing)
{
    // On a classic body the arc is kept for later and draws nothing.
    QImage const classic = Gauge->DialImage().Image();
    Gauge->SetArcStartAngle(270);
    Gauge->SetArcSweepAngle(180);
    EXPECT_EQ(Gauge->DialImage().Image(), classic);
    EXPECT_EQ(Gauge->Sweep(), 270);
    EXPECT_EQ(Gauge->StartAngle(), StartAngleOf(btRectangle));
    Gauge->SetBodyType(btArc);
    EXPECT_EQ(Gauge->Sweep(), 180);
    EXPECT_EQ(Gauge->StartAngle(), ArcStartRadians(270));
    // A new arc keeps the value: the needle heads for it on the new arc.
    Gauge->SetValue(25);
    RunAnimationOut(*Gauge);
    EXPECT_EQ(Gauge->CurrentPos(), 90);
    Gauge->SetArcSweepAngle(90);
    RunAnimationOut(*Gauge);
    EXPECT_EQ(Gauge->Value(), 25);
    EXPECT_EQ(Gauge->CurrentPos(), 45);

    struct Case {
        const char* Property;
        const char* Value;
        const char* Message;
    };
    QImage const face = Gauge->DialImage().Image();
    for (const Case& c : std::initializer_list<Case> {
             { "StartAngle", "361", "StartAngle 361 is out of range; it is -360 to 360 degrees" },
             { "StartAngle", "-361", "StartAngle -361 is out of range; it is -360 to 360 degrees" },
             { "SweepAngle", "4", "SweepAngle 4 is out of range; it is 5 to 360 degrees" },
             { "SweepAngle", "361", "SweepAngle 361 is out of range; it is 5 to 360 degrees" },
             { "NeedleResolution", "-1", "NeedleResolution -1 is out of range; it is 0 (continuous) or 0.01 to 90 degrees" },
             { "NeedleResolution", "0.005", "NeedleResolution 0.005 is out of range; it is 0 (continuous) or 0.01 to 90 degrees" },
             { "NeedleResolution", "90.5", "NeedleResolution 90.5 is out of range; it is 0 (continuous) or 0.01 to 90 degrees" },
         }) {
        EXPECT_EQ(testsupport::MessageOf<classlib::EArgumentOutOfRange>([&] { classlib::AssignProperty(*Gauge, c.Property, c.Value); }),
            c.Message);
    }
    EXPECT_EQ(Gauge->ArcStartAngle(), 270);
    EXPECT_EQ(Gauge->ArcSweepAngle(), 90);
    EXPECT_EQ(Gauge->NeedleResolution(), 1);
    EXPECT_EQ(Gauge->DialImage().Image(), face);
    EXPECT_EQ(Gauge->CurrentPos(), 45);
}
