// An object with published properties: named values that a form description
// or a tool can read and assign by name, in a fixed stream order.
#pragma once

#include <functional>
#include <span>

namespace classlib {

class TComponent;
struct TPropertyInfo;
struct TEventInfo;

// An event handler: a method of the form that the event's component calls
// with itself as sender.
using TNotifyEvent = std::function<void(TComponent* sender)>;

class TPersistent {
public:
    virtual ~TPersistent() = default;

    // The published properties in stream order, the base class's first.
    virtual std::span<const TPropertyInfo> Properties() const;
    // The published events ("OnClick"), which a form description binds to
    // handlers by name.
    virtual std::span<const TEventInfo> Events() const;

protected:
    TPersistent() = default;
    TPersistent(const TPersistent&) = default;
    TPersistent& operator=(const TPersistent&) = default;
};

}
