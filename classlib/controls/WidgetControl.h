// The base of the standard controls: a control shown by one of Qt's own
// widgets (an edit field, a button ...). It shows its font on the widget
// and has a place in the tab order of its form.
#pragma once

#include "classlib/controls/WinControl.h"

#include <string_view>

namespace classlib {

class TWidgetControl : public TWinControl {
public:
    // Qt's standard widgets hold no other controls.
    bool AcceptsControls() const override { return false; }

    std::span<const TPropertyInfo> Properties() const override;

protected:
    TWidgetControl(TComponent* owner, std::unique_ptr<QWidget> widget);
    void ApplyFont() override;
    void PaintWidget(QPainter&) override { }
};

// The text alignment of labels and check boxes.
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
inline constexpr std::string_view AlignmentNames[] = { "taLeftJustify", "taRightJustify", "taCenter" };

}
