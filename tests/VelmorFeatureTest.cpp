// Settings beyond the classic gauge: the needle's step, label decimals and
// the over-range mark. Each is off by default.

#include "TestSupport.h"

#include "classlib/runtime/NumberText.h"

#include <QImage>

#include <string>
#include <vector>

using namespace classlib;
using namespace gauge;
using testsupport::GaugeTest;
using testsupport::Positions;


// Checks the optional behaviour of the gauge through its setters and its text properties.
// Animation tests tick the needle and compare the positions it passes, while label and zone tests
// read the record of a rebuild, and the over-range test looks for red pixels in the frame. Where a
// setter or property refuses a value, the tests also check that the former setting is still there.
// One test calls the number formatting directly, without a gauge.
TEST_F(GaugeTest, AnimationStepMovesSeveralDegreesAndStopsOnTheTarget)
{
    struct Case {
        int Step;
        double Value;
        std::vector<int> Positions;
    };
    // Value 1 is 5.4 degrees, which becomes position 5. With step 2 the needle goes 2, 4 and then
    // 5, because the last step is cut short at the target. Step 300 is longer than the whole way
    // and lands on 270 in one tick.
    for (const Case& c : std::initializer_list<Case> {
             { 1, 1, { 1, 2, 3, 4, 5 } },
             { 2, 1, { 2, 4, 5 } },
             { 50, 25, { 50, 100, 135 } },
             { 300, 50, { 270 } },
         }) {
        // Each case has to start with the needle resting at 0, so the one before is run back
        // first, at the classic step.
        Gauge->SetAnimationStep(1);
        Gauge->SetValue(0);
        RunAnimationOut(*Gauge);
        Gauge->SetAnimationStep(c.Step);
        Gauge->SetValue(c.Value);
        EXPECT_EQ(Positions(*Gauge), c.Positions) << "step " << c.Step;
    }
    // Falling, and a step that starts on the target still twitches one
    // degree, as with the classic step.
    Gauge->SetAnimationStep(100);
    Gauge->SetValue(0);
    // The last case left the needle at 270, so steps of 100 lead to 170 and 70, and the rest is
    // cut to 0.
    EXPECT_EQ(Positions(*Gauge), (std::vector<int> { 170, 70, 0 }));
    Gauge->SetValue(0);
    EXPECT_EQ(Positions(*Gauge), (std::vector<int> { 1, 0 }));
}

TEST_F(GaugeTest, AnimationStepRetargetsFromWhereTheNeedleIs)
{
    Gauge->SetAnimationStep(10);
    Gauge->SetValue(50);
    // Ticking by hand makes the position exact: three ticks of 10 from 0 give 30, with no
    // dependence on real time.
    for (int i = 0; i < 3; ++i)
        Gauge->AnimationTimer().Tick();
    ASSERT_EQ(Gauge->CurrentPos(), 30);
    Gauge->SetValue(5); // position 27
    // The new target is 3 degrees back, less than one step, so a single tick reaches it without
    // first going on towards 270.
    EXPECT_EQ(Positions(*Gauge), (std::vector<int> { 27 }));
}

TEST_F(GaugeTest, NewSettingsRefuseValuesOutOfRange)
{
    for (int const step : { 0, -3 })
        EXPECT_THROW(Gauge->SetAnimationStep(step), EArgumentOutOfRange);
    EXPECT_EQ(Gauge->AnimationStep(), 1);
    // -1 is the allowed value that means no fixed number of digits, so -2 is the first one too low
    // and MaxDecimals + 1 the first one too high.
    for (int const decimals : { -2, TVelmor::MaxDecimals + 1 })
        EXPECT_THROW(Gauge->SetLabelDecimals(decimals), EArgumentOutOfRange);
    EXPECT_EQ(Gauge->LabelDecimals(), -1);
}

TEST_F(GaugeTest, LabelDecimalsWriteEachLabelWithThatManyDigits)
{
    Configure({ { "ScaleMax", "0.3" }, { "GratingPeriodBasic", "0.1" } });
    // Rebuilds on each call, so it sees the decimals set just before. The texts keep their quotes,
    // and the caption "V" comes last.
    auto labels = [&] {
        std::vector<std::string> texts;
        for (const std::string& line : RecordRebuild()) {
            if (line.starts_with("TextOut"))
                texts.push_back(line.substr(line.find('"')));
        }
        return texts;
    };
    // There is no label for 0.3, as the sum of three tenths comes out just above the maximum.
    EXPECT_EQ(labels(), (std::vector<std::string> { "\"0\"", "\"0.1\"", "\"0.2\"", "\"V\"" }));
    Gauge->SetLabelDecimals(2);
    EXPECT_EQ(labels(), (std::vector<std::string> { "\"0.00\"", "\"0.10\"", "\"0.20\"", "\"V\"" }));
    // Zero digits is a setting of its own, unlike -1: 0.1 and 0.2 are rounded and all three labels
    // read "0".
    Gauge->SetLabelDecimals(0);
    EXPECT_EQ(labels(), (std::vector<std::string> { "\"0\"", "\"0\"", "\"0\"", "\"V\"" }));
}

TEST(NumberText, FixedToStrRoundsAndUsesTheUsersSeparator)
{
    struct Case {
        double Value;
        int Decimals;
        const char* Text;
    };
    // 1.25 is stored exactly, so it is a true tie and goes to the even digit, 1.2. The double
    // nearest to 1.35 is slightly larger than 1.35, so it rounds up to 1.4. A negative value that
    // rounds to zero loses its sign, and 1e20 is written out in full, not with an exponent.
    for (const Case& c : std::initializer_list<Case> {
             { 1.25, 1, "1.2" }, { 1.35, 1, "1.4" }, { -0.04, 1, "0.0" }, { 12345.678, 0, "12346" }, { -7.5, 2, "-7.50" },
             { 1e20, 0, "100000000000000000000" } }) {
        EXPECT_EQ(FixedToStr(c.Value, c.Decimals), c.Text) << c.Value;
    }
}

TEST_F(GaugeTest, OverRangeMarkShowsUntilAValueWithinTheScale)
{
    // Without animation a new value is in the frame as soon as SetValue returns, so the pixels can
    // be read at once.
    Gauge->SetEnableAnimation(false);
    Gauge->SetShowOverRange(true);
    // Which ends show a red mark in the frame: the centre of each end's mark.
    auto marked = [&](int direction) {
        // The direction also picks the end of the scale: position 0 for the low side, the full
        // sweep for the high side.
        TOverRangeMark const mark = OverRangeMarkAt({ Gauge->CenterX(), Gauge->CenterY() }, Gauge->NeedleLength(),
            Gauge->Size(), Gauge->StartAngle(), direction < 0 ? 0 : Gauge->Sweep(), direction);
        // The mean of the three corners always lies inside the triangle, away from its outline, so
        // the pixel there has the fill colour.
        int const x = (mark.Points[0].X + mark.Points[1].X + mark.Points[2].X) / 3;
        int const y = (mark.Points[0].Y + mark.Points[1].Y + mark.Points[2].Y) / 3;
        // The mask drops the alpha byte. QImage keeps red in the high byte, unlike the canvas
        // record, where red reads 0000FF.
        return (Gauge->FrameImage().Image().pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    };
    auto frameHasMark = [&] { return marked(-1) || marked(1); };
    struct Step {
        double Value;
        int OverRange;
    };
    // 50 is the maximum itself and still counts as within the scale. The step from -1 to 60 goes
    // straight from one side to the other, so one mark must vanish in the same frame in which the
    // other appears.
    for (const Step& step : std::initializer_list<Step> { { 25, 0 }, { 80, 1 }, { 50, 0 }, { -1, -1 }, { 60, 1 }, { 10, 0 } }) {
        Gauge->SetValue(step.Value);
        EXPECT_EQ(Gauge->OverRange(), step.OverRange) << step.Value;
        EXPECT_EQ(marked(-1), step.OverRange < 0) << step.Value;
        EXPECT_EQ(marked(1), step.OverRange > 0) << step.Value;
    }
    // Without the setting the mark never shows, whatever the value.
    Gauge->SetValue(99);
    Gauge->SetShowOverRange(false);
    EXPECT_FALSE(frameHasMark());
}

TEST_F(GaugeTest, ZonesAreBandsBeneathTheTicksClippedToTheScale)
{
    // Each band drawn adds its colours and one polygon, before the first tick.
    auto bands = [&] {
        std::vector<std::string> drawn;
        std::vector<std::string> const lines = RecordRebuild();
        auto const firstTick = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("MoveTo"); });
        for (auto line = lines.begin(); line != firstTick; ++line) {
            // A band shows as a brush colour with a polygon three lines later. The frames of the
            // body have a rectangle two lines after theirs, so they are not taken for bands.
            // "Brush.Color " is 12 characters long, which leaves the colour alone.
            if (line->starts_with("Brush.Color") && std::next(line, 3) < firstTick && std::next(line, 3)->starts_with("Polygon"))
                drawn.push_back(line->substr(12));
        }
        return drawn;
    };
    EXPECT_TRUE(bands().empty());
    struct Case {
        const char* Text;
        std::vector<std::string> Colors;
    };
    // Colours are recorded as blue, green, red, so clRed reads 0000FF and clBlue FF0000. Lime and
    // red in the fifth case hide blue only together, each covering one half of the scale.
    for (const Case& c : std::initializer_list<Case> {
             { "((30, 40, clYellow), (40, 55, clRed))", { "00FFFF", "0000FF" } },
             { "((45, 35, clLime))", { "00FF00" } },          // limits in either order
             { "((60, 70, clRed), (-9, -1, clBlue))", {} },   // wholly outside: left out
             { "((0, 50, clBlue), (20, 30, clRed))", { "FF0000", "0000FF" } }, // list order
             // A band that later ones cover to its outer edge is left out,
             // one that reaches beyond them is not.
             { "((0, 50, clBlue), (0, 25, clLime), (25, 50, clRed))", { "00FF00", "0000FF" } },
             { "((10, 20, clBlue), (0, 50, clRed, 20))", { "0000FF" } },
             { "((0, 50, clBlue, 20), (0, 50, clRed))", { "FF0000", "0000FF" } },
             { "()", {} },
         }) {
        // Each assignment replaces the whole list, so the cases do not add up.
        AssignProperty(*Gauge, "Zones", c.Text);
        EXPECT_EQ(bands(), c.Colors) << c.Text;
    }
}

TEST_F(GaugeTest, ABadZoneChangesNothing)
{
    AssignProperty(*Gauge, "Zones", "((10, 20, clRed))");
    // In the last text the first zone is fine and only the second is bad. The list must be read
    // completely before anything is stored, or the gauge would be left with half of it.
    for (const char* text : { "((10, x, clRed))", "((10, 20))", "((10, 20, clRed, -1))", "((10, 20, clRed, 2.5))",
             "((1, 2, clRed), (3, 4, 0x1p-3))" }) {
        EXPECT_THROW(AssignProperty(*Gauge, "Zones", text), EConvertError) << text;
        EXPECT_EQ(Gauge->Zones(), (std::vector<TVelmorZone> { { 10, 20, clRed, 0 } })) << text;
    }
    // Without the outer brackets the text is not a list of zones at all, and that is reported with
    // a different exception type.
    EXPECT_THROW(AssignProperty(*Gauge, "Zones", "(10, 20, clRed)"), EPropertyError);
}

TEST_F(GaugeTest, BandsShowWhatTheLaterOnesLeaveUncovered)
{
    // Blue reaches beyond red and is drawn only there; lime lies wholly
    // beneath red.
    Gauge->SetZones({ { 0, 50, clBlue, 12 }, { 20, 30, clLime, 3 }, { 0, 50, clRed, 6 } });
    TPoint const pivot { Gauge->CenterX(), Gauge->CenterY() };
    // Bands start at the needle's length and grow outwards by their width, so the second argument
    // tells which band is met: 2 lies within red's 6, 9 between red's 6 and blue's 12, and 15
    // beyond both.
    auto at = [&](double position, int beyondTheNeedle) {
        TPoint const p = PointAt(pivot, PositionAngle(position, Gauge->StartAngle()), Gauge->NeedleLength() + beyondTheNeedle);
        return Gauge->DialImage().Canvas().Pixel(p.X, p.Y);
    };
    // Between the minor ticks at 135 and 140.4 degrees.
    for (double const position : { 30.0, 137.0, 240.0 }) {
        EXPECT_EQ(at(position, 2), clRed) << position;
        EXPECT_EQ(at(position, 9), clBlue) << position;
        EXPECT_EQ(at(position, 15), clWhite) << position;
    }
}

TEST_F(GaugeTest, ZoneWidthsAndCountsAreBounded)
{
    Gauge->SetZones({ { 10, 20, clRed, 0 } });
    struct Case {
        std::vector<TVelmorZone> Zones;
        const char* Message;
    };
    // Zones are counted from 1 in the messages, so the second entry is reported as zone 2. The
    // first row also has a valid zone before the bad one, which must not be kept either.
    for (const Case& c : std::initializer_list<Case> {
             { { { 0, 50, clRed, 0 }, { 0, 50, clBlue, 10000000 } }, "Zone 2: width 10000000 is out of range; it is 0 to 200" },
             { { { 0, 50, clRed, -1 } }, "Zone 1: width -1 is out of range; it is 0 to 200" },
             { std::vector<TVelmorZone>(TVelmor::MaxZones + 1), "257 zones are too many; a gauge takes at most 256" },
         }) {
        // The message is part of what is tested, so the exception is caught by hand; a call that
        // throws nothing has to be reported explicitly.
        try {
            Gauge->SetZones(c.Zones);
            ADD_FAILURE() << "no error";
        } catch (const EArgumentOutOfRange& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
        EXPECT_EQ(Gauge->Zones(), (std::vector<TVelmorZone> { { 10, 20, clRed, 0 } }));
    }
    // The widest band, then a smaller gauge: drawn as far as its face goes.
    Gauge->SetZones(std::vector<TVelmorZone>(TVelmor::MaxZones, { 0, 50, clBlue, 200 }));
    // A width allowed at size 200 reaches far beyond the image at size 60. The corner lies at 225
    // degrees, within the sweep, so it must be blue.
    Gauge->SetSize(60);
    EXPECT_EQ(Gauge->DialImage().Canvas().Pixel(0, 0), clBlue);
}
