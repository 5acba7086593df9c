// Form descriptions: parsing, building the component tree in stream order,
// binding events and fields, and the messages of malformed descriptions.

#include "TestSupport.h"

#include "classlib/components/ClassRegistry.h"
#include "classlib/controls/CheckBox.h"
#include "classlib/controls/ComboBox.h"
#include "classlib/controls/Edit.h"
#include "classlib/controls/Label.h"
#include "classlib/controls/Panel.h"
#include "classlib/forms/Form.h"
#include "classlib/forms/FormLoader.h"

using namespace classlib;

namespace {

// Collects events in the order they occur, written by the probes and by the form's Created
// handler. It outlives the tests, so whoever compares it must start from an empty log.
std::vector<std::string> g_log;

// A container that logs each assignment with what it knew at that moment.
class TProbe : public TWinControl {
public:
    explicit TProbe(TComponent* owner) : TWinControl(owner)
    {
        // Reads Name() when the event fires, not when the handler is installed, because the
        // component has no streamed name yet while its constructor runs.
        OnResize = [this](TComponent*) { g_log.push_back(Name() + " resized"); };
    }
    int A() const { return m_a; }
    // The assignment is the argument, so the member already holds the new value when Note writes
    // its entry.
    void SetA(int value) { Note("A", m_a = value); }
    int B() const { return m_b; }
    void SetB(int value) { Note("B", m_b = value); }
    std::span<const TPropertyInfo> Properties() const override
    {
        // B is published ahead of A on purpose for the checks: a description that gives A first
        // must be logged A first, which tells stream order apart from table order. The vector is
        // static because the returned span only points into it.
        static const std::vector<TPropertyInfo> properties = ConcatProperties(TWinControl::Properties(), {
            Published<&TProbe::B, &TProbe::SetB>("B", TPropertyKind::Integer),
            Published<&TProbe::A, &TProbe::SetA>("A", TPropertyKind::Integer),
        });
        return properties;
    }

private:
    void Note(const char* name, int value)
    {
        // Yields entries such as "Outer.A=1 placed loading". The two suffixes show whether the
        // parent was already set and whether the component was still being loaded at the moment of
        // the assignment.
        g_log.push_back(Name() + "." + name + "=" + std::to_string(value) + (Parent() ? " placed" : " unplaced")
            + (Loading() ? " loading" : ""));
    }
    int m_a = 0, m_b = 0;
};

// The form under test. Its constructor makes the handler names known, so they must be registered
// before Load meets a line such as OnClick = Clicked; a name missing here ends in the "unknown
// handler" message.
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner)
    {
        RegisterHandler("Clicked", [this](TComponent*) { ++Clicks; });
        RegisterHandler("Created", [](TComponent*) { g_log.push_back("created"); });
    }
    // The two fixed names resurface in error messages: "test.form" starts each one, and
    // "TTestForm" is the class that the description's first line must name.
    void Load(std::string_view text) { LoadDescription(text, "test.form", "TTestForm"); }
    int Clicks = 0;
    // Stays null unless a test passes it to RegisterField before loading; the loader then stores
    // the component of that name in it.
    TProbe* Outer = nullptr;
};

class FormLoading : public testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so the classes are registered again and
    // the log is emptied before each test body runs.
    FormLoading()
    {
        RegisterStandardClasses();
        RegisterClass<TProbe>("TProbe");
        gauge::RegisterVelmor();
        g_log.clear();
    }
};

// Uses a fresh form for each text, so component names from one description cannot collide with
// those of the next. No fields are registered on it, which is why the test of field errors builds
// its own forms.
std::string LoadError(std::string_view text)
{
    TTestForm form(nullptr);
    return testsupport::MessageOf<EFormError>([&] { form.Load(text); });
}

}

TEST_F(FormLoading, BuildsTheTreeAssigningInStreamOrderAfterPlacing)
{
    TTestForm form(nullptr);
    form.RegisterField("Outer", form.Outer);
    form.Load(R"(# a comment
TTestForm Form {
    Caption = "Probe \"one\""
    Color = clWhite
    Font.Height = -13
    OnCreate = Created
    TProbe Outer {
        Left = 5
        Top = 6
        Width = 70
        Height = 40
        A = 1
        B = 2
        A = 3
        TProbe Inner {
            B = 7
            Anchors = [akTop, akRight]
        }
    }
    TCheckBox Check {
        Checked = true
        OnClick = Clicked
    }
    TComboBox Combo {
        ItemIndex = 1
        Items = ("one", "two", "three")
    }
})");
    // A is given twice and logged twice, so repeated values are applied one after another, not
    // merged. Left, Top, Width and Height leave no "resized" entry because loading holds that
    // event back, and "created" comes last, after the nested Inner is complete.
    EXPECT_EQ(g_log, (std::vector<std::string> { "Outer.A=1 placed loading", "Outer.B=2 placed loading", "Outer.A=3 placed loading",
                         "Inner.B=7 placed loading", "created" }));
    EXPECT_EQ(form.Name(), "Form");
    EXPECT_EQ(form.Caption(), "Probe \"one\"");
    // The fatal form of the check ends the test here, before the lines below dereference a null
    // pointer.
    ASSERT_NE(form.Outer, nullptr);
    EXPECT_EQ(form.Outer->Parent(), &form);
    EXPECT_EQ(form.Outer->Left(), 5);
    EXPECT_EQ(form.Outer->Width(), 70);
    // The form's colour and font reach the children once loading has ended.
    EXPECT_EQ(form.Outer->Color(), clWhite);
    EXPECT_EQ(form.Outer->Font().Height(), -13);
    auto* inner = dynamic_cast<TProbe*>(form.FindComponent("Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Parent(), form.Outer);
    // Parent and owner differ for a nested component: Inner sits in Outer but belongs to the form,
    // which is how FindComponent on the form reaches it.
    EXPECT_EQ(inner->Owner(), &form);
    EXPECT_EQ(inner->Anchors(), akTop | akRight);
    // Checked before its handler was bound: loading raised no click.
    auto* check = dynamic_cast<TCheckBox*>(form.FindComponent("Check"));
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(form.Clicks, 0);
    // The loaded state was true, so this is a real change and raises exactly one click, which also
    // proves that the handler was bound in the end.
    check->SetChecked(false);
    EXPECT_EQ(form.Clicks, 1);
    // The selection given while loading takes effect when loading ends.
    auto* combo = dynamic_cast<TComboBox*>(form.FindComponent("Combo"));
    // Indexes count from 0, so 1 selects "two". ItemIndex comes before Items in the text, when the
    // list is still empty.
    EXPECT_EQ(combo->Text(), "two");
    EXPECT_EQ(combo->ItemIndex(), 1);
    // Outside loading, bounds changes resize.
    g_log.clear();
    form.Outer->SetWidth(80);
    EXPECT_EQ(g_log, (std::vector<std::string> { "Outer resized", "Inner resized" })); // Inner follows its right anchor
}

// Each row pairs a text with its complete message, so the wording and the line number are both
// fixed by this test.
TEST_F(FormLoading, MalformedDescriptionsNameTheLine)
{
    struct Case {
        const char* Text;
        const char* Message;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "TTestForm F {\n  TNoSuch X {\n  }\n}", "test.form, line 2: Class TNoSuch not found" },
             { "TTestForm F {\n  Captoin = \"x\"\n}", "test.form, line 2: unknown property Captoin of TTestForm" },
             { "TTestForm F {\n\n  OnCreate = Nowhere\n}", "test.form, line 3: unknown handler Nowhere for F.OnCreate" },
             { "TTestForm F {\n  Left = \"ten\"\n}", "test.form, line 2: property Left takes a number or a name" },
             { "TTestForm F {\n  Color = clPink\n}", "test.form, line 2: Invalid value 'clPink' for property 'Color': expected a colour name or number" },
             { "TTestForm F {\n  TEdit E {\n    Text = \"a\"\n", "test.form, line 4: 'E' is not closed with '}'" },
             { "TTestForm F {\n}\n}", "test.form, line 3: text after the end of F" },
             { "TTestForm F {\n  Caption = \"open\n}", "test.form, line 2: string not closed" },
             { "TTestForm F {\n  TEdit E {\n  }\n  Left = 1\n}", "test.form, line 4: value of F after its components" },
             { "TOtherForm F {\n}", "test.form, line 1: the description is of TOtherForm, not TTestForm" },
             { "TTestForm F {\n  TEdit E {\n  }\n  TEdit E {\n  }\n}", "test.form, line 4: a second component named E" },
             { "TTestForm F {\n  TEdit E {\n    TEdit Inside {\n    }\n  }\n}", "test.form, line 3: E (TEdit) cannot contain components" },
             { "TTestForm F {\n  Anchors = [akTop, akMiddle]\n}", "test.form, line 2: Invalid value '[akTop,akMiddle]' for property 'Anchors': expected a set of akLeft, akTop, akRight, akBottom" },
             { "TTestForm F {\n  Font = 3\n}", "test.form, line 2: property Font takes its sub-properties" },
             { "TTestForm F {\n  = 3\n}", "test.form, line 2: expected a property or a class name" },
             { "", "test.form, line 1: expected a class name" },
             { "TTestForm F {\n  TVelmor G {\n    Size = 90\n    ScaleMax = 0\n  }\n}", "test.form, line 4: G.ScaleMax: Floating point division by zero" },
         }) {
        // Appends the description to a failure, since the line of the check is the same for all
        // rows. The loop goes on after a mismatch.
        EXPECT_EQ(LoadError(c.Text), c.Message) << c.Text;
    }
}

TEST_F(FormLoading, AFieldWithoutItsComponentOrOfAnotherClassIsAnError)
{
    {
        // The scope ends this form before the second case builds another with the same field name.
        TTestForm form(nullptr);
        form.RegisterField("Outer", form.Outer);
        try {
            form.Load("TTestForm F {\n}");
            // Without this a load that raises nothing would skip the catch block and let the test
            // pass.
            ADD_FAILURE() << "loaded";
        } catch (const EFormError& error) {
            EXPECT_EQ(error.Message(), "test.form, line 1: the description has no component Outer");
        }
    }
    TTestForm form(nullptr);
    form.RegisterField("Outer", form.Outer);
    try {
        form.Load("TTestForm F {\n  TEdit Outer {\n  }\n}");
        ADD_FAILURE() << "loaded";
    } catch (const EFormError& error) {
        EXPECT_EQ(error.Message(), "test.form, line 2: Outer is a TEdit, which its field cannot hold");
    }
}

TEST_F(FormLoading, LabelsSizeToTheirCaptionKeepingTheRightEdgeWhenRightAligned)
{
    TTestForm form(nullptr);
    form.Load(R"(TTestForm F {
    Font.Height = -11
    TLabel L {
        Left = 416
        Top = 272
        Width = 31
        Height = 13
        Alignment = taRightJustify
        Caption = "Label2"
    }
})");
    auto* label = dynamic_cast<TLabel*>(form.FindComponent("L"));
    // The streamed bounds put the right edge at 416 + 31 = 447. Whatever width the caption needs,
    // Left has to move so that the sum stays the same.
    EXPECT_EQ(label->Left() + label->Width(), 447);
    TFont big;
    big.SetHeight(-30);
    label->SetFont(big);
    label->SetCaption("A much longer caption");
    EXPECT_EQ(label->Left() + label->Width(), 447);
    // Shows that the label really grew from its streamed 31. Otherwise the unchanged right edge
    // above would prove nothing.
    EXPECT_GT(label->Width(), 200);
}

TEST_F(FormLoading, ZonesAreRecordsOverOneOrSeveralLines)
{
    TTestForm form(nullptr);
    form.Load(R"(TTestForm F {
  TVelmor G {
    Zones = ((40, 45, clYellow),
             (45, 50, 0x0000FF, 6))
  }
  TVelmor H {
    Zones = ()
  }
})");
    auto* g = dynamic_cast<gauge::TVelmor*>(form.FindComponent("G"));
    ASSERT_NE(g, nullptr);
    // The first record leaves out its fourth value, which becomes 0. The number 0x0000FF equals
    // clRed because colours keep red in the lowest byte.
    EXPECT_EQ(g->Zones(), (std::vector<gauge::TVelmorZone> { { 40, 45, clYellow, 0 }, { 45, 50, clRed, 6 } }));
    EXPECT_TRUE(dynamic_cast<gauge::TVelmor*>(form.FindComponent("H"))->Zones().empty());

    struct Case {
        const char* Text;
        const char* Message;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "TTestForm F {\n  TVelmor G {\n    Zones = ((1, 2, clRed)\n  }\n}", "test.form, line 5: records not closed with ')'" },
             { "TTestForm F {\n  TVelmor G {\n    Zones = ((1, (2), clRed))\n  }\n}", "test.form, line 3: a record holds numbers and names, not records" },
             { "TTestForm F {\n  TVelmor G {\n    Zones = ((1, \"2\", clRed))\n  }\n}", "test.form, line 3: a record holds numbers and names only" },
             { "TTestForm F {\n  TVelmor G {\n    Zones = 3\n  }\n}", "test.form, line 3: property Zones takes records such as ((40, 50, clRed))" },
             { "TTestForm F {\n  TVelmor G {\n    Zones = ((1, 2, clPink))\n  }\n}", "test.form, line 3: G.Zones: Zone 1: 'clPink' is not a colour" },
         }) {
        EXPECT_EQ(LoadError(c.Text), c.Message) << c.Text;
    }
}

TEST_F(FormLoading, ZonesNamesSecondColoursAndTheirSettingsStreamAfterTheArc)
{
    TTestForm form(nullptr);
    form.Load(R"(TTestForm F {
  TVelmor G {
    Value = 44
    Zones = ((0, 40, clLime, 0, clGreen, normal),
             (40, 50, clYellow, 6, clRed, too hot))
    ZoneHysteresis = 1.5
    ZoneColoring = True
  }
})");
    auto* g = dynamic_cast<gauge::TVelmor*>(form.FindComponent("G"));
    ASSERT_NE(g, nullptr);
    // The order differs between text and structure: a record gives the second colour before the
    // name, while TVelmorZone holds the name first. A name may contain a space without quotes, as
    // "too hot" does.
    EXPECT_EQ(g->Zones(), (std::vector<gauge::TVelmorZone> { { 0, 40, clLime, 0, "normal", clGreen }, { 40, 50, clYellow, 6, "too hot", clRed } }));
    EXPECT_EQ(g->ZoneHysteresis(), 1.5);
    EXPECT_TRUE(g->ZoneColoring());
    // Value 44 lies in the zone from 40 to 50. It was assigned before the zones existed, so the
    // current zone has to be worked out again when they arrive.
    EXPECT_EQ(g->CurrentZoneName(), "too hot");
}

TEST_F(FormLoading, AnArcAndTheNeedlesResolutionReadAfterTheClassicSettings)
{
    TTestForm form(nullptr);
    form.Load(R"(TTestForm F {
  TVelmor G {
    BodyType = btArc
    Value = 20
    StartAngle = -90
    SweepAngle = 180
    NeedleResolution = 0.5
  }
})");
    auto* g = dynamic_cast<gauge::TVelmor*>(form.FindComponent("G"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ArcStartAngle(), -90);
    EXPECT_EQ(g->Sweep(), 180);
    // ArcStartAngle gives the degrees as streamed, whereas StartAngle gives the same direction
    // converted by ArcStartRadians.
    EXPECT_EQ(g->StartAngle(), gauge::ArcStartRadians(-90));
    // 20 of 50 over 180 degrees is 72, a multiple of the resolution.
    EXPECT_EQ(g->TargetDegrees(), 72);
    // The component checks the range and words the error; the loader puts the line and
    // "G.SweepAngle" in front, which is why the property name appears twice.
    EXPECT_EQ(LoadError("TTestForm F {\n  TVelmor G {\n    SweepAngle = 720\n  }\n}"),
        "test.form, line 3: G.SweepAngle: SweepAngle 720 is out of range; it is 5 to 360 degrees");
    EXPECT_EQ(LoadError("TTestForm F {\n  TVelmor G {\n    NeedleResolution = -2\n  }\n}"),
        "test.form, line 3: G.NeedleResolution: NeedleResolution -2 is out of range; it is 0 (continuous) or 0.01 to 90 degrees");
}

TEST_F(FormLoading, TheMotionSettingsReadAfterTheNeedlesResolution)
{
    TTestForm form(nullptr);
    form.Load(R"(TTestForm F {
  TVelmor G {
    NeedleResolution = 0
    AnimationDuration = 120
    EasingCurve = ecInOutSine
    MeterMotion = true
    MeterFrequency = 1.5
    MeterDamping = 0.25
  }
})");
    auto* g = dynamic_cast<gauge::TVelmor*>(form.FindComponent("G"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->AnimationDuration(), 120);
    EXPECT_EQ(g->EasingCurve(), gauge::ecInOutSine);
    EXPECT_TRUE(g->MeterMotion());
    EXPECT_EQ(g->MeterFrequency(), 1.5);
    EXPECT_EQ(g->MeterDamping(), 0.25);
    // Zero is refused here, although NeedleResolution and AnimationDuration accept it with a
    // meaning of its own.
    EXPECT_EQ(LoadError("TTestForm F {\n  TVelmor G {\n    MeterFrequency = 0\n  }\n}"),
        "test.form, line 3: G.MeterFrequency: MeterFrequency 0 is out of range; it is 0.5 to 20 Hz");
    EXPECT_EQ(LoadError("TTestForm F {\n  TVelmor G {\n    AnimationDuration = 70000\n  }\n}"),
        "test.form, line 3: G.AnimationDuration: AnimationDuration 70000 is out of range; it is 0 (the fixed rate) to 60000 "
        "milliseconds");
    // Only the offending name is looked for, so the rest of the wording can change without
    // breaking this check.
    EXPECT_NE(LoadError("TTestForm F {\n  TVelmor G {\n    EasingCurve = ecWobbly\n  }\n}").find("ecWobbly"), std::string::npos);
}

TEST_F(FormLoading, TheNewScaleSettingsReadAfterTheLimitsAsAStreamedFormWritesThem)
{
    // A form is read in its own order; a streamed one writes the limits
    // before ScaleType, which a logarithmic scale needs.
    TTestForm form(nullptr);
    form.Load(R"(TTestForm F {
  TVelmor G {
    ScaleMin = 1
    ScaleMax = 1000
    ScaleType = stLogarithmic
    LabelTexts = ((1, low), (1000, too high))
    LabelOrientation = loAlongArc
    TickPlacement = tpOutside
    LabelPlacement = lpOutside
    EnableAnimation = False
    Value = 10
  }
})");
    auto* g = dynamic_cast<gauge::TVelmor*>(form.FindComponent("G"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ScaleType(), gauge::stLogarithmic);
    EXPECT_EQ(g->LabelTexts(), (std::vector<gauge::TVelmorLabel> { { 1, "low" }, { 1000, "too high" } }));
    EXPECT_EQ(g->LabelOrientation(), gauge::loAlongArc);
    EXPECT_EQ(g->TickPlacement(), gauge::tpOutside);
    EXPECT_EQ(g->LabelPlacement(), gauge::lpOutside);
    // On the logarithmic scale 10 is one of the three decades from 1 to 1000, so the needle stands
    // at a third of a 270 degree sweep, which is 90. A linear scale would give about 2.4.
    // Animation is switched off before Value is assigned, so the needle need not travel there
    // first.
    EXPECT_EQ(g->NeedleDegrees(), 90);
    // The type before limits above 0 names the line and the limit.
    TTestForm early(nullptr);
    EXPECT_EQ(testsupport::MessageOf([&] { early.Load("TTestForm F {\n  TVelmor G {\n    ScaleType = stLogarithmic\n  }\n}"); }),
        "test.form, line 3: G.ScaleType: A logarithmic scale needs limits above 0; ScaleMin is 0");
}
