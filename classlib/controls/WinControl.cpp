/*
 * Lays out child controls inside their parent and hands font and colour changes down to them. A
 * change of size runs two passes: LayOut moves the unaligned children by their anchors, then
 * RealignChildren docks the aligned ones along the edges. Both go through Place, which calls the
 * child's SetBounds, so a child that is itself a container lays out its own children in turn. One
 * firstError travels through both passes and is rethrown at the end, so a failing child does not
 * keep its siblings from being placed.
 */
#include "classlib/controls/WinControl.h"

#include "classlib/qt/ControlWidget.h"
#include "classlib/runtime/Exceptions.h"

#include <QPainter>

#include <algorithm>

namespace classlib {

TWinControl::TWinControl(TComponent* owner) : TWinControl(owner, TControlWidget::Create(*this)) { }

TWinControl::TWinControl(TComponent* owner, std::unique_ptr<QWidget> widget) : TControl(owner, std::move(widget))
{
    m_windowed = true;
}

// Each delete has to take the child out of m_controls, or the loop would not end.
TWinControl::~TWinControl()
{
    // Children go before this control's widget, which Qt would otherwise
    // take their widgets down with.
    while (!m_controls.empty())
        delete m_controls.back();
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // Compared before the base class stores the new size; a mere move leaves the children alone,
    // as their bounds are relative to this control.
    bool const resized = width != Width() || height != Height();
    TControl::SetBounds(left, top, width, height);
    if (!resized)
        return;
    std::exception_ptr firstError;
    LayOut(firstError);
    RealignChildren(firstError);
    if (firstError)
        std::rethrow_exception(firstError);
}

void TWinControl::Realign()
{
    std::exception_ptr firstError;
    RealignChildren(firstError);
    if (firstError)
        std::rethrow_exception(firstError);
}

// Coordinates come in as long long so that the sums made by the callers cannot overflow an int;
// they are capped and saturated only here. Neither handler lets an exception out of SetBounds, so
// m_anchoring is always cleared again.
void TWinControl::Place(TControl& child, long long left, long long top, long long width, long long height, bool anchoring,
    std::exception_ptr& firstError)
{
    child.m_anchoring = anchoring;
    width = std::min<long long>(width, child.MaxLayoutWidth());
    height = std::min<long long>(height, child.MaxLayoutHeight());
    try {
        child.SetBounds(SaturatedInt(left), SaturatedInt(top), SaturatedInt(width), SaturatedInt(height));
    } catch (const EArgumentOutOfRange&) {
        // The child refuses these bounds and has kept its own.
    } catch (...) {
        if (!firstError)
            firstError = std::current_exception();
    }
    child.m_anchoring = false;
}

void TWinControl::LayOut(std::exception_ptr& firstError)
{
    // From the margins rather than by the change of size, so that a child
    // that refused a size follows again once the parent is back in its
    // range.
    long long const parentWidth = Width(), parentHeight = Height();
    // A copy, as SetBounds runs the child's own code, and a change to m_controls would invalidate
    // the iteration.
    for (TControl* child : std::vector<TControl*>(m_controls)) {
        if (child->Align() != alNone)
            continue;
        TAnchors const anchors = child->Anchors();
        long long left = child->Left(), top = child->Top();
        long long width = child->Width(), height = child->Height();
        // In a parent 300 wide with a right margin of 20, a child at left 30 anchored to both
        // sides becomes 250 wide; one 80 wide anchored only to the right moves to left 220 - 20 =
        // 200.
        if ((anchors & akRight) != 0) {
            if ((anchors & akLeft) != 0)
                width = parentWidth - child->m_rightMargin - left;
            else
                left = parentWidth - child->m_rightMargin - width;
        }
        if ((anchors & akBottom) != 0) {
            if ((anchors & akTop) != 0)
                height = parentHeight - child->m_bottomMargin - top;
            else
                top = parentHeight - child->m_bottomMargin - height;
        }
        Place(*child, left, top, width, height, true, firstError);
    }
}

// Each docked child takes its strip from the area left for the next. In a 200 × 100 parent, an
// alTop child 20 high and an alLeft child 50 wide leave the alClient child 150 × 80 at (50, 20).
void TWinControl::RealignChildren(std::exception_ptr& firstError)
{
    long long areaLeft = 0, areaTop = 0, areaRight = Width(), areaBottom = Height();
    for (TAlign const pass : { alTop, alBottom, alLeft, alRight, alClient }) {
        for (TControl* child : std::vector<TControl*>(m_controls)) {
            if (child->Align() != pass)
                continue;
            switch (pass) {
            case alTop:
                Place(*child, areaLeft, areaTop, areaRight - areaLeft, child->Height(), false, firstError);
                // Read back after Place, so that a child that refused or was capped takes up the
                // height it really has.
                areaTop += child->Height();
                break;
            case alBottom:
                Place(*child, areaLeft, areaBottom - child->Height(), areaRight - areaLeft, child->Height(), false, firstError);
                areaBottom -= child->Height();
                break;
            case alLeft:
                Place(*child, areaLeft, areaTop, child->Width(), areaBottom - areaTop, false, firstError);
                areaLeft += child->Width();
                break;
            case alRight:
                Place(*child, areaRight - child->Width(), areaTop, child->Width(), areaBottom - areaTop, false, firstError);
                areaRight -= child->Width();
                break;
            // The area is not reduced here, so several alClient children get the same bounds and
            // overlap.
            case alClient:
                Place(*child, areaLeft, areaTop, areaRight - areaLeft, areaBottom - areaTop, false, firstError);
                break;
            case alNone:
                break;
            }
        }
    }
}

QWidget* TWinControl::LowestWindowedWidget() const
{
    // Windowed children lie in the order they were placed, so the first
    // placed is the lowest.
    for (TControl* child : m_controls) {
        if (child->m_windowed && child->Widget() != nullptr && child->Widget()->parentWidget() == Widget())
            return child->Widget();
    }
    return nullptr;
}

void TWinControl::ApplyFont()
{
    for (TControl* child : m_controls)
        child->TakeParentFont();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* child : m_controls)
        child->TakeParentColor();
}

void TWinControl::PaintWidget(QPainter& painter)
{
    painter.fillRect(Widget()->rect(), QColor::fromRgb(ColorToPixel(Color())));
}

}
