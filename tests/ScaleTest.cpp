// Scales beyond the classic one: the logarithmic map and divisions, the
// labels' own step, and the faces they give, read back from the canvas
// records (which texts were written, and where the needle points).

#include "TestSupport.h"

#include <cmath>
#include <sstream>

using namespace classlib;
using namespace gauge;
using testsupport::GaugeTest;
using testsupport::MessageOf;

namespace {

// The texts a face wrote, in drawing order.
std::vector<std::string> WrittenTexts(const std::vector<std::string>& lines)
{
    // The prefix match leaves out RotatedTextOut records, so only upright texts are returned. The
    // text runs from the first quote to the line's closing quote, which must be its last
    // character: for TextOut 1 2 3 4 "10" the quote is at index 16 of 20 characters, and 20 - 16 -
    // 2 leaves the two characters of 10.
    std::vector<std::string> texts;
    for (const std::string& line : testsupport::LinesStartingWith(lines, "TextOut")) {
        auto const quote = line.find('"');
        texts.push_back(line.substr(quote + 1, line.size() - quote - 2));
    }
    return texts;
}

std::vector<double> ValuesOf(const std::vector<TLabelPlace>& labels)
{
    std::vector<double> values;
    for (const TLabelPlace& label : labels)
        values.push_back(label.Value);
    return values;
}

}

TEST(LogScale, MapsBothEndsExactlyAndRoundTrips)
{
    struct Case {
        double Min, Max;
        int Sweep;
    };
    // The cases include a falling scale, 1000 down to 1, and one whose limits have a ratio of
    // 1e600, more than a double can hold.
    for (const Case& c : { Case { 1, 1000, 270 }, Case { 0.1, 100, 90 }, Case { 2, 50, 360 }, Case { 1000, 1, 270 },
             Case { 1e-300, 1e300, 5 } }) {
        SCOPED_TRACE(testing::Message() << c.Min << " … " << c.Max << " over " << c.Sweep);
        // Both ends are compared exactly in both directions, so rounding in the logarithms must
        // not leave the needle a hair off a limit.
        EXPECT_EQ(ValuePosition(c.Min, c.Min, c.Max, c.Sweep, stLogarithmic), 0);
        EXPECT_EQ(ValuePosition(c.Max, c.Min, c.Max, c.Sweep, stLogarithmic), c.Sweep);
        EXPECT_EQ(PositionValue(0, c.Min, c.Max, c.Sweep, stLogarithmic), c.Min);
        EXPECT_EQ(PositionValue(c.Sweep, c.Min, c.Max, c.Sweep, stLogarithmic), c.Max);
        // Positions off the arc are clamped to the nearer limit instead of being extrapolated.
        EXPECT_EQ(PositionValue(-3, c.Min, c.Max, c.Sweep, stLogarithmic), c.Min);
        EXPECT_EQ(PositionValue(c.Sweep + 3, c.Min, c.Max, c.Sweep, stLogarithmic), c.Max);
        // Values of 0 and below have no logarithm: they pin to the start.
        EXPECT_EQ(ValuePosition(0, c.Min, c.Max, c.Sweep, stLogarithmic), 0);
        EXPECT_EQ(ValuePosition(-5, c.Min, c.Max, c.Sweep, stLogarithmic), 0);
        // The geometric middle lies halfway, and every position reads back.
        double const middle = std::sqrt(c.Min) * std::sqrt(c.Max);
        // On 1 … 1000 the middle is about 31.6 and lies at 135 of 270 degrees, where a linear
        // scale would have 500.5.
        EXPECT_NEAR(static_cast<double>(ValuePosition(middle, c.Min, c.Max, c.Sweep, stLogarithmic)), c.Sweep / 2.0, 1e-9);
        // The probes stay strictly inside the arc even for the sweep of 5, where they are 0.25, 1,
        // 1.67 and 4.5. At or beyond the ends clamping would hide an error in the inverse.
        for (double const position : { 0.25, 1.0, c.Sweep / 3.0, c.Sweep - 0.5 }) {
            double const value = PositionValue(position, c.Min, c.Max, c.Sweep, stLogarithmic);
            EXPECT_NEAR(static_cast<double>(ValuePosition(value, c.Min, c.Max, c.Sweep, stLogarithmic)), position, 1e-9);
        }
    }
    // A decade is a third of 1 … 1000 at any resolution; the angle map and
    // its inverse follow, as pointer input reads them.
    EXPECT_EQ(NeedlePositionOf(10, 1, 1000, 270, 1, stLogarithmic), 90);
    EXPECT_EQ(NeedlePositionOf(100, 1, 1000, 270, 0, stLogarithmic), 180);
    double const start = ArcStartRadians(225);
    // The value 10 lies at 90 degrees along the arc, so its angle must be the one PositionAngle
    // gives for 90. The next line goes the other way, from 180 degrees back to 100.
    EXPECT_DOUBLE_EQ(ValueAngle(10, 1, 1000, start, 270, 1, stLogarithmic), PositionAngle(90, start));
    EXPECT_NEAR(AngleValue(PositionAngle(180, start), 1, 1000, start, 270, 0, stLogarithmic), 100, 1e-9);
    // Equal limits raise as on a linear scale; limits of 0 or below have no
    // map at all.
    EXPECT_THROW(ValuePosition(5, 5, 5, 270, stLogarithmic), EInvalidOp);
    EXPECT_THROW(ValuePosition(6, 5, 5, 270, stLogarithmic), EZeroDivide);
    EXPECT_THROW(ValuePosition(6, 0, 5, 270, stLogarithmic), EInvalidOp);
}

TEST(LogScale, DivisionsStandAtDecadesAndTheirMultiples)
{
    struct Case {
        double Min, Max;
        std::vector<double> Labels;
        std::size_t Minors;
    };
    // Each full decade adds eight minor marks, its multiples 2 to 9, so three decades give 24. On
    // 2 … 50 there are eight from 2 to 9 and four from 20 to 50, hence 12. A limit that is itself
    // a multiple gets a mark, but only powers of ten get labels.
    for (const Case& c : {
             Case { 1, 1000, { 1, 10, 100, 1000 }, 24 },
             Case { 0.1, 100, { 0.1, 1, 10, 100 }, 24 },
             Case { 2, 50, { 10 }, 12 },   // 2 … 9, 20 … 50
             Case { 50, 2, { 10 }, 12 },   // falling: the same marks
             Case { 3, 7, {}, 5 },         // within one decade: minors only
         }) {
        SCOPED_TRACE(testing::Message() << c.Min << " … " << c.Max);
        TLogDivisions const divisions = LogDivisionsOf(c.Min, c.Max, 270);
        EXPECT_EQ(ValuesOf(divisions.Labels), c.Labels);
        EXPECT_EQ(divisions.Minor.size(), c.Minors);
        // The loop below indexes the major marks by label number, so a difference in size has to
        // stop the test here.
        ASSERT_EQ(divisions.Major.size(), c.Labels.size());
        for (std::size_t i = 0; i < c.Labels.size(); ++i) {
            // Each label takes the very position of its major mark, which in turn agrees with the
            // general map from value to position.
            EXPECT_EQ(divisions.Major[i], divisions.Labels[i].Degrees);
            EXPECT_NEAR(static_cast<double>(divisions.Major[i]),
                static_cast<double>(ValuePosition(c.Labels[i], c.Min, c.Max, 270, stLogarithmic)), 1e-9);
        }
        for (Extended const degrees : divisions.Minor) {
            EXPECT_GE(degrees, 0);
            EXPECT_LE(degrees, 270);
        }
    }
    // Decades a third of the arc apart on 1 … 1000.
    EXPECT_EQ(LogDivisionsOf(1, 1000, 270).Major, (std::vector<Extended> { 0, 90, 180, 270 }));
    // The widest scale the double range holds is thinned to the bounds and
    // draws no minor marks.
    TLogDivisions const widest = LogDivisionsOf(5e-324, 1.7e308, 270);
    EXPECT_LE(static_cast<long long>(widest.Labels.size()), MaxLabels);
    EXPECT_LE(static_cast<long long>(widest.Major.size()), MaxMarksPerSeries);
    EXPECT_TRUE(widest.Minor.empty());
}

TEST(LogScale, LimitsOfZeroOrBelowAndNumbersThatAreNoneAreRefused)
{
    // The message names the limit at fault and its value. A linear scale takes the same kind of
    // limits, even falling below 0.
    EXPECT_EQ(MessageOf([] { CheckScaleType(0, 100, stLogarithmic); }),
        "A logarithmic scale needs limits above 0; ScaleMin is 0");
    EXPECT_EQ(MessageOf([] { CheckScaleType(1, -10, stLogarithmic); }),
        "A logarithmic scale needs limits above 0; ScaleMax is -10");
    EXPECT_NO_THROW(CheckScaleType(0, -10, stLinear));
    // The divisions refuse bad limits by themselves, without CheckScaleType being called first.
    // The kind of error tells the cases apart: a limit of 0 is out of range, a limit that is not
    // finite is an invalid operation, and equal limits are a division by zero.
    EXPECT_THROW(LogDivisionsOf(0, 100, 270), EArgumentOutOfRange);
    EXPECT_THROW(LogDivisionsOf(1, INFINITY, 270), EInvalidOp);
    EXPECT_THROW(LogDivisionsOf(NAN, 10, 270), EInvalidOp);
    EXPECT_THROW(LogDivisionsOf(10, 10, 270), EZeroDivide);
}

TEST(LabelStep, SeriesOfItsOwnOrTheMajorOnes)
{
    TDivisions const divisions = DivisionsOf(0, 50, 10, 1, 270);
    struct Case {
        double Min, Max, Step;
        int Count;
        Extended Degrees;
    };
    // Count is the number of steps, one less than the labels: step 25 on 0 … 50 has two steps and
    // the labels 0, 25 and 50. Degrees is one step's share of the arc, 25 / 50 * 270 = 135. The
    // double 0.1 is slightly more than a tenth, so the exact quotient falls just short of 500, yet
    // the count must not drop to 499.
    for (const Case& c : {
             Case { 0, 50, 0, 5, 54 },      // the classic: at every major tick
             Case { 0, 50, 25, 2, 135 },
             Case { 0, 50, 5, 10, 27 },
             Case { 0, 50, 20, 2, 108 },    // 0, 20, 40: the last short of the end
             Case { 0, 50, 0.1, 500, 0.54L },
         }) {
        SCOPED_TRACE(testing::Message() << "step " << c.Step);
        TLabelDivisions const labels = LabelDivisionsOf(divisions, c.Min, c.Max, 10, c.Step, 270);
        EXPECT_EQ(labels.Count, c.Count);
        EXPECT_NEAR(static_cast<double>(labels.Step), static_cast<double>(c.Degrees), 1e-12);
    }
    // A step of 0.05 would cut 0 … 50 into 1000 parts, well over the limit of 512.
    EXPECT_EQ(MessageOf([&] { LabelDivisionsOf(divisions, 0, 50, 10, 0.05, 270); }),
        "LabelStep 0.05 makes more than 512 labels on a scale of 0 … 50");
    // Zero has a meaning of its own, labels at the major ticks, so the negative step is refused
    // rather than treated like it. NaN and infinity are refused with the same kind of error.
    EXPECT_EQ(MessageOf([&] { LabelDivisionsOf(divisions, 0, 50, 10, -5, 270); }),
        "LabelStep -5 is out of range; it is 0 (at the major ticks) or a finite step above 0");
    EXPECT_THROW(LabelDivisionsOf(divisions, 0, 50, 10, NAN, 270), EArgumentOutOfRange);
    EXPECT_THROW(LabelDivisionsOf(divisions, 0, 50, 10, INFINITY, 270), EArgumentOutOfRange);
}

using ScaleFace = GaugeTest;

TEST_F(ScaleFace, ALogarithmicFaceLabelsItsDecadesAndItsNeedleFollows)
{
    // Without animation the needle's position can be read straight after a value is set.
    Gauge->SetEnableAnimation(false);
    Gauge->SetScale(1, 1000, 10, 1, stLogarithmic);
    // The closing V is the gauge's caption, written after the scale's labels, so it ends each list
    // of upright texts in these tests.
    EXPECT_EQ(WrittenTexts(RecordRebuild()), (std::vector<std::string> { "1", "10", "100", "1000", "V" }));
    Gauge->SetValue(10);
    EXPECT_EQ(Gauge->NeedleDegrees(), 90);
    Gauge->SetValue(-4);
    EXPECT_EQ(Gauge->NeedleDegrees(), 0);
    // Back to linear, the same value lies elsewhere, and the needle goes
    // there.
    Gauge->SetValue(100);
    Gauge->SetScaleType(stLinear);
    // On the linear scale 100 is 99 parts of 999, or 26.76 degrees, which the needle shows as 27.
    // On the logarithmic scale it stood at 180.
    EXPECT_EQ(Gauge->NeedleDegrees(), std::round(99 * 270 / 999.0));
}

TEST_F(ScaleFace, ALogarithmicScaleRefusesLimitsOfZeroOrBelowAndChangesNothing)
{
    // The default scale starts at 0.
    EXPECT_EQ(MessageOf([&] { Gauge->SetScaleType(stLogarithmic); }),
        "A logarithmic scale needs limits above 0; ScaleMin is 0");
    EXPECT_EQ(Gauge->ScaleType(), stLinear);
    int const faces = Gauge->FaceDrawings();
    // Limits and type have to change in one call, because the type alone is refused while the
    // scale starts at 0. The single call also costs a single drawing of the face.
    Gauge->SetScale(2, 50, 10, 1, stLogarithmic);
    EXPECT_EQ(Gauge->FaceDrawings(), faces + 1);
    EXPECT_EQ(MessageOf([&] { Gauge->SetScaleMin(-1); }), "A logarithmic scale needs limits above 0; ScaleMin is -1");
    EXPECT_EQ(MessageOf([&] { Gauge->SetScaleMax(0); }), "A logarithmic scale needs limits above 0; ScaleMax is 0");
    EXPECT_EQ(Gauge->ScaleMin(), 2);
    EXPECT_EQ(Gauge->ScaleMax(), 50);
    // The refused setters must leave the drawing count alone as well as the limits: the check
    // comes before anything is stored or redrawn.
    EXPECT_EQ(Gauge->FaceDrawings(), faces + 1);
}

TEST_F(ScaleFace, LabelStepLabelsTheScaleApartFromItsMajorTicks)
{
    Configure({ { "LabelStep", "25" } });
    std::vector<std::string> const face = RecordRebuild();
    EXPECT_EQ(WrittenTexts(face), (std::vector<std::string> { "0", "25", "50", "V" }));
    // The major ticks stay where they were: the same lines as the classic
    // face's.
    Configure({ { "LabelStep", "0" } });
    std::vector<std::string> const classic = RecordRebuild();
    // Only the tick lines are compared, since the label texts are meant to differ between the two
    // faces.
    EXPECT_EQ(testsupport::LinesStartingWith(face, "LineTo"), testsupport::LinesStartingWith(classic, "LineTo"));
    EXPECT_EQ(WrittenTexts(classic), (std::vector<std::string> { "0", "10", "20", "30", "40", "50", "V" }));
    // A wider scale that would make too many labels is refused whole.
    Gauge->SetLabelStep(1);
    EXPECT_THROW(Gauge->SetScaleMax(1000), EArgumentOutOfRange);
    EXPECT_EQ(Gauge->ScaleMax(), 50);
}

TEST_F(ScaleFace, ChosenLabelTextsStandAtTheirValuesInPlaceOfTheNumbers)
{
    // The list is deliberately out of order, and 80 lies beyond the scale's end at 50. Such a
    // value is accepted by the setter and only left out of the drawing.
    Gauge->SetLabelTexts({ { 50, "full" }, { 0, "empty" }, { 25, "half" }, { 80, "beyond" } });
    std::vector<std::string> const face = RecordRebuild();
    // Along the scale, whatever the list's order; a value beyond it is left
    // out.
    EXPECT_EQ(WrittenTexts(face), (std::vector<std::string> { "empty", "half", "full", "V" }));
    // "half" is centred where 25 lies: on the vertical through the pivot,
    // above it (the scale's middle on the 270° arc).
    for (const std::string& line : testsupport::LinesStartingWith(face, "TextOut")) {
        if (line.find("\"half\"") == std::string::npos)
            continue;
        // The record's name is skipped up to the first space; the four numbers that follow are the
        // left and top of the text and its size.
        std::istringstream in(line.substr(line.find(' ') + 1));
        int x, y, width, height;
        in >> x >> y >> width >> height;
        // The value 25 is half of 0 … 50, so it lies 135 degrees along the 270-degree arc. The
        // record holds a corner in whole pixels, so its centre is rebuilt by halving the size, and
        // the tolerance of one pixel covers that rounding.
        TPoint const centre = PointAt({ 100, 100 }, PositionAngle(135, StartAngleOf(btRectangle)), 54);
        EXPECT_NEAR(x + width / 2, centre.X, 1);
        EXPECT_NEAR(y + height / 2, centre.Y, 1);
    }
    // On a logarithmic scale they follow its map, and stream as records.
    Gauge->SetScale(1, 100, 10, 1, stLogarithmic);
    Gauge->SetLabelTexts({ { 1, "low" }, { 10, "mid" }, { 100, "high" } });
    EXPECT_EQ(WrittenTexts(RecordRebuild()), (std::vector<std::string> { "low", "mid", "high", "V" }));
    // The record splits at the comma: the space after it is not part of the text, while the single
    // spaces between the words are kept.
    AssignProperty(*Gauge, "LabelTexts", "((2.5, two and a half))");
    EXPECT_EQ(Gauge->LabelTexts(), (std::vector<TVelmorLabel> { { 2.5, "two and a half" } }));
    // None brings the numbers back.
    Gauge->SetLabelTexts({});
    // The scale is still 1 … 100 here, so the numbers that come back are its decades.
    EXPECT_EQ(WrittenTexts(RecordRebuild()), (std::vector<std::string> { "1", "10", "100", "V" }));
}

TEST_F(ScaleFace, ChosenLabelTextsThatCannotBeWrittenAreRefusedAndChangeNothing)
{
    struct Row {
        std::vector<TVelmorLabel> Labels;
        // A null message means that only the start of the text is compared, which still proves
        // that the refusal is about the text and not about the value or the count.
        const char* Message;
    };
    // The labels are valid one by one and exceed the limit by exactly one, so only their number
    // can be the cause of the refusal.
    std::vector<TVelmorLabel> const tooMany(TVelmor::MaxLabelTexts + 1, TVelmorLabel { 1, "x" });
    for (const Row& row : {
             Row { { { NAN, "x" } }, "Label text 1: the value must be a finite number" },
             Row { { { 1, "a" }, { INFINITY, "b" } }, "Label text 2: the value must be a finite number" },
             Row { { { 1, "" } }, "Label text 1: the text '' cannot be written in a record; a text is not empty and "
                                  "holds no , ( ) \" # nor a control character, and no space at either end or beside another" },
             Row { { { 1, "a,b" } }, nullptr },
             Row { { { 1, " lead" } }, nullptr },
             Row { { { 1, "two  spaces" } }, nullptr },
             Row { tooMany, "513 label texts are too many; a gauge takes at most 512" },
         }) {
        std::string const message = MessageOf<EArgumentOutOfRange>([&] { Gauge->SetLabelTexts(row.Labels); });
        if (row.Message != nullptr)
            EXPECT_EQ(message, row.Message);
        else
            EXPECT_TRUE(message.starts_with("Label text 1: the text")) << message;
        // The list is empty before the first row and each refusal must leave it so. In the row
        // with a bad second label, the good first one must not be kept either.
        EXPECT_TRUE(Gauge->LabelTexts().empty());
    }
    // Mistakes in the streamed form raise a conversion error, unlike a list refused by the setter.
    // Labels are numbered from 1 in both.
    EXPECT_EQ(MessageOf<EConvertError>([&] { AssignProperty(*Gauge, "LabelTexts", "((1, a), (x, b))"); }),
        "Label text 2: 'x' is not a finite number");
    EXPECT_EQ(MessageOf<EConvertError>([&] { AssignProperty(*Gauge, "LabelTexts", "((1))"); }),
        "Label text 1: expected a value and a text");
}

TEST(LabelRotation, TurnsAlongTheTangentAndNeverUpsideDown)
{
    double const pi = static_cast<double>(Pi);
    struct Case {
        double Angle, Rotation;
    };
    // Angles are in radians and grow clockwise on the screen, with 0 at 3 o'clock. The rotation is
    // the angle plus a quarter turn, brought back by half turns into the range from -pi/2 to pi/2:
    // 3 pi / 4 becomes 5 pi / 4 and, less a half turn, pi / 4.
    for (const Case& c : {
             Case { -pi / 2, 0 },          // 12 o'clock
             Case { pi / 2, 0 },           // 6 o'clock: flipped, not upside down
             Case { 0, pi / 2 },           // 3 o'clock: read downwards
             Case { pi, -pi / 2 },         // 9 o'clock: read upwards
             Case { 3 * pi / 4, pi / 4 },  // the round bodies' start, flipped
             Case { -pi / 4, pi / 4 },     // upper right
             Case { 5 * pi / 2, 0 },       // a turn further on
         }) {
        SCOPED_TRACE(c.Angle);
        EXPECT_NEAR(LabelRotation(c.Angle), c.Rotation, 1e-12);
    }
    // Steps of 7 degrees over three turns also reach negative angles and those past a full turn.
    // The small allowance is for rounding at exactly a quarter turn.
    for (int degrees = -360; degrees <= 720; degrees += 7) {
        double const rotation = LabelRotation(degrees * pi / 180);
        EXPECT_LE(std::fabs(rotation), pi / 2 + 1e-12) << degrees;
    }
    EXPECT_EQ(RotatedExtent(30, 10, 0), (std::pair { 30, 10 }));
    // The cosine of a quarter turn held in a double is tiny but not zero, and rounding up must not
    // turn that into an extra pixel.
    EXPECT_EQ(RotatedExtent(30, 10, pi / 2), (std::pair { 10, 30 }));
    // At an eighth of a turn each side is (30 + 10) * 0.7071 = 28.28, rounded up to 29 so that the
    // box still covers the text.
    EXPECT_EQ(RotatedExtent(30, 10, -pi / 4), (std::pair { 29, 29 }));
}

TEST(RotatedText, IsTurnedAboutItsCentreAliasedOrSmooth)
{
    for (bool const smooth : { false, true }) {
        SCOPED_TRACE(smooth ? "antialiased" : "aliased");
        TBitmap bitmap;
        bitmap.SetSize(80, 80);
        TCanvas& canvas = bitmap.Canvas();
        canvas.Brush().SetColor(clWhite);
        // The white ground makes any other colour count as ink in the scan below.
        canvas.FillRect({ 0, 0, 80, 80 });
        canvas.Font().SetSize(14);
        canvas.Font().SetColor(clBlack);
        canvas.SetAntialiased(smooth);
        // The width is taken after the font size is set, because it is the yardstick for the
        // length of the turned ink.
        int const width = canvas.TextWidth("MMMM");
        canvas.RotatedTextOut(40, 40, static_cast<double>(Pi) / 2, "MMMM");
        // A quarter turn stands the text on end: its ink is tall and narrow
        // about the centre.
        int left = 80, right = -1, top = 80, bottom = -1;
        bool between = false;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                TColor const pixel = canvas.Pixel(x, y);
                if (pixel == clWhite)
                    continue;
                // A pixel neither white nor black is a blend. Smooth drawing must produce at least
                // one, aliased drawing none.
                between = between || pixel != clBlack;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(right, left);
        EXPECT_GT(bottom - top, 2 * (right - left));
        // The ink's length is the text's advance less its side bearings.
        EXPECT_LE(bottom - top + 1, width);
        EXPECT_GE(bottom - top + 1, width * 3 / 4);
        EXPECT_NEAR((top + bottom) / 2.0, 40, 3);
        EXPECT_NEAR((left + right) / 2.0, 40, 4);
        // Aliased, each pixel is the text's colour or untouched.
        EXPECT_EQ(between, smooth);
    }
}

namespace {

// X and Y are the centre of the text, not a corner as in a TextOut record. Width and Height belong
// to the box before turning, so RotatedExtent has to be applied to get the space it takes up.
struct RotatedLabel {
    int X, Y, Millidegrees, Width, Height;
};

std::vector<RotatedLabel> RotatedLabels(const std::vector<std::string>& lines)
{
    std::vector<RotatedLabel> labels;
    for (const std::string& line : testsupport::LinesStartingWith(lines, "RotatedTextOut")) {
        // Only the five numbers after the record's name are read; the quoted text behind them is
        // ignored.
        std::istringstream in(line.substr(line.find(' ') + 1));
        RotatedLabel label {};
        in >> label.X >> label.Y >> label.Millidegrees >> label.Width >> label.Height;
        labels.push_back(label);
    }
    return labels;
}

}

TEST_F(ScaleFace, LabelsAlongTheArcReadFromTheLeftAndStayInTheSquareOnEveryArc)
{
    Gauge->SetLabelOrientation(loAlongArc);
    struct Arc {
        TBodyType Body;
        int Start, Sweep;
    };
    // The zeros for the first four bodies are placeholders: start and sweep are set on the gauge
    // only for btArc.
    for (const Arc& arc : { Arc { btRectangle, 0, 0 }, Arc { btCircle, 0, 0 }, Arc { btAngle, 0, 0 },
             Arc { btHorizontal, 0, 0 }, Arc { btArc, 315, 90 }, Arc { btArc, 270, 180 }, Arc { btArc, 225, 270 },
             Arc { btArc, 0, 360 } }) {
        SCOPED_TRACE(testing::Message() << "body " << int(arc.Body) << " arc " << arc.Start << "+" << arc.Sweep);
        Gauge->SetBodyType(arc.Body);
        if (arc.Body == btArc) {
            Gauge->SetArcStartAngle(arc.Start);
            Gauge->SetArcSweepAngle(arc.Sweep);
        }
        std::vector<std::string> const face = RecordRebuild();
        // Every label is turned, none upright by TextOut (the caption is).
        EXPECT_EQ(WrittenTexts(face), std::vector<std::string> { "V" });
        std::vector<RotatedLabel> const labels = RotatedLabels(face);
        // Without any label the loop below would pass having tested nothing.
        ASSERT_FALSE(labels.empty());
        for (const RotatedLabel& label : labels) {
            // The records give thousandths of a degree, so 90000 is a quarter turn, the furthest a
            // label may turn without being upside down.
            EXPECT_LE(std::abs(label.Millidegrees), 90000);
            // The turned box lies on the scale area.
            auto const [width, height] = RotatedExtent(label.Width, label.Height, label.Millidegrees * static_cast<double>(Pi) / 180000);
            EXPECT_GE(label.X - width / 2, 0);
            EXPECT_GE(label.Y - height / 2, 0);
            // The half extent is rounded down on the left and top and up on the right and bottom,
            // so an odd box is covered whole: a width of 29 takes 14 pixels before the centre and
            // 15 after it.
            EXPECT_LE(label.X + (width + 1) / 2, Gauge->Size());
            EXPECT_LE(label.Y + (height + 1) / 2, Gauge->Size());
        }
    }
}

TEST(ScalePlacement, OutsideTheNeedleShortensSoThatTheTicksStayOnTheScale)
{
    for (TBodyType const body : { btRectangle, btCircle, btAngle, btHorizontal }) {
        SCOPED_TRACE(int(body));
        int const size = 200;
        TPoint const pivot = PivotOf(body, size, size, size);
        double const start = StartAngleOf(body);
        int const sweep = SweepOf(body);
        // Each label has a position along the arc, a width and a height. They stand at both ends
        // and in the middle of the sweep, with a narrower one at the start.
        std::vector<TArcLabel> const labels { { 0, 12, 19 }, { sweep / 2.0L, 24, 19 }, { static_cast<Extended>(sweep), 24, 19 } };
        int const classic = NeedleLengthOf(body, size);
        // The default placement, ticks and labels both inside, must give the unshortened length
        // whatever the labels are.
        EXPECT_EQ(PlacedNeedleLength(body, size, pivot, start, sweep, labels, {}), classic);
        for (TScalePlacement const placement :
            { TScalePlacement { tpOutside, lpInside }, TScalePlacement { tpInside, lpOutside }, TScalePlacement { tpOutside, lpOutside } }) {
            int const length = PlacedNeedleLength(body, size, pivot, start, sweep, labels, placement);
            // Making room may shorten the needle but not lengthen it, and more than a third of the
            // classic length has to remain.
            EXPECT_GT(length, classic / 3);
            EXPECT_LE(length, classic);
            // The ticks' ends at the scale's ends lie on the scale area.
            int const reach = TickReach(length, size, placement.Ticks);
            for (int const degrees : { 0, sweep }) {
                TPoint const end = PointAt(pivot, PositionAngle(degrees, start), reach);
                EXPECT_GE(end.X, ScaleInset(size));
                EXPECT_GE(end.Y, ScaleInset(size));
                EXPECT_LE(end.X, size - ScaleInset(size));
                EXPECT_LE(end.Y, size - ScaleInset(size));
            }
        }
    }
    // Outside, labels stand clear beyond the ticks whatever their direction.
    EXPECT_EQ(PlacedLabelRadius(btArc, 60, 200, {}, 0, 20, 10), LabelRadius(btArc, 60));
    // At angle 0 the label lies beside the pivot, so half its width, 20 / 2, is added. At 12
    // o'clock in the next line half its height, 10 / 2, counts instead, and ticks drawn inside
    // bring the tick part down from 26 to 13.
    EXPECT_DOUBLE_EQ(PlacedLabelRadius(btArc, 60, 200, { tpOutside, lpOutside }, 0, 20, 10), 60 + 26 + 2 + 10);
    EXPECT_NEAR(PlacedLabelRadius(btArc, 60, 200, { tpInside, lpOutside }, -static_cast<double>(Pi) / 2, 20, 10), 60 + 13 + 2 + 5, 1e-9);
}

TEST_F(ScaleFace, TicksAndLabelsOutsideStayInTheSquareOnEveryBodyAndArc)
{
    struct Arc {
        TBodyType Body;
        int Start, Sweep;
    };
    for (bool const along : { false, true }) {
        Gauge->SetLabelOrientation(along ? loAlongArc : loUpright);
        for (const Arc& arc : { Arc { btRectangle, 0, 0 }, Arc { btCircle, 0, 0 }, Arc { btAngle, 0, 0 },
                 Arc { btHorizontal, 0, 0 }, Arc { btArc, 315, 90 }, Arc { btArc, 270, 180 }, Arc { btArc, 225, 270 },
                 Arc { btArc, 0, 360 } }) {
            // These are the three placements other than the classic one. The same gauge goes
            // through all the combinations, so each round sets body, arc and both placements again
            // before it draws.
            for (TScalePlacement const placement : { TScalePlacement { tpOutside, lpInside },
                     TScalePlacement { tpInside, lpOutside }, TScalePlacement { tpOutside, lpOutside } }) {
                SCOPED_TRACE(testing::Message() << "body " << int(arc.Body) << " arc " << arc.Start << "+" << arc.Sweep
                                                << " ticks " << int(placement.Ticks) << " labels " << int(placement.Labels)
                                                << (along ? " along" : " upright"));
                Gauge->SetBodyType(arc.Body);
                if (arc.Body == btArc) {
                    Gauge->SetArcStartAngle(arc.Start);
                    Gauge->SetArcSweepAngle(arc.Sweep);
                }
                Gauge->SetTickPlacement(placement.Ticks);
                Gauge->SetLabelPlacement(placement.Labels);
                std::vector<std::string> const face = RecordRebuild();
                int const size = Gauge->Size();
                int lines = 0;
                for (const std::string& line : face) {
                    // Both end points of each line are tested. A straight line between two points
                    // in the square stays in it, so nothing between them needs a look.
                    if (!line.starts_with("MoveTo") && !line.starts_with("LineTo"))
                        continue;
                    std::istringstream in(line.substr(line.find(' ') + 1));
                    // A record that ends before its second number leaves y at -1 and so fails the
                    // test below.
                    int x = -1, y = -1;
                    in >> x >> y;
                    EXPECT_TRUE(x >= 0 && y >= 0 && x <= size && y <= size) << line;
                    ++lines;
                }
                // The count guards against a face that recorded no lines, for which the loop would
                // have tested nothing.
                EXPECT_GT(lines, 0);
                // Upright texts are looked at in both orientations, because the caption stays
                // upright even when the labels are turned. Here x and y are the corner, so the
                // whole size is added on the far side.
                for (const std::string& line : testsupport::LinesStartingWith(face, "TextOut")) {
                    std::istringstream in(line.substr(line.find(' ') + 1));
                    int x, y, width, height;
                    in >> x >> y >> width >> height;
                    EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= size && y + height <= size) << line;
                }
                for (const RotatedLabel& label : RotatedLabels(face)) {
                    auto const [width, height]
                        = RotatedExtent(label.Width, label.Height, label.Millidegrees * static_cast<double>(Pi) / 180000);
                    EXPECT_TRUE(label.X - width / 2 >= 0 && label.Y - height / 2 >= 0 && label.X + (width + 1) / 2 <= size
                        && label.Y + (height + 1) / 2 <= size);
                }
            }
        }
    }
}

TEST_F(ScaleFace, CrowdedChosenAndLogarithmicLabelsAreThinnedFromTheFirst)
{
    Gauge->SetLabelThinning(true);
    // The large font makes neighbouring labels collide; without that there would be nothing to
    // thin out.
    Gauge->Font().SetSize(28);
    std::vector<TVelmorLabel> words;
    for (int i = 0; i <= 10; ++i)
        words.push_back({ i * 5.0, "word" + std::to_string(i) });
    Gauge->SetLabelTexts(words);
    std::vector<std::string> const chosen = WrittenTexts(RecordRebuild());
    // The eleven words and the caption would make 12 texts, so fewer than 12 means that words were
    // dropped. At least two must remain, one word besides the caption.
    ASSERT_GE(chosen.size(), 2u);
    EXPECT_LT(chosen.size(), 12u);
    EXPECT_EQ(chosen.front(), "word0");
    // The chosen texts have to go first, as they would otherwise stand in place of the decade
    // numbers.
    Gauge->SetLabelTexts({});
    Gauge->SetScale(1e-6, 1e6, 10, 1, stLogarithmic);
    std::vector<std::string> const log = WrittenTexts(RecordRebuild());
    // From 1e-6 to 1e6 there are 13 powers of ten, 14 texts with the caption. The first label has
    // to survive the thinning, as the first word did above.
    EXPECT_LT(log.size(), 14u);
    EXPECT_EQ(log.front(), "1E-6");
}
