#include "classlib/qt/ControlWidget.h"

#include "classlib/components/Control.h"
#include "classlib/runtime/ErrorReport.h"

#include <QPainter>
#include <QResizeEvent>

namespace classlib {

ControlWidget::ControlWidget(TControl& control) : m_control(control)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Guarded([&] { m_control.PaintWidget(painter); });
}

void ControlWidget::resizeEvent(QResizeEvent* event)
{
    QSize const size = event->size();
    Guarded([&] { m_control.WidgetResized(size.width(), size.height()); });
}

}
