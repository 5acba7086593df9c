#include "classlib/controls/Button.h"

#include "classlib/components/Properties.h"
#include "classlib/runtime/ErrorReport.h"

#include <QPushButton>

namespace classlib {

TButton::TButton(TComponent* owner) : TWidgetControl(owner, std::make_unique<QPushButton>())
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
