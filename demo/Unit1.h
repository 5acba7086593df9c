// The demo window: DemoGauge, created at run time in the top-left corner, is
// driven by the column of edit boxes and buttons, the check box, the combo
// box and the font dialog; the gauges P1 to P4 on the bottom panel are kept
// moving by two timers drawing from the one random generator.
#pragma once

#include "classlib/components/Timer.h"
#include "classlib/controls/Button.h"
#include "classlib/controls/CheckBox.h"
#include "classlib/controls/ComboBox.h"
#include "classlib/controls/Edit.h"
#include "classlib/controls/FontDialog.h"
#include "classlib/controls/Label.h"
#include "classlib/controls/Panel.h"
#include "classlib/forms/Form.h"
#include "gauge/Velmor.h"

namespace demo {

using classlib::TComponent;

class TForm1 : public classlib::TForm {
public:
    // Loads the window's description (built into the program), then runs
    // FormCreate.
    explicit TForm1(TComponent* owner);

    // Components, filled by loading.
    classlib::TEdit* Edit1 = nullptr;
    classlib::TButton* Button1 = nullptr;
    classlib::TEdit* Edit2 = nullptr;
    classlib::TButton* Button2 = nullptr;
    classlib::TEdit* Edit3 = nullptr;
    classlib::TButton* Button3 = nullptr;
    classlib::TEdit* Edit4 = nullptr;
    classlib::TButton* Button4 = nullptr;
    classlib::TEdit* Edit5 = nullptr;
    classlib::TButton* Button5 = nullptr;
    classlib::TEdit* Edit6 = nullptr;
    classlib::TButton* Button6 = nullptr;
    classlib::TEdit* Edit7 = nullptr;
    classlib::TButton* Button7 = nullptr;
    classlib::TEdit* Edit8 = nullptr;
    classlib::TButton* Button8 = nullptr;
    classlib::TCheckBox* CheckBox1 = nullptr;
    classlib::TComboBox* ComboBox1 = nullptr;
    classlib::TLabel* Label1 = nullptr;
    classlib::TButton* Button9 = nullptr;
    classlib::TLabel* Label2 = nullptr;
    classlib::TFontDialog* FontDialog1 = nullptr;
    classlib::TTimer* Timer1 = nullptr;
    classlib::TTimer* Timer2 = nullptr;
    classlib::TPanel* Panel1 = nullptr;
    gauge::TVelmor* P1 = nullptr;
    gauge::TVelmor* P2 = nullptr;
    gauge::TVelmor* P3 = nullptr;
    gauge::TVelmor* P4 = nullptr;

    // Handlers.
    void Timer2Timer(TComponent* sender);
    void Timer1Timer(TComponent* sender);
    void Button9Click(TComponent* sender);
    void ComboBox1Change(TComponent* sender);
    void CheckBox1Click(TComponent* sender);
    void Button7Click(TComponent* sender);
    void Button6Click(TComponent* sender);
    void Button8Click(TComponent* sender);
    void Button5Click(TComponent* sender);
    void Button4Click(TComponent* sender);
    void Button3Click(TComponent* sender);
    void Button2Click(TComponent* sender);
    void Button1Click(TComponent* sender);
    void FormCreate(TComponent* sender);

private:
    // Label2 shows the font it is drawn in: name(points).
    void ShowLabelFont(const classlib::TFont& font);
};

// The window, set before its construction begins.
extern TForm1* Form1;
// The gauge created at run time by FormCreate; the window owns it.
extern gauge::TVelmor* DemoGauge;

// Makes the window's component classes known to form loading.
void RegisterClasses();

}
