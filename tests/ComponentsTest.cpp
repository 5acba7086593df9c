// Components and controls: ownership, parents and colours, anchors, timers,
// the class registry and properties by name.

#include "TestSupport.h"

#include "classlib/components/ClassRegistry.h"
#include "classlib/controls/GraphicControl.h"
#include "classlib/components/Timer.h"
#include "classlib/graphics/Bitmap.h"
#include "classlib/graphics/Gdi.h"
#include "classlib/graphics/FontConversion.h"

#include <QWidget>

using namespace classlib;
using testsupport::ErrorCapture;

namespace {

// Writes its name to a shared log when it is destroyed, so a test can read the order in which
// components were freed. Name() still works in this destructor because the TComponent part is
// destroyed only afterwards.
class Tracked : public TComponent {
public:
    Tracked(TComponent* owner, std::vector<std::string>& log, std::string name) : TComponent(owner), m_log(log)
    {
        SetName(std::move(name));
    }
    ~Tracked() override { m_log.push_back(Name()); }

private:
    // Held by reference, so the vector must outlive the component.
    std::vector<std::string>& m_log;
};

}

TEST(Components, OwnerFreesWhatItOwnsLastFirst)
{
    // Declared outside the inner block because the owner's destructor, run at the block's end,
    // still appends to it.
    std::vector<std::string> freed;
    {
        TComponent owner(nullptr);
        new Tracked(&owner, freed, "a");
        auto* b = new Tracked(&owner, freed, "b");
        new Tracked(&owner, freed, "c");
        EXPECT_EQ(owner.FindComponent("b"), b);
        delete b; // leaves the owner's list by itself
        EXPECT_EQ(owner.ComponentCount(), 2);
        EXPECT_EQ(owner.FindComponent("b"), nullptr);
    }
    // b comes first through its explicit delete; the owner's end then frees the remaining two in
    // reverse order of creation, c before a. A second b here would mean the owner had kept a stale
    // pointer.
    EXPECT_EQ(freed, (std::vector<std::string> { "b", "c", "a" }));
}

TEST(Components, ChildrenFollowTheirParentsColourAndAnchors)
{
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 600, 400);
    window.SetColor(clBtnFace);
    // The window is the owner given to the constructor, which governs lifetime; the parent, which
    // governs colour and layout, is set separately in the loop below.
    auto* right = new TGraphicControl(&window);
    auto* stretched = new TGraphicControl(&window);
    auto* fixed = new TGraphicControl(&window);
    for (TControl* control : { static_cast<TControl*>(right), static_cast<TControl*>(stretched), static_cast<TControl*>(fixed) }) {
        control->SetBounds(100, 50, 120, 20);
        control->SetParent(&window);
    }
    right->SetAnchors(akTop | akRight);
    stretched->SetAnchors(akLeft | akTop | akRight | akBottom);
    // A colour of its own switches ParentColor off, which is why the later change to clWhite
    // reaches right but not this control.
    fixed->SetColor(clRed);
    EXPECT_EQ(right->Color(), clBtnFace);
    EXPECT_FALSE(fixed->ParentColor());

    // The window grows by 50 across and 30 down. Anchored right only, a control moves: left 100 +
    // 50 = 150, width still 120. Anchored on opposite sides, it stretches: width 120 + 50 = 170,
    // height 20 + 30 = 50. With its anchors left alone, fixed stays at 100.
    window.SetBounds(0, 0, 650, 430);
    EXPECT_EQ(right->Left(), 150);
    EXPECT_EQ(right->Width(), 120);
    EXPECT_EQ(stretched->Left(), 100);
    EXPECT_EQ(stretched->Width(), 170);
    EXPECT_EQ(stretched->Height(), 50);
    EXPECT_EQ(fixed->Left(), 100);

    window.SetColor(clWhite);
    EXPECT_EQ(right->Color(), clWhite);
    EXPECT_EQ(fixed->Color(), clRed);
    EXPECT_EQ(window.ControlCount(), 3);
    delete right;
    EXPECT_EQ(window.ControlCount(), 2);
}

TEST(Components, ResizeFollowsEveryBoundsChange)
{
    TGraphicControl control(nullptr);
    int resizes = 0;
    control.OnResize = [&](TComponent*) { ++resizes; };
    control.SetBounds(1, 2, 3, 4);
    control.SetBounds(1, 2, 3, 4);
    control.SetLeft(5);
    // The first SetBounds counts, the identical repeat does not, and SetLeft does, so a mere move
    // also raises OnResize.
    EXPECT_EQ(resizes, 2);
    control.BeginLoading();
    control.SetWidth(30);
    control.EndLoading();
    // A width changed while loading raises nothing, and EndLoading does not make up for it
    // afterwards.
    EXPECT_EQ(resizes, 2);
}

TEST(Components, ScreenCanvasNeedsAParentWindow)
{
    TGraphicControl control(nullptr);
    control.SetName("Gauge1");
    try {
        control.Canvas();
        FAIL() << "no error";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.Message(), "Control 'Gauge1' has no parent window");
    }
    TWinControl window(nullptr);
    control.SetParent(&window);
    control.SetBounds(0, 0, 10, 10);
    EXPECT_NO_THROW(control.Canvas());
    // The window is declared later and so destroyed first; detaching here means it has no child
    // left at that point.
    control.SetParent(nullptr);
}

TEST(Components, AWidgetTakenDownByAForeignQtParentIsLetGo)
{
    // A control's widget given a Qt parent of someone else's: when that
    // parent goes first, the control must neither draw on nor delete the
    // widget again.
    TWinControl window(nullptr);
    auto* control = new TGraphicControl(&window);
    control->SetParent(&window);
    auto* foreign = new QWidget;
    control->Widget()->setParent(foreign);
    // A QWidget deletes its children, so this also destroys the control's widget without the
    // control being asked.
    delete foreign;
    EXPECT_EQ(control->Widget(), nullptr);
    control->SetBounds(1, 2, 30, 40);
    control->Invalidate();
    control->SetVisible(false);
    // The control still has its parent window, so Canvas() does not throw even though the widget
    // is gone.
    control->Canvas().FillRect({ 0, 0, 5, 5 });
    delete control;
}

TEST(Components, TimerTicksAreGuarded)
{
    ErrorCapture errors;
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    int ticks = 0;
    timer.SetOnTimer([&](TComponent* sender) {
        EXPECT_EQ(sender, &timer);
        // The exception on the second tick must stop inside Tick and be reported; the third tick
        // still reaching the handler shows that the timer survives it.
        if (++ticks == 2)
            throw EConvertError("'x' is not a valid integer value");
    });
    // Tick is called directly, so the test needs neither an event loop nor a wait for the
    // interval.
    timer.Tick();
    timer.Tick();
    timer.Tick();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(errors.Messages, (std::vector<std::string> { "'x' is not a valid integer value" }));
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
}

TEST(Components, UnknownClassesAndPropertiesNameWhatIsWrong)
{
    EXPECT_THROW(
        {
            try {
                CreateComponent("TNoSuchThing", nullptr);
            } catch (const EPropertyError& error) {
                EXPECT_EQ(error.Message(), "Class TNoSuchThing not found");
                // Rethrown so that the surrounding EXPECT_THROW sees the exception; the catch
                // exists only to check the message.
                throw;
            }
        },
        EPropertyError);

    TWinControl window(nullptr);
    // Owned by the window yet on the stack: declared after it, the gauge is destroyed first and
    // leaves the owner's list, so it is not freed twice.
    gauge::TVelmor gauge(&window);
    gauge.SetParent(&window);
    struct Case {
        const char* Path;
        const char* Value;
        const char* Message;
    };
    // An unknown name is reported with its full path, as in 'Font.Heigth', but a bad value names
    // only the last part, 'Style' for Font.Style. 1e999 is well-formed but overflows a double, so
    // it is refused as not finite.
    for (const Case& c : std::initializer_list<Case> {
             { "Sise", "10", "Unknown property 'Sise'" },
             { "Font.Heigth", "1", "Unknown property 'Font.Heigth'" },
             { "Size.Width", "1", "Property 'Size' has no sub-properties" },
             { "BodyType", "btOval", "Invalid value 'btOval' for property 'BodyType': expected one of btRectangle, btCircle, btAngle, btHorizontal, btArc" },
             { "EnableAnimation", "yes", "Invalid value 'yes' for property 'EnableAnimation': expected true or false" },
             { "ScaleMax", "1,5", "Invalid value '1,5' for property 'ScaleMax': expected a finite number" },
             { "ScaleMax", "1e999", "Invalid value '1e999' for property 'ScaleMax': expected a finite number" },
             { "Size", "12.5", "Invalid value '12.5' for property 'Size': expected a 32-bit integer" },
             { "ScaleBkColor", "clPink", "Invalid value 'clPink' for property 'ScaleBkColor': expected a colour name or number" },
             { "Font", "x", "Property 'Font' is an object; assign its sub-properties" },
             { "Font.Style", "[fsBold,fsWide]", "Invalid value '[fsBold,fsWide]' for property 'Style': expected a set of fsBold, fsItalic, fsUnderline, fsStrikeOut" },
         }) {
        try {
            AssignProperty(gauge, c.Path, c.Value);
            // Unlike FAIL(), this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.Path << " accepted";
        } catch (const EPropertyError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
    AssignProperty(gauge, "ScaleBkColor", "0xD9FFFF");
    // 0xD9FFFF is 217 * 65536 + 65535 = 14286847: the hex number is taken as it stands, with no
    // swapping of channels.
    EXPECT_EQ(gauge.ScaleBkColor(), 14286847);
    AssignProperty(gauge, "ScaleStrokeColor", "clNavy");
    EXPECT_EQ(gauge.ScaleStrokeColor(), clNavy);
    AssignProperty(gauge, "Font.Style", "[fsBold, fsItalic]");
    EXPECT_EQ(gauge.Font().Style(), fsBold | fsItalic);
    AssignProperty(gauge, "Anchors", "[akLeft,akRight]");
    EXPECT_EQ(gauge.Anchors(), akLeft | akRight);
}

TEST(Fonts, PointsAndHeightsConvertAtNinetySixDotsPerInch)
{
    TFont font;
    // Points are the height times 72 / 96, rounded to nearest: 11 gives 8.25, so 8, and 13 gives
    // 9.75, so 10. The other way, 8 points give 10.67, so -11.
    for (auto [height, points] : { std::pair { -11, 8 }, { -12, 9 }, { -13, 10 }, { -19, 14 }, { -16, 12 } }) {
        font.SetHeight(height);
        EXPECT_EQ(font.Size(), points) << height;
    }
    for (auto [points, height] : { std::pair { 8, -11 }, { 14, -19 }, { 9, -12 }, { 10, -13 } }) {
        font.SetSize(points);
        EXPECT_EQ(font.Height(), height) << points;
    }
    TFont other;
    font.SetName("Tahoma");
    font.SetColor(clNavy);
    font.SetStyle(fsUnderline);
    font.SetCharset(204);
    font.SetPitch(fpFixed);
    other.Assign(font);
    EXPECT_EQ(other.Name(), "Tahoma");
    // Left over from the last step of the loop above, where 10 points became -13.
    EXPECT_EQ(other.Height(), -13);
    EXPECT_EQ(other.Color(), clNavy);
    EXPECT_EQ(other.Style(), fsUnderline);
    EXPECT_EQ(other.Charset(), 204);
    EXPECT_EQ(other.Pitch(), fpFixed);
}

TEST(Canvas, TextCellBackgroundAndRecord)
{
    TBitmap bitmap;
    bitmap.SetSize(120, 40);
    TCanvas& canvas = bitmap.Canvas();
    TCanvasRecord record;
    canvas.SetRecord(&record);
    canvas.Brush().SetColor(clYellow);
    canvas.Font().SetColor(clBlack);
    // Measured rather than written as a number, since text extents depend on the fonts installed.
    int const width = canvas.TextWidth("\"a\\b\"");
    int const height = canvas.TextHeight("x");
    canvas.TextOut(2, 3, "\"a\\b\"");
    // Opaque: the whole cell takes the brush first.
    EXPECT_EQ(canvas.Pixel(2, 3), clYellow);
    EXPECT_EQ(canvas.Pixel(2 + width - 1, 3 + height - 1), clYellow);
    // One pixel past the cell's right edge keeps the bitmap's initial white, so the background
    // ends exactly at the measured width.
    EXPECT_EQ(canvas.Pixel(2 + width, 3), clWhite);
    // SetBkMode returns the previous mode, so this line both checks that the canvas was opaque and
    // switches it to transparent for the next TextOut.
    EXPECT_EQ(SetBkMode(canvas.Handle(), TRANSPARENT), OPAQUE);
    canvas.TextOut(2, 20, "ab");
    EXPECT_EQ(SetBkMode(canvas.Handle(), OPAQUE), TRANSPARENT);
    EXPECT_EQ(canvas.Pixel(2, 20), clWhite);
    EXPECT_EQ(record.Lines[0], "Brush.Color 00FFFF");
    // The record holds position, measured extent and the text in quotes, with inner quotes and
    // backslashes escaped so that the line stays unambiguous.
    EXPECT_EQ(record.Lines[1], "TextOut 2 3 " + std::to_string(width) + " " + std::to_string(height) + " \"\\\"a\\\\b\\\"\"");
}

TEST(Canvas, BlockCopyIsExactAndClipped)
{
    TBitmap from, to;
    from.SetSize(10, 10);
    to.SetSize(6, 6);
    from.Canvas().Brush().SetColor(clRed);
    from.Canvas().FillRect({ 2, 2, 4, 4 });
    // Source and target both start at 1, 1, so pixels keep their coordinates. The 10 by 10 block
    // overruns both bitmaps and is clipped, still returning true.
    EXPECT_TRUE(BitBlt(to.Canvas().Handle(), 1, 1, 10, 10, from.Canvas().Handle(), 1, 1, SRCCOPY));
    EXPECT_EQ(to.Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(to.Canvas().Pixel(2, 2), clRed);
    // The filled rectangle excludes its right and bottom edges, so red covers 2 to 3 and pixel 4,
    // 4 is copied as white.
    EXPECT_EQ(to.Canvas().Pixel(4, 4), clWhite);
    EXPECT_FALSE(BitBlt(to.Canvas().Handle(), 0, 0, 6, 6, from.Canvas().Handle(), 0, 0, 0x00EE0086));
    // A target wholly outside the bitmap leaves nothing to copy, which counts as success.
    EXPECT_TRUE(BitBlt(to.Canvas().Handle(), -20, -20, 5, 5, from.Canvas().Handle(), 0, 0, SRCCOPY));
    // Growing a bitmap keeps its pixels.
    to.SetWidth(8);
    EXPECT_EQ(to.Canvas().Pixel(2, 2), clRed);
    EXPECT_EQ(to.Canvas().Pixel(7, 5), clWhite);
}

TEST(Fonts, TahomaFallsBackForItselfLeavingTheProgramsSubstitutionsAlone)
{
    TFont tahoma;
    tahoma.SetName("Tahoma");
    QFont const font = ToQFont(tahoma);
    EXPECT_EQ(font.families(), (QStringList { "Tahoma", "DejaVu Sans Condensed" }));
    // Qt's substitution table is shared by the whole application, so the fallback must travel in
    // the font's own family list instead.
    EXPECT_TRUE(QFont::substitutes("Tahoma").isEmpty());
    TFont other;
    other.SetName("DejaVu Sans");
    EXPECT_EQ(ToQFont(other).families(), QStringList { "DejaVu Sans" });
}
