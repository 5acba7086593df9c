/*
 * Wraps a QLineEdit as a control whose text lives only in the Qt widget, converted between UTF-8
 * and QString on each access.
 */
#include "classlib/controls/Edit.h"

#include "classlib/components/Properties.h"

#include <QLineEdit>

namespace classlib {

TEdit::TEdit(TComponent* owner) : TWidgetControl(owner, std::make_unique<QLineEdit>()) { }

// The cast holds because the constructor hands the base a QLineEdit.
QLineEdit* TEdit::LineEdit() const { return static_cast<QLineEdit*>(Widget()); }

std::string TEdit::Text() const { return LineEdit()->text().toStdString(); }

void TEdit::SetText(const std::string& text) { LineEdit()->setText(QString::fromStdString(text)); }

std::span<const TPropertyInfo> TEdit::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TWidgetControl::Properties(), {
        Published<&TEdit::Text, &TEdit::SetText>("Text", TPropertyKind::String),
    });
    return properties;
}

}
