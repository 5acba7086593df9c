/*
 * Gives a form its window, keeps its handlers and component fields by name, and turns a
 * description into live components. Handlers and fields must be registered before LoadDescription,
 * because the loader looks them up by name while it builds the form. Geometry travels both ways:
 * ApplyWidgetGeometry pushes the form's bounds to the window, while WidgetResized and WidgetMoved
 * bring the window's changes back. The last known window position stands between the two, so that
 * neither direction answers its own echo.
 */
#include "classlib/forms/Form.h"

#include "classlib/components/Properties.h"
#include "classlib/forms/FormLoader.h"
#include "classlib/graphics/FontConversion.h"
#include "classlib/qt/ControlWidget.h"

#include <QWidget>

#include <algorithm>

namespace classlib {

// A form is a window on the screen, never windowless: like Qt's own widgets
// it needs a QApplication.
TForm::TForm(TComponent* owner) : TWinControl(owner, std::make_unique<TControlWidget>(*this))
{
    SetColor(clBtnFace);
    SetParentColor(false);
    SetParentFont(false);
}

TForm::~TForm() = default;

std::string TForm::Caption() const { return Widget()->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& caption) { Widget()->setWindowTitle(QString::fromStdString(caption)); }

void TForm::Show()
{
    // Places the window only if that has not happened yet, so showing a form again leaves it where
    // the user moved it.
    if (!m_windowPlaced)
        ApplyWidgetGeometry();
    SetVisible(true);
    Widget()->show();
}


void TForm::RegisterHandler(const std::string& name, TNotifyEvent handler) { m_handlers[name] = std::move(handler); }

// The pointer leads into the map, where it stays valid as other handlers are added. Registering
// the same name again replaces the function it points to.
const TNotifyEvent* TForm::FindHandler(std::string_view name) const
{
    auto const found = m_handlers.find(name);
    return found == m_handlers.end() ? nullptr : &found->second;
}

bool TForm::BindField(const std::string& name, TComponent* component)
{
    auto const found = m_fields.find(name);
    if (found == m_fields.end())
        return false;
    // The registered function casts the component and stores the result, so a component of another
    // class leaves the field null. A null component empties the field, which is how the loader
    // undoes a failed load.
    bool const bound = found->second(component);
    m_bound[name] = bound;
    return bound;
}

std::vector<std::string> TForm::UnboundFields() const
{
    std::vector<std::string> unbound;
    for (const auto& [name, bind] : m_fields) {
        if (!m_bound.contains(name))
            unbound.push_back(name);
    }
    return unbound;
}

void TForm::LoadDescription(std::string_view text, std::string_view source, std::string_view className)
{
    // The whole text is parsed before the form is touched, so a syntax error creates nothing. An
    // exception from either step also skips OnCreate.
    TFormObject const description = ParseFormDescription(text, source);
    LoadForm(*this, description, source, className);
    if (OnCreate)
        OnCreate(this);
}

void TForm::Loaded()
{
    TWinControl::Loaded();
    ApplyFont();
    ApplyTabOrder();
}

void TForm::ApplyFont()
{
    Widget()->setFont(ToQFont(Font()));
    TWinControl::ApplyFont();
}

void TForm::ApplyTabOrder()
{
    std::vector<std::pair<int, QWidget*>> chain;
    // An explicit stack walks the containers at every depth. A control with a negative TabOrder
    // stays out of the chain, but its children are still visited.
    std::vector<TWinControl*> containers { this };
    while (!containers.empty()) {
        TWinControl* container = containers.back();
        containers.pop_back();
        for (int i = 0; i < container->ControlCount(); ++i) {
            TControl* control = container->Controls(i);
            auto* windowed = dynamic_cast<TWinControl*>(control);
            if (windowed == nullptr)
                continue;
            if (windowed->TabOrder() >= 0)
                chain.emplace_back(windowed->TabOrder(), windowed->Widget());
            containers.push_back(windowed);
        }
    }
    // Stable, so controls with equal TabOrder keep the order of the walk. Qt links pairs: orders
    // 2, 0, 1 sort to 0, 1, 2 and give the calls (0, 1) and (1, 2).
    std::stable_sort(chain.begin(), chain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1].second, chain[i].second);
}

void TForm::WidgetResized(int width, int height)
{
    if (Widget()->isWindow() && (width != Width() || height != Height()))
        SetBounds(Left(), Top(), width, height);
}

void TForm::WidgetMoved(int left, int top)
{
    if (!Widget()->isWindow() || (left == Left() && top == Top()))
        return;
    // Recorded before SetBounds, so that ApplyWidgetGeometry finds the position already known and
    // does not move the window under the user's hand.
    m_windowLeft = left;
    m_windowTop = top;
    SetBounds(left, top, Width(), Height());
}

void TForm::ApplyWidgetGeometry()
{
    QWidget* window = Widget();
    if (window == nullptr || !window->isWindow()) {
        TWinControl::ApplyWidgetGeometry();
        return;
    }
    window->resize(std::clamp(Width(), 0, WidgetExtent), std::clamp(Height(), 0, WidgetExtent));
    // Qt's move() places a window's frame (its setGeometry the client area).
    // Only a position the window does not have yet moves it: a resize keeps
    // the place the user moved the window to, whatever the window system
    // reports while it puts the frame around it.
    if (m_windowPlaced && Left() == m_windowLeft && Top() == m_windowTop)
        return;
    // Kept unclamped, so that they compare equal to Left() and Top() on the next call even when
    // the window went to a clamped place.
    m_windowLeft = Left();
    m_windowTop = Top();
    m_windowPlaced = true;
    window->move(std::clamp(Left(), -WidgetExtent, WidgetExtent), std::clamp(Top(), -WidgetExtent, WidgetExtent));
}

std::span<const TPropertyInfo> TForm::Properties() const
{
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TWinControl::Properties(), {
        Published<&TForm::Caption, &TForm::SetCaption>("Caption", TPropertyKind::String),
        Published<&TForm::ClientHeight, &TForm::SetClientHeight>("ClientHeight", TPropertyKind::Integer),
        Published<&TForm::ClientWidth, &TForm::SetClientWidth>("ClientWidth", TPropertyKind::Integer),
        PublishedObject<TControl, TFont, &TControl::Font, &TControl::Font, &TControl::SetFont>("Font"),
    });
    return properties;
}

std::span<const TEventInfo> TForm::Events() const
{
    static const std::vector<TEventInfo> events = ConcatEvents(TWinControl::Events(), {
        PublishedEvent<&TForm::OnCreate>("OnCreate"),
    });
    return events;
}

}
