#include "classlib/controls/Control.h"

#include "classlib/components/Properties.h"
#include "classlib/controls/WinControl.h"

#include <QWidget>

#include <algorithm>

namespace classlib {

TControl::TControl(TComponent* owner, std::unique_ptr<QWidget> widget) : TComponent(owner), m_widget(widget.release())
{
    // The control alone owns its widget. Should a Qt parent that is not the
    // class library's destroy it first, the control lets go of it rather
    // than delete it twice, and shows nothing from then on.
    QObject::connect(m_widget, &QObject::destroyed, [this] { m_widget = nullptr; });
    m_widget->setGeometry(0, 0, 0, 0);
}

TControl::~TControl()
{
    if (m_parent != nullptr)
        std::erase(m_parent->m_controls, this);
    delete m_widget;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    if (m_widget != nullptr)
        m_widget->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    if (!Loading())
        Resize();
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    if (m_parent != nullptr)
        std::erase(m_parent->m_controls, this);
    m_parent = parent;
    if (m_widget != nullptr) {
        m_widget->setParent(parent != nullptr ? parent->Widget() : nullptr);
        m_widget->setGeometry(Left(), Top(), std::max(Width(), 0), std::max(Height(), 0));
    }
    if (parent != nullptr) {
        parent->m_controls.push_back(this);
        if (m_widget != nullptr)
            m_widget->setVisible(m_visible);
        if (!Loading()) {
            TakeParentColor();
            TakeParentFont();
        }
        parent->Realign();
    }
}

void TControl::SetAlign(TAlign align)
{
    m_align = align;
    if (m_parent != nullptr)
        m_parent->Realign();
}

void TControl::SetFont(const TFont& font)
{
    m_parentFont = false;
    m_font.Assign(font);
    ApplyFont();
}

void TControl::FontChanged()
{
    m_parentFont = false;
    ApplyFont();
}

void TControl::SetParentFont(bool parentFont)
{
    m_parentFont = parentFont;
    if (parentFont && !Loading())
        TakeParentFont();
}

void TControl::TakeParentFont()
{
    if (!m_parentFont || m_parent == nullptr)
        return;
    m_font.Assign(m_parent->Font());
    ApplyFont();
}

void TControl::ApplyFont() { }

void TControl::SetColor(TColor color)
{
    m_parentColor = false;
    if (color == m_color)
        return;
    m_color = color;
    ColorChanged();
}

void TControl::SetParentColor(bool parentColor)
{
    m_parentColor = parentColor;
    if (parentColor && !Loading())
        TakeParentColor();
}

void TControl::TakeParentColor()
{
    if (!m_parentColor || m_parent == nullptr || m_parent->Color() == m_color)
        return;
    m_color = m_parent->Color();
    ColorChanged();
}

void TControl::Loaded()
{
    TakeParentColor();
    TakeParentFont();
}

void TControl::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_widget != nullptr && (m_parent != nullptr || !visible))
        m_widget->setVisible(visible);
}

void TControl::Invalidate()
{
    if (m_widget != nullptr)
        m_widget->update();
}

void TControl::PaintWidget(QPainter&) { }

std::span<const TPropertyInfo> TControl::Properties() const
{
    static constexpr std::string_view anchorNames[] = { "akLeft", "akTop", "akRight", "akBottom" };
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TComponent::Properties(), {
        Published<&TControl::Left, &TControl::SetLeft>("Left", TPropertyKind::Integer),
        Published<&TControl::Top, &TControl::SetTop>("Top", TPropertyKind::Integer),
        Published<&TControl::Width, &TControl::SetWidth>("Width", TPropertyKind::Integer),
        Published<&TControl::Height, &TControl::SetHeight>("Height", TPropertyKind::Integer),
        Published<&TControl::Anchors, &TControl::SetAnchors>("Anchors", TPropertyKind::Set, anchorNames),
        Published<&TControl::Color, &TControl::SetColor>("Color", TPropertyKind::Color),
        Published<&TControl::ParentColor, &TControl::SetParentColor>("ParentColor", TPropertyKind::Boolean),
        Published<&TControl::Visible, &TControl::SetVisible>("Visible", TPropertyKind::Boolean),
    });
    return properties;
}

std::span<const TEventInfo> TControl::Events() const
{
    static const TEventInfo events[] = { PublishedEvent<&TControl::OnResize>("OnResize") };
    return events;
}

}
