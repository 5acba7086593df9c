// The gauge as a control: published properties and their setter rules, the
// rebuild and its failures, resizing and the size bound, loading.

#include "TestSupport.h"

#include "classlib/components/ClassRegistry.h"
#include "classlib/graphics/ImageMemory.h"

#include <QImage>

#include <array>
#include <cmath>
#include <functional>
#include <tuple>

using namespace classlib;
using namespace gauge;
using testsupport::GaugeTest;

namespace {

// True when the assignment redrew the face.
bool Rebuilds(TVelmor& gauge, const char* name, const char* value)
{
    // The record sits on the dial's canvas only, so this sees face drawing and not needle or
    // screen drawing. Any line in it counts as a redraw. It is detached before it is read, since
    // it is local and the canvas must not go on writing to it.
    TCanvasRecord record;
    gauge.DialImage().Canvas().SetRecord(&record);
    AssignProperty(gauge, name, value);
    gauge.DialImage().Canvas().SetRecord(nullptr);
    return !record.Lines.empty();
}

}

TEST_F(GaugeTest, PublishesItsPropertiesInStreamOrderAfterTheBases)
{
    std::vector<std::string> names;
    for (const TPropertyInfo& info : Gauge->Properties())
        names.emplace_back(info.Name);
    auto const first = std::find(names.begin(), names.end(), "EnableAnimation");
    // An assertion that stops the test: were "EnableAnimation" absent, find would give end() and a
    // distance of 0, and first + 17 below would run past the vector.
    ASSERT_GE(names.end() - first, 17);
    std::vector<std::string> const own(first, first + 17);
    EXPECT_EQ(own, (std::vector<std::string> { "EnableAnimation", "TypeVelmor", "ScaleMin", "ScaleMax", "GratingPeriodBasic",
                       "GratingPeriodSupplementary", "Size", "Value", "BodyType", "Font", "BorderInColor", "BorderOutColor",
                       "LineInColor", "LineMedColor", "LineOutColor", "ScaleBkColor", "ScaleStrokeColor" }));
    // The later settings stream after the seventeen, so that descriptions of
    // the classic gauge read as before.
    EXPECT_EQ(std::vector<std::string>(first + 17, names.end()),
        (std::vector<std::string> { "Antialiased", "Zones", "ShowValue", "ValueDecimals", "LabelDecimals", "ShowOverRange", "AnimationStep",
            "StartAngle", "SweepAngle", "NeedleResolution", "LabelThinning", "ZoneHysteresis", "ZoneColoring",
            "AnimationDuration", "EasingCurve", "MeterMotion", "MeterFrequency", "MeterDamping", "NeedleStyle", "NeedleColor",
            "HubColor", "Needles", "TargetValue", "TargetColor", "PeakHold", "PeakHoldTime", "HistorySeconds",
            "ProgressArc", "ProgressOrigin", "ProgressColor", "ProgressWidth", "ScaleType", "LabelStep", "LabelTexts",
            "LabelOrientation", "TickPlacement", "LabelPlacement" }));
    auto const left = std::find(names.begin(), names.end(), "Left");
    ASSERT_NE(left, names.end());
    EXPECT_EQ(std::vector<std::string>(left, left + 4), (std::vector<std::string> { "Left", "Top", "Width", "Height" }));
    // Both iterators point into names, so less-than compares places in the stream: the bounds
    // inherited from the base come before the gauge's own settings.
    EXPECT_LT(left, first);
}

TEST_F(GaugeTest, ComparedSettersSkipUnchangedValuesOthersAlwaysRebuild)
{
    struct Case {
        const char* Name;
        const char* Value;
        bool Rebuild;
    };
    // The rows run in order on one gauge, so each is judged against what the rows before it left.
    // "EnableAnimation" is true at first and skipped, then changes to false and redraws. Sizes 0
    // and -5 are ignored rather than refused. The rows from "TypeVelmor" to "ScaleStrokeColor"
    // must redraw even when the value given is the one already held.
    for (const Case& c : std::initializer_list<Case> {
             { "EnableAnimation", "true", false }, { "ScaleMin", "0", false }, { "ScaleMax", "50", false },
             { "GratingPeriodBasic", "10", false }, { "GratingPeriodSupplementary", "1", false }, { "Size", "200", false },
             { "Size", "0", false }, { "Size", "-5", false }, { "BodyType", "btRectangle", false }, { "Value", "20", false },
             { "LabelThinning", "false", false },
             { "TypeVelmor", "V", true }, { "BorderInColor", "clGray", true }, { "BorderOutColor", "clBlack", true },
             { "LineInColor", "clBlack", true }, { "LineMedColor", "clBlack", true }, { "LineOutColor", "clBlack", true },
             { "ScaleBkColor", "clWhite", true }, { "ScaleStrokeColor", "clBlack", true },
             { "EnableAnimation", "false", true }, { "ScaleMax", "60", true }, { "LabelThinning", "true", true },
             { "Size", "150", true } }) {
        EXPECT_EQ(Rebuilds(*Gauge, c.Name, c.Value), c.Rebuild) << c.Name << "=" << c.Value;
    }
    EXPECT_EQ(Gauge->Size(), 150);
    // The font is assigned as an object, not as text, so it is recorded by hand here. Handing the
    // gauge its own font back must still redraw, as this setter does not compare.
    TCanvasRecord record;
    Gauge->DialImage().Canvas().SetRecord(&record);
    Gauge->SetFont(Gauge->Font());
    Gauge->DialImage().Canvas().SetRecord(nullptr);
    EXPECT_FALSE(record.Lines.empty());
}

TEST_F(GaugeTest, TheConstructorDrawsTheFaceARebuildDraws)
{
    // Everything the face's geometry rests on, gathered in one tuple so that two moments can be
    // compared in one step.
    auto layout = [](const TVelmor& gauge) {
        return std::tuple(gauge.Width(), gauge.Height(), gauge.CenterX(), gauge.CenterY(), gauge.NeedleLength(),
            gauge.StartAngle(), gauge.Sweep(), gauge.FrameImage().Width(), gauge.FrameImage().Height());
    };
    auto* fresh = new TVelmor(&Window);
    // A deep copy, because the rebuild below draws into the same image and the comparison needs
    // the pixels as the constructor left them.
    QImage const constructed = fresh->DialImage().Image().copy();
    auto const constructedLayout = layout(*fresh);
    // The parent must be set before Rebuild, which raises EInvalidOperation on a gauge without
    // one. The constructor has already drawn by then without needing it.
    fresh->SetParent(&Window);
    fresh->Rebuild();
    EXPECT_EQ(fresh->DialImage().Image(), constructed);
    EXPECT_EQ(layout(*fresh), constructedLayout);
}

TEST_F(GaugeTest, BodyChangeResetsValueAndRedrawsAQuarterDial)
{
    // With the scale at 10 to 50, a value of 0 lies below the lower limit. The checks below thus
    // show that a new body resets the value to 0 itself and not to the start of the scale.
    Configure({ { "ScaleMin", "10" }, { "Value", "30" } });
    Gauge->SetBodyType(btAngle);
    EXPECT_EQ(Gauge->Value(), 0);
    EXPECT_EQ(Gauge->CurrentPos(), 0);
    EXPECT_EQ(Gauge->Sweep(), 90);
    EXPECT_EQ(Gauge->StartAngle(), StartAngleOf(btAngle));
    // The quarter dial's centre is off the middle: 160 of 200 pixels, where a gauge with a centred
    // dial has 100.
    EXPECT_EQ(Gauge->CenterX(), 160);
}

TEST_F(GaugeTest, StaysSquareByItsWidth)
{
    Gauge->SetWidth(250);
    EXPECT_EQ(Gauge->Size(), 250);
    EXPECT_EQ(Gauge->Height(), 250);
    EXPECT_EQ(Gauge->DialImage().Width(), 250);
    EXPECT_EQ(Gauge->CenterX(), 125);

    // The height gives way to the width: 100 is put back to 250, and since the size has not
    // changed the face is not drawn again.
    EXPECT_FALSE(Rebuilds(*Gauge, "Height", "100"));
    EXPECT_EQ(Gauge->Height(), 250);

    // A width of 0 or less: the height follows, the face stays.
    Gauge->SetWidth(0);
    EXPECT_EQ(Gauge->Height(), 0);
    EXPECT_EQ(Gauge->Size(), 250);
    EXPECT_EQ(Gauge->DialImage().Width(), 250);
    Gauge->SetWidth(-3);
    EXPECT_EQ(Gauge->Height(), -3);
    EXPECT_EQ(Gauge->Size(), 250);
}

TEST_F(GaugeTest, AnchorsStretchTheGaugeAndItStaysSquare)
{
    Window.SetBounds(0, 0, 300, 300);
    // Anchors are set while the window is 300 by 300, which fixes the distances to its edges.
    // Growing it to 350 by 320 widens the gauge by 50, from 200 to 250. The height alone would
    // come to 220, but it follows the width.
    Gauge->SetAnchors(akLeft | akTop | akRight | akBottom);
    Window.SetBounds(0, 0, 350, 320);
    EXPECT_EQ(Gauge->Width(), 250);
    EXPECT_EQ(Gauge->Height(), 250);
    EXPECT_EQ(Gauge->Size(), 250);
}

TEST_F(GaugeTest, SizesBeyondTheBoundAreRefusedAndChangeNothing)
{
    // Caught by hand rather than with EXPECT_THROW, because the text of the message is checked as
    // well as its type.
    try {
        Gauge->SetSize(100000);
        FAIL() << "no error";
    } catch (const EArgumentOutOfRange& error) {
        EXPECT_EQ(error.Message(), "Size 100000 is too large; a gauge is at most 4096 pixels");
    }
    EXPECT_EQ(Gauge->Size(), 200);
    EXPECT_EQ(Gauge->DialImage().Width(), 200);
    EXPECT_EQ(Gauge->Width(), 200);

    // Through the width: the error reaches whoever resized; the face stays,
    // and the screen costs no more than what was drawn on it.
    EXPECT_THROW(Gauge->SetWidth(100000), EArgumentOutOfRange);
    EXPECT_EQ(Gauge->Size(), 200);
    EXPECT_EQ(Gauge->DialImage().Width(), 200);
    Gauge->Paint();
    EXPECT_EQ(Gauge->Canvas().Pixels().Width, 200);

    // The bound is inclusive: MaxSize itself is accepted and drawn.
    Gauge->SetSize(TVelmor::MaxSize);
    EXPECT_EQ(Gauge->DialImage().Width(), TVelmor::MaxSize);
}

namespace {

// Everything of the gauge a setter could change that shows: its published
// properties, its font, the layout, the needle, its bounds and both images.
struct TObserved {
    // A snapshot to compare before and after a change. The images are deep copies, since the gauge
    // goes on drawing into its own and a shared one could not serve as the earlier state.
    explicit TObserved(const TVelmor& gauge)
        : Font { gauge.Font().Name(), gauge.Font().Height(), static_cast<int>(gauge.Font().Style()) }
        , Layout { gauge.CenterX(), gauge.CenterY(), gauge.NeedleLength(), gauge.Sweep(), gauge.CurrentPos(),
            gauge.TargetPos(), gauge.Width(), gauge.Height() }
        , StartAngle(gauge.StartAngle())
        , FrameChange(gauge.LastFrameChange())
        , Dial(gauge.DialImage().Image().copy())
        , Frame(gauge.FrameImage().Image().copy())
    {
        // Read through the published getters in stream order, so two snapshots compare property by
        // property.
        for (const TPropertyInfo& info : gauge.Properties())
            Properties.push_back(info.Get(gauge));
    }
    std::vector<TPropertyValue> Properties;
    std::tuple<std::string, int, int> Font;
    std::array<int, 8> Layout;
    double StartAngle;
    TRect FrameChange;
    QImage Dial, Frame;
    friend bool operator==(const TObserved&, const TObserved&) = default;
};

// The message of the Exception that function raises.
template <typename Function>
std::string MessageOf(Function function)
{
    try {
        function();
    } catch (const Exception& error) {
        return error.Message();
    }
    // A text no exception here carries, so a call that fails to raise shows up as a mismatch in
    // the comparison.
    return "(nothing raised)";
}

}

TEST_F(GaugeTest, AScaleThatCannotBeDrawnIsRefusedAndChangesNothing)
{
    // A zone, whose drawing once met a limit that is not a number first.
    Gauge->SetZones({ { 10, 20, clRed, 0 } });
    Gauge->SetEnableAnimation(false);
    Gauge->SetValue(20);
    // Brings the control's own canvas up to date, so that the pixel read in the loop is one really
    // shown.
    Gauge->Paint();
    struct Case {
        const char* Name;
        std::function<void(TVelmor&)> Change;
        const char* Message;
    };
    // The messages follow floating point rules: a nonzero number over zero is a division by zero,
    // while zero over zero is invalid. A maximum of 1e30 with a minor period of 1 asks for 1e30
    // divisions, far above the 9.2e18 a signed 64-bit count holds. From -1.7e308 to 1.7e308 the
    // span is 3.4e308, beyond the largest double of about 1.8e308.
    for (const Case& c : std::initializer_list<Case> {
             { "equal ends", [](TVelmor& g) { g.SetScaleMax(0); }, "Floating point division by zero" },
             { "zero over zero", [](TVelmor& g) { g.SetScale(0, 0, 0, 1); }, "Invalid floating point operation" },
             { "zero minor period", [](TVelmor& g) { g.SetGratingPeriodSupplementary(0); }, "Floating point division by zero" },
             { "zero major period", [](TVelmor& g) { g.SetGratingPeriodBasic(0); }, "Floating point division by zero" },
             { "count beyond 64 bits", [](TVelmor& g) { g.SetScaleMax(1e30); }, "Invalid floating point operation" },
             { "labels beyond the double range", [](TVelmor& g) { g.SetScale(-1.7e308, 1.7e308, 1e308, 1e308); },
                 "Floating point overflow" },
             { "steps of degrees beyond the double range", [](TVelmor& g) { g.SetScale(1e-320, 5e-324, 10, 1); },
                 "Invalid floating point operation" },
             { "NaN minimum", [](TVelmor& g) { g.SetScaleMin(NAN); }, "Invalid floating point operation" },
             { "infinite maximum", [](TVelmor& g) { g.SetScaleMax(INFINITY); }, "Invalid floating point operation" },
             { "NaN major period", [](TVelmor& g) { g.SetGratingPeriodBasic(NAN); }, "Invalid floating point operation" },
             { "infinite minor period", [](TVelmor& g) { g.SetGratingPeriodSupplementary(-INFINITY); },
                 "Floating point division by zero" },
         }) {
        TObserved const before(*Gauge);
        // The pixel in column 100 of row 28, found as row times width plus column, which holds
        // only while the canvas is 200 wide.
        std::uint32_t const shown = Gauge->Canvas().Pixels().Bits[28 * 200 + 100];
        TCanvasRecord record;
        // The snapshot alone could not tell a face never drawn from one drawn and put back; the
        // record can.
        Gauge->DialImage().Canvas().SetRecord(&record);
        EXPECT_EQ(MessageOf([&] { c.Change(*Gauge); }), c.Message) << c.Name;
        Gauge->DialImage().Canvas().SetRecord(nullptr);
        EXPECT_TRUE(record.Lines.empty()) << c.Name; // nothing drawn
        EXPECT_TRUE(TObserved(*Gauge) == before) << c.Name;
        EXPECT_EQ(Gauge->Canvas().Pixels().Bits[28 * 200 + 100], shown) << c.Name;
    }
    // The scale still takes new values, and the needle follows them.
    Gauge->SetScaleMax(100);
    Gauge->SetValue(20);
    // On 0 to 100 the value 20 is a fifth of the scale. With the former maximum of 50 it would be
    // two fifths, so a scale left over from a refused change would give another position.
    EXPECT_EQ(Gauge->TargetPos(), 54);
}

TEST_F(GaugeTest, EveryRebuildingSetterPutsEverythingBackWhenTheFaceFails)
{
    // A formatter that fails on demand makes any face drawing fail.
    bool failing = false;
    // Captured by reference, so the test can switch the fault on after the gauge has taken the
    // formatter. It must be off at that moment, as a formatter that fails while being set is
    // refused.
    Gauge->SetTextFormatter([&failing](double value, int) {
        if (failing)
            throw EConvertError("no label");
        return FloatToStr(value);
    });
    Gauge->SetEnableAnimation(false);
    Gauge->SetValue(25);
    Gauge->SetShowValue(true);
    TFont big;
    big.SetHeight(-30);
    struct Case {
        const char* Name;
        std::function<void(TVelmor&)> Change;
    };
    // Each row must ask for a real change: a compared setter skips a value it already holds, draws
    // nothing and so would raise nothing. That is why animation is turned off above before the
    // first row turns it on.
    for (const Case& c : std::initializer_list<Case> {
             { "EnableAnimation", [](TVelmor& g) { g.SetEnableAnimation(true); } },
             { "TypeVelmor", [](TVelmor& g) { g.SetTypeVelmor("mA"); } },
             { "ScaleMin", [](TVelmor& g) { g.SetScaleMin(10); } },
             { "ScaleMax", [](TVelmor& g) { g.SetScaleMax(80); } },
             { "GratingPeriodBasic", [](TVelmor& g) { g.SetGratingPeriodBasic(5); } },
             { "GratingPeriodSupplementary", [](TVelmor& g) { g.SetGratingPeriodSupplementary(2); } },
             { "Scale", [](TVelmor& g) { g.SetScale(-10, 10, 2, 1); } },
             { "Size", [](TVelmor& g) { g.SetSize(150); } },
             { "BodyType", [](TVelmor& g) { g.SetBodyType(btAngle); } },
             { "Font", [&big](TVelmor& g) { g.SetFont(big); } },
             { "BorderInColor", [](TVelmor& g) { g.SetBorderInColor(clRed); } },
             { "ScaleBkColor", [](TVelmor& g) { g.SetScaleBkColor(clYellow); } },
             { "Antialiased", [](TVelmor& g) { g.SetAntialiased(true); } },
             { "Zones", [](TVelmor& g) { g.SetZones({ { 10, 20, clRed, 0 } }); } },
             { "LabelDecimals", [](TVelmor& g) { g.SetLabelDecimals(2); } },
             { "LabelThinning", [](TVelmor& g) { g.SetLabelThinning(true); } },
             { "FollowsScreen", [](TVelmor& g) { g.SetFollowsScreen(false); } },
         }) {
        TObserved const before(*Gauge);
        // The fault is on for the one change only, and off again before the state is read and the
        // next row begins.
        failing = true;
        EXPECT_EQ(MessageOf([&] { c.Change(*Gauge); }), "no label") << c.Name;
        failing = false;
        EXPECT_TRUE(TObserved(*Gauge) == before) << c.Name;
        // Asked for separately, as it is not among the gauge's own published names and the
        // snapshot would not show it.
        EXPECT_TRUE(Gauge->FollowsScreen()) << c.Name;
    }
    // A formatter that fails is not kept either: the one before draws on.
    EXPECT_EQ(MessageOf([&] { Gauge->SetTextFormatter([](double, int) -> std::string { throw EConvertError("never"); }); }),
        "never");
    // Runs the formatter set at the top, now not failing. Had the refused one been kept, this
    // would raise "never".
    EXPECT_NO_THROW(Gauge->Rebuild());
    // The readout is the formatter's too, and its fault is found before the
    // face changes.
    TObserved const before(*Gauge);
    EXPECT_EQ(MessageOf([&] {
        Gauge->SetTextFormatter([](double value, int) -> std::string {
            // Only the readout asks for 25. The scale is back at 0 to 50 by 10, so the labels are
            // 0, 10, 20 and so on, and the face alone would draw without a fault.
            if (value == 25)
                throw EConvertError("no readout");
            return FloatToStr(value);
        });
    }),
        "no readout");
    EXPECT_TRUE(TObserved(*Gauge) == before);
}

TEST(VelmorControl, RebuildWithoutParentFailsAfterRedrawingTheImages)
{
    // Neither owner nor parent. The missing parent is noticed only after both images are drawn, so
    // the setting stays, unlike a fault in drawing the face, which puts everything back.
    TVelmor gauge(nullptr);
    gauge.SetName("P9");
    try {
        gauge.SetScaleBkColor(clYellow);
        FAIL() << "no error";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.Message(), "Control 'P9' has no parent window");
    }
    EXPECT_EQ(gauge.ScaleBkColor(), clYellow);
    EXPECT_EQ(gauge.DialImage().Canvas().Pixel(12, 100), clYellow);
    EXPECT_EQ(gauge.FrameImage().Canvas().Pixel(12, 100), clYellow);
    // A size that did rebuild would raise here for want of a parent and fail the test.
    gauge.SetSize(0); // ignored, and draws nothing
}

TEST_F(GaugeTest, FontAttributesWrittenInPlaceShowAtTheNextRebuild)
{
    // The dotted name writes into the gauge's font object without passing through SetFont, so
    // nothing redraws.
    EXPECT_FALSE(Rebuilds(*Gauge, "Font.Height", "-30"));
    EXPECT_EQ(Gauge->Font().Height(), -30);
    // Measured with the font the dial's canvas still holds. The rebuild hands it the new height,
    // and the same letter then measures taller.
    auto const before = Gauge->DialImage().Canvas().TextHeight("V");
    Gauge->Rebuild();
    EXPECT_GT(Gauge->DialImage().Canvas().TextHeight("V"), before);
    EXPECT_TRUE(Rebuilds(*Gauge, "TypeVelmor", "°C"));
    EXPECT_EQ(Gauge->TypeVelmor(), "°C");
}

TEST(VelmorControl, LoadingDefersResizeAndParentColour)
{
    // Registration must come before CreateComponent, which finds the class by its name. Each test
    // that needs it registers for itself and so can run alone.
    RegisterVelmor();
    TWinControl panel(nullptr);
    panel.SetColor(clBtnFace);
    auto* gauge = static_cast<TVelmor*>(CreateComponent("TVelmor", &panel));
    // Loading must begin before the parent is set, or the panel's colour would be taken at once.
    gauge->BeginLoading();
    gauge->SetParent(&panel);
    EXPECT_EQ(gauge->Color(), clWindow);
    // Bounds while loading: no Resize, so the height is not squared.
    gauge->SetBounds(16, 12, 141, 141);
    // The width is already 141, but with no resize while loading the size keeps its default until
    // it is assigned below.
    EXPECT_EQ(gauge->Size(), 200);
    AssignProperty(*gauge, "BodyType", "btCircle");
    AssignProperty(*gauge, "Size", "141");
    // The end of loading brings the parent's colour but does not redraw the dial: its corner,
    // outside the round body, still shows the earlier window colour.
    gauge->EndLoading();
    EXPECT_EQ(gauge->Color(), clBtnFace);
    EXPECT_EQ(gauge->Width(), 141);
    // The face was drawn before the colour came.
    EXPECT_EQ(gauge->DialImage().Canvas().Pixel(1, 1), static_cast<TColor>(ColorToRGB(clWindow)));
}

TEST(VelmorControl, RegisteredByClassName)
{
    RegisterVelmor();
    TComponent owner(nullptr);
    TComponent* created = CreateComponent("TVelmor", &owner);
    EXPECT_NE(dynamic_cast<TVelmor*>(created), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST_F(GaugeTest, SizeRefusedForMemoryChangesNothing)
{
    QImage const dial = Gauge->DialImage().Image().copy();
    QImage const frame = Gauge->FrameImage().Image().copy();
    // Room for the dial image at the new size, not for the frame image too.
    std::int64_t const previous = classlib::TImageMemory::SetBudget(classlib::TImageMemory::InUse() + 1000LL * 1000 * 4);
    // The budget leaves 1000 x 1000 x 4 = 4,000,000 bytes, enough for one image at the new size.
    // The frame image needs as much again and is refused. The expectation does not stop the test
    // on failure, so the budget, shared by all images, is put back either way.
    EXPECT_THROW(Gauge->SetSize(1000), EOutOfResources);
    classlib::TImageMemory::SetBudget(previous);
    EXPECT_EQ(Gauge->Size(), 200);
    EXPECT_EQ(Gauge->Width(), 200);
    // The dial image could be had at the new size, yet the old one must still be in place: neither
    // image is replaced unless both can be.
    EXPECT_EQ(Gauge->DialImage().Image(), dial);
    EXPECT_EQ(Gauge->FrameImage().Image(), frame);
}
