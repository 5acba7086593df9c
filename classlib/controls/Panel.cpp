/*
 * Paints a captioned panel in three layers, each over the last: the base class's background fill,
 * a bevel along the edge, and the caption centred in the whole widget. Changing the caption only
 * asks for a repaint, since the panel's size does not depend on it.
 */
#include "classlib/controls/Panel.h"

#include "classlib/components/Properties.h"
#include "classlib/graphics/FontConversion.h"

#include <QPainter>
#include <QWidget>

namespace classlib {

TPanel::TPanel(TComponent* owner) : TWinControl(owner)
{
    SetColor(clBtnFace);
    SetParentColor(true);
}

void TPanel::SetCaption(const std::string& caption)
{
    m_caption = caption;
    Invalidate();
}

void TPanel::PaintWidget(QPainter& painter)
{
    TWinControl::PaintWidget(painter);
    // A one-pixel raised bevel: light top and left, dark bottom and right.
    QPalette const palette = Widget()->palette();
    // A line in Qt includes its end point, so a widget 100 wide has its last column at 99.
    int const right = Widget()->width() - 1, bottom = Widget()->height() - 1;
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    // Drawn after the light lines, so the top right and bottom left corners, which both pairs
    // share, end up dark.
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
    if (!m_caption.empty()) {
        painter.setFont(ToQFont(Font()));
        painter.setPen(QColor::fromRgb(ColorToPixel(Font().Color())));
        painter.drawText(Widget()->rect(), Qt::AlignCenter, QString::fromStdString(m_caption));
    }
}

std::span<const TPropertyInfo> TPanel::Properties() const
{
    static constexpr std::string_view alignNames[] = { "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient" };
    // Built on the first call and kept, so the returned span stays valid.
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TWinControl::Properties(), {
        Published<&TPanel::Align, &TPanel::SetAlign>("Align", TPropertyKind::Enumeration, alignNames),
        Published<&TPanel::Caption, &TPanel::SetCaption>("Caption", TPropertyKind::String),
        Published<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder", TPropertyKind::Integer),
    });
    return properties;
}

}
