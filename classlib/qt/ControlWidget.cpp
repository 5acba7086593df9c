#include "classlib/qt/ControlWidget.h"

#include "classlib/runtime/ErrorReport.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>

namespace classlib {

TControlWidget::TControlWidget(TWidgetClient& client) : m_client(client)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

std::unique_ptr<TControlWidget> TControlWidget::Create(TWidgetClient& client)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return std::make_unique<TControlWidget>(client);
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

void TControlWidget::moveEvent(QMoveEvent*)
{
    // pos(), not the event's position: a window's pos() is its frame's
    // corner, the event's its client area's.
    QPoint const corner = pos();
    Guarded([&] { m_client.WidgetMoved(corner.x(), corner.y()); });
}

}
