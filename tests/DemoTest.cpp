// The demo window as a user drives it, headless: its layout and place at
// start, every control with good and bad input, by mouse and by keys, the
// value drivers, the font dialog, the error box, resizing, and a screenshot
// checked by the pixels that matter.

#include "TestSupport.h"

#include "classlib/forms/Application.h"
#include "classlib/graphics/FontConversion.h"
#include "classlib/runtime/NumberText.h"
#include "classlib/runtime/Random.h"
#include "demo/Unit1.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace classlib;
using demo::DemoGauge;
using testsupport::ErrorCapture;

namespace {

// Builds the demo's main form through a real application object, then drives it with synthetic
// mouse clicks, keys, timer ticks and resizes. Results are read back from the form's controls,
// from the global DemoGauge and from the messages that Errors captures. Needle movement is stepped
// by hand, through Tick or RunAnimationOut, so no test waits for a sweep in real time. The random
// seed is a global as well, which the fixture resets before the form exists. The last two tests do
// without the fixture: one registers fonts, the other runs the demo as a separate process.
class DemoTest : public testing::Test {
protected:
    DemoTest()
    {
        // The seed is a global that outlives a test, so it is reset before the form is created.
        // The timer test compares exact values drawn from this sequence and would depend on the
        // test order without it.
        RandSeed = 0;
        demo::RegisterClasses();
        // CreateForm fills in the global pointer it is given, so Form can be copied from it only
        // afterwards.
        Application.CreateForm(demo::Form1);
        Form = demo::Form1;
        Form->Show();
    }

    // Types text into an edit box as a user does, then clicks the button.
    void Enter(TEdit* edit, const char* text, TButton* button)
    {
        // With the old text selected, the first key typed replaces it instead of adding to it.
        edit->LineEdit()->selectAll();
        // Typing an empty string sends no key at all, so the selected text would stay in the box.
        // Delete empties it, which the row with the empty text for Edit6 relies on.
        if (*text == '\0')
            QTest::keyClick(edit->LineEdit(), Qt::Key_Delete);
        QTest::keyClicks(edit->LineEdit(), text);
        QTest::mouseClick(button->PushButton(), Qt::LeftButton);
    }

    // Makes the form the active window, as a click on it would: the platform
    // reports the activation as an event of its own, handled here. Whether
    // the form is active now.
    bool ActivateForm()
    {
        Form->Widget()->activateWindow();
        // User input stays queued during this pass, while the activation itself is delivered.
        // Callers assert the result, because keyboard focus reaches a control only in an active
        // window.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return Form->Widget()->isActiveWindow();
    }

    // Members are built in the order declared and destroyed in reverse, so the capture exists
    // before the application object and is still there while that object is destroyed.
    ErrorCapture Errors;
    TApplication Application;
    demo::TForm1* Form = nullptr;
};

}

// Compares the freshly shown form with literal values: sizes, texts, places, timer intervals,
// fonts and tab order. It sends no input, so a failure here points at how the form is set up and
// not at an event handler.
TEST_F(DemoTest, StartsWithTheDescribedWindowAndTheRunTimeGauge)
{
    EXPECT_EQ(Form->Caption(), "TVelmor Demo");
    EXPECT_EQ(Form->ClientWidth(), 627);
    EXPECT_EQ(Form->ClientHeight(), 470);
    EXPECT_EQ(Form->Widget()->size(), QSize(627, 470));
    ASSERT_NE(DemoGauge, nullptr);
    EXPECT_EQ(DemoGauge->Owner(), Form);
    EXPECT_EQ(DemoGauge->Parent(), Form);
    EXPECT_EQ(DemoGauge->Left(), 0);
    EXPECT_EQ(DemoGauge->Width(), 200);
    EXPECT_EQ(DemoGauge->Anchors(), akLeft | akTop | akRight | akBottom);

    struct Field {
        TEdit* Edit;
        const char* Text;
    };
    for (const Field& f : { Field { Form->Edit1, "0" }, { Form->Edit2, "50" }, { Form->Edit3, "200" }, { Form->Edit4, "V" },
             { Form->Edit5, "0" }, { Form->Edit6, "10" }, { Form->Edit7, "1" }, { Form->Edit8, "50" } })
        EXPECT_EQ(f.Edit->Text(), f.Text) << f.Edit->Name();
    EXPECT_TRUE(Form->CheckBox1->Checked());
    EXPECT_EQ(Form->ComboBox1->Text(), "btRectangle");
    EXPECT_EQ(Form->ComboBox1->Items(), (TStrings { "btRectangle", "btCircle", "btAngle", "btHorizontal" }));
    EXPECT_EQ(Form->Label2->Caption(), std::string(TFont::DefaultName) + "(14)");
    // The label's width follows its text and font, so its right edge is checked instead of its
    // left one: Left plus Width has to come to 447.
    EXPECT_EQ(Form->Label2->Left() + Form->Label2->Width(), 447);
    // A negative height counts the character height in pixels. At 96 dots per inch 14 points give
    // 14 × 96 / 72 = 18.67, rounded to 19.
    EXPECT_EQ(Form->Label2->Font().Height(), -19);

    // Positions and texts of the column, the panel and its gauges.
    struct Placed {
        TControl* Control;
        int Left, Top, Width, Height;
    };
    // Left and Top are relative to the control's parent. P1 and P4 lie on Panel1, so their top of
    // 12 is 306 + 12 = 318 in the window, while the edits and buttons are measured from the form
    // itself.
    for (const Placed& p : { Placed { Form->Edit1, 332, 16, 121, 21 }, { Form->Button1, 459, 16, 162, 21 },
             { Form->Button7, 459, 206, 162, 21 }, { Form->Edit8, 332, 152, 121, 21 }, { Form->ComboBox1, 332, 237, 121, 21 },
             { Form->Button9, 460, 272, 161, 25 }, { Form->Panel1, 0, 306, 627, 164 }, { Form->P1, 16, 12, 141, 141 },
             { Form->P4, 472, 12, 141, 141 } }) {
        EXPECT_EQ(p.Control->Left(), p.Left) << p.Control->Name();
        EXPECT_EQ(p.Control->Top(), p.Top) << p.Control->Name();
        EXPECT_EQ(p.Control->Width(), p.Width) << p.Control->Name();
        EXPECT_EQ(p.Control->Height(), p.Height) << p.Control->Name();
    }
    EXPECT_EQ(Form->Button7->Caption(), "GratingPeriodSupplementary");
    EXPECT_EQ(Form->Button9->Caption(), "Marker Font");
    EXPECT_EQ(Form->Label1->Caption(), "--TYPE_BODY");
    EXPECT_EQ(Form->Timer1->Interval(), 1000);
    EXPECT_EQ(Form->Timer2->Interval(), 200);
    EXPECT_EQ(Form->FontDialog1->Font().Name(), "Tahoma");
    EXPECT_EQ(Form->FontDialog1->Font().Size(), 8);
    EXPECT_TRUE(Errors.Messages.empty());

    // Tab order: down the column, edit then button.
    std::vector<TControl*> const chain { Form->Edit1, Form->Button1, Form->Edit2, Form->Button2, Form->Edit7, Form->Button7,
        Form->Edit8, Form->Button8, Form->CheckBox1 };
    // Nine controls make eight neighbouring pairs. The condition on i + 1 keeps the second index
    // inside the list, and the one skipped pair leaves seven links checked.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        if (chain[i] == Form->Button2)
            continue; // Button2 leads to Edit3, not listed
        EXPECT_EQ(chain[i]->Widget()->nextInFocusChain(), chain[i + 1]->Widget()) << chain[i]->Name();
    }
}

// Checks both directions of placement: bounds set on the form must move the frame, and a move or
// resize coming from the window system must be read back by the form.
TEST_F(DemoTest, TheWindowIsPlacedByItsFrameAndStaysWhereTheSystemMovesIt)
{
    // Left and Top place the frame, title bar included; the client area
    // lies within it, Width × Height.
    QWidget* window = Form->Widget();
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(0, 0));
    Form->SetBounds(40, 30, Form->Width(), Form->Height());
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(40, 30));
    // Precondition for the rest of the test: with no frame drawn, the frame's corner and the
    // client area's corner would be the same point, and placing the wrong one of them would go
    // unnoticed.
    EXPECT_NE(window->geometry().topLeft(), QPoint(40, 30)) << "the platform draws no frame";
    EXPECT_EQ(window->size(), QSize(627, 470));
    {
        // A second form, with no owner and living on the stack, gets its bounds while it has no
        // visible window yet. Showing it must not let the system choose another place.
        TForm form(nullptr);
        form.SetBounds(50, 60, 200, 100);
        form.Show();
        EXPECT_EQ(form.Widget()->frameGeometry().topLeft(), QPoint(50, 60)) << "placed before it is shown";
    }

    // Moved by the window system, the form reads where it is, and a resize
    // leaves it there.
    window->windowHandle()->setFramePosition(QPoint(120, 80));
    // The move reaches the form as an event, so the queue has to be run before Left and Top are
    // read. The same holds for the resize below.
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->Left(), 120);
    EXPECT_EQ(Form->Top(), 80);
    window->windowHandle()->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->ClientWidth(), 700);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(120, 80));
    EXPECT_TRUE(Errors.Messages.empty());
}

// Types a value, tabs to the button and presses it by key, so the focus order, the key handling
// and the button's handler are exercised together. Value holds the new number at once, without the
// needle's sweep being run.
TEST_F(DemoTest, EnterOrKeypadEnterPressesTheFocusedButtonAsSpaceDoes)
{
    ASSERT_TRUE(ActivateForm());
    struct Case {
        const char* Typed;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        double Value; // after the key
    };
    // The rows build on each other. Ctrl with Return must leave the 30 set by the row before it,
    // although 35 now stands in the edit box; a press would show as 35.
    for (const Case& c : std::initializer_list<Case> {
             { "20", Qt::Key_Return, Qt::NoModifier, 20 },
             { "25", Qt::Key_Enter, Qt::KeypadModifier, 25 },
             { "30", Qt::Key_Space, Qt::NoModifier, 30 },
             { "35", Qt::Key_Return, Qt::ControlModifier, 30 }, // not a press
         }) {
        SCOPED_TRACE(c.Typed);
        Form->Edit1->LineEdit()->setFocus();
        Form->Edit1->LineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), c.Typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Stops the test if Tab went elsewhere, since the key below is sent to whatever widget has
        // the focus.
        ASSERT_EQ(QApplication::focusWidget(), Form->Button1->PushButton());
        QTest::keyClick(QApplication::focusWidget(), c.Key, c.Modifiers);
        EXPECT_EQ(DemoGauge->Value(), c.Value);
    }
    // The font button opens its dialog.
    int opened = 0;
    // The dialog is modal and the key press does not return until it closes, so the callback has
    // to close it. Rejecting it leaves the gauge's font alone.
    Form->FontDialog1->OnShow = [&](QDialog& dialog) {
        ++opened;
        dialog.reject();
    };
    Form->Button9->PushButton()->setFocus();
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter })
        QTest::keyClick(Form->Button9->PushButton(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(Errors.Messages.empty());
}

// The four gauges on the panel are compared with their settings before any timer has ticked. P1
// shows that a value may stand below the scale at start: it reads 0 on a scale from 10 to 50, with
// the needle at position 0.
TEST_F(DemoTest, DesignTimeGaugesHaveTheirDescribedProperties)
{
    struct Gauge {
        gauge::TVelmor* G;
        gauge::TBodyType Body;
        double Min, Max, Basic, Supplementary, Value;
        const char* Caption;
        int FontHeight;
        TColor ScaleBk, Stroke;
        int Position;
    };
    // Position is in degrees of sweep. P4 stands at 300 on a scale from 0 to 300, which is the
    // full 270 of a rectangular dial; the other three start at 0.
    for (const Gauge& g : {
             Gauge { Form->P1, gauge::btAngle, 10, 50, 10, 2, 0, "mA", -12, clWhite, clBlack, 0 },
             Gauge { Form->P2, gauge::btCircle, 0, 0.6, 0.1, 0.02, 0, "МПа", -13, 14286847, clNavy, 0 },
             Gauge { Form->P3, gauge::btHorizontal, -6, 6, 2, 1, 0, "V", -13, clWhite, clBlack, 0 },
             Gauge { Form->P4, gauge::btRectangle, 0, 300, 50, 10, 300, "°C", -13, clWhite, clBlack, 270 } }) {
        SCOPED_TRACE(g.G->Name());
        EXPECT_EQ(g.G->BodyType(), g.Body);
        EXPECT_EQ(g.G->ScaleMin(), g.Min);
        EXPECT_EQ(g.G->ScaleMax(), g.Max);
        EXPECT_EQ(g.G->GratingPeriodBasic(), g.Basic);
        EXPECT_EQ(g.G->GratingPeriodSupplementary(), g.Supplementary);
        EXPECT_EQ(g.G->Value(), g.Value);
        EXPECT_EQ(g.G->TypeVelmor(), g.Caption);
        EXPECT_EQ(g.G->Font().Height(), g.FontHeight);
        EXPECT_EQ(g.G->Font().Name(), "Tahoma");
        EXPECT_EQ(g.G->ScaleBkColor(), g.ScaleBk);
        EXPECT_EQ(g.G->ScaleStrokeColor(), g.Stroke);
        EXPECT_EQ(g.G->Size(), 141);
        EXPECT_EQ(g.G->Parent(), Form->Panel1);
        EXPECT_EQ(g.G->CurrentPos(), g.Position);
    }
    EXPECT_FALSE(Form->P4->EnableAnimation());
    EXPECT_EQ(Form->P4->BorderInColor(), clBlack);
    EXPECT_EQ(Form->P4->BorderOutColor(), clGray);
    EXPECT_EQ(Form->P3->LineOutColor(), clMedGray);
    // P4's constructor twitch only makes its needle step past the end and back.
    gauge::RunAnimationOut(*Form->P4);
    EXPECT_EQ(Form->P4->CurrentPos(), 270);
}

// Runs a good or bad text through each kind of entry and compares the exact messages. The rows
// share one gauge, so the checks after the loop see what the accepted rows left behind.
TEST_F(DemoTest, ButtonsSetTheGaugeOrReportTheBadText)
{
    // Pointers to members name the controls without an object; the loop binds them to the current
    // form with Form->*.
    struct Case {
        TEdit* demo::TForm1::*Edit;
        TButton* demo::TForm1::*Button;
        const char* Text;
        const char* Error; // nullptr: accepted
    };
    // "1E400" is well formed but beyond the largest double, about 1.8E308, so it reports an
    // overflow and not a bad text. "$FF" is hexadecimal for 255. The 99999 that follows is refused
    // and must leave that size standing.
    for (const Case& c : std::initializer_list<Case> {
             { &demo::TForm1::Edit1, &demo::TForm1::Button1, "30", nullptr },
             { &demo::TForm1::Edit1, &demo::TForm1::Button1, "thirty", "'thirty' is not a valid floating point value" },
             { &demo::TForm1::Edit2, &demo::TForm1::Button2, "1,5", "'1,5' is not a valid floating point value" },
             { &demo::TForm1::Edit2, &demo::TForm1::Button2, "1E400", "Floating point overflow" },
             { &demo::TForm1::Edit3, &demo::TForm1::Button3, "12.5", "'12.5' is not a valid integer value" },
             { &demo::TForm1::Edit3, &demo::TForm1::Button3, "$FF", nullptr },
             { &demo::TForm1::Edit3, &demo::TForm1::Button3, "99999", "Size 99999 is too large; a gauge is at most 4096 pixels" },
             { &demo::TForm1::Edit5, &demo::TForm1::Button5, "x", "'x' is not a valid floating point value" },
             { &demo::TForm1::Edit6, &demo::TForm1::Button6, "", "'' is not a valid floating point value" },
             { &demo::TForm1::Edit7, &demo::TForm1::Button7, "0.5", nullptr },
             { &demo::TForm1::Edit8, &demo::TForm1::Button8, "100", nullptr },
         }) {
        // Without clearing, the message of one refused row would be counted against the next.
        Errors.Messages.clear();
        Enter(Form->*c.Edit, c.Text, Form->*c.Button);
        if (c.Error == nullptr)
            EXPECT_TRUE(Errors.Messages.empty()) << c.Text << ": " << (Errors.Messages.empty() ? "" : Errors.Messages[0]);
        else
            EXPECT_EQ(Errors.Messages, (std::vector<std::string> { c.Error })) << c.Text;
    }
    // The value 30 was set while the scale ended at 50 and must survive the later change of the
    // end to 100. The basic period is still the 10 from the start, since the empty text for it was
    // refused.
    EXPECT_EQ(DemoGauge->Value(), 30);
    EXPECT_EQ(DemoGauge->Size(), 255);
    EXPECT_EQ(DemoGauge->GratingPeriodSupplementary(), 0.5);
    EXPECT_EQ(DemoGauge->ScaleMax(), 100);
    EXPECT_EQ(DemoGauge->GratingPeriodBasic(), 10);
}

// Zero and negative sizes are dropped without a message, unlike text that is no integer or a size
// above the limit, which are reported. The gauge keeps its starting 200.
TEST_F(DemoTest, SizeButtonIgnoresNonPositiveSizes)
{
    for (const char* text : { "0", "-5" }) {
        Enter(Form->Edit3, text, Form->Button3);
        EXPECT_EQ(DemoGauge->Size(), 200);
    }
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(DemoTest, SetValueClampsAndSweeps)
{
    // Lets the movement begun at creation finish first, so the sweep measured below starts from
    // rest.
    gauge::RunAnimationOut(*DemoGauge);
    Enter(Form->Edit1, "1000", Form->Button1);
    // The value is clamped to the scale's end as it is set: 1000 becomes 50. The needle gets there
    // only as the animation is run, ending at the full 270.
    EXPECT_EQ(DemoGauge->Value(), 50);
    EXPECT_EQ(gauge::RunAnimationOut(*DemoGauge), 270);
    EXPECT_EQ(DemoGauge->CurrentPos(), 270);
}

// The scale starts at 0, so an end of 0 leaves no span to divide by. The new limit has to be
// refused as a whole: the gauge keeps 50, while the edit box goes on showing the rejected text.
TEST_F(DemoTest, EqualScaleLimitsReportTheErrorAndKeepTheScale)
{
    Enter(Form->Edit8, "0", Form->Button8);
    EXPECT_EQ(Errors.Messages, (std::vector<std::string> { "Floating point division by zero" }));
    EXPECT_EQ(DemoGauge->ScaleMax(), 50);
    EXPECT_EQ(Form->Edit8->Text(), "0");
    Errors.Messages.clear();
    // The scale it kept gives the value its place.
    Enter(Form->Edit1, "5", Form->Button1);
    EXPECT_TRUE(Errors.Messages.empty());
    // On the kept scale from 0 to 50 the value 5 lies at 5 / 50 × 270 = 27. A half-applied limit
    // would give another position or another error.
    gauge::RunAnimationOut(*DemoGauge);
    EXPECT_EQ(DemoGauge->CurrentPos(), 27);
}

// The check box decides how later values are shown, not how a sweep already running ends. The test
// therefore switches it off in the middle of one sweep and sets a second value after that.
TEST_F(DemoTest, AnimationCheckBoxSwitchesBetweenSweepAndJump)
{
    gauge::RunAnimationOut(*DemoGauge);
    Form->Edit1->SetText("30");
    QTest::mouseClick(Form->Button1->PushButton(), Qt::LeftButton);
    // A single tick puts the sweep under way, so the check box is clicked while the needle is
    // between its two positions.
    DemoGauge->AnimationTimer().Tick();
    Form->CheckBox1->CheckBoxWidget()->click();
    EXPECT_FALSE(DemoGauge->EnableAnimation());
    // The sweep already under way finishes.
    gauge::RunAnimationOut(*DemoGauge);
    // 30 on the scale from 0 to 50 is 30 / 50 × 270 = 162.
    EXPECT_EQ(DemoGauge->CurrentPos(), 162);
    // Later values jump.
    Form->Edit1->SetText("10");
    QTest::mouseClick(Form->Button1->PushButton(), Qt::LeftButton);
    // 10 / 50 × 270 = 54, reached without a tick. The stopped timer on the next line shows that no
    // sweep is pending.
    EXPECT_EQ(DemoGauge->CurrentPos(), 54);
    EXPECT_FALSE(DemoGauge->AnimationTimer().Enabled());
    Form->CheckBox1->CheckBoxWidget()->click();
    EXPECT_TRUE(DemoGauge->EnableAnimation());
}

// Covers the two ways to change the shape, picking a row and typing, and checks that neither a
// repeated choice nor a near match rebuilds or reshapes the gauge.
TEST_F(DemoTest, ComboBoxChangesTheShapeOnExactNamesOnly)
{
    gauge::RunAnimationOut(*DemoGauge);
    QComboBox* combo = Form->ComboBox1->ComboBoxWidget();
    combo->setFocus();
    // Choosing from the list: down three times to btHorizontal.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(Form->ComboBox1->Text(), "btHorizontal");
    EXPECT_EQ(DemoGauge->BodyType(), gauge::btHorizontal);
    // The horizontal dial sweeps 90 degrees where the rectangular one sweeps 270, so the needle's
    // position has to be worked out afresh with the shape.
    EXPECT_EQ(DemoGauge->Sweep(), 90);
    EXPECT_EQ(DemoGauge->CurrentPos(), 0);

    // Choosing it again does nothing: no rebuild.
    TCanvasRecord record;
    // While attached, the record collects what is drawn on the dial's canvas. A rebuild would
    // redraw the dial and leave lines in it, so an empty list shows that the choice was ignored.
    DemoGauge->DialImage().Canvas().SetRecord(&record);
    QTest::keyClick(combo, Qt::Key_Down); // already the last item
    EXPECT_TRUE(record.Lines.empty());

    // Typing: every keystroke is a change; only an exact name counts.
    combo->lineEdit()->selectAll();
    // The case differs from "btCircle" in one letter, and none of the partial texts typed on the
    // way is an exact name either, so the shape must hold through all eight keystrokes.
    QTest::keyClicks(combo, "btcircle");
    EXPECT_EQ(DemoGauge->BodyType(), gauge::btHorizontal);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, "btCircle");
    EXPECT_EQ(DemoGauge->BodyType(), gauge::btCircle);
    // An editable QComboBox by default adds its text to the list on Return. The item count below
    // must stay at four.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(DemoGauge->BodyType(), gauge::btCircle);
    EXPECT_EQ(Form->ComboBox1->Items().size(), 4u); // typed text is not added
    // The record is a local of this test, so the canvas must let go of it before the test returns.
    DemoGauge->DialImage().Canvas().SetRecord(nullptr);
    EXPECT_TRUE(Errors.Messages.empty());
}

// Qt's editable combo box by default completes what is typed inline and without regard to case:
// "btA" would turn into "btAngle" with the tail selected, and "btcircle" could take the item's
// spelling. The rows check that neither happens, whichever key ends the entry.
TEST_F(DemoTest, ComboBoxKeepsTheTextAsTypedAndShapesOnExactNamesOnly)
{
    gauge::RunAnimationOut(*DemoGauge);
    QComboBox* combo = Form->ComboBox1->ComboBoxWidget();
    // Tab and focus-out need the window active.
    ASSERT_TRUE(ActivateForm());
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    // Rows in order; a row whose text names no shape keeps the one before.
    struct Case {
        const char* Typed;
        Qt::Key Finish; // Qt::Key_unknown: no key after the text
        gauge::TBodyType Body;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "btcircle", Qt::Key_Tab, gauge::btRectangle },
             { "BTANGLE", Qt::Key_Return, gauge::btRectangle },
             { "btA", Qt::Key_unknown, gauge::btRectangle },
             { "btCircle", Qt::Key_Tab, gauge::btCircle },
             { "btangle", Qt::Key_Return, gauge::btCircle },
             { "btAngle", Qt::Key_Return, gauge::btAngle },
         }) {
        // A Tab that ended the row before has moved the focus away, so it is set again for each
        // row.
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, c.Typed);
        if (c.Finish != Qt::Key_unknown)
            QTest::keyClick(combo, c.Finish);
        EXPECT_EQ(Form->ComboBox1->Text(), c.Typed);
        EXPECT_EQ(combo->lineEdit()->text().toStdString(), c.Typed);
        // Selected text would be the sign of an inline completion, since typing itself leaves
        // nothing selected.
        EXPECT_EQ(combo->lineEdit()->selectedText(), "") << c.Typed;
        EXPECT_EQ(DemoGauge->BodyType(), c.Body) << c.Typed;
    }
    EXPECT_EQ(Form->ComboBox1->Items().size(), 4u);
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(DemoTest, ComboBoxRowsAreTheDescribedItemHeight)
{
    QComboBox* combo = Form->ComboBox1->ComboBoxWidget();
    // Rows have a place only once the popup is laid out, so it is opened to measure them and
    // closed again. The heights are those on the screen, not the property's value.
    auto rowHeights = [&] {
        combo->showPopup();
        std::vector<int> heights;
        for (int row = 0; row < combo->count(); ++row)
            heights.push_back(combo->view()->visualRect(combo->model()->index(row, 0)).height());
        combo->hidePopup();
        return heights;
    };
    EXPECT_EQ(Form->ComboBox1->ItemHeight(), 13);
    EXPECT_EQ(rowHeights(), std::vector<int>(4, 13));
    // Heights from 1 to 255 only; others are ignored.
    for (int height : { 20, 0, -3, 256 })
        Form->ComboBox1->SetItemHeight(height);
    // Of the four heights only 20 lies in the range. It comes first, so the three refused ones
    // after it also show that they do not reset it.
    EXPECT_EQ(Form->ComboBox1->ItemHeight(), 20);
    EXPECT_EQ(rowHeights(), std::vector<int>(4, 20));
    // The rows still show their items.
    combo->showPopup();
    // Grabs the second row alone from the list's viewport. One dark pixel is enough to show that
    // text is drawn, as a row of a fixed height could also come out blank.
    QImage const row = combo->view()->viewport()->grab(combo->view()->visualRect(combo->model()->index(1, 0))).toImage();
    combo->hidePopup();
    bool inked = false;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            inked = inked || row.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(inked);
}

// The two timer handlers draw from one global generator. With the seed fixed by the fixture, the
// fast timer's values can be listed outright; the slow one's are predicted by drawing them first
// and then rewinding the seed.
TEST_F(DemoTest, TimersDriveTheGaugesFromTheOneGenerator)
{
    std::vector<double> p3;
    for (int i = 0; i < 4; ++i) {
        Form->Timer2->Tick();
        p3.push_back(Form->P3->Value());
    }
    // These values hold only while nothing else draws a number between the fixture's reset and
    // here. P3 runs from −6 to 6 over 90 degrees, so −0.6 lies at 5.4 / 12 × 90 = 40.5, a tie that
    // rounding to even would take to 40.
    EXPECT_EQ(p3, (std::vector<double> { -1.0, -1.0, 0.7, -0.6 }));
    // The double −0.6 lies a hair above −0.6, so the target rounds up from 40.5.
    EXPECT_EQ(Form->P3->TargetPos(), 41);

    // The slow driver continues the same sequence: replay it.
    std::uint32_t const seed = RandSeed;
    // The three draws must come in the handler's own order and with its limits, since each one
    // advances the seed. They give 20 to 39 for P1, 0 to 99 for P2 and 0 to 299 for P4.
    int const p1 = Random(20) + 20;
    int const p2 = Random(100);
    int const p4 = Random(300);
    // Rewinds the generator so that the tick below draws the same three numbers again.
    RandSeed = seed;
    Form->Timer1->Tick();
    EXPECT_EQ(Form->P1->Value(), p1);
    // P2's scale ends at 0.6, so a draw of 75 makes 0.75 and is held at 0.6, while 42 stays 0.42.
    EXPECT_EQ(Form->P2->Value(), std::min(0.6, ToDouble(p2 / 100.0L)));
    // The position checked next is the value's share of 270 degrees: 150 of 300 would stand at
    // 135.
    EXPECT_EQ(Form->P4->Value(), p4);
    // P4 does not animate: its needle is there at once.
    EXPECT_EQ(Form->P4->CurrentPos(), static_cast<int>(Round(p4 * 270.0L / 300)));
}

// Clicks the font button twice with the dialog scripted from its OnShow callback, first cancelling
// and then confirming. The click returns only after the dialog has closed, so the results can be
// checked right behind it.
TEST_F(DemoTest, FontDialogAppliesAConfirmedFontAndNothingOnCancel)
{
    // Cancel first: nothing changes.
    Form->FontDialog1->OnShow = [](QDialog& dialog) { dialog.reject(); };
    QTest::mouseClick(Form->Button9->PushButton(), Qt::LeftButton);
    EXPECT_EQ(DemoGauge->Font().Size(), 14);
    EXPECT_EQ(Form->Label2->Caption(), std::string(TFont::DefaultName) + "(14)");

    // Shows that the callback ran. Without it the checks inside the callback could be skipped
    // unseen.
    bool opened = false;
    Form->FontDialog1->OnShow = [&](QDialog& dialog) {
        opened = true;
        // It opens with its own font, not the gauge's.
        EXPECT_EQ(dialog.findChild<QSpinBox*>("size")->value(), 8);
        dialog.findChild<QFontComboBox*>("face")->setCurrentFont(QFont("DejaVu Serif"));
        // Row 2 of the style list is bold, as the style read back below confirms; the underline
        // comes from its own check box.
        dialog.findChild<QListWidget*>("style")->setCurrentRow(2);
        dialog.findChild<QSpinBox*>("size")->setValue(12);
        dialog.findChild<QComboBox*>("color")->setCurrentText("Navy");
        dialog.findChild<QCheckBox*>("underline")->setChecked(true);
        dialog.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
    };
    QTest::mouseClick(Form->Button9->PushButton(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    const TFont& font = DemoGauge->Font();
    EXPECT_EQ(font.Name(), "DejaVu Serif");
    EXPECT_EQ(font.Size(), 12);
    EXPECT_EQ(font.Color(), clNavy);
    EXPECT_EQ(font.Style(), fsBold | fsUnderline);
    EXPECT_EQ(Form->Label2->Caption(), "DejaVu Serif(12)");
    EXPECT_EQ(Form->Label2->Font().Name(), "DejaVu Serif");
    // The dialog keeps the confirmed font as its own, so its next opening starts from 12 points
    // and no longer from 8.
    EXPECT_EQ(Form->FontDialog1->Font().Size(), 12);
    EXPECT_TRUE(Errors.Messages.empty());
}

// The dialog must find its parent window by itself, whether or not the form is active at the time.
// The callback copies centre and parent out, as the dialog is closed when the checks are made.
TEST_F(DemoTest, FontDialogOpensOverTheWindow)
{
    // Placed where the screen's centre is far from the window's.
    Form->SetBounds(0, 0, 627, 470);
    QPoint centre;
    QWidget* parent = nullptr;
    Form->FontDialog1->OnShow = [&](QDialog& dialog) {
        centre = dialog.frameGeometry().center();
        parent = dialog.parentWidget();
        dialog.reject();
    };
    // The inactive case has to come first, because the second pass activates the form and nothing
    // here undoes that.
    for (bool active : { false, true }) {
        SCOPED_TRACE(active ? "the window active" : "no window active");
        if (active) {
            ASSERT_TRUE(ActivateForm());
        }
        QTest::mouseClick(Form->Button9->PushButton(), Qt::LeftButton);
        QPoint const window = Form->Widget()->frameGeometry().center();
        // Precondition: if both centres were the same point, a dialog centred on the screen would
        // pass as one centred on the window.
        ASSERT_NE(window, Form->Widget()->screen()->geometry().center());
        EXPECT_LE(std::abs(centre.x() - window.x()), 4) << centre.x() << " against " << window.x();
        EXPECT_LE(std::abs(centre.y() - window.y()), 4) << centre.y() << " against " << window.y();
        EXPECT_EQ(parent, Form->Widget());
    }
}

// A preview that grew with the font could push the buttons off the screen. Sizes are tried within
// a single opening and collected for checking after the dialog has closed.
TEST_F(DemoTest, FontDialogKeepsItsSizeForAnyFontSizeAndShowsColourSwatches)
{
    QSize opened;
    std::vector<std::pair<int, QSize>> sizes;
    bool buttonsInside = true;
    std::vector<std::string> swatches;
    Form->FontDialog1->OnShow = [&](QDialog& dialog) {
        // Layout requests are posted events. They are delivered before the size is read, here and
        // after each change, as the old size would be measured otherwise.
        QCoreApplication::sendPostedEvents();
        opened = dialog.size();
        QRect const screen = dialog.screen()->availableGeometry();
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttons");
        // Ends on the 8 points the dialog opened with, after far larger sizes, so a dialog that
        // grew and did not shrink back would be caught as well.
        for (int points : { 24, 150, 1638, 8 }) {
            dialog.findChild<QSpinBox*>("size")->setValue(points);
            QCoreApplication::sendPostedEvents();
            sizes.emplace_back(points, dialog.size());
            for (QAbstractButton* button : buttons->buttons()) {
                QRect const place(button->mapTo(&dialog, QPoint(0, 0)), button->size());
                // The button's place is first mapped to the dialog's coordinates and compared with
                // its rectangle, then moved by the dialog's position for the comparison with the
                // screen.
                buttonsInside = buttonsInside && dialog.rect().contains(place) && screen.contains(place.translated(dialog.pos()));
            }
        }
        // Each colour's swatch is filled with it.
        auto* colors = dialog.findChild<QComboBox*>("color");
        for (int i = 0; i < colors->count(); ++i) {
            QImage const swatch = colors->itemIcon(i).pixmap(colors->iconSize()).toImage();
            QColor const centre = swatch.isNull() ? QColor() : swatch.pixelColor(swatch.width() / 2, swatch.height() / 2);
            swatches.push_back(colors->itemText(i).toStdString() + " " + centre.name().toStdString());
        }
        dialog.reject();
    };
    QTest::mouseClick(Form->Button9->PushButton(), Qt::LeftButton);
    // The loop below would pass on an empty list, so this makes sure the callback ran and tried
    // all four sizes.
    ASSERT_EQ(sizes.size(), 4u);
    for (const auto& [points, size] : sizes)
        EXPECT_EQ(size, opened) << points << " points";
    EXPECT_TRUE(buttonsInside);
    EXPECT_EQ(swatches, (std::vector<std::string> { "Black #000000", "Maroon #800000", "Green #008000", "Olive #808000",
                            "Navy #000080", "Purple #800080", "Teal #008080", "Gray #808080", "Silver #c0c0c0", "Red #ff0000",
                            "Lime #00ff00", "Yellow #ffff00", "Blue #0000ff", "Fuchsia #ff00ff", "Aqua #00ffff",
                            "White #ffffff" }));
    EXPECT_TRUE(Errors.Messages.empty());
}

// The window grows by 100 in width and 50 in height. The column keeps its distance to the right
// edge (459 + 100 = 559), the panel its distance to the bottom (306 + 50 = 356), and the gauge
// takes up the width: 200 + 100 = 300.
TEST_F(DemoTest, WideningTheWindowMovesTheColumnAndStretchesTheGauge)
{
    Form->Widget()->resize(727, 520);
    EXPECT_EQ(Form->ClientWidth(), 727);
    EXPECT_EQ(Form->Button1->Left(), 559);
    EXPECT_EQ(Form->Edit1->Left(), 432);
    EXPECT_EQ(Form->Edit1->Width(), 121);
    EXPECT_EQ(Form->Panel1->Top(), 356);
    EXPECT_EQ(Form->Panel1->Width(), 727);
    EXPECT_EQ(Form->Panel1->Height(), 164);
    // DemoGauge stretches by its anchors and keeps itself square by its width.
    EXPECT_EQ(DemoGauge->Width(), 300);
    EXPECT_EQ(DemoGauge->Height(), 300);
    EXPECT_EQ(DemoGauge->Size(), 300);
}

// Enlarges the gauge until it overlaps other controls and checks the stacking in two ways: by
// asking the window which child lies at a point, and by sending real clicks there. Edits, buttons
// and the panel must lie above the gauge, the labels beneath it.
TEST_F(DemoTest, TheGaugeLiesBeneathTheWindowedControlsAboveTheLabelsAndClicksReachThem)
{
    ASSERT_TRUE(ActivateForm());
    QWindow* window = Form->Widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    auto centre = [](TControl* control) {
        return QPoint(control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
    };
    for (const char* size : { "400", "4096" }) {
        Enter(Form->Edit3, size, Form->Button3);
        ASSERT_EQ(IntToStr(DemoGauge->Size()), size);
        // Precondition: the gauge really reaches Label2 at this size, or the check of a covered
        // label would test nothing.
        ASSERT_TRUE(DemoGauge->Widget()->geometry().contains(Form->Label2->Left() + 3, Form->Label2->Top() + 3));
        // Where the gauge covers a control, the control is found there.
        for (TControl* control : std::initializer_list<TControl*> { Form->Edit1, Form->Edit5, Form->ComboBox1, Form->Button8,
                 Form->Panel1 }) {
            QPoint const point(control->Left() + 3, control->Top() + 3);
            if (!DemoGauge->Widget()->geometry().contains(point))
                continue;
            // childAt returns the innermost widget, which may be a part inside the control, such
            // as an edit's own line editor. A descendant therefore counts as the control itself.
            QWidget* found = Form->Widget()->childAt(point);
            EXPECT_TRUE(found == control->Widget() || control->Widget()->isAncestorOf(found))
                << control->Name() << " at Size " << size << " lies under " << (found ? found->metaObject()->className() : "nothing");
        }
        // The labels are drawn on the window itself, placed before the
        // gauge: where it reaches them, it covers them.
        for (TLabel* label : { Form->Label1, Form->Label2 }) {
            QPoint const point(label->Left() + 3, label->Top() + 3);
            bool const covered = DemoGauge->Widget()->geometry().contains(point);
            EXPECT_EQ(Form->Widget()->childAt(point), covered ? DemoGauge->Widget() : label->Widget())
                << label->Name() << " at Size " << size;
        }
        // A click there reaches the edit: it takes the focus.
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(Form->Edit1));
        EXPECT_EQ(QApplication::focusWidget(), Form->Edit1->LineEdit()) << "Size " << size;
    }
    Form->Edit8->SetText("80");
    // Clicks are sent to the window and not to the button, so Qt has to work out which widget lies
    // there. The gauge is still 4096 wide from the loop and covers this point too.
    QTest::mouseClick(window, Qt::LeftButton, {}, centre(Form->Button8));
    EXPECT_EQ(DemoGauge->ScaleMax(), 80);

    // Anchors stretch the gauge under the panel, not over it.
    Form->Widget()->resize(400, 470);
    // Set to 100 in a window 400 wide, the gauge grows by the 227 added back and comes to 327
    // square. That takes it past the panel's top at 306, which the assertion below confirms before
    // the stacking is checked.
    Enter(Form->Edit3, "100", Form->Button3);
    Form->Widget()->resize(627, 470);
    ASSERT_GT(DemoGauge->Top() + DemoGauge->Height(), Form->Panel1->Top());
    EXPECT_EQ(Form->Widget()->childAt(5, Form->Panel1->Top() + 5), Form->Panel1->Widget());
    EXPECT_TRUE(Errors.Messages.empty());
}

// Guards against anchors working from the gauge's clamped size. Going from 5000 back to 627 takes
// off 4373; from the clamped 4096 that would leave −277, where the original distances give 200.
TEST_F(DemoTest, AWindowWiderThanTheGaugeCanGrowLaysOutFullyWithTheGaugeAtItsLargestSize)
{
    // Widened at once past what the gauge takes, then by steps past it, then
    // back: every step lays out every control, none reports, and the gauge
    // follows its anchors up to its largest size and back from it.
    struct Step {
        int Width, Height;
        int GaugeWidth;
    };
    // The gauge's expected width is the window's less 427, up to 4096: 4500 gives 4073 and 4400
    // gives 3973, while 5400 would give 4973 and is held at the limit.
    for (const Step& step : std::initializer_list<Step> {
             { 5000, 900, 4096 }, // its anchors ask for 4573
             { 627, 470, 200 },
             { 4500, 900, 4073 },
             { 5000, 900, 4096 },
             { 4400, 900, 3973 },
             { 627, 470, 200 },
             { 5400, 1200, 4096 },
             { 727, 520, 300 },
         }) {
        Form->Widget()->resize(step.Width, step.Height);
        SCOPED_TRACE(step.Width);
        // The streamed part is evaluated only when the check fails, and then the list has a first
        // message, so front() is not called on an empty list.
        EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
        Errors.Messages.clear();
        EXPECT_EQ(Form->ClientWidth(), step.Width);
        EXPECT_EQ(Form->Panel1->Width(), step.Width);
        EXPECT_EQ(Form->Panel1->Top(), step.Height - 164);
        EXPECT_EQ(Form->Panel1->Widget()->geometry(), QRect(0, step.Height - 164, step.Width, 164));
        // The distances come from the starting layout: 627 − 459 = 168 for the button and 627 −
        // 332 = 295 for the edit.
        EXPECT_EQ(Form->Button1->Left(), step.Width - 168);
        EXPECT_EQ(Form->Edit8->Left(), step.Width - 295);
        EXPECT_EQ(DemoGauge->Width(), step.GaugeWidth);
        EXPECT_EQ(DemoGauge->Height(), step.GaugeWidth);
        EXPECT_EQ(DemoGauge->Size(), step.GaugeWidth);
        EXPECT_EQ(DemoGauge->Widget()->size(), QSize(step.GaugeWidth, step.GaugeWidth));
    }
}

// Samples single pixels of a grab of the whole form instead of comparing images, so only the
// places that tell the shapes, frames and needle apart are tied down. Nothing has been run before
// the grab: it shows the start positions.
TEST_F(DemoTest, ScreenshotShowsTheFourShapesAndTheirStartPositions)
{
    QImage const shot = Form->Widget()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(627, 470));
    // The gauges' places are relative to the panel, whose top is at 306 in the window, so that is
    // added to reach a pixel of the grab.
    auto pixel = [&](TControl* gauge, int x, int y) {
        return static_cast<TColor>(ColorToRGB(static_cast<TColor>(shot.pixel(gauge->Left() + x, 306 + gauge->Top() + y) & 0xFFFFFF)));
    };
    auto rgb = [](TColor color) { return static_cast<TColor>(ColorToRGB(color)); };
    // A TColor keeps red in its lowest byte, while a QImage pixel keeps blue there, so the
    // expected colour has its outer bytes swapped. 14286847 is 0xD9FFFF and becomes 0xFFFFD9.
    // ColorToRGB comes first, because a system colour such as clWindow is not itself a colour
    // value.
    auto bgr = [](TColor color) {
        auto const c = static_cast<std::uint32_t>(ColorToRGB(color));
        return static_cast<TColor>((c & 0xFF) << 16 | (c & 0xFF00) | c >> 16);
    };
    // P4's needle stands at the end of its scale: its tip, 51 pixels from the
    // pivot at 45° below right, is black.
    EXPECT_EQ(pixel(Form->P4, 70 + 36, 70 + 36), bgr(clBlack));
    // P2's corners outside the circle keep clWindow, not the panel's colour.
    EXPECT_EQ(pixel(Form->P2, 1, 1), bgr(clWindow));
    // If these two colours were equal, the corner check above could not tell the window's colour
    // from the panel's.
    EXPECT_NE(rgb(clWindow), rgb(clBtnFace));
    EXPECT_EQ(pixel(Form->P2, 85, 55), bgr(14286847)); // the pale yellow scale
    // P3 is horizontal: below its scale area lies the black outer frame.
    EXPECT_EQ(pixel(Form->P3, 70, 120), bgr(clBlack));
    EXPECT_EQ(pixel(Form->P3, 110, 70), bgr(clWhite));
    // P1 is a quarter dial in a rectangle: frames to the corner.
    EXPECT_EQ(pixel(Form->P1, 0, 0), bgr(clBlack));
    EXPECT_EQ(pixel(Form->P1, 5, 5), bgr(clGray));
    // P4's frames swap colours: grey outside, black inside.
    EXPECT_EQ(pixel(Form->P4, 1, 1), bgr(clGray));
    EXPECT_EQ(pixel(Form->P4, 5, 5), bgr(clBlack));
}

// ShowException does not return until its box is closed, so the box is read and closed by a
// callback that runs inside the box's own event loop.
TEST_F(DemoTest, ErrorsAreShownInAStopBoxWhileTimersKeepTicking)
{
    SetProgramPath("/usr/bin/Velmor-Demo");
    // A zero-interval timer ticks on every pass of the event loop, so the
    // box's own loop shows whether timers run while it is open.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Runs before the box is up as well, and then queues itself again for the next pass. It goes
    // on only when the box is the active modal widget and the ticker has fired three times.
    std::function<void()> inspect = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || ticks < 3) {
            QTimer::singleShot(0, inspect);
            return;
        }
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // Ends the box's event loop, which lets ShowException return to the test.
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, inspect);
    TApplication::ShowException("'x' is not a valid integer value");
    // The caption is the program's file name without its folder, with the first letter kept large
    // and the rest made small: "Velmor-Demo" becomes "Velmor-demo". The text gains a full stop.
    EXPECT_EQ(caption, "Velmor-demo");
    EXPECT_EQ(text, "'x' is not a valid integer value.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_GE(ticks, 3);
}

// Long words without spaces cannot wrap by themselves, and very long messages do not fit at all.
// Each row checks that the text fits its label and the box fits the screen, then whether the
// message is shown whole or shortened with the full text as details.
TEST_F(DemoTest, ALongMessageWrapsOrIsShortenedAndTheBoxStaysOnTheScreen)
{
    struct Case {
        const char* Name;
        QString Message;
        bool Whole;
    };
    // A letter and a combining accent: two QChars for one visible character. 200 repeats make 400
    // QChars, the same count as the entry of 400 letters.
    QString const combining = QString::fromUtf8("e\u0301");
    for (const Case& c : std::initializer_list<Case> {
             { "a long entry", "'" + QString(400, 'x') + "' is not a valid integer value", true },
             { "a long entry of combining marks", "'" + combining.repeated(200) + "' is not a valid integer value", true },
             { "many words", QString("ab ").repeated(150) + "end", true },
             { "a long number", "'" + QString("1234567890").repeated(100) + "' is not a valid floating point value", false },
             { "a huge entry", "'" + QString(100000, '7') + "' is not a valid integer value", false },
         }) {
        SCOPED_TRACE(c.Name);
        QString shown, details;
        QRect box, boxWithDetails, screen;
        // Starts as true, so the test fails if the callback never measures the label.
        bool cut = true;
        QString const text = QString::fromStdString(ErrorReportText(c.Message.toStdString()));
        std::function<void()> inspect = [&] {
            auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (message == nullptr) {
                QTimer::singleShot(0, inspect);
                return;
            }
            // This is the object name Qt gives the label holding a message box's text.
            auto* label = message->findChild<QLabel*>("qt_msgbox_label");
            shown = message->text();
            box = message->frameGeometry();
            screen = message->screen()->availableGeometry();
            QRect const room = label->contentsRect();
            // The space the wrapped text needs within the label's width. If it reaches outside the
            // label's contents, part of the text is cut off.
            QRect const needed = label->fontMetrics().boundingRect(room, Qt::TextWordWrap | int(label->alignment()), label->text());
            cut = !room.contains(needed);
            details = message->detailedText();
            // The details shown, the box still fits the screen.
            for (QAbstractButton* button : message->findChildren<QAbstractButton*>()) {
                // The button that opens the details has the action role. A box without details has
                // no such button, and its geometry is then simply measured a second time.
                if (message->buttonRole(button) == QMessageBox::ActionRole)
                    button->click();
            }
            QCoreApplication::sendPostedEvents();
            boxWithDetails = message->frameGeometry();
            message->button(QMessageBox::Ok)->click();
        };
        QTimer::singleShot(0, inspect);
        TApplication::ShowException(c.Message.toStdString());
        EXPECT_FALSE(cut);
        EXPECT_TRUE(screen.contains(box)) << box.width() << " x " << box.height();
        // U+200B is a zero-width space, a place where a line may break without a visible mark.
        // Those in the shown text are taken out before it is compared with the message.
        QString const visible = QString(shown).remove(QChar(0x200B));
        if (c.Whole) {
            EXPECT_EQ(visible, text);
            EXPECT_EQ(details, "");
        } else {
            // The whole message, under the box's details.
            EXPECT_EQ(details, text);
            EXPECT_TRUE(screen.contains(boxWithDetails)) << boxWithDetails.width() << " x " << boxWithDetails.height();
            // A taller box proves that the details were really open when the fit on the screen was
            // measured.
            EXPECT_GT(boxWithDetails.height(), box.height());
            // A shortened message keeps 300 QChars from each end with one ellipsis, U+2026,
            // between them: 300 + 1 + 300 = 601.
            EXPECT_LE(visible.size(), 601);
            EXPECT_EQ(visible.left(300), text.left(300));
            EXPECT_EQ(visible.right(300), text.right(300));
            EXPECT_TRUE(visible.contains(QChar(0x2026)));
        }
    }
}

// Registering fonts changes the whole process, so the test takes the font's face and width before,
// after and once more when the fonts are removed. The last step leaves later tests with the
// substitute they measure by.
TEST(FormFaces, TheApplicationRegistersWinesTahomaInPlaceOfTheSubstitute)
{
    QString const folder = QString::fromUtf8(TApplication::WineFontFolder);
    ASSERT_TRUE(QFile::exists(folder + "/tahoma.ttf")) << "the fonts-wine package is missing";
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    TFont bold;
    bold.Assign(font);
    bold.SetStyle(fsBold);
    // QFontInfo tells which font was actually matched, where the QFont would only repeat the name
    // asked for.
    auto face = [](const TFont& f) { return QFontInfo(ToQFont(f)).family() + " " + QFontInfo(ToQFont(f)).styleName(); };
    auto width = [](const TFont& f) { return QFontMetricsF(ToQFont(f)).horizontalAdvance("Animation"); };
    // An application object alone, as a Qt program using the library has,
    // registers nothing.
    {
        TApplication application;
        EXPECT_NE(QFontInfo(ToQFont(font)).family(), "Tahoma");
    }
    QString const substitute = face(font);
    double const substituteWidth = width(font);

    // A folder that does not exist registers nothing and leaves the match as it was. The real
    // folder then returns 2, and both a regular and a bold Tahoma are found.
    EXPECT_EQ(TApplication::RegisterFormFaces("no-such-folder"), 0);
    EXPECT_EQ(face(font), substitute);
    EXPECT_EQ(TApplication::RegisterFormFaces(TApplication::WineFontFolder), 2);
    EXPECT_EQ(face(font), "Tahoma Regular");
    EXPECT_EQ(face(bold), "Tahoma Bold");
    EXPECT_LT(width(font), substituteWidth);
    // Undoes the registration for the process; the check after it confirms that the substitute is
    // back.
    QFontDatabase::removeAllApplicationFonts();
    EXPECT_EQ(face(font), substitute);
}

// Runs the built program as its own process, so argument parsing, exit codes and the saved file
// are checked from outside. A good call ends with 0, a refused one with 2.
TEST(DemoProgram, SavesAScreenshotOfItsWindowAndRejectsOtherArguments)
{
    QTemporaryDir directory;
    QString const file = directory.filePath("demo.png");
    QProcess process;
    process.start(QStringLiteral(VELMOR_DEMO_PATH), { "--screenshot", file, "--after", "0" });
    // False if the program does not start or runs for more than 60 seconds, so a hanging window
    // fails the test instead of blocking it.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QImage(file).size(), QSize(627, 470));

    // Three different refusals: an unknown option, a delay that is no number, and a delay without
    // a screenshot to go with it.
    for (const QStringList& arguments : { QStringList { "--frobnicate" }, QStringList { "--screenshot", file, "--after", "soon" },
             QStringList { "--after", "10" } }) {
        process.start(QStringLiteral(VELMOR_DEMO_PATH), arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
    }
}
