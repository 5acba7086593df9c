// A timer that raises its OnTimer event every Interval milliseconds while it
// is enabled, on the user-interface thread. A new timer is enabled with an
// interval of 1000 ms; it runs only while it also has a handler.
#pragma once

#include "classlib/components/Component.h"

#include <memory>

namespace classlib {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    // Raises EOutOfResources "Not enough timers available" when the system
    // cannot start it.
    void SetEnabled(bool enabled);
    // Milliseconds; at 0 or less the timer never ticks on its own.
    int Interval() const { return m_interval; }
    void SetInterval(int interval);

    TNotifyEvent OnTimer;
    void SetOnTimer(TNotifyEvent handler);

    // Raises the timer event now, as the system's timer does: inside the
    // error guard. Tests and tools drive animations with it.
    void Tick();

    // With false, no timer asks the system for ticks any more; they come
    // from Tick() alone. Tests use it so that nothing moves on its own.
    static void UseSystemTimers(bool use);

    std::span<const TPropertyInfo> Properties() const override;
    std::span<const TEventInfo> Events() const override;

protected:
    void Loaded() override;

private:
    void Update();

    struct TSystemTimer;
    std::unique_ptr<TSystemTimer> m_backend;
    bool m_enabled = true;
    int m_interval = 1000;
};

}
