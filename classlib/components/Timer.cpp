/*
 * Raises a component's timer event from a QTimer kept out of the header. The setters and the end
 * of loading all call Update, which stops the QTimer and starts it again only when every condition
 * for running holds. Each timeout then reaches the handler through Tick, inside the error guard.
 */
#include "classlib/components/Timer.h"

#include "classlib/components/Properties.h"
#include "classlib/runtime/ErrorReport.h"

#include <QTimer>

namespace classlib {

struct TTimer::TSystemTimer {
    QTimer Timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), m_backend(std::make_unique<TSystemTimer>())
{
    QObject::connect(&m_backend->Timer, &QTimer::timeout, [this] { Tick(); });
}

// Defined here because destroying m_backend needs the complete TSystemTimer.
TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled)
{
    // An unchanged value must not reach Update, which would restart the running countdown.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Update();
}

void TTimer::SetInterval(int interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    OnTimer = std::move(handler);
    Update();
}

// Update leaves the timer stopped during loading, and an event bound through the Events table is
// assigned to OnTimer without SetOnTimer, so this call starts it.
void TTimer::Loaded() { Update(); }

namespace {
bool systemTimersInUse = true;
}

void TTimer::UseSystemTimers(bool use) { systemTimersInUse = use; }

void TTimer::Update()
{
    m_backend->Timer.stop();
    if (!m_enabled || m_interval <= 0 || !OnTimer || Loading() || !systemTimersInUse)
        return;
    m_backend->Timer.start(m_interval);
    if (!m_backend->Timer.isActive())
        throw EOutOfResources("Not enough timers available");
}

void TTimer::Tick()
{
    Guarded([&] {
        if (OnTimer)
            OnTimer(this);
    });
}

std::span<const TPropertyInfo> TTimer::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TComponent::Properties(), {
        Published<&TTimer::Enabled, &TTimer::SetEnabled>("Enabled", TPropertyKind::Boolean),
        Published<&TTimer::Interval, &TTimer::SetInterval>("Interval", TPropertyKind::Integer),
    });
    return properties;
}

}

namespace classlib {

std::span<const TEventInfo> TTimer::Events() const
{
    static const std::vector<TEventInfo> events = ConcatEvents(TComponent::Events(), {
        PublishedEvent<&TTimer::OnTimer>("OnTimer"),
    });
    return events;
}

}
