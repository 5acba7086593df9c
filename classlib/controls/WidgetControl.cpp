/*
 * Carries a control's font and text colour over to the Qt widget that shows it, and adds TabOrder
 * to the published properties.
 */
#include "classlib/controls/WidgetControl.h"

#include "classlib/components/Properties.h"
#include "classlib/graphics/FontConversion.h"

#include <QWidget>

namespace classlib {

TWidgetControl::TWidgetControl(TComponent* owner, std::unique_ptr<QWidget> widget) : TWinControl(owner, std::move(widget))
{
    SetParentColor(false);
}

void TWidgetControl::ApplyFont()
{
    Widget()->setFont(ToQFont(Font()));
    QPalette palette = Widget()->palette();
    QColor const text = QColor::fromRgb(ColorToPixel(Font().Color()));
    // Qt widgets take their text colour from different roles: an edit field from Text, a push
    // button from ButtonText, a label from WindowText.
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(role, text);
    Widget()->setPalette(palette);
    TWinControl::ApplyFont();
}

std::span<const TPropertyInfo> TWidgetControl::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TWinControl::Properties(), {
        Published<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder", TPropertyKind::Integer),
    });
    return properties;
}

}
