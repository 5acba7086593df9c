// Qt's animations (QPropertyAnimation, QML's Behavior and NumberAnimation)
// driven by hand: while a TManualAnimationDriver lives, their time is what
// Advance gives them, never the wall clock.
#pragma once

#include <QAnimationDriver>

namespace testsupport {

class TManualAnimationDriver : public QAnimationDriver {
public:
    TManualAnimationDriver() { install(); }
    ~TManualAnimationDriver() override { uninstall(); }
    TManualAnimationDriver(const TManualAnimationDriver&) = delete;
    TManualAnimationDriver& operator=(const TManualAnimationDriver&) = delete;

    // Moves every running animation milliseconds on: one frame.
    void Advance(qint64 milliseconds)
    {
        m_elapsed += milliseconds;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};

}
