// A push button; OnClick runs when the user presses it: a click, or Space,
// Enter or the keypad's Enter while it has the focus.
#pragma once

#include "classlib/controls/WidgetControl.h"

#include <string>

class QPushButton;

namespace classlib {

class TButton : public TWidgetControl {
public:
    explicit TButton(TComponent* owner);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // Presses the button, as a click does.
    void Click();

    TNotifyEvent OnClick;

    std::span<const TPropertyInfo> Properties() const override;
    std::span<const TEventInfo> Events() const override;

    QPushButton* PushButton() const;
};

}
