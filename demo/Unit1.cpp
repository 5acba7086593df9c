/*
 * Builds the demo window and connects its controls to one gauge. The constructor registers the
 * handlers and fields by name and only then loads the form's description from the program's
 * resources. FormCreate makes the gauge and copies its present settings into the edit boxes, so
 * the window starts out showing what is in force. After that the button handlers carry values from
 * the boxes to the gauge, while two timers feed random values to P1 to P4.
 */
#include "demo/Unit1.h"

#include "classlib/forms/FormLoader.h"
#include "classlib/runtime/NumberText.h"
#include "classlib/runtime/Random.h"

#include <QFile>

#include <algorithm>

namespace demo {

using namespace classlib;

TForm1* Form1 = nullptr;
gauge::TVelmor* DemoGauge = nullptr;

void RegisterClasses()
{
    RegisterStandardClasses();
    gauge::RegisterVelmor();
}

TForm1::TForm1(TComponent* owner) : TForm(owner)
{
    // Binds a member function to this form as a plain callable. The callable holds a bare this, so
    // it must not be called once the form is gone.
    auto handler = [this](void (TForm1::*method)(TComponent*)) {
        return [this, method](TComponent* sender) { (this->*method)(sender); };
    };
    RegisterHandler("Timer2Timer", handler(&TForm1::Timer2Timer));
    RegisterHandler("Timer1Timer", handler(&TForm1::Timer1Timer));
    RegisterHandler("Button9Click", handler(&TForm1::Button9Click));
    RegisterHandler("ComboBox1Change", handler(&TForm1::ComboBox1Change));
    RegisterHandler("CheckBox1Click", handler(&TForm1::CheckBox1Click));
    RegisterHandler("Button7Click", handler(&TForm1::Button7Click));
    RegisterHandler("Button6Click", handler(&TForm1::Button6Click));
    RegisterHandler("Button8Click", handler(&TForm1::Button8Click));
    RegisterHandler("Button5Click", handler(&TForm1::Button5Click));
    RegisterHandler("Button4Click", handler(&TForm1::Button4Click));
    RegisterHandler("Button3Click", handler(&TForm1::Button3Click));
    RegisterHandler("Button2Click", handler(&TForm1::Button2Click));
    RegisterHandler("Button1Click", handler(&TForm1::Button1Click));
    RegisterHandler("FormCreate", handler(&TForm1::FormCreate));

    RegisterField("Edit1", Edit1);
    RegisterField("Button1", Button1);
    RegisterField("Edit2", Edit2);
    RegisterField("Button2", Button2);
    RegisterField("Edit3", Edit3);
    RegisterField("Button3", Button3);
    RegisterField("Edit4", Edit4);
    RegisterField("Button4", Button4);
    RegisterField("Edit5", Edit5);
    RegisterField("Button5", Button5);
    RegisterField("Edit6", Edit6);
    RegisterField("Button6", Button6);
    RegisterField("Edit7", Edit7);
    RegisterField("Button7", Button7);
    RegisterField("Edit8", Edit8);
    RegisterField("Button8", Button8);
    RegisterField("CheckBox1", CheckBox1);
    RegisterField("ComboBox1", ComboBox1);
    RegisterField("Label1", Label1);
    RegisterField("Button9", Button9);
    RegisterField("Label2", Label2);
    RegisterField("FontDialog1", FontDialog1);
    RegisterField("Timer1", Timer1);
    RegisterField("Timer2", Timer2);
    RegisterField("Panel1", Panel1);
    RegisterField("P1", P1);
    RegisterField("P2", P2);
    RegisterField("P3", P3);
    RegisterField("P4", P4);

    QFile file(":/demo/Unit1.form");
    // Throwing here ends the constructor, so no form without its controls is ever handed out.
    if (!file.open(QIODevice::ReadOnly))
        throw EFormError("The window's description Unit1.form is missing from the program");
    QByteArray const text = file.readAll();
    // The view borrows the bytes of text, which stays alive until the constructor returns.
    LoadDescription(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), "Unit1.form", "TForm1");
}

void TForm1::FormCreate(TComponent*)
{
    // The button, check box and combo box handlers use DemoGauge without a null test, so this has
    // to run before them.
    DemoGauge = new gauge::TVelmor(this);
    // The parent is the global Form1, not this, so Form1 must already point to the window at this
    // point.
    DemoGauge->SetParent(Form1);
    DemoGauge->SetAnchors(akLeft | akTop | akRight | akBottom);
    DemoGauge->Show();

    // Both "Set Value" rows start with the scale's two ends.
    Edit1->SetText(FloatToStr(DemoGauge->ScaleMin()));
    Edit2->SetText(FloatToStr(DemoGauge->ScaleMax()));
    Edit3->SetText(FloatToStr(DemoGauge->Size()));
    Edit4->SetText(DemoGauge->TypeVelmor());
    Edit5->SetText(FloatToStr(DemoGauge->ScaleMin()));
    Edit8->SetText(FloatToStr(DemoGauge->ScaleMax()));
    Edit6->SetText(FloatToStr(DemoGauge->GratingPeriodBasic()));
    Edit7->SetText(FloatToStr(DemoGauge->GratingPeriodSupplementary()));
    CheckBox1->SetChecked(DemoGauge->EnableAnimation());
    Label2->SetFont(DemoGauge->Font());
    ShowLabelFont(DemoGauge->Font());
}

// A font named Sans of size 10 is shown as "Sans(10)".
void TForm1::ShowLabelFont(const TFont& font) { Label2->SetCaption(font.Name() + "(" + IntToStr(font.Size()) + ")"); }

// A number typed beyond the double range fails here with "Floating point
// overflow", before the gauge changes.
void TForm1::Button1Click(TComponent*) { DemoGauge->SetValue(ToDouble(StrToFloat(Edit1->Text()))); }
void TForm1::Button2Click(TComponent*) { DemoGauge->SetValue(ToDouble(StrToFloat(Edit2->Text()))); }
// Takes whole numbers only, hexadecimal included: "$20" sets 32, while "2.5" raises EConvertError
// and leaves the size as it was.
void TForm1::Button3Click(TComponent*) { DemoGauge->SetSize(StrToInt(Edit3->Text())); }
// The text goes to the gauge as typed, with no conversion.
void TForm1::Button4Click(TComponent*) { DemoGauge->SetTypeVelmor(Edit4->Text()); }
// The text is converted before the setter is called, so a mistyped number raises EConvertError and
// the old scale end stays.
void TForm1::Button5Click(TComponent*) { DemoGauge->SetScaleMin(ToDouble(StrToFloat(Edit5->Text()))); }
void TForm1::Button6Click(TComponent*) { DemoGauge->SetGratingPeriodBasic(ToDouble(StrToFloat(Edit6->Text()))); }
void TForm1::Button7Click(TComponent*) { DemoGauge->SetGratingPeriodSupplementary(ToDouble(StrToFloat(Edit7->Text()))); }
void TForm1::Button8Click(TComponent*) { DemoGauge->SetScaleMax(ToDouble(StrToFloat(Edit8->Text()))); }

void TForm1::CheckBox1Click(TComponent*) { DemoGauge->SetEnableAnimation(CheckBox1->Checked()); }

void TForm1::ComboBox1Change(TComponent*)
{
    // Text typed into the box changes the shape only once it is a name.
    auto const& names = gauge::BodyTypeNames;
    auto const found = std::find(names.begin(), names.end(), ComboBox1->Text());
    // The position in the list is cast straight to TBodyType, so BodyTypeNames must keep the order
    // of the enumerators. Text that matches no name leaves the shape alone.
    if (found != names.end())
        DemoGauge->SetBodyType(static_cast<gauge::TBodyType>(found - names.begin()));
}

void TForm1::Button9Click(TComponent*)
{
    // A cancelled dialog applies nothing.
    if (!FontDialog1->Execute())
        return;
    Label2->SetFont(FontDialog1->Font());
    ShowLabelFont(FontDialog1->Font());
    // The gauge gets the same font as the label, so the label serves as a sample of the gauge's
    // font.
    DemoGauge->SetFont(FontDialog1->Font());
}

void TForm1::Timer1Timer(TComponent*)
{
    // Gives whole values from 20 to 39.
    P1->SetValue(Random(20) + 20);
    P2->SetValue(ToDouble(Random(static_cast<std::int32_t>(Round(Extended { P2->ScaleMax() } - P2->ScaleMin()) * 100)) / 100.0L
        + P2->ScaleMin()));
    // Moves in whole steps from the lower end: a scale from 0 to 100 gives 0 to 99. The difference
    // is taken in extended precision, and Round raises EInvalidOp if it does not fit in 64 bits.
    P4->SetValue(Random(static_cast<std::int32_t>(Round(Extended { P4->ScaleMax() } - P4->ScaleMin()))) + P4->ScaleMin());
}

// Random(20) gives 0 to 19, so the values run from −1.0 to 0.9 in steps of 0.1.
void TForm1::Timer2Timer(TComponent*) { P3->SetValue(ToDouble(Random(20) / 10.0L - 1)); }

}
