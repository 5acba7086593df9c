// The private part of VelmorWidget: the shared host of the gauge, answering
// its hooks with the widget's palette, font and repaints.
#pragma once

#include <velmor/VelmorWidget.h>

#include "gauge/Velmor.h"
#include "host/FrontEnd.h"

#include <QLocale>

// The widget's locale: one set on it or an ancestor, else the default
// locale as it is now (a widget keeps the default it was made with, which
// QLocale::setDefault does not change).
inline QLocale LocaleOf(const QWidget& widget)
{
    for (const QWidget* w = &widget; w != nullptr; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_SetLocale))
            return w->locale();
    }
    return QLocale();
}

class VelmorWidgetPrivate final : public host::TFrontEnd<VelmorWidget> {
public:
    explicit VelmorWidgetPrivate(VelmorWidget& widget) : TFrontEnd(widget) { }

    // The private part of a widget, for the widget's own code and its tests.
    static VelmorWidgetPrivate& Of(VelmorWidget& widget) { return *widget.d; }

    // Whether the widget paints each of its pixels: only where the square
    // fills it and the body the square. Elsewhere Qt paints what lies
    // beneath first.
    void FollowOpacity();

private:
    // A disabled gauge takes the palette's disabled colours.
    QColor PaletteColor(QPalette::ColorRole role) const override
    {
        return q.palette().color(q.isEnabled() ? QPalette::Active : QPalette::Disabled, role);
    }
    QFont BaseFont() const override { return q.font(); }
    void Tell(host::TNews news) override;
    void FrameChanged(const QRect& part, bool whole) override;
    void ScheduleCheck() override;
    // The widget paints on its own thread: its first paint draws the face,
    // at the size it is shown at.
    void SchedulePendingFace() override { }
};

// Tests drive the needle's animation tick by tick.
class VelmorWidgetTestAccess {
public:
    static gauge::TVelmor& Gauge(VelmorWidget& widget) { return VelmorWidgetPrivate::Of(widget).Gauge(); }
};
