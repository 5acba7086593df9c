// Bad input and extreme settings: the limits of the class library, and what
// happens at and beyond each (README, "Limits").

#include "TestSupport.h"

#include "classlib/components/ClassRegistry.h"
#include "classlib/controls/Panel.h"
#include "classlib/forms/Form.h"
#include "classlib/forms/FormLoader.h"
#include "classlib/graphics/FontConversion.h"

#include <QFontMetrics>

using namespace classlib;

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

// The message of the Exception that function raises.
template <typename Function>
std::string MessageOf(Function function)
{
    try {
        function();
    } catch (const Exception& error) {
        return error.Message();
    }
    return "(nothing raised)";
}

std::string LoadError(std::string_view text)
{
    TRobustForm form(nullptr);
    return MessageOf([&] { form.Load(text); });
}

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