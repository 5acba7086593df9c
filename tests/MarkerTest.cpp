// The markers: the target mark read back from the frame on every body and
// arc, peaks and history by tables of hand-driven ticks, the progress arc
// from an origin on either side and following the needle, the refusals, and
// frames that renew only the markers' changed part yet read as a whole one.

#include "TestSupport.h"

#include "classlib/graphics/Color.h"
#include "gauge/Velmor.h"
#include "gauge/VelmorMarkers.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <vector>

using namespace gauge;
using namespace classlib;
using testsupport::GaugeTest;
using testsupport::MessageOf;

namespace {

QRgb Rgb(TColor color)
{
    std::uint32_t const rgb = ColorToRGB(color);
    return qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// The frame's pixel at a position along the scale, at radius.
QRgb FrameAt(TVelmor& gauge, Extended position, double radius)
{
    TPoint const point = TDirection(PositionAngle(position, gauge.StartAngle())).At({ gauge.CenterX(), gauge.CenterY() }, radius);
    return gauge.FrameImage().Image().pixel(point.X, point.Y) | 0xFF000000;
}

int CountOf(TVelmor& gauge, QRgb rgb)
{
    QImage const& frame = gauge.FrameImage().Image();
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            count += (frame.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    }
    return count;
}

TScaleMap ScaleOf(const TVelmor& gauge) { return { gauge.ScaleMin(), gauge.ScaleMax(), gauge.Sweep(), gauge.ScaleType() }; }

}

TEST_F(GaugeTest, TheTargetMarkIsDrawnAtItsValueOnEveryBodyAndArcAndAbsentWhenUnset)
{
    struct Case {
        TBodyType Body;
        int Start, Sweep;
    };
    Gauge->SetEnableAnimation(false);
    for (bool const smooth : { false, true }) {
        Gauge->SetAntialiased(smooth);
        for (const Case& c : { Case { btRectangle, 225, 270 }, Case { btCircle, 225, 270 }, Case { btAngle, 225, 270 },
                 Case { btHorizontal, 225, 270 }, Case { btArc, 270, 180 }, Case { btArc, 0, 360 }, Case { btArc, 300, 60 } }) {
            SCOPED_TRACE(testing::Message() << "body " << int(c.Body) << " arc " << c.Start << "+" << c.Sweep << (smooth ? " smooth" : ""));
            Gauge->SetBodyType(c.Body);
            Gauge->SetArcStartAngle(c.Start);
            Gauge->SetArcSweepAngle(c.Sweep);
            Gauge->SetTargetValue(std::nullopt);
            EXPECT_EQ(CountOf(*Gauge, Rgb(clBlue)), 0);
            for (double const target : { 0.0, 17.5, 50.0 }) {
                Gauge->SetTargetValue(target);
                TMarkerRadii const radii = MarkerRadiiOf(Gauge->NeedleLength(), Gauge->Size(), 0);
                // The triangle's middle, at the value's own position.
                Extended const position = ScaleOf(*Gauge).Position(target);
                EXPECT_EQ(FrameAt(*Gauge, position, (radii.TargetTip + 2.0 * radii.TargetBase) / 3), Rgb(clBlue)) << target;
                EXPECT_NE(FrameAt(*Gauge, position + (target < 25 ? 20 : -20), (radii.TargetTip + 2.0 * radii.TargetBase) / 3), Rgb(clBlue)) << target;
            }
            Gauge->SetTargetValue(std::nullopt);
            EXPECT_EQ(CountOf(*Gauge, Rgb(clBlue)), 0);
        }
    }
}

TEST_F(GaugeTest, PeaksRiseWithTheValueHoldThenDecayAtTheNeedlesRate)
{
    // 0 … 50 over 270 degrees: 5.4 degrees a unit. A hold of 30 ms is three
    // ticks.
    Gauge->SetEnableAnimation(false);
    Gauge->SetPeakHoldTime(30);
    Gauge->SetPeakHold(true);
    Gauge->SetValue(20);
    Gauge->SetValue(10);
    struct Row {
        int Tick;
        double Minimum, Maximum; // positions
        bool Ticking;
    };
    // The least peak had no hold (it was reset at 0): it rises from the first
    // tick; the largest holds three ticks at 108, then falls a degree a tick
    // to the value's 54.
    std::vector<Row> const rows = { { 0, 0, 108, true }, { 1, 1, 108, true }, { 3, 3, 108, true }, { 4, 4, 107, true },
        { 53, 53, 58, true }, { 54, 54, 57, true }, { 56, 54, 55, true }, { 57, 54, 54, false } };
    int tick = 0;
    for (const Row& row : rows) {
        while (tick < row.Tick) {
            ASSERT_TRUE(Gauge->AnimationTimer().Enabled()) << tick;
            Gauge->AnimationTimer().Tick();
            ++tick;
        }
        SCOPED_TRACE(row.Tick);
        EXPECT_NEAR(static_cast<double>(ScaleOf(*Gauge).Position(Gauge->PeakMinimum())), row.Minimum, 1e-9);
        EXPECT_NEAR(static_cast<double>(ScaleOf(*Gauge).Position(Gauge->PeakMaximum())), row.Maximum, 1e-9);
        EXPECT_EQ(Gauge->AnimationTimer().Enabled(), row.Ticking);
        EXPECT_FALSE(Gauge->NeedleMoving());
    }
    EXPECT_EQ(Gauge->PeakMaximum(), 10);
    // A hold of 0 keeps a peak until it is reset, with no tick for it.
    Gauge->SetPeakHoldTime(0);
    Gauge->SetValue(30);
    Gauge->SetValue(5);
    EXPECT_FALSE(Gauge->AnimationTimer().Enabled());
    EXPECT_EQ(Gauge->PeakMaximum(), 30);
    EXPECT_EQ(Gauge->PeakMinimum(), 5);
    Gauge->ResetPeaks();
    EXPECT_EQ(Gauge->PeakMaximum(), 5);
    EXPECT_EQ(Gauge->PeakMinimum(), 5);
    // The peaks follow the value set, not the needle on its way to it.
    Gauge->SetEnableAnimation(true);
    Gauge->SetValue(40);
    EXPECT_EQ(Gauge->PeakMaximum(), 40);
    EXPECT_TRUE(Gauge->NeedleMoving());
    RunAnimationOut(*Gauge);
    EXPECT_EQ(Gauge->CurrentPos(), 216);
    EXPECT_FALSE(Gauge->AnimationTimer().Enabled());
}

TEST_F(GaugeTest, TheHistoryKeepsTheRangeAndMeanOfItsSpanAndDropsOlderSamples)
{
    // A second is ten buckets of ten ticks; a bucket starts at the value of
    // its first instant. A history of one value needs no ticks.
    Gauge->SetEnableAnimation(false);
    Gauge->SetValue(10);
    Gauge->SetHistorySeconds(1);
    EXPECT_FALSE(Gauge->AnimationTimer().Enabled());
    auto const ticks = [&](int count) {
        for (int k = 0; k < count && Gauge->AnimationTimer().Enabled(); ++k)
            Gauge->AnimationTimer().Tick();
    };
    Gauge->SetValue(40);
    EXPECT_EQ(Gauge->HistoryMinimum(), 10);
    EXPECT_EQ(Gauge->HistoryMaximum(), 40);
    ticks(10);
    Gauge->SetValue(20);
    ticks(10);
    struct Row {
        int Ticks;
        double Minimum, Maximum, Mean;
        bool Ticking;
    };
    // The first bucket (10 … 40) drops out 100 ticks after it began, the
    // second (20 … 40) ten ticks later; then the band is the value alone.
    for (const Row& row : { Row { 0, 10, 40, 30, true }, Row { 30, 10, 40, 24, true }, Row { 50, 20, 40, 20, true },
             Row { 10, 20, 20, 20, false } }) {
        ticks(row.Ticks);
        SCOPED_TRACE(row.Ticks);
        EXPECT_EQ(Gauge->HistoryMinimum(), row.Minimum);
        EXPECT_EQ(Gauge->HistoryMaximum(), row.Maximum);
        EXPECT_NEAR(Gauge->HistoryMean(), row.Mean, 1e-9);
        EXPECT_EQ(Gauge->AnimationTimer().Enabled(), row.Ticking);
    }
    // A long span keeps no more than MaxHistoryBuckets, each longer.
    THistory hour;
    hour.Start(MaxHistorySeconds, 0);
    EXPECT_EQ(hour.BucketCount() * hour.BucketTicks(), 360000u);
    EXPECT_LE(hour.BucketCount(), std::size_t(MaxHistoryBuckets));
}

TEST_F(GaugeTest, TheProgressArcRunsFromItsOriginToTheNeedleOnEitherSide)
{
    Gauge->SetEnableAnimation(false);
    Gauge->SetScale(-50, 50, 10, 1);
    Gauge->SetProgressOrigin(0);
    Gauge->SetProgressArc(true);
    double const ring = Gauge->NeedleLength() + MajorTickLength(Gauge->Size()) / 2.0;
    struct Case {
        double Value;
        double Inside, Outside; // positions
    };
    // The origin lies at 135 degrees.
    for (const Case& c : { Case { 25, 168, 100 }, Case { -25, 100, 168 }, Case { 50, 260, 120 }, Case { -50, 10, 150 } }) {
        Gauge->SetValue(c.Value);
        EXPECT_EQ(FrameAt(*Gauge, c.Inside, ring), Rgb(clTeal)) << c.Value;
        EXPECT_NE(FrameAt(*Gauge, c.Outside, ring), Rgb(clTeal)) << c.Value;
    }
    // The band's end follows the needle's drawn position tick by tick.
    Gauge->SetProgressOrigin(std::nullopt);
    Gauge->SetValue(-50);
    Gauge->SetEnableAnimation(true);
    Gauge->SetValue(50);
    for (int tick = 0; tick < 40; ++tick)
        Gauge->AnimationTimer().Tick();
    EXPECT_EQ(Gauge->CurrentPos(), 40);
    EXPECT_EQ(FrameAt(*Gauge, 37, ring), Rgb(clTeal));
    EXPECT_NE(FrameAt(*Gauge, 43, ring), Rgb(clTeal));
    // In a zone with ZoneColoring the band takes the zone's colour.
    Gauge->SetEnableAnimation(false);
    Gauge->SetZones({ { 0, 50, clLime } });
    Gauge->SetZoneColoring(true);
    Gauge->SetValue(10);
    EXPECT_EQ(FrameAt(*Gauge, 100, ring), Rgb(clLime));
}

TEST_F(GaugeTest, MarkerSettingsRefuseWhatTheyCannotShowAndChangeNothing)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const infinity = std::numeric_limits<double>::infinity();
    struct Case {
        std::function<void()> Set;
        const char* Message;
    };
    for (const Case& c : std::initializer_list<Case> {
             { [&] { Gauge->SetTargetValue(nan); }, "TargetValue nan is not a finite number of scale units" },
             { [&] { Gauge->SetTargetValue(-infinity); }, "TargetValue -inf is not a finite number of scale units" },
             { [&] { Gauge->SetProgressOrigin(infinity); }, "ProgressOrigin inf is not a finite number of scale units" },
             { [&] { Gauge->SetPeakHoldTime(-1); }, "PeakHoldTime -1 is out of range; it is 0 (until ResetPeaks) to 600000 milliseconds" },
             { [&] { Gauge->SetPeakHoldTime(600001); }, "PeakHoldTime 600001 is out of range; it is 0 (until ResetPeaks) to 600000 milliseconds" },
             { [&] { Gauge->SetHistorySeconds(-5); }, "HistorySeconds -5 is out of range; it is 0 (off) to 3600 seconds" },
             { [&] { Gauge->SetHistorySeconds(3601); }, "HistorySeconds 3601 is out of range; it is 0 (off) to 3600 seconds" },
             { [&] { Gauge->SetProgressWidth(-1); }, "ProgressWidth -1 is out of range; it is 0 to 200 pixels" },
             { [&] { Gauge->SetProgressWidth(201); }, "ProgressWidth 201 is out of range; it is 0 to 200 pixels" } }) {
        EXPECT_EQ(MessageOf<EArgumentOutOfRange>(c.Set), c.Message);
    }
    EXPECT_FALSE(Gauge->TargetValue());
    EXPECT_FALSE(Gauge->ProgressOrigin());
    EXPECT_EQ(Gauge->PeakHoldTime(), 2000);
    EXPECT_EQ(Gauge->HistorySeconds(), 0);
    EXPECT_EQ(Gauge->ProgressWidth(), 0);
    // A form sets them by name.
    Configure({ { "TargetValue", "12.5" }, { "TargetColor", "clFuchsia" }, { "PeakHold", "True" }, { "PeakHoldTime", "0" },
        { "HistorySeconds", "60" }, { "ProgressArc", "True" }, { "ProgressOrigin", "25" }, { "ProgressWidth", "4" } });
    EXPECT_EQ(Gauge->TargetValue(), 12.5);
    EXPECT_EQ(Gauge->ProgressOrigin(), 25);
    EXPECT_TRUE(Gauge->PeakHold());
    EXPECT_EQ(Gauge->HistorySeconds(), 60);
}

TEST_F(GaugeTest, MarkerFramesRenewOnlyTheirChangedPartAndReadAsAWholeFrame)
{
    for (bool const smooth : { false, true }) {
        for (TBodyType const body : { btRectangle, btArc }) {
            SCOPED_TRACE(testing::Message() << "body " << int(body) << (smooth ? " smooth" : ""));
            Gauge->SetAntialiased(smooth);
            Gauge->SetBodyType(body);
            Gauge->SetArcStartAngle(270);
            Gauge->SetArcSweepAngle(180);
            Gauge->SetEnableAnimation(true);
            Gauge->SetProgressArc(true);
            Gauge->SetTargetValue(30);
            Gauge->SetPeakHold(true);
            Gauge->SetPeakHoldTime(50);
            Gauge->SetHistorySeconds(1);
            Gauge->SetValue(20);
            RunAnimationOut(*Gauge);
            // A step of the needle renews its own area and the band's part
            // beside its tip, not the square.
            Gauge->SetValue(21);
            Gauge->AnimationTimer().Tick();
            TRect const change = Gauge->LastFrameChange();
            EXPECT_LT(change.Width() * change.Height(), Gauge->Size() * Gauge->Size() / 3);
            // Every marker on the move: peaks decaying, the band widening,
            // the target moved; then the frame composed whole reads the same.
            Gauge->SetValue(35);
            for (int tick = 0; tick < 25; ++tick)
                Gauge->AnimationTimer().Tick();
            Gauge->SetTargetValue(5);
            Gauge->SetValue(12);
            for (int tick = 0; tick < 30; ++tick)
                Gauge->AnimationTimer().Tick();
            QImage const stepped = Gauge->FrameImage().Image().copy();
            Gauge->SetZoneColoring(!Gauge->ZoneColoring());
            EXPECT_EQ(Gauge->LastFrameChange().Width(), Gauge->Size());
            EXPECT_TRUE(Gauge->FrameImage().Image() == stepped);
            Gauge->SetValue(0);
            RunAnimationOut(*Gauge);
        }
    }
}

TEST_F(GaugeTest, ExtraNeedlesAndPeaksShareTheTimerWhichStopsWithTheLastOfThem)
{
    // 0 … 50 over 270 degrees: 5.4 degrees a unit, a degree a tick.
    Gauge->SetPeakHoldTime(30);
    Gauge->SetPeakHold(true);
    Gauge->SetNeedles({ TVelmorNeedle { 0 } });
    Gauge->SetValue(20);
    Gauge->SetNeedleValue(0, 40);
    // The least peak rises to 20 with the main needle; the extra needle
    // arrives last, at 216 degrees.
    auto const runUntilStopped = [&] {
        int ticks = 0;
        while (Gauge->AnimationTimer().Enabled() && ticks < MaxAnimationTicks) {
            Gauge->AnimationTimer().Tick();
            ++ticks;
        }
        return ticks;
    };
    EXPECT_EQ(runUntilStopped(), 216);
    EXPECT_EQ(Gauge->CurrentPos(), 108);
    EXPECT_EQ(Gauge->ExtraNeedleDegrees(0), 216);
    EXPECT_EQ(Gauge->PeakMinimum(), 20);
    // Back to 10: the main needle takes 54 ticks, the largest peak holds
    // three and then falls 54 degrees; the extra needle rests throughout.
    Gauge->SetValue(10);
    int ticks = 0;
    while (Gauge->NeedleMoving()) {
        Gauge->AnimationTimer().Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 54);
    EXPECT_TRUE(Gauge->AnimationTimer().Enabled());
    EXPECT_EQ(runUntilStopped(), 3);
    EXPECT_EQ(Gauge->CurrentPos(), 54);
    EXPECT_EQ(Gauge->ExtraNeedleDegrees(0), 216);
    EXPECT_EQ(Gauge->PeakMaximum(), 10);
}

TEST_F(GaugeTest, OnALogarithmicScaleExtraNeedlesAndMarkersFollowItsMap)
{
    // 1 … 1000 over 270 degrees: 90 degrees a decade.
    Gauge->SetEnableAnimation(false);
    Gauge->SetScale(1, 1000, 10, 1);
    Gauge->SetScaleType(stLogarithmic);
    Gauge->SetNeedles({ TVelmorNeedle { 10 } });
    EXPECT_NEAR(Gauge->ExtraNeedleTarget(0), 90, 1e-9);
    Gauge->SetNeedleValue(0, 100);
    EXPECT_NEAR(Gauge->ExtraNeedleDegrees(0), 180, 1e-9);
    Gauge->SetPeakHold(true);
    Gauge->SetValue(100);
    Gauge->SetValue(10);
    EXPECT_NEAR(static_cast<double>(ScaleOf(*Gauge).Position(Gauge->PeakMaximum())), 180, 1e-9);
    // The target's mark and the progress arc's end lie on the map too.
    Gauge->SetTargetValue(100);
    Gauge->SetProgressArc(true);
    Gauge->SetProgressColor(clFuchsia);
    TMarkerRadii const radii = MarkerRadiiOf(Gauge->NeedleLength(), Gauge->Size(), 0);
    EXPECT_EQ(FrameAt(*Gauge, 180, (radii.TargetTip + 2.0 * radii.TargetBase) / 3), Rgb(Gauge->TargetColor()))
        << "the target mark at 100";
    double const ring = (radii.ProgressInner + radii.ProgressOuter) / 2.0;
    EXPECT_EQ(FrameAt(*Gauge, 85, ring), Rgb(clFuchsia)) << "the progress arc below 10";
    EXPECT_NE(FrameAt(*Gauge, 95, ring), Rgb(clFuchsia)) << "the progress arc beyond 10";
}

TEST(BandPieces, EachPieceHasTheCornersBandPointsGivesItWhateverWasDrawnBefore)
{
    // A band's pieces keep their grid's corners from frame to frame; each
    // piece handed over still has BandPoints' corners for its stretch: ends
    // on the grid and off it, a band growing and shrinking at either end.
    TPoint const pivot { 100, 100 };
    double const startAngle = 2.356;
    int const inner = 70, outer = 78;
    Extended const grid = std::max<Extended>(0.05L, 2 / (outer * classlib::PiOver180));
    TBandPieces pieces;
    struct Band {
        Extended From, To;
    };
    for (Band const band : { Band { 0, 100 }, Band { 0, 101.3 }, Band { 12 * grid, 90 }, Band { 3.7, 88.2 }, Band { 3.7, 270 },
             Band { 41, 42 }, Band { 0, 100 } }) {
        SCOPED_TRACE(testing::Message() << band.From << " … " << band.To);
        std::vector<std::vector<TPoint>> drawn;
        pieces.Draw(pivot, startAngle, band.From, band.To, inner, outer, 200, { 0, 0, 200, 200 },
            [&](std::span<const TPoint> points) { drawn.emplace_back(points.begin(), points.end()); });
        std::vector<std::vector<TPoint>> expected;
        // The pieces from the one the band starts in.
        for (auto piece = static_cast<long long>(std::floor(band.From / grid / BandPieceChords)); piece * BandPieceChords * grid < band.To;
             ++piece) {
            Extended const start = std::max(band.From, piece * BandPieceChords * grid);
            Extended const end = std::min(band.To, (piece * BandPieceChords + BandPieceChords + 1) * grid);
            if (!(start < end))
                continue;
            expected.emplace_back();
            BandPoints(expected.back(), pivot, startAngle, start, end, inner, outer);
        }
        EXPECT_EQ(drawn, expected);
    }
}
