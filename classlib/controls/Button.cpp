#include "classlib/controls/Button.h"

#include "classlib/components/Properties.h"
#include "classlib/runtime/ErrorReport.h"

#include <QKeyEvent>
#include <QPushButton>

namespace classlib {

namespace {

// Qt's push button outside a dialog is pressed by Space only; the
// platform's focused button is pressed by Enter too, on the main keyboard or
// on the keypad.
class TPushButton final : public QPushButton {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        bool const enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != 0) {
            QPushButton::keyPressEvent(event);
            return;
        }
        // As Qt's own default button does on Enter: at once, on each press.
        click();
    }
};

}

TButton::TButton(TComponent* owner) : TWidgetControl(owner, std::make_unique<TPushButton>())
{
    QObject::connect(PushButton(), &QPushButton::clicked, [this] { Guarded([this] { Click(); }); });
}

QPushButton* TButton::PushButton() const { return static_cast<QPushButton*>(Widget()); }

std::string TButton::Caption() const { return PushButton()->text().toStdString(); }

void TButton::SetCaption(const std::string& caption) { PushButton()->setText(QString::fromStdString(caption)); }

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

std::span<const TPropertyInfo> TButton::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TWidgetControl::Properties(), {
        Published<&TButton::Caption, &TButton::SetCaption>("Caption", TPropertyKind::String),
    });
    return properties;
}

std::span<const TEventInfo> TButton::Events() const
{
    static const std::vector<TEventInfo> events = ConcatEvents(TWidgetControl::Events(), {
        PublishedEvent<&TButton::OnClick>("OnClick"),
    });
    return events;
}

}
