/*
 * Fits a label's bounds to its one-line caption and paints it straight on the widget. Changes of
 * caption, font or automatic sizing, and the end of loading, all lead to AdjustBounds, which
 * measures the text and moves the control through SetBounds. PaintWidget replaces the base
 * class's, so the screen canvas takes no part in what is shown.
 */
#include "classlib/controls/Label.h"

#include "classlib/components/Properties.h"
#include "classlib/graphics/FontConversion.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace classlib {

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetParentColor(true); }

void TLabel::SetCaption(const std::string& caption)
{
    m_caption = caption;
    Invalidate();
    AdjustBounds();
}

void TLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    AdjustBounds();
}

// The size does not depend on the alignment, so a repaint is enough.
void TLabel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    Invalidate();
}

void TLabel::ApplyFont()
{
    TGraphicControl::ApplyFont();
    Invalidate();
    AdjustBounds();
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    // Loaded makes up for the fits skipped here while loading.
    if (!m_autoSize || Loading())
        return;
    // An empty caption gives width 0 but still the height of a line.
    QFontMetrics const metrics(ToQFont(Font()));
    int const width = metrics.horizontalAdvance(QString::fromStdString(m_caption));
    int const height = metrics.height();
    // A right-aligned label keeps its right edge.
    int const left = m_alignment == taRightJustify ? SaturatedInt(static_cast<long long>(Left()) + Width() - width) : Left();
    // With Left 100, Width 50 and a caption now 80 wide, a right-aligned label goes to left 70, so
    // its right edge stays at 150.
    SetBounds(left, Top(), width, height);
}

void TLabel::PaintWidget(QPainter& painter)
{
    QRect const area = Widget()->rect();
    painter.fillRect(area, QColor::fromRgb(ColorToPixel(Color())));
    Qt::Alignment const horizontal = m_alignment == taRightJustify ? Qt::AlignRight
        : m_alignment == taCenter                                  ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft;
    painter.setFont(ToQFont(Font()));
    painter.setPen(QColor::fromRgb(ColorToPixel(Font().Color())));
    painter.drawText(area, static_cast<int>(horizontal | Qt::AlignTop | Qt::TextSingleLine), QString::fromStdString(m_caption));
}

std::span<const TPropertyInfo> TLabel::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TGraphicControl::Properties(), {
        Published<&TLabel::Alignment, &TLabel::SetAlignment>("Alignment", TPropertyKind::Enumeration, AlignmentNames),
        Published<&TLabel::AutoSize, &TLabel::SetAutoSize>("AutoSize", TPropertyKind::Boolean),
        Published<&TLabel::Caption, &TLabel::SetCaption>("Caption", TPropertyKind::String),
    });
    return properties;
}

}
