// Fuzz target: the form reader. Any text must end in a description or in an
// EFormError whose message names the source and a line of the text; nothing
// else may come out (no other exception, no crash, no hang). A description
// that parses, and is small enough, is then loaded into a form with the
// standard classes and TVelmor registered, under the same rule.

#include "fuzz/FuzzSupport.h"

#include "classlib/forms/Form.h"
#include "classlib/forms/FormDescription.h"
#include "classlib/forms/FormLoader.h"
#include "gauge/Velmor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Source = "Fuzz.form";

// Loading is tried only for descriptions within these bounds, so that one
// input stays quick: gauges up to 600 pixels (MaxSize is 4096, but a gauge
// that large takes far longer than a fuzz iteration should) and a few dozen
// components. A gauge's side changes through Size alone while it loads;
// other sides cost nothing until shown and are left free. Larger
// descriptions are still parsed.
constexpr double MaxLoadedSize = 600;
constexpr int MaxLoadedComponents = 48;

// A form whose handlers a description may bind: the demo form's names.
class TFuzzForm : public classlib::TForm {
public:
    TFuzzForm() : TForm(nullptr)
    {
        for (const char* name : { "FormCreate", "Button1Click", "Button2Click", "Button3Click", "Button4Click",
                 "Button5Click", "Button6Click", "Button7Click", "Button8Click", "Button9Click", "CheckBox1Click",
                 "ComboBox1Change", "Timer1Timer", "Timer2Timer" })
            RegisterHandler(name, [](classlib::TComponent*) { });
    }
};

int LineCount(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

void RequireLine(int line, int lines, const std::string& what)
{
    if (line < 1 || line > lines)
        fuzz::Finding(what + " names line " + std::to_string(line) + " of a text of " + std::to_string(lines) + " lines");
}

// "Fuzz.form, line N: ..." with N a line of the text.
void CheckFormError(const classlib::EFormError& error, int lines)
{
    std::string_view message = error.Message();
    std::string const prefix = std::string(Source) + ", line ";
    if (!message.starts_with(prefix))
        fuzz::Finding("EFormError without the source and line: " + error.Message());
    message.remove_prefix(prefix.size());
    int line = 0;
    std::size_t digits = 0;
    while (digits < message.size() && digits < 10 && message[digits] >= '0' && message[digits] <= '9')
        line = line * 10 + (message[digits++] - '0');
    if (digits == 0 || !message.substr(digits).starts_with(": "))
        fuzz::Finding("EFormError without a line number: " + error.Message());
    RequireLine(line, lines, "EFormError \"" + error.Message() + "\"");
}

locale_t CLocale()
{
    static locale_t const locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// Counts the components and tells whether any Size asked for lies beyond
// MaxLoadedSize and within MaxSize; checks the lines the parser recorded on the way.
void Measure(const classlib::TFormObject& object, int lines, int& components, bool& tooLarge)
{
    RequireLine(object.Line, lines, "the object " + object.Name);
    ++components;
    for (const classlib::TFormAssignment& assignment : object.Assignments) {
        RequireLine(assignment.Line, lines, "the assignment to " + assignment.Path);
        if (assignment.Path != "Size" || assignment.Value.Kind != classlib::TFormValue::Number)
            continue;
        double const size = strtod_l(assignment.Value.Text.c_str(), nullptr, CLocale());
        if (size > MaxLoadedSize && size <= gauge::TVelmor::MaxSize)
            tooLarge = true;
    }
    for (const classlib::TFormObject& child : object.Children)
        Measure(child, lines, components, tooLarge);
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartApplication(argc, argv);
    classlib::RegisterStandardClasses();
    gauge::RegisterVelmor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<const char*>(data), size);
    int const lines = LineCount(text);

    classlib::TFormObject description;
    try {
        description = classlib::ParseFormDescription(text, Source);
    } catch (const classlib::EFormError& error) {
        CheckFormError(error, lines);
        return 0;
    } catch (...) {
        fuzz::RequireProjectException(std::current_exception());
        fuzz::Finding("ParseFormDescription raised a class library exception other than EFormError");
    }

    int components = 0;
    bool tooLarge = false;
    Measure(description, lines, components, tooLarge);
    if (tooLarge || components > MaxLoadedComponents)
        return 0;
    try {
        TFuzzForm form;
        classlib::LoadForm(form, description, Source, description.ClassName);
    } catch (const classlib::EFormError& error) {
        CheckFormError(error, lines);
    } catch (...) {
        fuzz::RequireProjectException(std::current_exception());
        fuzz::Finding("LoadForm raised a class library exception other than EFormError");
    }
    // What a component's platform callback handed to the error report.
    fuzz::RequireReportedException();
    return 0;
}
