/*
 * Builds the components of a form from a parsed description, and registers the standard classes
 * under the names descriptions use. Loading goes depth first: each component is created, named,
 * given its parent and bound to its field before its values are assigned and its children made.
 * The list of components made so far serves both to end their loading in order and to free them
 * when a load fails. Errors met on the way are raised as EFormError with the line of the object or
 * assignment concerned. The classes a description names must be registered before it is loaded.
 */
#include "classlib/forms/FormLoader.h"

#include "classlib/components/ClassRegistry.h"
#include "classlib/forms/PropertyText.h"
#include "classlib/components/Timer.h"
#include "classlib/controls/Button.h"
#include "classlib/controls/CheckBox.h"
#include "classlib/controls/ComboBox.h"
#include "classlib/controls/Edit.h"
#include "classlib/controls/FontDialog.h"
#include "classlib/controls/Label.h"
#include "classlib/controls/Panel.h"
#include "classlib/forms/Form.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace classlib {

namespace {

// Serves a single load: the names and components it gathers are not reset for another.
class TFormLoader {
public:
    TFormLoader(TForm& form, std::string_view source) : m_form(form), m_source(source) { }

    void Load(const TFormObject& description, std::string_view className)
    {
        if (description.ClassName != className)
            Fail(description.Line, "the description is of " + description.ClassName + ", not " + std::string(className));
        // Components the form already has, made in its constructor for instance, take part in the
        // check for duplicate names.
        for (int i = 0; i < m_form.ComponentCount(); ++i)
            m_names.insert(m_form.Components(i)->Name());
        m_form.SetName(description.Name);
        m_form.BeginLoading();
        try {
            Assign(m_form, description);
            for (const TFormObject& child : description.Children)
                Create(child, &m_form);
            // Throws at the first such field, so a form class can rely on its registered fields
            // being filled once loading succeeds.
            for (const std::string& field : m_form.UnboundFields())
                Fail(description.Line, "the description has no component " + field);
        } catch (...) {
            FreeComponents();
            throw;
        }
        // Parents end loading before their children, as they were created first. The form comes
        // last, when its components have all finished.
        for (TComponent* component : m_loading)
            component->EndLoading();
        m_form.EndLoading();
    }

private:
    [[noreturn]] void Fail(int line, const std::string& message) const
    {
        throw EFormError(std::string(m_source) + ", line " + std::to_string(line) + ": " + message);
    }

    // A load that fails frees the components it made, the last first, so
    // that children go before their parents, and empties the fields they
    // filled; the form keeps the values assigned to it.
    void FreeComponents()
    {
        // Fields are emptied before the components are deleted, so none is left pointing at a
        // freed one.
        for (const std::string& name : m_boundFields)
            m_form.BindField(name, nullptr);
        while (!m_loading.empty()) {
            delete m_loading.back();
            m_loading.pop_back();
        }
    }

    void Create(const TFormObject& description, TWinControl* parent)
    {
        TComponent* component = nullptr;
        try {
            // The form owns every component, however deep it is nested; only the parent differs.
            // Names are therefore checked across the whole form, not per container. The try block
            // covers this call alone, so errors from children, which already carry their line, are
            // not wrapped a second time.
            component = CreateComponent(description.ClassName, &m_form);
        } catch (const Exception& error) {
            // An unknown class, or a constructor that found no resources.
            Fail(description.Line, error.Message());
        }
        // Listed at once, so that any failure below frees this component too.
        m_loading.push_back(component);
        // The names of the form's components, kept in a set: a search of
        // the form's list for each new one would make loading quadratic.
        if (m_names.contains(description.Name))
            Fail(description.Line, "a second component named " + description.Name);
        component->SetName(description.Name);
        m_names.insert(description.Name);
        component->BeginLoading();
        // Placed first: a gauge's setters draw on the screen.
        auto* control = dynamic_cast<TControl*>(component);
        // A component that is not a control, such as a timer, gets no parent.
        if (control != nullptr && parent != nullptr)
            control->SetParent(parent);
        // A component without a field is fine; a field of another class is not.
        if (m_form.HasField(description.Name))
            m_boundFields.push_back(description.Name);
        // BindField returns false both when there is no such field and when the class does not
        // fit; HasField tells the two apart.
        if (!m_form.BindField(description.Name, component) && m_form.HasField(description.Name))
            Fail(description.Line, description.Name + " is a " + description.ClassName + ", which its field cannot hold");
        Assign(*component, description);
        // A Name assignment renames the component.
        if (component->Name() != description.Name) {
            // Erases by iterator to remove a single entry; erasing by value would drop every equal
            // name.
            m_names.erase(m_names.find(description.Name));
            m_names.insert(component->Name());
        }
        auto* container = dynamic_cast<TWinControl*>(component);
        for (const TFormObject& child : description.Children) {
            // Tested per child, so a component that cannot hold others is fine while it has none,
            // and the error names the child's line.
            if (container == nullptr || !container->AcceptsControls())
                Fail(child.Line, description.Name + " (" + description.ClassName + ") cannot contain components");
            Create(child, container);
        }
    }

    void Assign(TComponent& component, const TFormObject& description)
    {
        for (const TFormAssignment& assignment : description.Assignments) {
            // Events are tried before properties. The handler's name must be written without
            // quotes, OnCreate = FormCreate, and be registered with the form already.
            if (const TEventInfo* event = FindEvent(component, assignment.Path)) {
                if (assignment.Value.Kind != TFormValue::Name)
                    Fail(assignment.Line, assignment.Path + " takes a handler name");
                const TNotifyEvent* handler = m_form.FindHandler(assignment.Value.Text);
                if (handler == nullptr)
                    Fail(assignment.Line, "unknown handler " + assignment.Value.Text + " for " + description.Name + "." + assignment.Path);
                event->Bind(component, *handler);
                continue;
            }
            // Finding, converting and setting each have their own try block, because each failure
            // needs a different message. The value is set on the object that FindProperty
            // returned, which for a path like Font.Height need not be the component itself.
            TPropertyTarget target {};
            try {
                target = FindProperty(component, assignment.Path);
            } catch (const EPropertyError&) {
                Fail(assignment.Line, "unknown property " + assignment.Path + " of " + description.ClassName);
            }
            TPropertyValue value;
            try {
                value = Convert(*target.Info, assignment.Value);
            } catch (const EPropertyError& error) {
                Fail(assignment.Line, error.Message());
            }
            try {
                target.Info->Set(*target.Object, value);
            } catch (const Exception& error) {
                // A value the setter refuses, such as a scale that divides by zero.
                Fail(assignment.Line, description.Name + "." + assignment.Path + ": " + error.Message());
            }
        }
    }

    TPropertyValue Convert(const TPropertyInfo& info, const TFormValue& value) const
    {
        // Never returns; the declared return type only lets it stand as a branch of the
        // conditional expressions below.
        auto wrong = [&](const char* expected) -> TPropertyValue {
            throw EPropertyError("property " + std::string(info.Name) + " takes " + expected);
        };
        switch (info.Kind) {
        case TPropertyKind::String:
            return value.Kind == TFormValue::String ? TPropertyValue { value.Text } : wrong("a string");
        case TPropertyKind::StringList:
            return value.Kind == TFormValue::List ? TPropertyValue { value.Items } : wrong("a list of strings");
        case TPropertyKind::Set: {
            if (value.Kind != TFormValue::Set)
                return wrong("a set");
            // The names are joined into text such as "[akTop,akRight]", so that sets go through
            // the same conversion as other values. A size above 1 means an element already follows
            // the bracket and a comma is due.
            std::string text = "[";
            for (const std::string& item : value.Items)
                text += (text.size() > 1 ? "," : "") + item;
            return ParsePropertyValue(info, text + "]");
        }
        case TPropertyKind::Records:
            if (value.Kind == TFormValue::Records)
                return ParsePropertyValue(info, value.Text);
            // The parser reads "()" as an empty list, since no inner '(' marks it as records. Here
            // it stands for no records; a list with strings in it is refused.
            return value.Kind == TFormValue::List && value.Items.empty() ? TPropertyValue { TRecords {} }
                                                                          : wrong("records such as ((40, 50, clRed))");
        case TPropertyKind::Object:
            return wrong("its sub-properties");
        default:
            // The remaining kinds take a bare number or name, so a quoted "true" is refused for a
            // Boolean.
            if (value.Kind != TFormValue::Number && value.Kind != TFormValue::Name)
                return wrong(info.Kind == TPropertyKind::Boolean ? "true or false" : "a number or a name");
            return ParsePropertyValue(info, value.Text);
        }
    }

    TForm& m_form;
    std::string_view m_source;
    // The components made, in order.
    std::vector<TComponent*> m_loading;
    // A multiset, because components the form already had may share a name, an empty one for
    // instance.
    std::unordered_multiset<std::string> m_names;
    std::vector<std::string> m_boundFields;
};

}

void LoadForm(TForm& form, const TFormObject& description, std::string_view source, std::string_view className)
{
    TFormLoader(form, source).Load(description, className);
}

// The form's own class is not needed here: LoadForm fills a form that already exists and only
// compares its class name.
void RegisterStandardClasses()
{
    RegisterClass<TButton>("TButton");
    RegisterClass<TCheckBox>("TCheckBox");
    RegisterClass<TComboBox>("TComboBox");
    RegisterClass<TEdit>("TEdit");
    RegisterClass<TFontDialog>("TFontDialog");
    RegisterClass<TLabel>("TLabel");
    RegisterClass<TPanel>("TPanel");
    RegisterClass<TTimer>("TTimer");
}

}
