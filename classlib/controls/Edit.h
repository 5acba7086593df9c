// A one-line text field.
#pragma once

#include "classlib/controls/WidgetControl.h"

#include <string>

class QLineEdit;

namespace classlib {

class TEdit : public TWidgetControl {
public:
    explicit TEdit(TComponent* owner);

    std::string Text() const;
    void SetText(const std::string& text);

    std::span<const TPropertyInfo> Properties() const override;

    // The control owns this widget, so callers must not delete it; null once a foreign Qt parent
    // destroyed it.
    QLineEdit* LineEdit() const;
};

}
