#include "classlib/controls/Label.h"

#include "classlib/components/Properties.h"
#include "classlib/graphics/FontConversion.h"

#include <QFontMetrics>
#include <QLabel>

namespace classlib {

TLabel::TLabel(TComponent* owner) : TWidgetControl(owner, std::make_unique<QLabel>())
{
    SetParentColor(true);
    LabelWidget()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel* TLabel::LabelWidget() const { return static_cast<QLabel*>(Widget()); }

void TLabel::SetCaption(const std::string& caption)
{
    m_caption = caption;
    LabelWidget()->setText(QString::fromStdString(caption));
    AdjustBounds();
}

void TLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    Qt::Alignment const horizontal = alignment == taRightJustify ? Qt::AlignRight
        : alignment == taCenter                                  ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    LabelWidget()->setAlignment(horizontal | Qt::AlignTop);
}

void TLabel::ApplyFont()
{
    TWidgetControl::ApplyFont();
    AdjustBounds();
}

void TLabel::Loaded()
{
    TWidgetControl::Loaded();
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (!m_autoSize || Loading())
        return;
    QFontMetrics const metrics(ToQFont(Font()));
    int const width = metrics.horizontalAdvance(QString::fromStdString(m_caption));
    int const height = metrics.height();
    // A right-aligned label keeps its right edge.
    int const left = m_alignment == taRightJustify ? SaturatedInt(static_cast<long long>(Left()) + Width() - width) : Left();
    SetBounds(left, Top(), width, height);
}

std::span<const TPropertyInfo> TLabel::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TWidgetControl::Properties(), {
        Published<&TLabel::Alignment, &TLabel::SetAlignment>("Alignment", TPropertyKind::Enumeration, AlignmentNames),
        Published<&TLabel::AutoSize, &TLabel::SetAutoSize>("AutoSize", TPropertyKind::Boolean),
        Published<&TLabel::Caption, &TLabel::SetCaption>("Caption", TPropertyKind::String),
    });
    return properties;
}

}
