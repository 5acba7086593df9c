/*
 * Passes Qt's paint, resize and move events to the widget's client, with each client call inside
 * Guarded. Create makes a widget only where a QApplication runs and the thread's windowless flag
 * is clear. The device pixel ratio is cached by Ratio, and event drops the cached value before the
 * base class dispatches, so a handler that asks for the ratio gets the new one.
 */
#include "classlib/qt/ControlWidget.h"

#include "classlib/runtime/ErrorReport.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

namespace classlib {

TControlWidget::TControlWidget(TWidgetClient& client) : m_client(client)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

namespace {
thread_local bool windowless = false;
}

TWindowlessControls::TWindowlessControls() : m_outer(std::exchange(windowless, true)) { }

// Puts back the value found at construction, so with nested scopes the flag stays set until the
// outermost one ends.
TWindowlessControls::~TWindowlessControls() { windowless = m_outer; }

std::unique_ptr<TControlWidget> TControlWidget::Create(TWidgetClient& client)
{
    // qobject_cast gives null both for no application and for one of another class, so one test
    // covers both.
    if (windowless || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return std::make_unique<TControlWidget>(client);
}

double TControlWidget::Ratio() const
{
    if (!m_ratioKnown) {
        m_ratio = devicePixelRatioF();
        m_ratioKnown = true;
    }
    return m_ratio;
}

bool MayChangeRatio(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::Show:
    case QEvent::ParentChange:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        return true;
    default:
        return false;
    }
}

bool TControlWidget::event(QEvent* event)
{
    // A window not shown takes the ratio of the screen under it.
    if (MayChangeRatio(*event) || (event->type() == QEvent::Move && isWindow()))
        m_ratioKnown = false;
    return QWidget::event(event);
}

void TControlWidget::paintEvent(QPaintEvent*)
{
    // Lives outside the guarded call, so painting ends in order even when the client throws.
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
