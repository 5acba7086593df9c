#include "classlib/qt/ControlWidget.h"

#include "classlib/runtime/ErrorReport.h"

#include <QPainter>
#include <QResizeEvent>

namespace classlib {

TControlWidget::TControlWidget(TWidgetClient& client) : m_client(client)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TControlWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Guarded([&] { m_client.PaintWidget(painter); });
}

void TControlWidget::resizeEvent(QResizeEvent* event)
{
    QSize const size = event->size();
    Guarded([&] { m_client.WidgetResized(size.width(), size.height()); });
}

}
