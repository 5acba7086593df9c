/*
 * Wraps a QCheckBox as a control and passes its toggles to OnClick inside the error guard. The Qt
 * widget itself holds the caption and the checked state, while the alignment is kept here. Changes
 * of caption, font or alignment end in FitCaption, which does nothing during loading, so Loaded
 * calls it once more.
 */
#include "classlib/controls/CheckBox.h"

#include "classlib/components/Properties.h"
#include "classlib/runtime/ErrorReport.h"

#include <QCheckBox>

namespace classlib {

TCheckBox::TCheckBox(TComponent* owner) : TWidgetControl(owner, std::make_unique<QCheckBox>())
{
    // toggled comes for every real change of state, by the user or by code
    // (clicked would miss the code's changes).
    QObject::connect(CheckBoxWidget(), &QCheckBox::toggled, [this] {
        Guarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

QCheckBox* TCheckBox::CheckBoxWidget() const { return static_cast<QCheckBox*>(Widget()); }

std::string TCheckBox::Caption() const { return CheckBoxWidget()->text().toStdString(); }
void TCheckBox::SetCaption(const std::string& caption)
{
    CheckBoxWidget()->setText(QString::fromStdString(caption));
    FitCaption();
}

void TCheckBox::ApplyFont()
{
    // The base goes first because the size hint measured afterwards depends on the font.
    TWidgetControl::ApplyFont();
    FitCaption();
}

void TCheckBox::Loaded()
{
    TWidgetControl::Loaded();
    FitCaption();
}

void TCheckBox::FitCaption()
{
    if (Loading() || m_alignment != taLeftJustify)
        return;
    int const needed = CheckBoxWidget()->sizeHint().width();
    // The control only grows, never shrinks. With Left 100, Width 80 and 95 needed, the new left
    // is 100 + 80 - 95 = 85, and the right edge stays at 180. The sum is made in long long so that
    // it cannot overflow int before SaturatedInt.
    if (needed > Width())
        SetBounds(SaturatedInt(static_cast<long long>(Left()) + Width() - needed), Top(), needed, Height());
}
bool TCheckBox::Checked() const { return CheckBoxWidget()->isChecked(); }
// Setting the state it already has emits no toggled, so OnClick stays silent.
void TCheckBox::SetChecked(bool checked) { CheckBoxWidget()->setChecked(checked); }

void TCheckBox::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    // Right-to-left layout is what moves the box to the right of its caption.
    CheckBoxWidget()->setLayoutDirection(alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    FitCaption();
}

std::span<const TPropertyInfo> TCheckBox::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TWidgetControl::Properties(), {
        Published<&TCheckBox::Alignment, &TCheckBox::SetAlignment>("Alignment", TPropertyKind::Enumeration, AlignmentNames),
        Published<&TCheckBox::Caption, &TCheckBox::SetCaption>("Caption", TPropertyKind::String),
        Published<&TCheckBox::Checked, &TCheckBox::SetChecked>("Checked", TPropertyKind::Boolean),
    });
    return properties;
}

std::span<const TEventInfo> TCheckBox::Events() const
{
    static const std::vector<TEventInfo> events = ConcatEvents(TWidgetControl::Events(), {
        PublishedEvent<&TCheckBox::OnClick>("OnClick"),
    });
    return events;
}

}
