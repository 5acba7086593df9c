#include "classlib/controls/Control.h"

#include "classlib/components/Properties.h"
#include "classlib/controls/WinControl.h"
#include "classlib/qt/ControlWidget.h"

#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>

namespace classlib {

namespace {

// Controls leave their parent's list last first, mostly: search from the end.
void RemoveControl(std::vector<TControl*>& controls, const TControl* control)
{
    auto const found = std::find(controls.rbegin(), controls.rend(), control);
    if (found != controls.rend())
        controls.erase(std::next(found).base());
}

}

int SaturatedInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

TControl::TControl(TComponent* owner, std::unique_ptr<QWidget> widget) : TComponent(owner), m_widget(widget.release())
{
    if (m_widget == nullptr)
        return;
    // The control alone owns its widget. Should a Qt parent that is not the
    // class library's destroy it first, the control lets go of it rather
    // than delete it twice, and shows nothing from then on.
    QObject::connect(m_widget, &QObject::destroyed, [this] {
        m_widget = nullptr;
        m_glue = nullptr;
    });
    m_glue = dynamic_cast<TControlWidget*>(m_widget);
    m_widget->setGeometry(0, 0, 0, 0);
}

TControl::~TControl()
{
    if (m_parent != nullptr)
        RemoveControl(m_parent->m_controls, this);
    delete m_widget;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    bool const anchoring = std::exchange(m_anchoring, false);
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    TPlacement const previous = Placement();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    ApplyWidgetGeometry();
    // Bounds the control takes for itself, also inside Resize while its
    // anchors place it (a gauge squaring itself), give the edges they move
    // new margins. An edge left where it was keeps its margin: a gauge that a
    // layout gave no more than its largest width keeps the right margin its
    // anchors hold when it squares itself, and so follows them back.
    if (!anchoring)
        RecordMovedMargins(previous);
    if (Loading())
        return;
    try {
        Resize();
    } catch (...) {
        // Refused bounds change nothing.
        Restore(previous);
        throw;
    }
}

void TControl::Restore(const TPlacement& placement)
{
    m_left = placement.Left;
    m_top = placement.Top;
    m_width = placement.Width;
    m_height = placement.Height;
    m_rightMargin = placement.RightMargin;
    m_bottomMargin = placement.BottomMargin;
    ApplyWidgetGeometry();
}

void TControl::ApplyWidgetGeometry()
{
    if (m_widget == nullptr)
        return;
    // Qt keeps the edges as ints (right = left + width - 1); a control's
    // right edge need not fit one. The widget covers the control's part of
    // the band within WidgetExtent of the origin.
    auto const clip = [](long long edge) { return static_cast<int>(std::clamp<long long>(edge, -WidgetExtent, WidgetExtent)); };
    int const left = clip(m_left), top = clip(m_top);
    int const right = clip(static_cast<long long>(m_left) + std::max(m_width, 0));
    int const bottom = clip(static_cast<long long>(m_top) + std::max(m_height, 0));
    m_widget->setGeometry(left, top, right - left, bottom - top);
}

void TControl::RecordMargins()
{
    if (m_parent == nullptr)
        return;
    m_rightMargin = static_cast<long long>(m_parent->Width()) - m_left - m_width;
    m_bottomMargin = static_cast<long long>(m_parent->Height()) - m_top - m_height;
}

void TControl::RecordMovedMargins(const TPlacement& previous)
{
    if (m_parent == nullptr)
        return;
    auto const farEdge = [](long long start, int length) { return start + length; };
    if (farEdge(m_left, m_width) != farEdge(previous.Left, previous.Width))
        m_rightMargin = static_cast<long long>(m_parent->Width()) - m_left - m_width;
    if (farEdge(m_top, m_height) != farEdge(previous.Top, previous.Height))
        m_bottomMargin = static_cast<long long>(m_parent->Height()) - m_top - m_height;
}

void TControl::SetAnchors(TAnchors anchors)
{
    m_anchors = anchors;
    RecordMargins();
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
        RemoveControl(m_parent->m_controls, this);
    m_parent = parent;
    if (m_widget != nullptr) {
        m_widget->setParent(parent != nullptr ? parent->Widget() : nullptr);
        ApplyWidgetGeometry();
    }
    if (parent != nullptr) {
        // Qt puts the widget on top of its siblings, where a windowed control
        // belongs; a graphic one goes beneath the windowed ones.
        if (m_widget != nullptr && !m_windowed) {
            if (QWidget* lowest = parent->LowestWindowedWidget())
                m_widget->stackUnder(lowest);
        }
        parent->m_controls.push_back(this);
        RecordMargins();
        if (m_widget != nullptr)
            m_widget->setVisible(m_visible);
        if (!Loading()) {
            TakeParentColor();
            TakeParentFont();
        }
        // An unaligned child leaves the aligned layout as it is.
        if (m_align != alNone)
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

double TControl::DevicePixelRatio() const
{
    if (m_widget == nullptr)
        return 1.0;
    // The glue's widget knows its ratio since it last changed; Qt's own
    // widgets are asked.
    if (m_glue != nullptr)
        return m_glue->Ratio();
    return m_widget->devicePixelRatioF();
}

void TControl::InvalidateArea(const TRect& area)
{
    if (m_widget != nullptr && area.Left < area.Right && area.Top < area.Bottom)
        m_widget->update(area.Left, area.Top, area.Width(), area.Height());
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
