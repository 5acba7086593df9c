// The dial face and the needle frame: what a rebuild draws, read from the
// dial's canvas record and from pixels.

#include "TestSupport.h"

#include <QImage>

#include <cstring>

#include "classlib/runtime/NumberText.h"

#include <sstream>

using namespace classlib;
using namespace gauge;
using testsupport::GaugeTest;

namespace {

// These tests pin down what a gauge draws on its dial and in its needle frame. Configure sets
// properties on the fixture's gauge, RecordRebuild returns one rebuild as text lines, one canvas
// call to a line, and Summarize sorts those lines into marks, labels and caption. The expected
// points, counts and texts are then compared with that summary. Other tests skip the record and
// read pixels of the dial image and the frame image, which is how colours, corners and the needle
// are checked.
struct FaceSummary {
    std::vector<std::pair<TPoint, TPoint>> Major, Minor; // MoveTo, LineTo of each mark
    std::vector<std::string> Labels;
    std::vector<TPoint> LabelCentres;
    std::string Caption;
    TPoint CaptionCentre;
};

// Drops the first word and reads whole numbers until something is not one. "MoveTo 49 151" gives
// 49 and 151, and a TextOut line gives its four numbers and stops at the opening quote.
std::vector<int> Numbers(const std::string& line)
{
    std::istringstream in(line.substr(line.find(' ') + 1));
    std::vector<int> numbers;
    int n;
    while (in >> n)
        numbers.push_back(n);
    return numbers;
}

// Splits a face drawing into its two tick series (each opens with a
// Pen.Width), its labels and the caption (the last text).
FaceSummary Summarize(const std::vector<std::string>& lines)
{
    FaceSummary face;
    int series = 0;
    // Remembers the latest MoveTo, so that the LineTo after it can be stored as one mark with both
    // its ends.
    TPoint from;
    std::vector<std::pair<std::string, TPoint>> texts;
    for (const std::string& line : lines) {
        if (line.starts_with("Pen.Width")) {
            // The first width opens the major marks and any later one counts as minor. A change in
            // the order of the two series would therefore swap Major and Minor in each test below.
            ++series;
        } else if (line.starts_with("MoveTo")) {
            auto n = Numbers(line);
            // The indexing relies on the line holding two numbers at least; nothing here checks
            // it.
            from = { n[0], n[1] };
        } else if (line.starts_with("LineTo")) {
            auto n = Numbers(line);
            (series == 1 ? face.Major : face.Minor).push_back({ from, { n[0], n[1] } });
        } else if (line.starts_with("TextOut")) {
            auto n = Numbers(line);
            auto const quote = line.find('"');
            // The length takes off both quotes: in a line of 20 characters with the opening quote
            // at index 16, 20 - 16 - 2 leaves the two characters of "10". The numbers are left,
            // top, width and height, and half the size is added to get the centre.
            texts.push_back({ line.substr(quote + 1, line.size() - quote - 2), { n[0] + n[2] / 2, n[1] + n[3] / 2 } });
        }
    }
    // A drawing without any text has no last element to take, so caption and labels then stay
    // empty.
    if (!texts.empty()) {
        face.Caption = texts.back().first;
        face.CaptionCentre = texts.back().second;
        // The caption has to leave the list before the loop, or it would be counted as one more
        // scale label.
        texts.pop_back();
    }
    for (auto& [text, centre] : texts) {
        face.Labels.push_back(text);
        face.LabelCentres.push_back(centre);
    }
    return face;
}

using Labels = std::vector<std::string>;

}

// A scale from 0 to 50 over 270 degrees gives 5.4 degrees to a unit, so major marks at every 10
// lie 54 degrees apart. The second one is at 135 + 54 = 189 degrees, and with Y growing downwards
// a radius of 72 around (100, 100) puts its inner end at (29, 89).
TEST_F(GaugeTest, InitialFaceIsTheWorkedExample)
{
    auto const lines = RecordRebuild();
    FaceSummary const face = Summarize(lines);
    // This must stop the test on failure, as the next lines index up to element 5.
    ASSERT_EQ(face.Major.size(), 6u);
    EXPECT_EQ(face.Major[0], (std::pair { TPoint { 49, 151 }, TPoint { 40, 160 } }));
    EXPECT_EQ(face.Major[1], (std::pair { TPoint { 29, 89 }, TPoint { 16, 87 } }));
    EXPECT_EQ(face.Major[5], (std::pair { TPoint { 151, 151 }, TPoint { 160, 160 } }));
    // Fifty steps of one unit, plus the mark at zero.
    EXPECT_EQ(face.Minor.size(), 51u);
    EXPECT_EQ(face.Labels, (Labels { "0", "10", "20", "30", "40", "50" }));
    EXPECT_EQ(face.LabelCentres,
        (std::vector<TPoint> { { 62, 138 }, { 47, 92 }, { 75, 52 }, { 125, 52 }, { 153, 92 }, { 138, 138 } }));
    EXPECT_EQ(face.Caption, "V");
    EXPECT_EQ(face.CaptionCentre, (TPoint { 100, 164 }));

    // The body: clearing fill, then the three frames, each brush then pen.
    std::vector<std::string> const body(lines.begin(), lines.begin() + 10);
    EXPECT_EQ(body, (std::vector<std::string> { "FillRect 0 0 200 200", "Brush.Color 000000", "Pen.Color 000000",
                        "Rectangle 0 0 200 200", "Brush.Color 808080", "Pen.Color 000000", "Rectangle 5 5 195 195",
                        "Brush.Color FFFFFF", "Pen.Color 000000", "Rectangle 10 10 190 190" }));
    // The two lines straight after the body set up the major marks, so nothing else may be drawn
    // between the frames and the scale.
    EXPECT_EQ(lines[10], "Pen.Color 000000");
    EXPECT_EQ(lines[11], "Pen.Width 3");

    // And the pixels: outer frame, middle frame, the scale area.
    TCanvas& dial = Gauge->DialImage().Canvas();
    EXPECT_EQ(dial.Pixel(0, 0), clBlack);
    EXPECT_EQ(dial.Pixel(7, 7), clGray);
    // The innermost rectangle starts at 10 and has a black outline, so the white begins one pixel
    // further in.
    EXPECT_EQ(dial.Pixel(10, 10), clBlack);
    EXPECT_EQ(dial.Pixel(12, 100), clWhite);
    EXPECT_EQ(dial.Pixel(199, 199), clBlack);
    // Both ends of the first mark, (49, 151) and (40, 160), lie on the diagonal where X + Y is
    // 200, and so does this point.
    EXPECT_EQ(dial.Pixel(44, 156), clBlack); // on the first major tick
}

// One row of the table below: the settings to apply, then the number of marks in each series and
// the label texts. Marks and labels are given separately because a mark may have no label.
struct ScaleCase {
    const char* Name;
    std::vector<std::pair<const char*, const char*>> Settings;
    std::size_t Major, Minor;
    Labels Texts;
};

// Names the case and its settings in test messages.
void PrintTo(const ScaleCase& c, std::ostream* out)
{
    *out << c.Name;
    for (const auto& [name, value] : c.Settings)
        *out << ' ' << name << '=' << value;
}

class ScaleSeries : public GaugeTest, public testing::WithParamInterface<ScaleCase> { };

// Runs once for each row. The fixture's gauge gets only the row's settings, so a property the row
// leaves out keeps the value the gauge started with.
TEST_P(ScaleSeries, MarksAndLabels)
{
    const ScaleCase& c = GetParam();
    Configure(c.Settings);
    FaceSummary const face = Summarize(RecordRebuild());
    EXPECT_EQ(face.Major.size(), c.Major);
    EXPECT_EQ(face.Minor.size(), c.Minor);
    EXPECT_EQ(face.Labels, c.Texts);
}

// The counts are mostly range / period + 1: 0.6 / 0.02 + 1 is 31. The odd rows record edge cases.
// Adding 0.1 three times gives slightly more than 0.3, so the fourth mark has no label, and steps
// of 0.1 up to 50 give 502 marks, not 501. A falling scale keeps its marks but has no labels,
// since its first value is already above the maximum. The last argument makes Name part of the
// test's name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Gauge, ScaleSeries,
    testing::Values(
        ScaleCase { "CircleTenths", { { "BodyType", "btCircle" }, { "ScaleMax", "0.6" }, { "GratingPeriodBasic", "0.1" },
                        { "GratingPeriodSupplementary", "0.02" } },
            7, 31, { "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6" } },
        ScaleCase { "HorizontalAroundZero", { { "BodyType", "btHorizontal" }, { "ScaleMin", "-6" }, { "ScaleMax", "6" },
                        { "GratingPeriodBasic", "2" } },
            7, 13, { "-6", "-4", "-2", "0", "2", "4", "6" } },
        ScaleCase { "AngleTenToFifty", { { "BodyType", "btAngle" }, { "ScaleMin", "10" }, { "GratingPeriodSupplementary", "2" } },
            5, 21, { "10", "20", "30", "40", "50" } },
        ScaleCase { "AccumulatedLabelPassesMax", { { "ScaleMax", "0.3" }, { "GratingPeriodBasic", "0.1" } }, 4, 1,
            { "0", "0.1", "0.2" } },
        ScaleCase { "MinorTenths", { { "GratingPeriodSupplementary", "0.1" } }, 6, 502, { "0", "10", "20", "30", "40", "50" } },
        ScaleCase { "MinorFifths", { { "GratingPeriodSupplementary", "0.2" } }, 6, 251, { "0", "10", "20", "30", "40", "50" } },
        ScaleCase { "MarkPastTheEnd", { { "ScaleMax", "99.7" } }, 11, 101,
            { "0", "10", "20", "30", "40", "50", "60", "70", "80", "90" } },
        ScaleCase { "PeriodFourteen", { { "GratingPeriodBasic", "14" } }, 4, 51, { "0", "14", "28", "42" } },
        ScaleCase { "FallingScale", { { "ScaleMin", "50" }, { "ScaleMax", "0" } }, 6, 52, {} },
        ScaleCase { "NegativePeriods", { { "GratingPeriodBasic", "-10" }, { "GratingPeriodSupplementary", "-1" } }, 6, 52,
            { "0", "-10", "-20", "-30", "-40", "-50" } },
        ScaleCase { "HalfPeriodRange", { { "ScaleMax", "5" } }, 1, 6, { "0" } },
        ScaleCase { "NegativeMinorCount", { { "GratingPeriodSupplementary", "0.000000001" } }, 6, 0,
            { "0", "10", "20", "30", "40", "50" } }),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.Name); });

TEST_F(GaugeTest, NegativePeriodMarksRunCounterClockwise)
{
    Configure({ { "GratingPeriodBasic", "-10" } });
    FaceSummary const face = Summarize(RecordRebuild());
    // Start at 135°, then 81°: below and to the right of the pivot's left.
    EXPECT_EQ(face.Major[0].first, (TPoint { 49, 151 }));
    // One step of -10 is -54 degrees, which leads from 135 to 81 degrees and puts the inner end
    // near (111, 171).
    EXPECT_EQ(face.Major[1].first, PointAt({ 100, 100 }, PositionAngle(-54, StartAngleOf(btRectangle)), 72));
    EXPECT_GT(face.Major[1].first.Y, 151);
}

// Periods this small would ask for far more marks than can be drawn, so the upper bounds hold the
// series to fixed limits. The lower bound and the check of the last mark make sure that thinning
// spreads the marks over the scale and does not just cut the series off.
TEST_F(GaugeTest, DenseSeriesAreBoundedAndStillCoverTheScale)
{
    // Half a billion minor marks and five hundred million labels as written.
    Configure({ { "GratingPeriodSupplementary", "0.0000001" } });
    FaceSummary face = Summarize(RecordRebuild());
    EXPECT_GT(face.Minor.size(), 1000u);
    EXPECT_LE(face.Minor.size(), static_cast<std::size_t>(MaxMarksPerSeries));
    // The thinned series still ends at the scale's end (270° from 135°).
    EXPECT_EQ(face.Minor.back().first, PointAt({ 100, 100 }, PositionAngle(270, StartAngleOf(btRectangle)), 72));

    // The minor period goes back to 1 first, so that only the major marks and labels are dense
    // now.
    Configure({ { "GratingPeriodSupplementary", "1" }, { "GratingPeriodBasic", "0.0000001" } });
    face = Summarize(RecordRebuild());
    EXPECT_LE(face.Major.size(), static_cast<std::size_t>(MaxMarksPerSeries));
    EXPECT_LE(face.Labels.size(), static_cast<std::size_t>(MaxLabels));
    EXPECT_EQ(face.Labels.front(), "0");

    // Negative periods never stop by the angle test: bounded as well.
    Configure({ { "GratingPeriodBasic", "-0.0000001" } });
    face = Summarize(RecordRebuild());
    EXPECT_LE(face.Major.size(), static_cast<std::size_t>(MaxMarksPerSeries));
    EXPECT_LE(face.Labels.size(), static_cast<std::size_t>(MaxLabels));
}

// At size 200 the major pen is 3 wide, while at size 30 the width comes down to 0. A pen of width
// 0 still draws a line one pixel wide, and the pixel at the first mark's start proves it.
TEST_F(GaugeTest, ThinMajorPenOfSmallGaugesStillDraws)
{
    Configure({ { "Size", "30" } });
    auto const lines = RecordRebuild();
    EXPECT_EQ(testsupport::LinesStartingWith(lines, "Pen.Width").front(), "Pen.Width 0");
    FaceSummary const face = Summarize(lines);
    TPoint const start = face.Major.front().first;
    EXPECT_EQ(Gauge->DialImage().Canvas().Pixel(start.X, start.Y), clBlack);
}

TEST_F(GaugeTest, HorizontalBodyHasNoMiddleFrameAndNoHub)
{
    // Red and lime are given to the two parts that must be missing, so a single pixel of either
    // colour anywhere shows that one was drawn.
    Configure({ { "BodyType", "btHorizontal" }, { "BorderInColor", "clRed" }, { "LineMedColor", "clLime" } });
    TBitmap& dial = Gauge->DialImage();
    TBitmap& frame = Gauge->FrameImage();
    for (int y = 0; y < dial.Height(); ++y)
        for (int x = 0; x < dial.Width(); ++x) {
            // Assertions that stop the test are used here, as a wrong colour could otherwise
            // report thousands of pixels.
            ASSERT_NE(dial.Canvas().Pixel(x, y), clRed);
            ASSERT_NE(dial.Canvas().Pixel(x, y), clLime);
            ASSERT_NE(frame.Canvas().Pixel(x, y), clRed);
        }
    // The scale area fills the upper half: white to (H + i) / 2.
    EXPECT_EQ(dial.Canvas().Pixel(100, 103), clWhite);
    // (200 + 10) / 2 is 105, and a rectangle leaves out its bottom edge, so its black outline is
    // on row 104.
    EXPECT_EQ(dial.Canvas().Pixel(100, 104), clBlack);
    EXPECT_EQ(dial.Canvas().Pixel(100, 106), clBlack);
}

TEST_F(GaugeTest, CircleCornersShowTheControlColourOfTheLastRebuild)
{
    Configure({ { "BodyType", "btCircle" } });
    TCanvas& dial = Gauge->DialImage().Canvas();
    // clBtnFace names a system colour, not an RGB value, so it must be resolved before it can
    // equal a pixel.
    EXPECT_EQ(dial.Pixel(1, 1), static_cast<TColor>(ColorToRGB(clBtnFace)));
    EXPECT_EQ(dial.Pixel(100, 0), clBlack);
    // A change of colour repaints but does not redraw the face.
    Window.SetColor(clRed);
    // The gauge follows its parent's colour at once, while the corner pixel waits for Rebuild.
    EXPECT_EQ(Gauge->Color(), clRed);
    EXPECT_EQ(dial.Pixel(1, 1), static_cast<TColor>(ColorToRGB(clBtnFace)));
    Gauge->Rebuild();
    EXPECT_EQ(dial.Pixel(1, 1), clRed);
}

TEST_F(GaugeTest, FramesStartFromTheFaceAndOutlineTheNeedleInBlack)
{
    // The fill must differ from the black outline, or the pixel checks below could not tell them
    // apart.
    Configure({ { "ScaleStrokeColor", "clRed" } });
    // Position 135 is half of the 270 degree sweep, so the needle points straight up from (100,
    // 100), with its tip 72 higher at row 28.
    Gauge->DrawFrame(135);
    // A deep copy is needed, since the next frames are drawn into the same image.
    QImage const first = Gauge->FrameImage().Image().copy();
    // Moving away and back shows up leftovers: any pixel of the needle at 0 that stayed behind
    // would make the third frame differ from the first.
    Gauge->DrawFrame(0);
    Gauge->DrawFrame(135);
    EXPECT_EQ(Gauge->FrameImage().Image(), first);

    TCanvas& frame = Gauge->FrameImage().Canvas();
    EXPECT_EQ(frame.Pixel(100, 28), clBlack);  // tip: outline
    EXPECT_EQ(frame.Pixel(100, 60), clRed);    // inside the needle
    EXPECT_EQ(frame.Pixel(100, 100), clGray);  // the hub
    EXPECT_EQ(frame.Pixel(100, 90), clBlack);  // the hub's outline
    // The same frame went to the screen.
    raster::TPixelBuffer const screen = Gauge->Canvas().Pixels();
    ASSERT_EQ(screen.Width, 200);
    for (int y = 0; y < 200; ++y)
        ASSERT_EQ(0, std::memcmp(screen.Bits + y * screen.Stride, first.constScanLine(y), 800));
}

TEST_F(GaugeTest, LabelsUseTheUsersDecimalSeparator)
{
    // The separator is shared by the whole process, so it is put back before the check, ready for
    // the tests that expect a point.
    std::string const saved = FormatSettings().DecimalSeparator;
    FormatSettings().DecimalSeparator = ',';
    // Property texts keep the decimal point even now; only the labels that are drawn get the
    // comma.
    Configure({ { "ScaleMax", "0.6" }, { "GratingPeriodBasic", "0.1" } });
    Labels const labels = Summarize(RecordRebuild()).Labels;
    FormatSettings().DecimalSeparator = saved;
    EXPECT_EQ(labels, (Labels { "0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6" }));
}
