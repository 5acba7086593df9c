// PaintCounter: an event filter that adds up what the widgets it watches are
// asked to paint, without changing them.
#pragma once

#include <QObject>

class PaintCounter : public QObject {
public:
    using QObject::QObject;

    // Paint events seen since the last reset().
    quint64 events() const { return m_events; }
    // The area of their update regions, in device-independent pixels: the
    // region's rectangles, which never overlap, summed.
    quint64 area() const { return m_area; }
    // Backing-store syncs of watched top-level windows (QEvent::UpdateRequest):
    // each ends in one flush to the screen.
    quint64 syncs() const { return m_syncs; }
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quint64 m_events = 0;
    quint64 m_area = 0;
    quint64 m_syncs = 0;
};
