// A window, shown by a widget, so it needs a QApplication. A form class
// describes its components in a form description; loading it creates them,
// and then OnCreate runs. The form's handlers and component fields are made
// known by name before loading, so that the description can bind events and
// fill the fields.
#pragma once

#include "classlib/controls/WinControl.h"

#include <map>
#include <string>
#include <string_view>

namespace classlib {

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    int ClientWidth() const { return Width(); }
    void SetClientWidth(int width) { SetWidth(width); }
    int ClientHeight() const { return Height(); }
    void SetClientHeight(int height) { SetHeight(height); }

    void Show();

    TNotifyEvent OnCreate;

    // A handler of this form, by the name a description binds it with.
    void RegisterHandler(const std::string& name, TNotifyEvent handler);
    const TNotifyEvent* FindHandler(std::string_view name) const;
    // A field that loading fills with the component of that name.
    template <typename T>
    void RegisterField(const std::string& name, T*& field)
    {
        m_fields[name] = [&field](TComponent* component) {
            field = dynamic_cast<T*>(component);
            return field != nullptr;
        };
    }
    // Fills the field of that name; false when there is none or the
    // component is of another class.
    bool BindField(const std::string& name, TComponent* component);
    bool HasField(std::string_view name) const { return m_fields.contains(name); }
    // The registered fields that no component filled.
    std::vector<std::string> UnboundFields() const;

    std::span<const TPropertyInfo> Properties() const override;
    std::span<const TEventInfo> Events() const override;

    void WidgetResized(int width, int height) override;
    // Left and Top follow the window where the user or the window manager
    // moves it.
    void WidgetMoved(int left, int top) override;

protected:
    // Loads the description (of the class className) and runs OnCreate.
    // Raises EFormError naming the line of a malformed description.
    void LoadDescription(std::string_view text, std::string_view source, std::string_view className);
    void Loaded() override;
    void ApplyFont() override;
    // A window is placed by its frame: Left and Top are the corner of its
    // title bar and border, as the platform places a form, and its client
    // area is Width × Height.
    void ApplyWidgetGeometry() override;

private:
    // Orders the focus chain of the form's controls by their TabOrder.
    void ApplyTabOrder();

    std::map<std::string, TNotifyEvent, std::less<>> m_handlers;
    std::map<std::string, std::function<bool(TComponent*)>, std::less<>> m_fields;
    std::map<std::string, bool, std::less<>> m_bound;
    // Where the window was last placed by the form or seen by the window
    // system; the form moves it only when Left or Top is set elsewhere.
    int m_windowLeft = 0, m_windowTop = 0;
    bool m_windowPlaced = false;
};

}
