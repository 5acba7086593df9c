// A control that contains others. Its children are placed on it, take its
// colour when they follow their parent's, move or stretch with its edges by
// their anchors, and are destroyed with it.
//
// A layout (the anchors' pass after a change of size, and Realign) always
// places every child, at most MaxLayoutWidth × MaxLayoutHeight of its own
// (see Control.h). A child that refuses the bounds it is given, by
// raising EArgumentOutOfRange from its Resize (a gauge beyond its largest
// size), keeps the bounds it had: that is the layout's rule, not an error,
// so resizing a window never reports one. Any other error of a child is
// raised once the whole layout is done, the first one only.
#pragma once

#include "classlib/controls/Control.h"

#include <exception>
#include <vector>

namespace classlib {

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    TControl* Controls(int index) const { return m_controls.at(static_cast<std::size_t>(index)); }

    // Children anchored to the right or bottom edge follow a change of size,
    // keeping their distances to those edges (saturating at the int range);
    // aligned children are laid out again.
    void SetBounds(int left, int top, int width, int height) override;
    // The control's place in its form's focus chain; -1, the default, leaves
    // it out of the ordered part of the chain.
    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int order) { m_tabOrder = order; }

    // Whether a form description may place components on this control.
    virtual bool AcceptsControls() const { return true; }
    // Places the aligned children along the edges, in the order top,
    // bottom, left, right, then the rest of the client area. Raises, once
    // all are placed, the first error of a child other than a refusal.
    void Realign();

    void PaintWidget(QPainter& painter) override;

protected:
    TWinControl(TComponent* owner, std::unique_ptr<QWidget> widget);
    void ColorChanged() override;
    void ApplyFont() override;

private:
    friend class TControl;
    // Gives a child its bounds in a layout: a refusal keeps its bounds, the
    // first other error is kept in firstError.
    static void Place(TControl& child, long long left, long long top, long long width, long long height, bool anchoring,
        std::exception_ptr& firstError);
    // The anchors' pass: each child not aligned keeps its margins to the
    // edges it is anchored to.
    void LayOut(std::exception_ptr& firstError);
    void RealignChildren(std::exception_ptr& firstError);
    // The widget of the lowest windowed child, beneath which graphic
    // children go; nullptr when there is none.
    QWidget* LowestWindowedWidget() const;

    std::vector<TControl*> m_controls;
    int m_tabOrder = -1;
};

}
