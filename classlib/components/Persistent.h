// An object with published properties: named values that a form description
// or a tool can read and assign by name, in a fixed stream order.
#pragma once

#include <span>

namespace classlib {

struct TPropertyInfo;

class TPersistent {
public:
    virtual ~TPersistent() = default;

    // The published properties in stream order, the base class's first.
    virtual std::span<const TPropertyInfo> Properties() const;

protected:
    TPersistent() = default;
    TPersistent(const TPersistent&) = default;
    TPersistent& operator=(const TPersistent&) = default;
};

}
