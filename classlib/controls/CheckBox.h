// A check box. OnClick runs whenever the checked state actually changes,
// by the user or by code.
#pragma once

#include "classlib/controls/WidgetControl.h"

#include <string>

class QCheckBox;

namespace classlib {

class TCheckBox : public TWidgetControl {
public:
    explicit TCheckBox(TComponent* owner);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Checked() const;
    void SetChecked(bool checked);
    // taLeftJustify puts the caption to the left of the box.
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

    TNotifyEvent OnClick;

    std::span<const TPropertyInfo> Properties() const override;
    std::span<const TEventInfo> Events() const override;

    QCheckBox* CheckBoxWidget() const;

protected:
    void ApplyFont() override;
    void Loaded() override;

private:
    // A caption to the left of the box that does not fit widens the control
    // to the left, keeping its right edge, so the caption stays readable.
    void FitCaption();

    TAlignment m_alignment = taRightJustify;
};

}
