// Published properties. Each class lists its properties once, as a static
// table of TPropertyInfo built with Published<Getter, Setter>(name, kind), the
// base's table first; assignments go through the setter, with its rules.
//
// Contents: value and kind types; Published(); lookup and assignment by name
// and by dotted path ("Font.Height"); parsing of values written as text.
#pragma once

#include "classlib/components/Persistent.h"
#include "classlib/runtime/Exceptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace classlib {

enum class TPropertyKind : std::uint8_t {
    Boolean,
    Integer,
    Float,
    String,
    Enumeration, // Names lists the enumerators by value
    Set,         // Names lists the elements by bit
    Color,
    Object,      // a nested object, assigned through its own properties
};

using TPropertyValue = std::variant<bool, std::int64_t, double, std::string, TPersistent*>;

struct TPropertyInfo {
    std::string_view Name;
    TPropertyKind Kind;
    std::span<const std::string_view> Names;
    TPropertyValue (*Get)(const TPersistent& object);
    void (*Set)(TPersistent& object, const TPropertyValue& value);
};

namespace detail {

template <typename T>
using Plain = std::remove_cvref_t<T>;

template <typename Getter>
struct MemberClass;
template <typename C, typename R>
struct MemberClass<R (C::*)() const> {
    using Class = C;
    using Result = R;
};

template <typename Setter>
struct SetterArgument;
template <typename C, typename A>
struct SetterArgument<void (C::*)(A)> {
    using Argument = Plain<A>;
};

template <typename T>
TPropertyValue ToValue(T&& value)
{
    using V = Plain<T>;
    if constexpr (std::is_same_v<V, bool>)
        return value;
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return static_cast<std::int64_t>(value);
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<double>(value);
    else if constexpr (std::is_same_v<V, std::string>)
        return std::string(value);
    else
        return const_cast<TPersistent*>(static_cast<const TPersistent*>(&value));
}

template <typename A>
A FromValue(const TPropertyValue& value)
{
    if constexpr (std::is_same_v<A, bool>)
        return std::get<bool>(value);
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>)
        return static_cast<A>(std::get<std::int64_t>(value));
    else if constexpr (std::is_floating_point_v<A>)
        return static_cast<A>(std::get<double>(value));
    else if constexpr (std::is_same_v<A, std::string>)
        return std::get<std::string>(value);
    else
        return *dynamic_cast<A*>(std::get<TPersistent*>(value));
}

}

// A property read by Getter and written by Setter, both members of one class.
template <auto Getter, auto Setter>
TPropertyInfo Published(std::string_view name, TPropertyKind kind, std::span<const std::string_view> names = {})
{
    using Class = typename detail::MemberClass<decltype(Getter)>::Class;
    using Argument = typename detail::SetterArgument<decltype(Setter)>::Argument;
    return TPropertyInfo {
        name,
        kind,
        names,
        [](const TPersistent& object) -> TPropertyValue {
            return detail::ToValue((static_cast<const Class&>(object).*Getter)());
        },
        [](TPersistent& object, const TPropertyValue& value) {
            (static_cast<Class&>(object).*Setter)(detail::FromValue<Argument>(value));
        },
    };
}

// The base's table followed by the class's own entries.
std::vector<TPropertyInfo> ConcatProperties(std::span<const TPropertyInfo> base, std::initializer_list<TPropertyInfo> own);

// The property at a path such as "Font.Height", with the object that holds
// it. Raises EPropertyError naming the path when there is none.
struct TPropertyTarget {
    TPersistent* Object;
    const TPropertyInfo* Info;
};
TPropertyTarget FindProperty(TPersistent& root, std::string_view path);
const TPropertyInfo* FindOwnProperty(const TPersistent& object, std::string_view name);

// Parses a value written as text for a property of the given kind: true or
// false; a decimal or 0x integer; a number in C notation; an enumerator name;
// a set as [a, b]; a colour name or number; a string as it stands. Raises
// EPropertyError on text that does not parse.
TPropertyValue ParsePropertyValue(const TPropertyInfo& info, std::string_view text);

// Assigns text to the property at path through its setter. Lookup and
// parsing raise EPropertyError; the setter's own failures pass through.
void AssignProperty(TPersistent& root, std::string_view path, std::string_view text);

}
