// Bad input and extreme settings: the limits of the class library, and what
// happens at and beyond each (README, "Limits").

#include "TestSupport.h"

#include "classlib/components/ClassRegistry.h"
#include "classlib/controls/Panel.h"
#include "classlib/forms/Form.h"
#include "classlib/forms/FormDescription.h"
#include "classlib/forms/FormLoader.h"
#include "classlib/graphics/Bitmap.h"
#include "classlib/graphics/FontConversion.h"
#include "classlib/graphics/ImageMemory.h"
#include "classlib/runtime/NumberText.h"

#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace classlib;
using testsupport::MessageOf;

namespace {

class TRobustForm : public TForm {
public:
    using TForm::TForm;
    void Load(std::string_view text) { LoadDescription(text, "test.form", "TRobustForm"); }
    gauge::TVelmor* Gauge = nullptr;
};

class Robustness : public testing::Test {
protected:
    Robustness()
    {
        RegisterStandardClasses();
        gauge::RegisterVelmor();
    }
};

std::string LoadError(std::string_view text)
{
    TRobustForm form(nullptr);
    return MessageOf([&] { form.Load(text); });
}

// A form holding count panels, each inside the one before, the last closed
// only when closed; panel k (P1, P2 ...) is on line k + 1.
std::string NestedPanels(int count, bool closed)
{
    std::string text = "TRobustForm F {\n";
    for (int k = 1; k <= count; ++k)
        text += "TPanel P" + std::to_string(k) + " {\n";
    if (closed) {
        for (int k = 0; k <= count; ++k)
            text += "}\n";
    }
    return text;
}

using testsupport::SeparatorScope;

// Sets the image memory budget to what is in use now plus extra bytes.
class BudgetScope {
public:
    explicit BudgetScope(std::int64_t extra) : m_saved(TImageMemory::SetBudget(TImageMemory::InUse() + extra)) { }
    ~BudgetScope() { TImageMemory::SetBudget(m_saved); }

private:
    std::int64_t m_saved;
};

constexpr std::int64_t MiB = 1 << 20;

}

// Form descriptions nest at most MaxNestingDepth objects deep.

TEST(FormNesting, DeeperThanTheLimitIsALineNumberedErrorClosedOrNot)
{
    struct Case {
        int Panels;
        bool Closed;
        const char* Message;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 255, true, "" }, // the form and 255 panels: 256 levels
             { 256, true, "test.form, line 257: TPanel P256 is nested deeper than 256 levels" },
             { 256, false, "test.form, line 257: TPanel P256 is nested deeper than 256 levels" },
             { 20000, false, "test.form, line 257: TPanel P256 is nested deeper than 256 levels" },
             { 20000, true, "test.form, line 257: TPanel P256 is nested deeper than 256 levels" },
             { 100, false, "test.form, line 102: 'P100' is not closed with '}'" } }) {
        std::string const text = NestedPanels(c.Panels, c.Closed);
        std::string const message = MessageOf([&] { ParseFormDescription(text, "test.form"); });
        EXPECT_EQ(message, *c.Message ? c.Message : "(nothing raised)") << c.Panels << (c.Closed ? " closed" : " open");
    }
}

TEST_F(Robustness, AFormNestedToTheLimitLoads)
{
    TRobustForm form(nullptr);
    form.Load(NestedPanels(MaxNestingDepth - 1, true));
    auto* innermost = dynamic_cast<TPanel*>(form.FindComponent("P255"));
    ASSERT_NE(innermost, nullptr);
    int depth = 1;
    for (TControl* control = innermost; control != &form; control = control->Parent())
        ++depth;
    EXPECT_EQ(depth, MaxNestingDepth);
}

// Font heights and sizes.

TEST(FontLimits, HeightAndSizeWithinTheMaximumOrRefusedUnchanged)
{
    struct Case {
        const char* Path;
        const char* Text;
        int Height;          // after the assignment
        const char* Message; // empty: accepted
    };
    for (const Case& c : std::initializer_list<Case> {
             { "Height", "-4096", -4096, "" },
             { "Height", "4096", 4096, "" },
             { "Height", "-4097", -11, "Font height -4097 is out of range; a font is at most 4096 pixels high" },
             { "Height", "-46341", -11, "Font height -46341 is out of range; a font is at most 4096 pixels high" },
             { "Height", "-2147483648", -11, "Font height -2147483648 is out of range; a font is at most 4096 pixels high" },
             { "Height", "2147483647", -11, "Font height 2147483647 is out of range; a font is at most 4096 pixels high" },
             { "Size", "3072", -4096, "" },
             { "Size", "-3072", 4096, "" },
             { "Size", "3073", -11, "Font size 3073 is out of range; a font is at most 3072 points high" },
             { "Size", "30000000", -11, "Font size 30000000 is out of range; a font is at most 3072 points high" },
             { "Size", "-2147483648", -11, "Font size -2147483648 is out of range; a font is at most 3072 points high" },
             { "Charset", "255", -11, "" },
             { "Charset", "300", -11, "Invalid value '300' for property 'Charset': expected an integer from 0 to 255" },
             { "Charset", "-1", -11, "Invalid value '-1' for property 'Charset': expected an integer from 0 to 255" } }) {
        TFont font;
        std::uint64_t const revision = font.Revision();
        std::string const message = MessageOf([&] { AssignProperty(font, c.Path, c.Text); });
        EXPECT_EQ(message, *c.Message ? c.Message : "(nothing raised)") << c.Path << "=" << c.Text;
        EXPECT_EQ(font.Height(), c.Height) << c.Path << "=" << c.Text;
        if (*c.Message) {
            EXPECT_EQ(font.Revision(), revision) << c.Path << "=" << c.Text;
            EXPECT_EQ(font.Charset(), DEFAULT_CHARSET) << c.Path << "=" << c.Text;
        }
    }
}

TEST(FontLimits, ExtremeHeightsConvertWithoutOverflow)
{
    TFont font;
    font.SetHeight(-TFont::MaxHeight);
    EXPECT_EQ(font.Size(), 3072);
    font.SetHeight(TFont::MaxHeight);
    EXPECT_EQ(font.Size(), -3072);
    // Qt gets a pixel size it can draw, and measures a positive cell.
    for (int height : { -TFont::MaxHeight, TFont::MaxHeight, 1, -1 }) {
        font.SetHeight(height);
        QFont const qfont = ToQFont(font);
        EXPECT_GE(qfont.pixelSize(), 1) << height;
        EXPECT_LE(qfont.pixelSize(), TFont::MaxHeight) << height;
        EXPECT_GT(QFontMetrics(qfont).height(), 0) << height;
    }
}

TEST(PropertyRanges, AnEightBitSetterRefusesWhatItCannotHold)
{
    TFont font;
    const TPropertyInfo* charset = FindOwnProperty(font, "Charset");
    ASSERT_NE(charset, nullptr);
    EXPECT_EQ(charset->Minimum, 0);
    EXPECT_EQ(charset->Maximum, 255);
    EXPECT_EQ(MessageOf([&] { charset->Set(font, std::int64_t { 300 }); }),
        "Value 300 is out of range; expected 0 to 255");
    EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
}

TEST_F(Robustness, OutOfRangeFontValuesInADescriptionNameTheLine)
{
    struct Case {
        const char* Text;
        const char* Message;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "TRobustForm F {\n  Font.Charset = 300\n}",
                 "test.form, line 2: Invalid value '300' for property 'Charset': expected an integer from 0 to 255" },
             { "TRobustForm F {\n\n  Font.Height = -46341\n}",
                 "test.form, line 3: F.Font.Height: Font height -46341 is out of range; a font is at most 4096 pixels high" },
             { "TRobustForm F {\n  TVelmor G {\n    Font.Size = 30000000\n  }\n}",
                 "test.form, line 3: G.Font.Size: Font size 30000000 is out of range; a font is at most 3072 points high" } }) {
        EXPECT_EQ(LoadError(c.Text), c.Message) << c.Text;
    }
}

// The loader keeps the names of the components in a set, which follows a
// component that a Name assignment renames.
TEST_F(Robustness, ASecondComponentOfANameIsFoundAfterARename)
{
    EXPECT_EQ(LoadError("TRobustForm F {\n  TPanel A {\n    Name = \"B\"\n  }\n  TPanel B {\n  }\n}"),
        "test.form, line 5: a second component named B");
    EXPECT_EQ(LoadError("TRobustForm F {\n  TPanel A {\n    Name = \"B\"\n  }\n  TPanel A {\n  }\n}"), "(nothing raised)");
}

// Number text in the C notation with the user's separator, whatever its length.

TEST(NumberText, SeparatorsOfAnyLength)
{
    struct Case {
        const char* Separator;
        Extended Value;
        const char* Text;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "\xD9\xAB", 30, "30" }, // U+066B, the Arabic decimal separator
             { "\xD9\xAB", 2.5L, "2\xD9\xAB" "5" },
             { "\xD9\xAB", -0.0625L, "-0\xD9\xAB" "0625" },
             { "\xD9\xAB", 1.5e-7L, "1\xD9\xAB" "5E-7" },
             { "\xE2\x8E\x96", 1234.5L, "1234\xE2\x8E\x96" "5" }, // U+2396, three bytes
             { "", 2.5L, "2.5" } }) { // empty counts as "."
        SeparatorScope const separator(c.Separator);
        EXPECT_EQ(FloatToStr(c.Value), c.Text) << c.Separator;
        EXPECT_EQ(StrToFloat(c.Text), c.Value) << c.Text;
    }
    SeparatorScope const arabic("\xD9\xAB");
    for (const char* text : { "2.5", "2\xD9", "2\xD9\xAB" "5\xD9\xAB" "5", "\xAB" "5" })
        EXPECT_THROW(StrToFloat(text), EConvertError) << text;
}

// The process's own locale (LC_NUMERIC), as a program that calls setlocale
// sets it, changes nothing. A locale with a two-byte separator is made for
// the test, as few systems have one installed.
TEST(NumberText, IgnoresTheProcessLocale)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    std::string const path = directory.path().toStdString();
    std::ofstream(path + "/source") << "LC_NUMERIC\ndecimal_point \"<U066B>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
    std::string const command = "localedef -c -i '" + path + "/source' -f UTF-8 '" + path + "/arabic.UTF-8' >/dev/null 2>&1";
    (void)std::system(command.c_str());
    char const* const previousPath = std::getenv("LOCPATH");
    std::string const savedPath = previousPath != nullptr ? previousPath : "";
    setenv("LOCPATH", path.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "arabic.UTF-8") == nullptr) {
        previousPath != nullptr ? setenv("LOCPATH", savedPath.c_str(), 1) : unsetenv("LOCPATH");
        GTEST_SKIP() << "localedef could not make a locale";
    }
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    std::string const inLocale = printed;
    SeparatorScope const point(".");
    std::string const thirty = FloatToStr(30);
    std::string const fraction = FloatToStr(1234.5678L);
    std::string const small = FloatToStr(-1.5e-20L);
    Extended const parsed = StrToFloat("2.5");
    std::setlocale(LC_NUMERIC, "C");
    previousPath != nullptr ? setenv("LOCPATH", savedPath.c_str(), 1) : unsetenv("LOCPATH");

    EXPECT_EQ(inLocale, "2\xD9\xAB" "5"); // the locale was in force
    EXPECT_EQ(thirty, "30");
    EXPECT_EQ(fraction, "1234.5678");
    EXPECT_EQ(small, "-1.5E-20");
    EXPECT_EQ(parsed, 2.5L);
}

// The image memory budget.

TEST(ImageMemory, ASizeBeyondTheBudgetIsRefusedAndChangesNothing)
{
    BudgetScope const budget(3 * MiB);
    std::int64_t const before = TImageMemory::InUse();
    TBitmap first;
    first.SetSize(512, 1024); // 2 MiB
    TBitmap second;
    second.SetSize(100, 100);
    // The message goes on to name the budget.
    std::string const message = MessageOf([&] { second.SetSize(1024, 512); });
    EXPECT_TRUE(message.starts_with("Out of image memory: a 1024 x 512 image needs 2 MiB; 3 MiB of the ")) << message;
    EXPECT_EQ(second.Width(), 100);
    EXPECT_EQ(second.Height(), 100);
    EXPECT_EQ(second.Image().width(), 100);
    EXPECT_EQ(TImageMemory::InUse(), before + 2 * MiB + 40000);
    // Memory given back by one image serves another.
    first.SetSize(512, 512);
    second.SetSize(512, 512);
    EXPECT_EQ(second.Canvas().Pixel(511, 511), clWhite);
    EXPECT_EQ(TImageMemory::InUse(), before + 2 * MiB);
    first.SetSize(0, 0);
    EXPECT_EQ(TImageMemory::InUse(), before + MiB);
}

// Twenty large gauges, as a 723-byte description once claimed 3.9 GB: the
// load fails at the gauge beyond the budget, whether its size or its
// constructor's first images pass it, and frees what it made.
TEST_F(Robustness, AFormBeyondTheBudgetFailsAndFreesWhatItMade)
{
    struct Case {
        std::int64_t Budget; // beyond what is in use
        const char* Message; // its start; the rest names the budget
    };
    for (const Case& c : std::initializer_list<Case> {
             { 15 * MiB, "test.form, line 9: G8.Size: Out of image memory: a 512 x 512 image needs 1 MiB; 15 MiB of the " },
             { 0, "test.form, line 2: Out of image memory: a 200 x 200 image needs 1 MiB; 0 MiB of the " } }) {
        BudgetScope const budget(c.Budget);
        std::int64_t const before = TImageMemory::InUse();
        std::string text = "TRobustForm F {\n";
        for (int k = 1; k <= 20; ++k)
            text += "  TVelmor G" + std::to_string(k) + " { Size = 512 }\n"; // two images of 1 MiB each
        text += "}\n";
        TRobustForm form(nullptr);
        form.RegisterField("G1", form.Gauge);
        std::string const message = MessageOf([&] { form.Load(text); });
        EXPECT_TRUE(message.starts_with(c.Message)) << message;
        EXPECT_EQ(form.ComponentCount(), 0);
        EXPECT_EQ(form.ControlCount(), 0);
        EXPECT_EQ(form.Gauge, nullptr);
        EXPECT_EQ(TImageMemory::InUse(), before);
    }
}

// A gauge grown beyond the budget, as the ninth of the largest size would
// be, stays as it was, whichever of its two images is refused; so does a
// gauge made when no memory is left, which is never made.
TEST(ImageMemory, AGaugeRefusedItsImagesKeepsItsSizeAndPicture)
{
    TWinControl window(nullptr);
    auto* gauge = new gauge::TVelmor(&window);
    gauge->SetParent(&window);
    gauge->SetEnableAnimation(false);
    gauge->SetValue(20);
    std::int64_t const growth = (400 * 400 - 200 * 200) * 4;
    for (std::int64_t const extra : { std::int64_t { 0 }, growth + 1000 }) { // the dial refused, the frame refused
        BudgetScope const budget(extra);
        std::int64_t const before = TImageMemory::InUse();
        QImage const dial = gauge->DialImage().Image().copy();
        QImage const frame = gauge->FrameImage().Image().copy();
        std::string const message = MessageOf([&] { gauge->SetSize(400); });
        EXPECT_TRUE(message.starts_with("Out of image memory: a 400 x 400 image needs 1 MiB; ")) << message;
        EXPECT_EQ(gauge->Size(), 200) << extra;
        EXPECT_EQ(gauge->Width(), 200) << extra;
        EXPECT_EQ(gauge->CenterX(), 100) << extra;
        EXPECT_TRUE(gauge->DialImage().Image() == dial) << extra;
        EXPECT_TRUE(gauge->FrameImage().Image() == frame) << extra;
        EXPECT_EQ(TImageMemory::InUse(), before) << extra;
    }
    BudgetScope const exhausted(0);
    int const components = window.ComponentCount();
    std::string const message = MessageOf([&] { new gauge::TVelmor(&window); });
    EXPECT_TRUE(message.starts_with("Out of image memory: a 200 x 200 image needs 1 MiB; ")) << message;
    EXPECT_EQ(window.ComponentCount(), components);
}

TEST_F(Robustness, OneGaugeOfTheLargestSizeFitsTheDefaultBudget)
{
    ASSERT_EQ(TImageMemory::Budget(), TImageMemory::DefaultBudget);
    std::int64_t const before = TImageMemory::InUse();
    TRobustForm form(nullptr);
    form.RegisterField("G", form.Gauge);
    form.Load("TRobustForm F {\n  TVelmor G {\n    Size = 4096\n  }\n}");
    ASSERT_NE(form.Gauge, nullptr);
    EXPECT_EQ(form.Gauge->Width(), gauge::TVelmor::MaxSize);
    EXPECT_EQ(TImageMemory::InUse(), before + 2 * 64 * MiB);
}

// The text layouts a canvas keeps.

TEST(TextLayouts, KeptWithinTheirBytesTheLeastRecentlyUsedGoingFirst)
{
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.TextWidth("10");
    std::uint64_t const made = canvas.TextCache().LayoutsMade;
    // Twelve distinct captions of 100 KB lay out to some 19 MB together.
    for (int k = 0; k < 12; ++k) {
        std::string caption(100000, static_cast<char>('a' + k));
        canvas.TextWidth(caption);
        canvas.TextWidth("10"); // in use all along, so never given up
        EXPECT_LE(canvas.TextCache().Bytes, TCanvas::MaxTextLayoutBytes) << k;
    }
    EXPECT_EQ(canvas.TextCache().LayoutsMade, made + 12);
    EXPECT_LT(canvas.TextCache().Layouts, 12u);
    // Short texts: at most MaxTextLayouts of them.
    for (std::size_t k = 0; k < TCanvas::MaxTextLayouts + 100; ++k)
        canvas.TextWidth(std::to_string(k));
    EXPECT_EQ(canvas.TextCache().Layouts, TCanvas::MaxTextLayouts);
    // A text too large to keep is measured and drawn all the same.
    std::string const huge(TCanvas::MaxTextLayoutBytes / 16, 'x');
    std::size_t const kept = canvas.TextCache().Layouts;
    EXPECT_GT(canvas.TextWidth(huge), 0);
    EXPECT_EQ(canvas.TextCache().Layouts, kept);
}

TEST(TextLayouts, AFontOfAnotherColourKeepsThemAnotherSizeDoesNot)
{
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    int const width = canvas.TextWidth("250");
    std::uint64_t const made = canvas.TextCache().LayoutsMade;
    canvas.Font().SetColor(classlib::clRed);
    EXPECT_EQ(canvas.TextWidth("250"), width);
    EXPECT_EQ(canvas.TextCache().LayoutsMade, made);
    canvas.Font().SetHeight(canvas.Font().Height() * 2);
    EXPECT_GT(canvas.TextWidth("250"), width);
    EXPECT_EQ(canvas.TextCache().LayoutsMade, made + 1);
}

class TextLayoutsOfAGauge : public testsupport::GaugeTest { };

TEST_F(TextLayoutsOfAGauge, ARebuildLaysOutNoTextAgain)
{
    Gauge->Rebuild();
    std::uint64_t const made = Gauge->DialImage().Canvas().TextCache().LayoutsMade;
    Gauge->Rebuild();
    EXPECT_EQ(Gauge->DialImage().Canvas().TextCache().LayoutsMade, made);
}

// Shapes and text far off a small bitmap, or larger than the int range can
// measure, are clipped like any other.

TEST(CanvasExtremes, ShapesBeyondTheIntRangeAreClipped)
{
    struct Case {
        const char* Name;
        void (*Draw)(TCanvas& canvas);
        TColor Expected; // every pixel of the bitmap
    };
    constexpr int Min = INT32_MIN, Max = INT32_MAX;
    for (const Case& c : std::initializer_list<Case> {
             { "FillRect over everything", [](TCanvas& canvas) { canvas.FillRect({ Min, Min, Max, Max }); }, clRed },
             { "FillRect inverted", [](TCanvas& canvas) { canvas.FillRect({ 0, 0, Min, Max }); }, clWhite },
             { "Rectangle over everything", [](TCanvas& canvas) { canvas.Rectangle(Min, Min, Max, Max); }, clRed },
             { "Ellipse over everything", [](TCanvas& canvas) { canvas.Ellipse(Min, Min, Max, Max); }, clRed },
             { "Rectangle, widest pen", [](TCanvas& canvas) {
                   canvas.Pen().SetWidth(Max);
                   canvas.Rectangle(0, 0, 16, 16);
               }, clBlue },
             { "Ellipse, widest pen", [](TCanvas& canvas) {
                   canvas.Pen().SetWidth(Max);
                   canvas.Ellipse(Min, Min, Max, Max);
               }, clBlue },
             { "Wide line from corner to corner", [](TCanvas& canvas) {
                   canvas.Pen().SetWidth(1000000000);
                   canvas.MoveTo(Min, Min);
                   canvas.LineTo(Max, Max);
               }, clBlue },
             { "Thin line at the far edge", [](TCanvas& canvas) {
                   canvas.MoveTo(Max, Max);
                   canvas.LineTo(Max, Min);
               }, clWhite },
             { "Polygon at the far corner", [](TCanvas& canvas) {
                   TPoint const points[] = { { Max, Max }, { Max - 1, Max }, { Max, Max - 1 }, { Max - 1, Max - 1 } };
                   canvas.Polygon(points);
               }, clWhite },
             { "Text at the far corner", [](TCanvas& canvas) { canvas.TextOut(Max - 1, Max - 1, "Wg"); }, clWhite },
             { "Text far before the start", [](TCanvas& canvas) { canvas.TextOut(Min, Min, "Wg"); }, clWhite } }) {
        TBitmap bitmap;
        bitmap.SetSize(16, 16);
        bitmap.Canvas().Pen().SetColor(clBlue);
        bitmap.Canvas().Brush().SetColor(clRed);
        c.Draw(bitmap.Canvas());
        for (TPoint const p : { TPoint { 0, 0 }, TPoint { 15, 0 }, TPoint { 0, 15 }, TPoint { 15, 15 }, TPoint { 8, 8 } })
            EXPECT_EQ(bitmap.Canvas().Pixel(p.X, p.Y), c.Expected) << c.Name << " at " << p.X << ", " << p.Y;
    }
}
