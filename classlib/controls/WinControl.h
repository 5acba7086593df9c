// A control that contains others. Its children are placed on it, take its
// colour when they follow their parent's, move or stretch with its edges by
// their anchors, and are destroyed with it.
#pragma once

#include "classlib/controls/Control.h"

#include <vector>

namespace classlib {

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    TControl* Controls(int index) const { return m_controls.at(static_cast<std::size_t>(index)); }

    // Children anchored to the right or bottom edge follow a change of size;
    // aligned children are laid out again.
    void SetBounds(int left, int top, int width, int height) override;
    // The control's place in its form's focus chain; -1, the default, leaves
    // it out of the ordered part of the chain.
    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int order) { m_tabOrder = order; }

    // Whether a form description may place components on this control.
    virtual bool AcceptsControls() const { return true; }
    // Places the aligned children along the edges, in the order top,
    // bottom, left, right, then the rest of the client area.
    void Realign();

    void PaintWidget(QPainter& painter) override;

protected:
    TWinControl(TComponent* owner, std::unique_ptr<QWidget> widget);
    void ColorChanged() override;
    void ApplyFont() override;

private:
    friend class TControl;
    std::vector<TControl*> m_controls;
    int m_tabOrder = -1;
};

}
