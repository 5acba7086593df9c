// PlainDial: the dial a Qt user writes for a dashboard, the baseline the
// gauge is measured against. It paints everything in paintEvent (a round
// face, ticks, labels, a needle and a hub) and caches nothing; a 10 ms QTimer
// moves the needle one degree and asks for a full update() each step,
// turning back at either end of the scale.
#pragma once

#include <QTimer>
#include <QWidget>

class PlainDial : public QWidget {
public:
    // A dial of side pixels whose scale spans sweep degrees (270 or 90),
    // with its needle at position degrees from the scale's start, heading up
    // once start() is called. With antialiased, QPainter smooths every edge.
    PlainDial(int side, int sweep, int position, bool antialiased, QWidget* parent = nullptr);

    // Starts the needle's sweep, one step per 10 ms from now.
    void start();

    // Needle steps taken since the last resetSteps().
    quint64 steps() const { return m_steps; }
    void resetSteps() { m_steps = 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();

    QTimer m_timer;
    int m_sweep;
    int m_position;
    int m_direction = 1;
    bool m_antialiased;
    quint64 m_steps = 0;
};
