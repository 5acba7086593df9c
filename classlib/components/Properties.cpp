/*
 * Resolves dotted property paths against the published tables, and supplies the empty tables that
 * a chain of base classes starts from.
 */
#include "classlib/components/Properties.h"


namespace classlib {

namespace detail {

void ThrowOutOfRange(std::int64_t value, std::int64_t minimum, std::int64_t maximum)
{
    throw EArgumentOutOfRange("Value " + std::to_string(value) + " is out of range; expected "
        + std::to_string(minimum) + " to " + std::to_string(maximum));
}

}

std::span<const TPropertyInfo> TPersistent::Properties() const { return {}; }
std::span<const TEventInfo> TPersistent::Events() const { return {}; }

TPropertyTarget FindProperty(TPersistent& root, std::string_view path)
{
    TPersistent* object = &root;
    std::string_view rest = path;
    // For "Font.Height" the first pass finds Font and steps into its nested object; the second
    // finds Height, sees no further dot, and returns that nested object with the entry, not the
    // root.
    while (true) {
        auto const dot = rest.find('.');
        // Without a dot, the count is npos and the whole remainder is taken.
        std::string_view const name = rest.substr(0, dot);
        const TPropertyInfo* info = FindOwnProperty(*object, name);
        if (info == nullptr)
            throw EPropertyError("Unknown property '" + std::string(path) + "'");
        if (dot == std::string_view::npos)
            return { object, info };
        if (info->Nested == nullptr)
            throw EPropertyError("Property '" + std::string(name) + "' has no sub-properties");
        object = info->Nested(*object);
        rest = rest.substr(dot + 1);
    }
}

}
