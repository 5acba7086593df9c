// Published properties. Each class lists its properties once, as a static
// table of TPropertyInfo built with Published<Getter, Setter>(name, kind), the
// base's table first; assignments go through the setter, with its rules.
//
// Contents: value and kind types; Published(); lookup by name and by dotted
// path ("Font.Height"). Values written as text are parsed in
// classlib/forms/PropertyText.h, which knows colour names.
#pragma once

#include "classlib/components/Persistent.h"
#include "classlib/runtime/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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
    StringList,  // a list of strings
    Records,     // a list of records of fields: ((40, 45, clYellow), (45, 50, clRed))
};

using TStrings = std::vector<std::string>;
// Records of fields, each field as it was written.
using TRecords = std::vector<TStrings>;
using TPropertyValue = std::variant<bool, std::int64_t, double, std::string, const TPersistent*, TStrings, TRecords>;

struct TPropertyInfo {
    std::string_view Name;
    TPropertyKind Kind;
    std::span<const std::string_view> Names;
    TPropertyValue (*Get)(const TPersistent& object);
    void (*Set)(TPersistent& object, const TPropertyValue& value);
    // Object properties only: the nested object, to be changed in place.
    TPersistent* (*Nested)(TPersistent& object) = nullptr;
    // Integer properties only: the values the setter's argument can hold,
    // within the 32 bits a property's text may give. An 8-bit setter has
    // 0 … 255, so a value beyond it is refused rather than wrapped.
    std::int64_t Minimum = INT32_MIN;
    std::int64_t Maximum = INT32_MAX;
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

template <typename Member>
struct MemberOf;
template <typename C, typename T>
struct MemberOf<T C::*> {
    using Class = C;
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
    else if constexpr (std::is_same_v<V, std::vector<std::string>>)
        return std::vector<std::string>(value);
    else if constexpr (std::is_same_v<V, TRecords>)
        return TRecords(value);
    else
        static_assert(std::is_same_v<V, bool>, "publish nested objects with PublishedObject");
}

// Raises EArgumentOutOfRange "Value V is out of range; expected MIN to MAX".
[[noreturn]] void ThrowOutOfRange(std::int64_t value, std::int64_t minimum, std::int64_t maximum);

// The number as the setter's integer type takes it; one that type cannot
// hold is refused rather than wrapped.
template <typename A>
A Narrowed(std::int64_t number)
{
    if (!std::in_range<A>(number))
        ThrowOutOfRange(number, std::numeric_limits<A>::min(), std::numeric_limits<A>::max());
    return static_cast<A>(number);
}

template <typename A>
A FromValue(const TPropertyValue& value)
{
    if constexpr (std::is_same_v<A, bool>)
        return std::get<bool>(value);
    else if constexpr (std::is_integral_v<A>)
        return Narrowed<A>(std::get<std::int64_t>(value));
    else if constexpr (std::is_enum_v<A>)
        return static_cast<A>(std::get<std::int64_t>(value));
    else if constexpr (std::is_floating_point_v<A>)
        return static_cast<A>(std::get<double>(value));
    else if constexpr (std::is_same_v<A, std::string>)
        return std::get<std::string>(value);
    else if constexpr (std::is_same_v<A, std::vector<std::string>>)
        return std::get<std::vector<std::string>>(value);
    else if constexpr (std::is_same_v<A, TRecords>)
        return std::get<TRecords>(value);
    else
        return *dynamic_cast<const A*>(std::get<const TPersistent*>(value));
}

}

// A property read by Getter and written by Setter, both members of one class.
// An integer property takes the range of the setter's argument type.
template <auto Getter, auto Setter>
TPropertyInfo Published(std::string_view name, TPropertyKind kind, std::span<const std::string_view> names = {})
{
    using Class = typename detail::MemberClass<decltype(Getter)>::Class;
    using Argument = typename detail::SetterArgument<decltype(Setter)>::Argument;
    TPropertyInfo info {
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
    if constexpr (std::is_integral_v<Argument> && !std::is_same_v<Argument, bool>) {
        info.Minimum = std::max<std::int64_t>(std::numeric_limits<Argument>::min(), INT32_MIN);
        info.Maximum = std::min<std::int64_t>(std::numeric_limits<Argument>::max(), INT32_MAX);
    }
    return info;
}

// A nested object property (a font, say): Read gives it for reading, Edit
// to be changed in place, Setter copies a whole one. The class and type are
// spelled out so that a getter's const and non-const overloads can both be
// named: PublishedObject<C, TFont, &C::Font, &C::Font, &C::SetFont>("Font").
template <typename Class, typename T, const T& (Class::*Read)() const, T& (Class::*Edit)(),
    void (Class::*Setter)(const T&)>
TPropertyInfo PublishedObject(std::string_view name)
{
    return TPropertyInfo {
        name,
        TPropertyKind::Object,
        {},
        [](const TPersistent& object) -> TPropertyValue {
            return static_cast<const TPersistent*>(&(static_cast<const Class&>(object).*Read)());
        },
        [](TPersistent& object, const TPropertyValue& value) {
            (static_cast<Class&>(object).*Setter)(detail::FromValue<T>(value));
        },
        [](TPersistent& object) -> TPersistent* { return &(static_cast<Class&>(object).*Edit)(); },
    };
}

struct TEventInfo {
    std::string_view Name;
    void (*Bind)(TPersistent& object, TNotifyEvent handler);
};

// An event held in the member Event of its class.
template <auto Event>
TEventInfo PublishedEvent(std::string_view name)
{
    return TEventInfo { name, [](TPersistent& object, TNotifyEvent handler) {
                           using Class = typename detail::MemberOf<decltype(Event)>::Class;
                           static_cast<Class&>(object).*Event = std::move(handler);
                       } };
}

// The base's table followed by the class's own entries.
template <typename Info>
std::vector<Info> ConcatTables(std::span<const Info> base, std::initializer_list<Info> own)
{
    std::vector<Info> all(base.begin(), base.end());
    all.insert(all.end(), own.begin(), own.end());
    return all;
}
inline std::vector<TPropertyInfo> ConcatProperties(std::span<const TPropertyInfo> base, std::initializer_list<TPropertyInfo> own)
{
    return ConcatTables(base, own);
}
inline std::vector<TEventInfo> ConcatEvents(std::span<const TEventInfo> base, std::initializer_list<TEventInfo> own)
{
    return ConcatTables(base, own);
}

// The entry of a table with that name, or nullptr.
template <typename Info>
const Info* FindByName(std::span<const Info> table, std::string_view name)
{
    for (const Info& info : table) {
        if (info.Name == name)
            return &info;
    }
    return nullptr;
}
inline const TEventInfo* FindEvent(const TPersistent& object, std::string_view name) { return FindByName(object.Events(), name); }

// The property at a path such as "Font.Height", with the object that holds
// it. Raises EPropertyError naming the path when there is none.
struct TPropertyTarget {
    TPersistent* Object;
    const TPropertyInfo* Info;
};
TPropertyTarget FindProperty(TPersistent& root, std::string_view path);
inline const TPropertyInfo* FindOwnProperty(const TPersistent& object, std::string_view name)
{
    return FindByName(object.Properties(), name);
}

}
