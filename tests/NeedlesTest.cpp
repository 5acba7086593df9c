// Extra needles and needle styles: where an extra needle lands, how it moves
// by the main needle's motion rules, what is refused, what a frame that
// moves one renews, how each style and the image style draw, and the
// records a form description writes.

#include "TestSupport.h"

#include "gauge/VelmorNeedles.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

using namespace classlib;
using namespace gauge;
using testsupport::RecordsText;
using testsupport::GaugeTest;
using testsupport::MessageOf;

namespace {

// The frame's pixel at radius from the pivot along the angle of position,
// and across pixels clockwise of that line.
TColor PixelAlong(TVelmor& gauge, double position, double radius, double across = 0)
{
    double const angle = PositionAngle(position, gauge.StartAngle());
    double const x = gauge.CenterX() + radius * std::cos(angle) - across * std::sin(angle);
    double const y = gauge.CenterY() + radius * std::sin(angle) + across * std::cos(angle);
    return gauge.FrameImage().Canvas().Pixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// Where the gauge's scale puts value.
double PositionOf(const TVelmor& gauge, double value)
{
    return static_cast<double>(NeedlePositionOf(value, gauge.ScaleMin(), gauge.ScaleMax(), gauge.Sweep(), gauge.NeedleResolution()));
}

// A records property as a form would hold it.
// Whether colour is mostly blue (a smooth edge mixes it with the face), or,
// where the shape is outlined in black, dark.
bool Bluish(TColor colour, bool outlined = false)
{
    int const r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return (b > 160 && r < 110 && g < 110) || (outlined && r < 110 && g < 110 && b < 255);
}

}

TEST_F(GaugeTest, AnExtraNeedleLandsWhereItsValueLiesOnEveryBody)
{
    struct Case {
        TBodyType Body;
        double Value;
    };
    for (Case const c : { Case { btRectangle, 20 }, Case { btCircle, 45 }, Case { btAngle, 10 }, Case { btHorizontal, 30 },
             Case { btArc, 5 } }) {
        SCOPED_TRACE(std::string(BodyTypeNames[c.Body]) + " at " + std::to_string(c.Value));
        Gauge->SetEnableAnimation(false);
        Gauge->SetBodyType(c.Body);
        Gauge->SetValue(0);
        Gauge->SetNeedles({ TVelmorNeedle { c.Value, clBlue, 0, 5, nsLine } });
        double const position = PositionOf(*Gauge, c.Value);
        EXPECT_EQ(Gauge->ExtraNeedleDegrees(0), position);
        // On the needle halfway out it is blue; beside it, and where the
        // main needle points, it is not.
        EXPECT_EQ(PixelAlong(*Gauge, position, Gauge->NeedleLength() * 0.6), clBlue);
        EXPECT_NE(PixelAlong(*Gauge, position, Gauge->NeedleLength() * 0.6, 12), clBlue);
        EXPECT_NE(PixelAlong(*Gauge, position + 20, Gauge->NeedleLength() * 0.6), clBlue);
        Gauge->SetNeedles({});
    }
}

TEST_F(GaugeTest, AnExtraNeedleMovesByTheMainNeedlesMotionRules)
{
    struct Case {
        const char* Name;
        std::function<void(TVelmor&)> Motion;
    };
    Case const cases[] = {
        { "the fixed rate", [](TVelmor& g) { g.SetAnimationStep(3); } },
        { "a move of a duration", [](TVelmor& g) {
             g.SetAnimationDuration(250);
             g.SetEasingCurve(ecOutBack);
         } },
        { "a meter", [](TVelmor& g) { g.SetMeterMotion(true); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The reference: a gauge whose main needle makes the same move.
        TWinControl window(nullptr);
        auto* reference = new TVelmor(&window);
        reference->SetParent(&window);
        RunAnimationOut(*reference);
        c.Motion(*reference);
        auto* needles = new TVelmor(&window);
        needles->SetParent(&window);
        RunAnimationOut(*needles);
        c.Motion(*needles);

        reference->SetValue(37);
        needles->SetNeedles({ TVelmorNeedle { 12 }, TVelmorNeedle { 37 } });
        std::vector<double> expected, extra;
        RunAnimationOut(*reference, [&] { expected.push_back(reference->NeedleDegrees()); });
        // Each tick is the gauge's own timer, driven by hand.
        int ticks = 0;
        while (needles->AnimationTimer().Enabled() && ticks++ < MaxAnimationTicks) {
            needles->AnimationTimer().Tick();
            if (needles->ExtraNeedleDegrees(1) != (extra.empty() ? 0.0 : extra.back()) || extra.size() < expected.size())
                extra.push_back(needles->ExtraNeedleDegrees(1));
            // The main needle, at rest, never twitches for the others.
            EXPECT_EQ(needles->NeedleDegrees(), 0);
        }
        extra.resize(expected.size());
        EXPECT_EQ(extra, expected);
        EXPECT_EQ(needles->ExtraNeedleDegrees(0), PositionOf(*needles, 12));
        EXPECT_EQ(needles->ExtraNeedleDegrees(1), PositionOf(*needles, 37));

        // Moved again, one needle goes, the other stays; without animation
        // it jumps.
        needles->SetNeedleValue(0, 30);
        EXPECT_TRUE(needles->AnimationTimer().Enabled());
        EXPECT_EQ(needles->ExtraNeedleDegrees(0), PositionOf(*needles, 12));
        RunAnimationOut(*needles);
        EXPECT_EQ(needles->ExtraNeedleDegrees(0), PositionOf(*needles, 30));
        EXPECT_EQ(needles->ExtraNeedleDegrees(1), PositionOf(*needles, 37));
        needles->SetEnableAnimation(false);
        needles->SetNeedleValue(1, 99);
        EXPECT_EQ(needles->ExtraNeedleDegrees(1), PositionOf(*needles, 50)); // held to the scale
        EXPECT_EQ(needles->Needles()[1].Value, 50);
    }
}

TEST_F(GaugeTest, BadNeedlesAreRefusedAndChangeNothing)
{
    Gauge->SetNeedles({ TVelmorNeedle { 10, clRed } });
    std::vector<TVelmorNeedle> const before = Gauge->Needles();
    struct Case {
        const char* Name;
        std::function<void()> Setting;
        const char* Says;
    };
    double const nan = std::nan("");
    Case const cases[] = {
        { "a value of no number", [&] { Gauge->SetNeedles({ TVelmorNeedle { 1 }, TVelmorNeedle { nan } }); }, "Needle 2: the value nan" },
        { "an infinite value", [&] { Gauge->SetNeedleValue(0, INFINITY); }, "Needle 1: the value inf is not a finite number" },
        { "an index below", [&] { Gauge->SetNeedleValue(-1, 5); }, "Needle index -1 is out of range" },
        { "an index beyond", [&] { Gauge->SetNeedleValue(1, 5); }, "Needle index 1 is out of range; the gauge has 1 extra needles" },
        { "too many", [&] { Gauge->SetNeedles(std::vector<TVelmorNeedle>(TVelmor::MaxNeedles + 1)); }, "17 needles are too many" },
        { "too long", [&] { Gauge->SetNeedles({ TVelmorNeedle { 1, clRed, 201 } }); }, "Needle 1: a length or width is 0 to 200" },
        { "no style", [&] { Gauge->SetNeedles({ TVelmorNeedle { 1, clRed, 0, 0, static_cast<TNeedleStyle>(9) } }); }, "style 9" },
        { "a main style that is none", [&] { Gauge->SetNeedleStyle(static_cast<TNeedleStyle>(5)); }, "NeedleStyle 5 is not a style" },
        { "an image short of pixels", [&] { Gauge->SetNeedleImage({ 2, 2, { 1, 2, 3 }, 1, 1 }); }, "width × height pixels" },
        { "a pivot above the image", [&] { Gauge->SetNeedleImage({ 1, 1, { 1 }, 0, 0 }); }, "pivot" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NE(MessageOf<EArgumentOutOfRange>(c.Setting).find(c.Says), std::string::npos) << MessageOf(c.Setting);
        EXPECT_EQ(Gauge->Needles(), before);
        EXPECT_EQ(Gauge->NeedleStyle(), nsTriangle);
        EXPECT_TRUE(Gauge->NeedleImage().Empty());
    }
    // A form description names the needle whose field is wrong.
    EXPECT_EQ(MessageOf<EConvertError>([&] { AssignProperty(*Gauge, "Needles", "((1, clRed), (2, clBogus))"); }),
        "Needle 2: 'clBogus' is not a colour");
    EXPECT_EQ(MessageOf<EConvertError>([&] { AssignProperty(*Gauge, "Needles", "((1, clRed, 0, 0, nsRound))"); }),
        "Needle 1: 'nsRound' is not a needle style");
    EXPECT_EQ(Gauge->Needles(), before);
}

TEST_F(GaugeTest, NeedlesReadFromAFormAsTheyAreWritten)
{
    Configure({ { "Needles", "((20, clBlue), (35, clRed, 0, 3, nsLine), (90, 0x00FF00, 60, 0, nsArrow))" }, { "NeedleStyle", "nsTapered" } });
    std::vector<TVelmorNeedle> const expected { { 20, clBlue }, { 35, clRed, 0, 3, nsLine }, { 50, clLime, 60, 0, nsArrow } };
    EXPECT_EQ(Gauge->Needles(), expected);
    EXPECT_EQ(Gauge->NeedleStyle(), nsTapered);
    // What the gauge writes reads back as the same needles.
    std::string const written = RecordsText(*Gauge, "Needles");
    AssignProperty(*Gauge, "Needles", "()");
    AssignProperty(*Gauge, "Needles", written);
    EXPECT_EQ(Gauge->Needles(), expected);
}

TEST_F(GaugeTest, AFrameThatMovesOneNeedleRenewsOnlyItsArea)
{
    for (bool const smooth : { false, true }) {
        SCOPED_TRACE(smooth ? "smooth" : "aliased");
        Gauge->SetAntialiased(smooth);
        Gauge->SetEnableAnimation(false);
        Gauge->SetValue(5);
        Gauge->SetNeedles({ TVelmorNeedle { 20, clRed }, TVelmorNeedle { 35, clBlue, 0, 0, nsArrow }, TVelmorNeedle { 45, clGreen } });
        Gauge->SetNeedleValue(1, 38);
        TRect const change = Gauge->LastFrameChange();
        // Less than a quarter of the square, and away from the other
        // needles' tips.
        EXPECT_LT(change.Width() * change.Height(), 200 * 200 / 4);
        EXPECT_GT(change.Width() * change.Height(), 0);
        for (double const value : { 5.0, 20.0, 45.0 }) {
            double const angle = PositionAngle(PositionOf(*Gauge, value), Gauge->StartAngle());
            TPoint const tip = PointAt({ Gauge->CenterX(), Gauge->CenterY() }, angle, Gauge->NeedleLength() - 2);
            EXPECT_FALSE(tip.X >= change.Left && tip.X < change.Right && tip.Y >= change.Top && tip.Y < change.Bottom) << value;
        }
        // The frame so renewed is the frame drawn whole for the same state:
        // no pointer is lost where the renewed part cut it, nor drawn over
        // itself.
        std::vector<TColor> renewed;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                renewed.push_back(Gauge->FrameImage().Canvas().Pixel(x, y));
        Gauge->Rebuild();
        int differing = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                differing += renewed[static_cast<std::size_t>(y * 200 + x)] != Gauge->FrameImage().Canvas().Pixel(x, y);
        EXPECT_EQ(differing, 0);
        Gauge->SetNeedles({});
    }
}

TEST_F(GaugeTest, PointersAtRestStayExactFrameAfterFrame)
{
    // Pointers that rest while the main needle sweeps, and the progress arc
    // whose end moves with it, are drawn from what the frame kept of them:
    // every frame still equals the same state drawn whole by a gauge new to
    // it, aliased and smooth.
    auto const configure = [](TVelmor& gauge, bool smooth) {
        gauge.SetAntialiased(smooth);
        gauge.SetEnableAnimation(false);
        gauge.SetNeedles({ TVelmorNeedle { 20, clRed }, TVelmorNeedle { 35, clBlue, 0, 0, nsArrow },
            TVelmorNeedle { 60, clGreen, 70, 3, nsLine } });
        gauge.SetTargetValue(45);
        gauge.SetProgressArc(true);
    };
    for (bool const smooth : { false, true }) {
        configure(*Gauge, smooth);
        for (int step = 0; step <= 60; ++step) {
            double const value = 5 + step * 1.5;
            Gauge->SetValue(value);
            if (step % 10 != 0)
                continue;
            SCOPED_TRACE(testing::Message() << (smooth ? "smooth" : "aliased") << " at " << value);
            classlib::TWinControl window { nullptr };
            auto* const fresh = new TVelmor(&window);
            fresh->SetParent(&window);
            configure(*fresh, smooth);
            fresh->SetValue(value);
            fresh->Rebuild();
            EXPECT_TRUE(Gauge->FrameImage().Image() == fresh->FrameImage().Image());
        }
    }
}

TEST_F(GaugeTest, EachNeedleStyleDrawsItsShapeAliasedAndSmooth)
{
    struct Case {
        TNeedleStyle Style;
        // How far out the shape is still wide enough for its middle pixel
        // to be covered, and how far beside the middle line it is not.
        double Reach;
        double Beside;
    };
    for (bool const smooth : { false, true }) {
        for (Case const c : { Case { nsTriangle, 0.8, 10 }, Case { nsLine, 0.97, 5 }, Case { nsTapered, 0.9, 8 }, Case { nsArrow, 0.88, 9 } }) {
            SCOPED_TRACE(std::string(NeedleStyleNames[c.Style]) + (smooth ? " smooth" : " aliased"));
            Gauge->SetAntialiased(smooth);
            Gauge->SetEnableAnimation(false);
            Gauge->SetNeedleStyle(c.Style);
            Gauge->SetNeedleColor(clBlue);
            Gauge->SetHubColor(clYellow);
            // Between two ticks, so that beyond the tip lies the face.
            Gauge->SetValue(32.5);
            double const position = Gauge->NeedleDegrees();
            int const length = Gauge->NeedleLength();
            // The classic triangle, thin, is mostly its black outline.
            bool const outlined = c.Style == nsTriangle;
            for (double const share : { 0.3, 0.6, c.Reach })
                EXPECT_TRUE(Bluish(PixelAlong(*Gauge, position, length * share), outlined)) << share;
            EXPECT_FALSE(Bluish(PixelAlong(*Gauge, position, length + 3), outlined));
            EXPECT_FALSE(Bluish(PixelAlong(*Gauge, position, length * 0.6, c.Beside), outlined));
            EXPECT_FALSE(Bluish(PixelAlong(*Gauge, position, length * 0.6, -c.Beside), outlined));
            EXPECT_EQ(Gauge->FrameImage().Canvas().Pixel(Gauge->CenterX(), Gauge->CenterY()), clYellow);
        }
    }
}

TEST_F(GaugeTest, AnImageNeedleTurnsItsTopToTheNeedlesTip)
{
    // A red bar with a green top, its pivot near its foot.
    TNeedleImage image { 7, 50, {}, 3.5, 45 };
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            image.Pixels.push_back(y < 6 ? 0xFF00FF00u : 0xFFFF0000u);
    Gauge->SetNeedleImage(image);
    Gauge->SetNeedleStyle(nsImage);
    Gauge->SetEnableAnimation(false);
    for (bool const smooth : { false, true }) {
        for (double const value : { 0.0, 12.5, 30.0, 50.0 }) {
            SCOPED_TRACE(std::to_string(value) + (smooth ? " smooth" : " aliased"));
            Gauge->SetAntialiased(smooth);
            Gauge->SetValue(value);
            double const position = Gauge->NeedleDegrees();
            int const length = Gauge->NeedleLength();
            // The picture's top, scaled so that pivot to top is the length,
            // lies at the tip; its bar along the needle, nothing beside it.
            EXPECT_EQ(PixelAlong(*Gauge, position, length - 2), clLime);
            EXPECT_EQ(PixelAlong(*Gauge, position, length * 0.5), clRed);
            EXPECT_NE(PixelAlong(*Gauge, position, length + 3), clLime);
            EXPECT_NE(PixelAlong(*Gauge, position, length * 0.5, 10), clRed);
        }
    }
}
