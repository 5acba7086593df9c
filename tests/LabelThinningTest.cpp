// Label thinning: the pure layout that decides which labels a crowded face
// keeps and where its caption and readout go, and the faces it gives on every
// body, read back from the canvas records (what was written where).

#include "TestSupport.h"

#include <QImage>

#include <sstream>

using namespace classlib;
using namespace gauge;
using testsupport::GaugeTest;

namespace {

// One text a face or frame wrote, from a canvas record's TextOut line.
struct Written {
    std::string Text;
    TRect Rect;
};

std::vector<Written> TextsOf(const std::vector<std::string>& lines)
{
    std::vector<Written> texts;
    for (const std::string& line : lines) {
        if (!line.starts_with("TextOut"))
            continue;
        std::istringstream in(line.substr(line.find(' ') + 1));
        int x, y, width, height;
        in >> x >> y >> width >> height;
        auto const quote = line.find('"');
        texts.push_back({ line.substr(quote + 1, line.size() - quote - 2), { x, y, x + width, y + height } });
    }
    return texts;
}

// A label of 20 × 10 pixels at x on one line.
TPlacedText Label(int x) { return { { x, 50 }, 20, 10 }; }

// A row of count labels, spacing apart.
std::vector<TPlacedText> Row(int count, int spacing)
{
    std::vector<TPlacedText> labels;
    for (int i = 0; i < count; ++i)
        labels.push_back(Label(20 + i * spacing));
    return labels;
}

// A face of those labels whose caption and readout stand far below them, in
// a room that holds everything, small enough that the places tried are a
// pixel apart, and no ticks.
TFaceTexts FaceOf(std::vector<TPlacedText> labels)
{
    TFaceTexts face;
    face.Labels = std::move(labels);
    face.Caption = { { 100, 90 }, 30, 10 };
    face.Readout = TPlacedText { { 100, 110 }, 40, 12 };
    face.Room = { 0, 0, 127, 127 };
    return face;
}

}

TEST(LabelThinningLayout, StridesRunInTheOneTwoFiveSeries)
{
    std::vector<long long> strides { 1 };
    while (strides.size() < 10)
        strides.push_back(NextLabelEvery(strides.back()));
    EXPECT_EQ(strides, (std::vector<long long> { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000 }));
    // Texts are written from their centre less half their extent.
    EXPECT_EQ((TPlacedText { { 10, 10 }, 5, 3 }.Rect()), (TRect { 8, 9, 13, 12 }));
    EXPECT_EQ(TextGap(4), 1);
    EXPECT_EQ(TextGap(26), 5);
}

TEST(LabelThinningLayout, KeepsTheSmallestStrideWhoseLabelsStandApart)
{
    // Labels of 20 × 10 keep a gap of 2 pixels: 22 apart stand, 21 apart
    // (a pixel between) do not.
    struct Case {
        int Count;
        int Spacing;
        long long Every;
    };
    for (const Case& c : std::initializer_list<Case> { { 6, 22, 1 }, { 6, 21, 2 }, { 6, 12, 2 }, { 6, 10, 5 },
             { 13, 4, 10 }, { 200, 1, 50 }, { 200, 0, 200 }, { 1, 0, 1 }, { 0, 0, 1 } }) {
        SCOPED_TRACE(testing::Message() << c.Count << " labels " << c.Spacing << " apart");
        TFaceTexts const face = FaceOf(Row(c.Count, c.Spacing));
        TTextLayout const layout = ThinnedTextLayout(face);
        EXPECT_EQ(layout.LabelEvery, c.Every);
        // The caption and the readout stood clear: they stay.
        EXPECT_EQ(layout.CaptionCentre, face.Caption.Centre);
        EXPECT_EQ(layout.ReadoutCentre, face.Readout->Centre);
    }
}

TEST(LabelThinningLayout, TheCaptionAndTheReadoutMoveToTheNearestClearPlace)
{
    struct Case {
        const char* Name;
        std::function<void(TFaceTexts&)> Change;
        TTextLayout Expected;
    };
    for (const Case& c : std::initializer_list<Case> {
             // The caption over the first label goes the least way round it:
             // up, by its height, the label's and the gap.
             { "caption on a label", [](TFaceTexts& face) { face.Caption.Centre = { 20, 50 }; }, { 1, { 20, 38 }, { 100, 110 } } },
             // The readout under the caption moves clear of it and of the
             // labels; the caption stays.
             { "readout on the caption", [](TFaceTexts& face) { face.Readout->Centre = { 100, 92 }; },
                 { 1, { 100, 90 }, { 100, 103 } } },
             // Off the hub as off a label: with the room's bottom below it
             // and the caption above, the nearest place is to the left.
             { "readout on the hub", [](TFaceTexts& face) { face.Hub = { 90, 100, 111, 121 }; },
                 { 1, { 100, 90 }, { 68, 110 } } },
             // No room beside or between the labels at stride 1: the
             // readout finds it between the labels of stride 2.
             { "readout between labels",
                 [](TFaceTexts& face) {
                     face.Labels = Row(5, 30);
                     face.Readout->Width = 25;
                     face.Readout->Centre = { 50, 50 };
                     face.Room = { 0, 40, 127, 60 };
                 },
                 { 2, { 100, 90 }, { 50, 50 } } },
             // Where the caption placed first leaves the readout no room,
             // the readout goes first.
             { "readout first",
                 [](TFaceTexts& face) {
                     face.Labels = {};
                     face.Room = { 0, 0, 100, 20 };
                     face.Caption = { { 50, 10 }, 20, 10 };
                     face.Readout = TPlacedText { { 30, 10 }, 55, 10 };
                 },
                 { 1, { 70, 10 }, { 30, 10 } } },
             // A room too small for either: both stay, and the labels are
             // thinned only as they need among themselves.
             { "no room",
                 [](TFaceTexts& face) {
                     face.Labels = Row(6, 12);
                     face.Caption.Centre = face.Labels[0].Centre;
                     face.Room = { 0, 0, 5, 5 };
                 },
                 { 2, { 20, 50 }, { 100, 110 } } },
             // Nothing moves onto the ticks: the caption goes below the
             // labels rather than above, into a ring of ticks all round ...
             { "off the ticks",
                 [](TFaceTexts& face) {
                     face.Pivot = { 70, 75 };
                     face.InnerRadius = 30;
                     face.OuterRadius = 40;
                     face.Sweep = 360;
                     face.Caption.Centre = { 70, 50 };
                 },
                 { 1, { 70, 62 }, { 100, 110 } } },
             // ... or into the gap a round body's scale leaves at the bottom.
             { "in the scale's gap",
                 [](TFaceTexts& face) {
                     face.Pivot = { 70, 20 };
                     face.InnerRadius = 20;
                     face.OuterRadius = 40;
                     face.StartAngle = StartAngleOf(btCircle);
                     face.Sweep = SweepOf(btCircle);
                     face.Caption.Centre = { 70, 50 };
                 },
                 { 1, { 70, 62 }, { 100, 110 } } },
         }) {
        SCOPED_TRACE(c.Name);
        TFaceTexts face = FaceOf(Row(6, 30));
        c.Change(face);
        TTextLayout const layout = ThinnedTextLayout(face);
        EXPECT_EQ(layout.LabelEvery, c.Expected.LabelEvery);
        EXPECT_EQ(layout.CaptionCentre, c.Expected.CaptionCentre);
        EXPECT_EQ(layout.ReadoutCentre, c.Expected.ReadoutCentre);
    }
}

namespace {

struct FaceCase {
    TBodyType Body;
    int Size;
    const char* ScaleMax;
    const char* Major;
    const char* Minor;
    // The font's height in pixels, 0 for the classic 14 points.
    int FontPixels = 0;
    // Whether the face has room for the caption and the readout beside the
    // labels.
    bool Roomy = true;
};

std::string Describe(const FaceCase& c)
{
    return std::string(BodyTypeNames[c.Body]) + " " + std::to_string(c.Size) + " 0 … " + c.ScaleMax + " by " + c.Major
        + " font " + std::to_string(c.FontPixels);
}

// Every body at small, classic and large sides, on scales of long labels,
// of many labels and of the classic few: in the classic font where the
// classic sides hold it, and in one that grows with the side as the Qt
// hosts' does (19 pixels at 200).
std::vector<FaceCase> FaceCases()
{
    std::vector<FaceCase> cases;
    for (TBodyType const body : { btRectangle, btCircle, btAngle, btHorizontal }) {
        for (int const size : { 90, 141, 200, 240, 400 }) {
            for (int const font : { 0, size * 19 / 200 }) {
                if (font == 0 && size < 141)
                    continue;
                // Five digits of the classic font fill a horizontal body of
                // 141 pixels: no place is left for the caption, nor for a
                // readout as wide, and the labels alone are kept apart.
                bool const roomy = !(font == 0 && size < 200 && body == btHorizontal);
                cases.push_back({ body, size, "10000", "1000", "200", font, roomy });
                cases.push_back({ body, size, "50", "1", "0.5", font });
                cases.push_back({ body, size, "50", "10", "1", font });
                cases.push_back({ body, size, "1", "0.01", "0.005", font });
            }
        }
    }
    return cases;
}

}

class LabelThinningFace : public GaugeTest {
protected:
    void Set(const FaceCase& c, bool thinning)
    {
        TFont font;
        font.SetSize(14);
        if (c.FontPixels > 0)
            font.SetHeight(-c.FontPixels);
        Gauge->SetFont(font);
        Configure({ { "EnableAnimation", "false" }, { "Size", std::to_string(c.Size).c_str() },
            { "BodyType", BodyTypeNames[c.Body].data() }, { "TypeVelmor", "km/h" }, { "ScaleMax", c.ScaleMax },
            { "GratingPeriodBasic", c.Major }, { "GratingPeriodSupplementary", c.Minor },
            { "LabelThinning", thinning ? "true" : "false" } });
    }
    // The labels and the caption (the last text) of a face drawing, and the
    // readout of its frame.
    void Record(std::vector<Written>& face, std::vector<Written>& frame)
    {
        TCanvasRecord dial, shown;
        Gauge->DialImage().Canvas().SetRecord(&dial);
        Gauge->FrameImage().Canvas().SetRecord(&shown);
        Gauge->Rebuild();
        Gauge->DialImage().Canvas().SetRecord(nullptr);
        Gauge->FrameImage().Canvas().SetRecord(nullptr);
        face = TextsOf(dial.Lines);
        frame = TextsOf(shown.Lines);
    }
};

TEST_F(LabelThinningFace, NoTwoTextsTouchOnAnyBodySizeOrScale)
{
    for (const FaceCase& c : FaceCases()) {
        SCOPED_TRACE(Describe(c));
        Set(c, false);
        std::vector<Written> every, none;
        Record(every, none);
        Set(c, true);
        Gauge->SetShowValue(true);
        // The readout at each end and half way, the texts it makes room
        // for.
        for (double const value : { Gauge->ScaleMin(), Gauge->ScaleMax(), Gauge->ScaleMax() / 2 }) {
            SCOPED_TRACE(value);
            Gauge->SetValue(value);
            std::vector<Written> face, frame;
            Record(face, frame);
            ASSERT_EQ(frame.size(), 1u);
            ASSERT_GE(face.size(), 2u);
            // The labels drawn are the first and every k-th after it, of
            // the 1-2-5 series, each where the full face writes it.
            std::size_t const labels = every.size() - 1;
            std::size_t const kept = face.size() - 1;
            std::size_t stride = labels;
            if (kept > 1) {
                auto const second = std::find_if(every.begin(), every.end() - 1,
                    [&](const Written& text) { return text.Text == face[1].Text && text.Rect == face[1].Rect; });
                stride = static_cast<std::size_t>(second - every.begin());
            }
            long long series = 1;
            while (series < static_cast<long long>(stride))
                series = NextLabelEvery(series);
            EXPECT_TRUE(kept == 1 || static_cast<long long>(stride) == series) << stride;
            EXPECT_EQ(kept, stride == 0 ? labels : (labels - 1) / stride + 1);
            for (std::size_t i = 0; i < kept && i * stride < labels; ++i) {
                EXPECT_EQ(face[i].Text, every[i * stride].Text);
                EXPECT_EQ(face[i].Rect, every[i * stride].Rect);
            }
            // No two of the labels, the caption and the readout share a
            // pixel (the labels alone where there is no room for the rest).
            std::vector<Written> texts = face;
            if (c.Roomy)
                texts.push_back(frame.front());
            else
                texts.pop_back();
            for (std::size_t i = 0; i < texts.size(); ++i) {
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(Intersects(texts[i].Rect, texts[j].Rect)) << texts[i].Text << " and " << texts[j].Text;
            }
        }
        Gauge->SetShowValue(false);
        Gauge->SetValue(0);
    }
}

TEST_F(LabelThinningFace, AFaceWhoseTextsAreClearIsTheClassicFaceAndOffGivesItBack)
{
    using Pictures = std::pair<QImage, QImage>;
    auto pictures = [&] {
        RunAnimationOut(*Gauge);
        return Pictures { Gauge->DialImage().Image().copy(), Gauge->FrameImage().Image().copy() };
    };
    auto same = [](const Pictures& a, const Pictures& b) { return a.first == b.first && a.second == b.second; };
    // The worked example, and a readout that the labels leave room for.
    auto const classic = pictures();
    Gauge->SetLabelThinning(true);
    EXPECT_TRUE(same(pictures(), classic));
    Gauge->SetLabelThinning(false);
    Gauge->SetShowValue(true);
    Gauge->SetValue(20);
    auto const readout = pictures();
    Gauge->SetLabelThinning(true);
    EXPECT_TRUE(same(pictures(), readout));
    // A crowded face thins, and turning thinning off draws every label as
    // the classic face does, pixel for pixel.
    for (const FaceCase& c : FaceCases()) {
        SCOPED_TRACE(Describe(c));
        Set(c, false);
        auto const full = pictures();
        Set(c, true);
        auto const thinned = pictures();
        Set(c, false);
        EXPECT_TRUE(same(pictures(), full));
        if (c.Size == 200 && std::string(c.Major) == "1") {
            EXPECT_FALSE(same(thinned, full));
        }
    }
}

TEST_F(LabelThinningFace, TheReadoutIsRoomedOnTheFaceWhileThinning)
{
    Set({ btCircle, 240, "120", "10", "2" }, true);
    Gauge->Font().SetHeight(-23);
    Gauge->Rebuild();
    std::vector<Written> face, frame;
    Record(face, frame);
    std::size_t const without = face.size();
    // Showing the value, and its decimals, draw the face anew: the labels
    // make room for it.
    TCanvasRecord record;
    Gauge->DialImage().Canvas().SetRecord(&record);
    Gauge->SetShowValue(true);
    Gauge->SetValueDecimals(2);
    Gauge->DialImage().Canvas().SetRecord(nullptr);
    std::vector<Written> const drawn = TextsOf(record.Lines);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const Written& text) { return text.Text == "km/h"; }), 2);
    Record(face, frame);
    EXPECT_LT(face.size(), without);
    // Without thinning neither draws the face.
    Gauge->SetLabelThinning(false);
    Gauge->DialImage().Canvas().SetRecord(&record);
    record.Clear();
    Gauge->SetShowValue(false);
    Gauge->SetValueDecimals(1);
    Gauge->DialImage().Canvas().SetRecord(nullptr);
    EXPECT_TRUE(record.Lines.empty());
}
