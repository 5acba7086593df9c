#include "classlib/controls/WinControl.h"

#include "classlib/qt/ControlWidget.h"

#include <QPainter>

namespace classlib {

TWinControl::TWinControl(TComponent* owner) : TWinControl(owner, std::make_unique<TControlWidget>(*this)) { }

TWinControl::TWinControl(TComponent* owner, std::unique_ptr<QWidget> widget) : TControl(owner, std::move(widget)) { }

TWinControl::~TWinControl()
{
    // Children go before this control's widget, which Qt would otherwise
    // take their widgets down with.
    while (!m_controls.empty())
        delete m_controls.back();
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    int const growX = width - Width();
    int const growY = height - Height();
    TControl::SetBounds(left, top, width, height);
    if (growX == 0 && growY == 0)
        return;
    for (TControl* child : std::vector<TControl*>(m_controls)) {
        if (child->Align() != alNone)
            continue;
        TAnchors const anchors = child->Anchors();
        int childLeft = child->Left(), childTop = child->Top();
        int childWidth = child->Width(), childHeight = child->Height();
        if ((anchors & akRight) != 0) {
            if ((anchors & akLeft) != 0)
                childWidth += growX;
            else
                childLeft += growX;
        }
        if ((anchors & akBottom) != 0) {
            if ((anchors & akTop) != 0)
                childHeight += growY;
            else
                childTop += growY;
        }
        child->SetBounds(childLeft, childTop, childWidth, childHeight);
    }
    Realign();
}

void TWinControl::Realign()
{
    TRect area = ClientRect();
    for (TAlign const pass : { alTop, alBottom, alLeft, alRight, alClient }) {
        for (TControl* child : std::vector<TControl*>(m_controls)) {
            if (child->Align() != pass)
                continue;
            switch (pass) {
            case alTop:
                child->SetBounds(area.Left, area.Top, area.Width(), child->Height());
                area.Top += child->Height();
                break;
            case alBottom:
                child->SetBounds(area.Left, area.Bottom - child->Height(), area.Width(), child->Height());
                area.Bottom -= child->Height();
                break;
            case alLeft:
                child->SetBounds(area.Left, area.Top, child->Width(), area.Height());
                area.Left += child->Width();
                break;
            case alRight:
                child->SetBounds(area.Right - child->Width(), area.Top, child->Width(), area.Height());
                area.Right -= child->Width();
                break;
            case alClient:
                child->SetBounds(area.Left, area.Top, area.Width(), area.Height());
                break;
            case alNone:
                break;
            }
        }
    }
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
    painter.fillRect(0, 0, Width(), Height(), QColor::fromRgb(ColorToPixel(Color())));
}

}
