// The gauge's pure layout: the worked values for both sizes and all shapes,
// the needle table, the value-to-position map, the scale divisions and which
// marks and labels of a scale are drawn where.

#include "classlib/runtime/Exceptions.h"
#include "classlib/graphics/Raster.h"
#include "gauge/VelmorGeometry.h"
#include "gauge/VelmorMarkers.h"

#include <gtest/gtest.h>

#include <cmath>

#include <climits>
#include <vector>

using namespace gauge;
using classlib::TPoint;
using classlib::TRect;

namespace {

// Expected layout of one body at one side length. The rows below fill it by position, so a field
// added or moved here shifts the meaning of the numbers in those rows.
struct LayoutCase {
    int Size;
    TBodyType Body;
    int NeedleLength;
    TPoint Pivot;
    int Frame, Scale, Hub, MajorLength, MajorWidth, MinorLength, LabelRadius;
    TPoint Caption;
};

}

// Runs the four bodies at sides 200 and 141; the odd side shows how the rounding falls, for
// example a pivot at 70 on a side of 141.
TEST(Geometry, WorkedLayoutValues)
{
    for (const LayoutCase& c : std::initializer_list<LayoutCase> {
             { 200, btRectangle, 72, { 100, 100 }, 5, 10, 10, 13, 3, 7, 54, { 100, 164 } },
             { 200, btCircle, 72, { 100, 100 }, 5, 10, 10, 13, 3, 7, 54, { 100, 164 } },
             { 200, btAngle, 120, { 160, 160 }, 5, 10, 10, 13, 3, 7, 102, { 47, 47 } },
             { 200, btHorizontal, 100, { 100, 133 }, 5, 10, 10, 13, 3, 7, 85, { 100, 81 } },
             { 141, btRectangle, 51, { 70, 70 }, 4, 7, 7, 9, 2, 5, 38, { 70, 116 } },
             { 141, btCircle, 51, { 70, 70 }, 4, 7, 7, 9, 2, 5, 38, { 70, 116 } },
             { 141, btAngle, 85, { 113, 113 }, 4, 7, 7, 9, 2, 5, 72, { 33, 33 } },
             { 141, btHorizontal, 70, { 70, 93 }, 4, 7, 7, 9, 2, 5, 60, { 70, 56 } },
         }) {
        SCOPED_TRACE(testing::Message() << "size " << c.Size << " body " << int(c.Body));
        // Length and pivot come from the code under test and are fed on into LabelRadius and
        // CaptionAnchor, so a wrong needle length or pivot can also show up as a wrong label
        // radius or caption.
        int const length = NeedleLengthOf(c.Body, c.Size);
        TPoint const pivot = PivotOf(c.Body, c.Size, c.Size, c.Size);
        EXPECT_EQ(length, c.NeedleLength);
        EXPECT_EQ(pivot, c.Pivot);
        EXPECT_EQ(FrameInset(c.Size), c.Frame);
        EXPECT_EQ(ScaleInset(c.Size), c.Scale);
        EXPECT_EQ(HubRadius(c.Size), c.Hub);
        EXPECT_EQ(MajorTickLength(c.Size), c.MajorLength);
        EXPECT_EQ(MajorTickWidth(c.Size), c.MajorWidth);
        EXPECT_EQ(MinorTickLength(c.Size), c.MinorLength);
        // Depends on the body as well as the length: a needle of 72 on a rectangle gives 54, three
        // quarters of it, while 120 on the angle body gives 102, or 0.85 of it.
        EXPECT_EQ(LabelRadius(c.Body, length), c.LabelRadius);
        EXPECT_EQ(CaptionAnchor(c.Body, c.Size, pivot, StartAngleOf(c.Body)), c.Caption);
    }
}

// The start angles are compared with plain equality, not within a tolerance, so a result one
// rounding step away from the literal fails.
TEST(Geometry, ShapesStartAndSweep)
{
    struct Case {
        TBodyType Body;
        double Start; // 3π/4, π and 5π/4 as the nearest doubles
        // In whole degrees, whereas Start is in radians.
        int Sweep;
    };
    for (const Case& c : std::initializer_list<Case> { { btRectangle, 2.356194490192345, 270 },
             { btCircle, 2.356194490192345, 270 }, { btAngle, 3.141592653589793, 90 }, { btHorizontal, 3.9269908169872414, 90 } }) {
        SCOPED_TRACE(testing::Message() << "body " << int(c.Body));
        EXPECT_EQ(StartAngleOf(c.Body), c.Start);
        EXPECT_EQ(SweepOf(c.Body), c.Sweep);
    }
}

TEST(Geometry, ExtendedRoundingAtSmallSizes)
{
    // Round(90 × 0.35) is 32 in extended arithmetic, so the caption sits
    // Round(32 × 0.75) = 24 above the pivot.
    TPoint const pivot = PivotOf(btHorizontal, 90, 90, 90);
    // The exact product 90 × 0.35 is 31.5, a tie that goes to the even 32. A product that landed
    // just below 31.5 would round to 31, and 31 × 0.75 = 23.25 would put the caption 23 above the
    // pivot instead of 24.
    EXPECT_EQ(CaptionAnchor(btHorizontal, 90, pivot, StartAngleOf(btHorizontal)).Y, pivot.Y - 24);
    // Up to size 30 the major pen is 0 wide.
    EXPECT_EQ(MajorTickWidth(30), 0);
    // Together with the line above this pins the step from no width to one pixel between two
    // neighbouring sizes.
    EXPECT_EQ(MajorTickWidth(31), 1);
}

// The rows expect 0.8 of the hub radius on the horizontal body, 10 giving 8, and twice the radius
// on the others, 7 giving 14. A hub of 0 puts the base on the pivot itself.
TEST(Geometry, NeedleBaseLiesBehindThePivot)
{
    struct Case {
        TBodyType Body;
        int Hub;
        Extended Distance;
    };
    for (const Case& c : std::initializer_list<Case> {
             { btHorizontal, 10, 8 }, { btHorizontal, 0, 0 }, { btAngle, 7, 14 }, { btRectangle, 10, 20 }, { btCircle, 0, 0 } }) {
        EXPECT_EQ(NeedleBaseDistance(c.Body, c.Hub), c.Distance) << "body " << int(c.Body) << " hub " << c.Hub;
    }
}

// Positions are degrees along the scale from its start, on a y axis that points down. At 200 and
// position 135 the rectangle's angle is 3π/4 + 3π/4 = 3π/2, straight up, so the tip is 100 - 72 =
// 28. The base corners lie 20 behind the pivot, 0.2 radians to either side: 20 × sin 0.2 is about
// 4 and 20 × cos 0.2 about 20, which gives (96, 120) and (104, 120).
TEST(Geometry, NeedleTriangles)
{
    struct Case {
        int Size;
        TBodyType Body;
        double Position;
        TPoint Tip, Base1, Base2;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 200, btRectangle, 0, { 49, 151 }, { 117, 89 }, { 111, 83 } },
             { 200, btRectangle, 135, { 100, 28 }, { 96, 120 }, { 104, 120 } },
             { 200, btRectangle, 270, { 151, 151 }, { 89, 83 }, { 83, 89 } },
             { 141, btHorizontal, 0, { 21, 44 }, { 73, 98 }, { 75, 96 } },
             { 141, btHorizontal, 45, { 70, 23 }, { 69, 98 }, { 71, 98 } },
             { 141, btAngle, 0, { 28, 113 }, { 127, 116 }, { 127, 110 } },
             { 141, btAngle, 90, { 113, 28 }, { 110, 127 }, { 116, 127 } },
         }) {
        SCOPED_TRACE(testing::Message() << "size " << c.Size << " position " << c.Position);
        // Pivot, length, hub and angle are derived by the same functions the other tests check, so
        // a change in one of them moves these corners too.
        TNeedle const needle = NeedleAt(c.Body, PivotOf(c.Body, c.Size, c.Size, c.Size), NeedleLengthOf(c.Body, c.Size),
            HubRadius(c.Size), PositionAngle(c.Position, StartAngleOf(c.Body)));
        EXPECT_EQ(needle.Tip, c.Tip);
        EXPECT_EQ(needle.Base1, c.Base1);
        EXPECT_EQ(needle.Base2, c.Base2);
    }
}

// The position is the value's share of the range times the sweep, rounded to a whole degree: 30 of
// 0 to 50 over 270 is 0.6 × 270 = 162, and 0 on -6 to 6 over 90 is 6 / 12 × 90 = 45.
TEST(Geometry, ValueToPosition)
{
    struct Case {
        double Value, Min, Max;
        int Sweep, Position;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 30, 0, 50, 270, 162 },
             { 50, 0, 50, 270, 270 },
             { 300, 0, 300, 270, 270 },
             { 10, 0, 50, 270, 54 },
             { 0, -6, 6, 90, 45 },
             { 50, 50, 0, 270, 0 }, // a falling scale pins the value at its minimum
             { 1, 0, 4, 90, 22 },   // 22.5: ties go to even
             { 3, 0, 4, 90, 68 },   // 67.5
         }) {
        EXPECT_EQ(TargetPosition(c.Value, c.Min, c.Max, c.Sweep), c.Position)
            << c.Value << " on " << c.Min << " … " << c.Max << " over " << c.Sweep;
    }
    // An empty range fails in two ways. A value equal to both ends divides zero by zero, an
    // invalid operation; the value 6 on 5 to 5 divides 1 by zero, a division by zero. Callers see
    // different exception types for the two.
    EXPECT_THROW(TargetPosition(5, 5, 5, 270), classlib::EInvalidOp);
    EXPECT_THROW(TargetPosition(6, 5, 5, 270), classlib::EZeroDivide);
}

// A step is sweep × period / range: 270 × 10 / 50 = 54 degrees for the major marks and 270 × 1 /
// 50 = 5.4 for the minor ones.
TEST(Geometry, ScaleDivisions)
{
    struct Case {
        double Min, Max, Basic, Supplementary;
        // Major is the rounded quotient of range and period, Minor is one more than its quotient:
        // 50 / 10 gives 5, but 50 / 1 gives 51. In the overflow row the one is added after the cut
        // to 32 bits: 2755359744 - 4294967296 + 1 = -1539607551.
        int Major, Minor;
        long double MajorStep, MinorStep;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 0, 50, 10, 1, 5, 51, 54, 5.4L },
             { 0, 50, -10, -1, 5, 51, -54, -5.4L }, // negative periods: positive counts, backward steps
             { 0, 5, 10, 1, 0, 6, 540, 54 },         // exactly half a period rounds to 0
             { 0, 4, 10, 1, 0, 5, 675, 67.5L },
             // 5 × 10¹⁰ minor divisions: their low 32 bits, 2 755 359 744, are
             // negative as a signed count, so nothing is drawn.
             { 0, 50, 10, 0.000000001, 5, -1539607551, 54, 5.4e-9L },
         }) {
        SCOPED_TRACE(testing::Message() << c.Min << " … " << c.Max << " by " << c.Basic << ", " << c.Supplementary);
        TDivisions const d = DivisionsOf(c.Min, c.Max, c.Basic, c.Supplementary, 270);
        EXPECT_EQ(d.MajorSeriesCount, c.Major);
        EXPECT_EQ(d.MinorSeriesCount, c.Minor);
        // EXPECT_NEAR works in double, hence the casts. The tolerance is still tight for the
        // smallest step here, 5.4e-9, of which 1e-12 is about 0.02 percent.
        EXPECT_NEAR(static_cast<double>(d.MajorStep), static_cast<double>(c.MajorStep), 1e-12);
        EXPECT_NEAR(static_cast<double>(d.MinorStep), static_cast<double>(c.MinorStep), 1e-12);
    }
}

// The order of the calculations decides which message appears. With 0 to 0 by 10 the counts are 0
// / 10 and pass, then the step divides by the empty range; with 0 to 0 by 0 the first count is
// already zero over zero.
TEST(Geometry, DivisionsThatCannotBeComputed)
{
    struct Case {
        double Min, Max, Basic, Supplementary;
        const char* Message;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 0, 1e30, 10, 1, "Invalid floating point operation" },  // quotient beyond 64 bits
             { 0, 0, 10, 1, "Floating point division by zero" },      // counts pass, the major step does not
             { 0, 50, 0, 1, "Floating point division by zero" },      // zero period
             { 0, 50, 10, 0, "Floating point division by zero" },
             { 0, 0, 0, 1, "Invalid floating point operation" },      // zero over zero
         }) {
        SCOPED_TRACE(testing::Message() << c.Min << " … " << c.Max << " by " << c.Basic << ", " << c.Supplementary);
        try {
            DivisionsOf(c.Min, c.Max, c.Basic, c.Supplementary, 270);
            // Reached only when nothing was thrown. It records a failure without throwing, so the
            // handler below does not see it and the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const classlib::EMathError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
}

// The check also looks one label past the end, because the label series computes that value. From
// -1.7e308 by 1e308 the count is 3, the last label 1.3e308 and the next 2.3e308, beyond a double.
// From -1e308 by 5e307 the next is only 1.5e308 and fits.
TEST(Geometry, AScaleIsDrawableWhenItsTicksAndLabelsCanBePlaced)
{
    struct Case {
        double Min, Max, Basic, Supplementary;
        const char* Message; // empty: drawable
    };
    for (const Case& c : std::initializer_list<Case> {
             { 0, 50, 10, 1, "" },
             { 50, 0, 10, 1, "" },                                             // a falling scale
             { -1e308, 1e308, 5e307, 5e307, "" },                              // even the value after the last label fits
             { 0, 0, 10, 1, "Floating point division by zero" },               // DivisionsOf's faults come first
             { -1.7e308, 1.7e308, 1e308, 1e308, "Floating point overflow" },    // the value after the last label
             { 1e-320, 5e-324, 10, 1, "Invalid floating point operation" },    // a minor step of 10³²² degrees
             { NAN, 50, 10, 1, "Invalid floating point operation" },
             { 0, INFINITY, 10, 1, "Invalid floating point operation" },
             { 0, 50, NAN, 1, "Invalid floating point operation" },
             { 0, 50, 10, -INFINITY, "Floating point division by zero" },      // a count of 0, then 270 / 0
         }) {
        SCOPED_TRACE(testing::Message() << c.Min << " … " << c.Max << " by " << c.Basic << ", " << c.Supplementary);
        // Stays empty when nothing is thrown, so the single comparison at the end covers both the
        // drawable rows and the failing ones.
        std::string message;
        try {
            TDivisions const checked = CheckedDivisionsOf(c.Min, c.Max, c.Basic, c.Supplementary, 270);
            // On a drawable scale the check must not alter the result, so the plain divisions are
            // compared with the checked ones.
            TDivisions const plain = DivisionsOf(c.Min, c.Max, c.Basic, c.Supplementary, 270);
            EXPECT_EQ(checked.MajorSeriesCount, plain.MajorSeriesCount);
            EXPECT_EQ(checked.MinorStep, plain.MinorStep);
        } catch (const classlib::EMathError& error) {
            message = error.Message();
        }
        EXPECT_EQ(message, c.Message);
    }
}

TEST(Geometry, ZoneWidthsAreWholePixelsUpToTheSide)
{
    // Both bounds are included: a zone may have no width or take the whole side.
    for (double const width : { 0.0, 1.0, 200.0 })
        EXPECT_TRUE(ZoneWidthFits(width, 200)) << width;
    // NaN compares false with any number, so a check phrased as "below 0 or above the side is
    // refused" would let it through. 1e300 is beyond the integer types, so it has to be refused
    // before any conversion to one.
    for (double const width : { -1.0, 2.5, 201.0, 1e7, 1e300, double(NAN) })
        EXPECT_FALSE(ZoneWidthFits(width, 200)) << width;
}

// A count n stands for the entries 0 to n, and a negative count for none. The stride is the
// smallest that keeps at most 4096 entries, taken after the angle has cut the series: 100000 steps
// of 0.0625 degrees leave 271 / 0.0625 + 1 = 4337 entries, so stride 2 and 2169 marks, not the
// stride of 25 that the count alone would ask for.
TEST(Geometry, MarkSeriesStopAtTheScaleEndAndAreThinnedToTheBound)
{
    struct Case {
        const char* Name;
        int Count;
        Extended Step;
        long long Stride;
        std::size_t Marks;
        Extended Second, Last; // degrees from the scale start
    };
    // A 270° scale: a series ends past 271°.
    for (const Case& c : std::initializer_list<Case> {
             { "no divisions", -1, 54, 1, 0, 0, 0 },
             { "most negative count", INT_MIN, 54, 1, 0, 0, 0 },
             { "worked example", 5, 54, 1, 6, 54, 270 },
             { "stops at the angle end", 10, 30, 1, 10, 30, 270 },
             { "the end itself plus one degree", 1000000, 1, 1, 272, 1, 271 },
             { "bound exactly, unthinned", 4095, 0.0625L, 1, 4096, 0.0625L, 255.9375L },
             { "one past the bound", 4096, 0.0625L, 2, 2049, 0.125L, 256 },
             { "thinned by what the angle leaves", 100000, 0.0625L, 2, 2169, 0.125L, 271 },
             // Entry 131073 and entry 4095 × 131073 = 536743935, at i × 2⁻²¹.
             { "dense: 2²⁹ steps of 2⁻²¹°", 536870912, 0x1p-21L, 131073, 4096, 0x20001p-21L, 0x1ffe0fffp-21L },
             { "backward, never stopped by the angle", 5, -54, 1, 6, -54, -270 },
             { "backward and dense", 10000, -0.5L, 3, 3334, -1.5L, -4999.5L },
         }) {
        SCOPED_TRACE(c.Name);
        // 270 is the sweep in degrees. It limits forward steps only, so a backward series runs to
        // the end of its count.
        TMarkSeries const series(c.Count, c.Step, 270);
        std::vector<Extended> marks;
        for (Extended const degrees : series)
            marks.push_back(degrees);
        EXPECT_EQ(series.Stride(), c.Stride);
        // Fatal on a mismatch, as the indexing below relies on the size. A row that expects marks
        // must expect at least two, since the second is read.
        ASSERT_EQ(marks.size(), c.Marks);
        if (marks.empty())
            continue;
        EXPECT_EQ(marks.front(), 0);
        // Exact equality holds because the steps used here are whole numbers or binary fractions,
        // whose multiples an Extended represents without rounding.
        EXPECT_EQ(marks[1], c.Second);
        EXPECT_EQ(marks.back(), c.Last);
    }
}

// Labels are bounded at 512. Unlike the marks, their stride follows from the count alone: 2047
// means 2048 entries and stride 4, although the maximum of 100 leaves only 101 of them. Every
// fourth value from 0 to 100 makes 26 labels, the last at 100 × 0.125 = 12.5 degrees.
TEST(Geometry, LabelSeriesStopAtTheFirstValueBeyondTheMaximum)
{
    struct Case {
        const char* Name;
        int Count;
        Extended Step;
        double Min, Max, Period;
        long long Stride;
        std::vector<double> Values; // the first, second and last shown, or none
        std::size_t Labels;
        Extended Second, Last; // degrees
    };
    for (const Case& c : std::initializer_list<Case> {
             { "worked example", 5, 54, 0, 50, 10, 1, { 0, 10, 50 }, 6, 54, 270 },
             { "no divisions", -1, 54, 0, 50, 10, 1, {}, 0, 0, 0 },
             // 0.2 + 0.1 lies half-way between two doubles and rounds to the
             // one above 0.3.
             { "accumulated value passes the maximum", 3, 90, 0, 0.3, 0.1, 1, { 0, 0.1, 0.2 }, 3, 90, 180 },
             { "negative periods", 5, -54, 0, 50, -10, 1, { 0, -10, -50 }, 6, -54, -270 },
             { "falling scale", 5, 54, 50, 0, 10, 1, {}, 0, 0, 0 },
             { "bound exactly, unthinned", 511, 0.5L, 0, 1000, 1, 1, { 0, 1, 511 }, 512, 0.5L, 255.5L },
             { "one past the bound", 1023, 0.25L, 0, 1000, 0.5, 2, { 0, 1, 511 }, 512, 0.5L, 255.5L },
             { "thinned, stopped by the maximum", 2047, 0.125L, 0, 100, 1, 4, { 0, 4, 100 }, 26, 0.5L, 12.5L },
         }) {
        SCOPED_TRACE(c.Name);
        TLabelSeries const series(c.Count, c.Step, c.Min, c.Max, c.Period);
        std::vector<TLabelPlace> labels;
        for (const TLabelPlace& label : series)
            labels.push_back(label);
        EXPECT_EQ(series.Stride(), c.Stride);
        // As with the marks, a size mismatch ends the test before the second label is read, and a
        // row with labels needs at least two.
        ASSERT_EQ(labels.size(), c.Labels);
        if (labels.empty())
            continue;
        EXPECT_EQ((std::vector<double> { labels.front().Value, labels[1].Value, labels.back().Value }), c.Values);
        EXPECT_EQ(labels.front().Degrees, 0);
        EXPECT_EQ(labels[1].Degrees, c.Second);
        EXPECT_EQ(labels.back().Degrees, c.Last);
    }
}

TEST(Geometry, LabelValuesBeyondTheDoubleRangeOverflow)
{
    // -1.7e308 + 4 × 1e308 no longer fits a double: the series fails on the
    // step after its fourth label.
    std::size_t shown = 0;
    // The labels are -1.7e308, -0.7e308, 0.3e308 and 1.3e308. A count of 3 ends there, yet moving
    // on still adds the period and reaches 2.3e308, so the loop throws after its last label rather
    // than finishing.
    EXPECT_THROW(
        {
            for ([[maybe_unused]] const TLabelPlace& label : TLabelSeries(3, 67.5L, -1.7e308, 1.7e308, 1e308))
                ++shown;
        },
        classlib::EOverflow);
    EXPECT_EQ(shown, 4u);
}

TEST(Geometry, PolygonRunsFillExactlyThePixelsThePolygonDraws)
{
    // Needles (a triangle, a bar, an arrow), a band along an arc, a concave
    // shape, a point and a line; off the buffer's edges as well as inside
    // it, and filled within clips that cut them.
    std::vector<TPoint> band;
    // Has to run before the list below is built, because the list takes a copy of the band.
    BandPoints(band, { 30, 34 }, 2.356, 10, 95, 20, 26);
    std::vector<std::vector<TPoint>> const shapes { { { 31, 4 }, { 27, 40 }, { 35, 41 } }, { { 5, 5 }, { 8, 4 }, { 50, 47 }, { 47, 48 } },
        { { 40, 8 }, { 33, 14 }, { 35, 15 }, { 12, 38 }, { 14, 40 }, { 37, 17 }, { 38, 19 } }, band,
        { { 5, 5 }, { 50, 5 }, { 50, 40 }, { 28, 12 }, { 5, 40 } }, { { 9, 9 } }, { { 3, 50 }, { 40, -6 } },
        { { -10, 20 }, { 20, -8 }, { 55, 30 }, { 25, 70 } } };
    constexpr int Side = 48;
    // Three different colours, so that outline, fill and untouched background cannot be mistaken
    // for one another in the comparison.
    constexpr std::uint32_t Pen = 0xFF101010, Brush = 0xFF20C040, Face = 0xFFF0F0F0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "shape " << i);
        // Worked out once per shape and reused for all three clips: the runs do not depend on the
        // clip, which is applied only when they are filled.
        std::vector<TPixelRun> runs;
        ASSERT_TRUE(PolygonRuns(shapes[i], runs));
        // The whole buffer, a part inside it, and a clip that reaches past its left and bottom
        // edges. For the last one FillRuns has to stay within the buffer as well as within the
        // clip.
        for (TRect const clip : { TRect { 0, 0, Side, Side }, TRect { 10, 12, 30, 25 }, TRect { -5, 30, 20, 60 } }) {
            std::vector<std::uint32_t> drawn(Side * Side, Face), filled(Side * Side, Face);
            // The reference is drawn without a clip; the clip is applied to it pixel by pixel
            // below.
            classlib::raster::Polygon({ drawn.data(), Side, Side, Side }, shapes[i], 1, Pen, Brush);
            FillRuns({ filled.data(), Side, Side, Side }, runs, clip, Pen, Brush);
            for (int y = 0; y < Side; ++y)
                for (int x = 0; x < Side; ++x) {
                    // Left and top belong to the clip, right and bottom do not: { 10, 12, 30, 25 }
                    // covers columns 10 to 29 and rows 12 to 24.
                    bool const inside = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
                    std::uint32_t const expected = inside ? drawn[y * Side + x] : Face;
                    ASSERT_EQ(filled[y * Side + x], expected) << x << "," << y;
                }
        }
    }
    // In one ink a row's pixels are one run where the outline and the fill
    // meet, and fill what the polygon draws in its fill's colour.
    for (const std::vector<TPoint>& shape : shapes) {
        std::vector<TPixelRun> runs;
        // The last argument asks for runs in one ink. FillRuns below is still given the dark pen,
        // but the reference is drawn wholly in the brush colour, so a run left marked as outline
        // would show.
        ASSERT_TRUE(PolygonRuns(shape, runs, true));
        std::vector<std::uint32_t> drawn(Side * Side, Face), filled(Side * Side, Face);
        classlib::raster::Polygon({ drawn.data(), Side, Side, Side }, shape, 1, Brush, Brush);
        FillRuns({ filled.data(), Side, Side, Side }, runs, { 0, 0, Side, Side }, Pen, Brush);
        EXPECT_EQ(filled, drawn);
        // Right is exclusive, so a run ending at 8 followed by one starting at 8 on the same row
        // would be a single stretch left in two pieces.
        for (std::size_t i = 1; i < runs.size(); ++i)
            EXPECT_FALSE(runs[i].Y == runs[i - 1].Y && runs[i].Left == runs[i - 1].Right);
    }
    // A shape too large to keep as runs says so and gives none.
    std::vector<TPixelRun> runs;
    TPoint const huge[] = { { 0, 0 }, { 100000, 0 }, { 0, 100000 } };
    EXPECT_FALSE(PolygonRuns(huge, runs));
    // A caller that fills from the list after a refusal must find nothing in it, not the first
    // part of the shape.
    EXPECT_TRUE(runs.empty());
}

TEST(Geometry, NeedlesAreTheExtendedTrianglesAtEveryAngleAndSize)
{
    // The needle's corners, worked out quickly where that settles their
    // rounding, are those of the extended directions everywhere: every whole
    // degree and positions between them, on every body, side by side.
    int differing = 0;
    // The body affects the triangle through the distance of its base, so the bodies share one
    // pivot, length and range of angles here.
    for (TBodyType const body : { btRectangle, btCircle, btAngle, btHorizontal, btArc }) {
        // Both increments are odd, so the sizes alternate between even and odd. The position loop
        // depends on that: even sizes take whole degrees, odd ones steps of 0.37.
        for (int size = 8; size <= 1200; size += size < 240 ? 3 : 37) {
            TPoint const pivot { size / 2, size / 2 };
            int const hub = HubRadius(size);
            // A length chosen for the sweep, 80 at size 200, and not the body's own
            // NeedleLengthOf.
            int const length = size * 4 / 10;
            Extended const distance = NeedleBaseDistance(body, hub);
            for (double position = 0; position <= 360; position += size % 2 == 0 ? 1 : 0.37) {
                // One start angle serves all the bodies, since the positions go round the full
                // circle anyway.
                double const angle = PositionAngle(position, StartAngleOf(btRectangle));
                TNeedle const needle = NeedleAt(body, pivot, length, hub, angle);
                // The reference corners are computed directly: the tip at the needle's length, the
                // base corners behind the pivot at 0.2 radians to either side. The 0.2L keeps the
                // sum in extended precision; a double 0.2 would give a slightly different angle
                // and could tip a corner that lies near a rounding boundary.
                differing += needle.Tip != PointAt(pivot, angle, length) || needle.Base1 != TDirection(angle + 0.2L).Behind(pivot, distance)
                    || needle.Base2 != TDirection(angle - 0.2L).Behind(pivot, distance);
            }
        }
    }
    // About 350000 needles are compared, so the differences are counted and reported once instead
    // of one message for each.
    EXPECT_EQ(differing, 0);
}
