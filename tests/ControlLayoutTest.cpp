// Controls in their parent: stacking by kind, layouts that place every child
// whatever one of them refuses, refused bounds rolled back, bounds at the
// ends of the int range, and a screen canvas that never outgrows its control.

#include "TestSupport.h"

#include "classlib/controls/CheckBox.h"
#include "classlib/controls/GraphicControl.h"
#include "classlib/controls/Label.h"
#include "classlib/controls/Panel.h"

#include <QImage>
#include <QWidget>

#include <climits>
#include <functional>

using namespace classlib;
using testsupport::GaugeTest;

namespace {

// A graphic control that, like a gauge, refuses widths beyond its largest,
// and whose Resize can be made to fail otherwise.
class TLimitedControl : public TGraphicControl {
public:
    explicit TLimitedControl(TComponent* owner) : TGraphicControl(owner) { }

    void Resize() override
    {
        TGraphicControl::Resize();
        if (Width() > MaxWidth)
            throw EArgumentOutOfRange("Width " + std::to_string(Width()) + " is too large");
        if (Failure)
            Failure();
    }

    int MaxWidth = INT_MAX;
    std::function<void()> Failure;
};

TControl* Placed(TControl* control, TWinControl& parent, int left, int top, int width, int height, TAnchors anchors)
{
    control->SetBounds(left, top, width, height);
    control->SetParent(&parent);
    control->SetAnchors(anchors);
    return control;
}

}

namespace {

// A control that, like a gauge, keeps itself square by its width and takes
// at most MaxWidth from a layout.
class TSquareControl : public TGraphicControl {
public:
    explicit TSquareControl(TComponent* owner) : TGraphicControl(owner) { }

    int MaxLayoutWidth() const override { return MaxWidth; }
    void Resize() override
    {
        TGraphicControl::Resize();
        if (Width() > MaxWidth)
            throw EArgumentOutOfRange("Width " + std::to_string(Width()) + " is too large");
        SetHeight(Width());
    }

    int MaxWidth = 300;
};

}

TEST(ControlLayout, ALayoutGivesAChildAtMostItsLargestSizeAndItFollowsBackFromIt)
{
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 200, 200);
    auto* square = new TSquareControl(&window);
    Placed(square, window, 10, 10, 100, 100, akLeft | akTop | akRight | akBottom);
    auto* aligned = new TSquareControl(&window);
    aligned->SetBounds(0, 0, 50, 50);
    aligned->SetParent(&window);
    aligned->SetAlign(alBottom);
    struct Step {
        int Width;
        int SquareWidth, AlignedWidth;
    };
    // At once past the limit and back, then in steps up to it and past it.
    for (const Step& step : std::initializer_list<Step> {
             { 1000, 300, 300 },
             { 200, 100, 200 },
             { 380, 280, 300 },
             { 420, 300, 300 },
             { 390, 290, 300 },
             { 150, 50, 150 },
         }) {
        SCOPED_TRACE(step.Width);
        EXPECT_NO_THROW(window.SetBounds(0, 0, step.Width, 200));
        EXPECT_EQ(square->Width(), step.SquareWidth);
        EXPECT_EQ(square->Height(), step.SquareWidth);
        EXPECT_EQ(square->Widget()->geometry(), QRect(10, 10, step.SquareWidth, step.SquareWidth));
        EXPECT_EQ(aligned->Width(), step.AlignedWidth);
    }
    // Code asking for more is refused as before.
    EXPECT_THROW(square->SetWidth(301), EArgumentOutOfRange);
    EXPECT_EQ(square->Width(), 50);
}

TEST(ControlLayout, GraphicControlsLieBeneathWindowedOnesEachInPlacementOrder)
{
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 100, 100);
    std::vector<TControl*> placed;
    for (bool windowed : { false, true, false, true, false }) {
        TControl* control = windowed ? static_cast<TControl*>(new TPanel(&window)) : new TGraphicControl(&window);
        placed.push_back(Placed(control, window, 0, 0, 50, 50, akLeft | akTop));
    }
    std::vector<QObject*> const expected { placed[0]->Widget(), placed[2]->Widget(), placed[4]->Widget(), placed[1]->Widget(),
        placed[3]->Widget() };
    EXPECT_EQ(std::vector<QObject*>(window.Widget()->children().begin(), window.Widget()->children().end()), expected);
    EXPECT_EQ(window.Widget()->childAt(10, 10), placed[3]->Widget());
    // A windowed control placed again goes on top of its kind; a graphic
    // one stays beneath the windowed.
    placed[1]->SetParent(nullptr);
    placed[1]->SetParent(&window);
    placed[0]->SetParent(nullptr);
    placed[0]->SetParent(&window);
    EXPECT_EQ(window.Widget()->childAt(10, 10), placed[1]->Widget());
    EXPECT_EQ(window.Widget()->children().indexOf(placed[0]->Widget()), 2);
}

TEST(ControlLayout, ALayoutPlacesEveryChildAndRaisesOnlyAFailureOnce)
{
    struct Case {
        const char* Name;
        int MaxWidth;
        bool Fails;
        bool Raises;
        int LimitedWidth; // after widening to 600
    };
    for (const Case& c : std::initializer_list<Case> {
             { "accepted", INT_MAX, false, false, 450 },
             { "refused", 300, false, false, 150 },
             { "failing", INT_MAX, true, true, 150 },
         }) {
        SCOPED_TRACE(c.Name);
        TWinControl window(nullptr);
        window.SetBounds(0, 0, 300, 200);
        auto* first = Placed(new TGraphicControl(&window), window, 10, 10, 50, 20, akTop | akRight);
        auto* limited = new TLimitedControl(&window);
        Placed(limited, window, 100, 10, 150, 20, akLeft | akTop | akRight);
        auto* last = Placed(new TPanel(&window), window, 10, 100, 50, 20, akLeft | akBottom);
        auto* bottom = new TPanel(&window);
        bottom->SetBounds(0, 0, 10, 30);
        bottom->SetParent(&window);
        bottom->SetAlign(alBottom);
        limited->MaxWidth = c.MaxWidth;
        int failures = 0;
        if (c.Fails)
            limited->Failure = [&] {
                ++failures;
                throw EInvalidOperation("the control cannot follow");
            };

        if (c.Raises)
            EXPECT_THROW(window.SetBounds(0, 0, 600, 250), EInvalidOperation);
        else
            EXPECT_NO_THROW(window.SetBounds(0, 0, 600, 250));
        EXPECT_EQ(failures, c.Fails ? 1 : 0);
        EXPECT_EQ(window.Width(), 600);
        EXPECT_EQ(first->Left(), 310);
        EXPECT_EQ(limited->Width(), c.LimitedWidth);
        EXPECT_EQ(limited->Widget()->width(), c.LimitedWidth);
        EXPECT_EQ(last->Top(), 150);
        EXPECT_EQ(bottom->Widget()->geometry(), QRect(0, 220, 600, 30));

        // Back in range, a child that refused follows its anchors again.
        limited->Failure = nullptr;
        window.SetBounds(0, 0, 320, 200);
        EXPECT_EQ(limited->Width(), 170);
        EXPECT_EQ(first->Left(), 30);
    }
}

TEST_F(GaugeTest, ARefusedWidthLeavesTheBoundsAsTheyWere)
{
    Window.SetBounds(0, 0, 300, 300);
    for (const char* width : { "5000", "4097" }) {
        EXPECT_THROW(AssignProperty(*Gauge, "Width", width), EArgumentOutOfRange);
        EXPECT_EQ(Gauge->Width(), 200);
        EXPECT_EQ(Gauge->Height(), 200);
        EXPECT_EQ(Gauge->Size(), 200);
        EXPECT_EQ(Gauge->Widget()->geometry(), QRect(0, 0, 200, 200));
    }
    // Its anchors still hold from where it was.
    Gauge->SetAnchors(akLeft | akTop | akRight | akBottom);
    EXPECT_THROW(Gauge->SetWidth(5000), EArgumentOutOfRange);
    Window.SetBounds(0, 0, 350, 350);
    EXPECT_EQ(Gauge->Width(), 250);
    EXPECT_EQ(Gauge->Size(), 250);
}

TEST(ControlLayout, BoundsAtTheEndsOfTheIntRangeSaturate)
{
    // The control keeps any int; its widget shows the part within
    // WidgetExtent of the origin.
    int constexpr extent = TControl::WidgetExtent;
    struct Case {
        int Left, Top, Width, Height;
        QRect Widget;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 10, 20, 30, 40, QRect(10, 20, 30, 40) },
             { 10, 20, -30, -40, QRect(10, 20, 0, 0) },
             { INT_MAX, INT_MAX, INT_MAX, INT_MAX, QRect(extent, extent, 0, 0) },
             { INT_MIN, INT_MIN, INT_MAX, INT_MAX, QRect(-extent, -extent, extent - 1, extent - 1) }, // ends at −1
             { INT_MIN, 0, 100, INT_MIN, QRect(-extent, 0, 0, 0) },
             { extent - 5, -extent - 5, 100, 10, QRect(extent - 5, -extent, 5, 5) },
         }) {
        TWinControl window(nullptr);
        TGraphicControl* control = new TGraphicControl(&window);
        control->SetParent(&window);
        control->SetBounds(c.Left, c.Top, c.Width, c.Height);
        EXPECT_EQ(control->Left(), c.Left);
        EXPECT_EQ(control->Width(), c.Width);
        EXPECT_EQ(control->Widget()->geometry(), c.Widget) << c.Left << " " << c.Top << " " << c.Width << " " << c.Height;
    }

    // A right-aligned label and a check box with its caption on the left
    // keep their right edges, as far as an int reaches.
    TWinControl parent(nullptr);
    auto* label = new TLabel(&parent);
    label->SetParent(&parent);
    label->SetAlignment(taRightJustify);
    label->SetBounds(INT_MAX - 5, 0, INT_MAX, 13);
    label->SetCaption("Label");
    EXPECT_EQ(label->Left(), INT_MAX);
    auto* check = new TCheckBox(&parent);
    check->SetParent(&parent);
    check->SetBounds(INT_MIN, 0, 0, 17);
    check->SetAlignment(taLeftJustify);
    check->SetCaption("Animation");
    EXPECT_EQ(check->Left(), INT_MIN);
    EXPECT_GT(check->Width(), 0);

    // Anchors keep the distance to the edge, saturating at the int range.
    struct Step {
        int ParentWidth;
        int StretchedWidth, FollowingLeft;
    };
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 300, 100);
    TControl* stretched = Placed(new TGraphicControl(&window), window, 10, 0, 100, 10, akLeft | akRight);
    TControl* following = Placed(new TGraphicControl(&window), window, 250, 0, 40, 10, akRight);
    for (const Step& step : std::initializer_list<Step> {
             { INT_MIN, INT_MIN, INT_MIN },
             { INT_MAX, INT_MAX - 200, INT_MAX - 50 },
             { INT_MIN, INT_MIN, INT_MIN },
             { 300, 100, 250 },
         }) {
        window.SetBounds(0, 0, step.ParentWidth, 100);
        EXPECT_EQ(stretched->Width(), step.StretchedWidth) << step.ParentWidth;
        EXPECT_EQ(stretched->Left(), 10);
        EXPECT_EQ(following->Left(), step.FollowingLeft) << step.ParentWidth;
        EXPECT_EQ(following->Width(), 40);
    }
}

TEST(ControlLayout, TheScreenCanvasShrinksWithItsControlAndShowsNothingBeyond)
{
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 300, 300);
    window.SetColor(clWhite);
    auto* control = new TGraphicControl(&window);
    control->SetParent(&window);
    control->SetBounds(0, 0, 300, 300);
    control->Canvas().Brush().SetColor(clRed);
    control->Canvas().FillRect({ 0, 0, 300, 300 });
    EXPECT_EQ(control->Canvas().Pixels().Width, 300);

    control->SetBounds(0, 0, 100, 80);
    raster::TPixelBuffer const shrunk = control->Canvas().Pixels();
    EXPECT_EQ(shrunk.Width, 100);
    EXPECT_EQ(shrunk.Height, 80);
    EXPECT_EQ(control->Canvas().Pixel(50, 50), clRed);

    // Grown again without drawing: only what was drawn within 100 × 80 shows.
    control->SetBounds(0, 0, 300, 300);
    QImage const shot = window.Widget()->grab().toImage();
    EXPECT_EQ(shot.pixel(50, 50) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(shot.pixel(200, 200) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(50, 150) & 0xFFFFFFu, 0xFFFFFFu);

    control->SetBounds(0, 0, 0, 0);
    EXPECT_EQ(control->Canvas().Pixels().Width, 0);
}
