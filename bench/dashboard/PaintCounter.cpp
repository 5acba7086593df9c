/*
 * Tallies paint events, their area and update requests from events on their way to watched
 * objects.
 */
#include "PaintCounter.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRect>

void PaintCounter::reset()
{
    m_events = 0;
    m_area = 0;
    m_syncs = 0;
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        ++m_events;
        for (QRect const& rect : static_cast<QPaintEvent*>(event)->region())
            m_area += static_cast<quint64>(rect.width()) * static_cast<quint64>(rect.height());
    } else if (event->type() == QEvent::UpdateRequest) {
        ++m_syncs;
    }
    // The base filter returns false, so each event still reaches its widget.
    return QObject::eventFilter(watched, event);
}
