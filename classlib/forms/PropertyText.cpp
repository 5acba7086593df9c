/*
 * Turns the text of a property value into the typed value its setter takes, or raises
 * EPropertyError naming the property and the text. AssignProperty finds the property by path, has
 * ParsePropertyValue read the text, and only then calls the setter. ParsePropertyValue picks a
 * parser by the property's kind, handing it the trimmed value to read and the untrimmed text to
 * quote in errors. No state is kept between calls; the parsers work on views into the caller's
 * text and copy only what goes into the result.
 */
#include "classlib/forms/PropertyText.h"

#include "classlib/graphics/Color.h"
#include "classlib/runtime/NumberText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace classlib {

namespace {

// Strips spaces only, so a tab or line break stays and makes most values unreadable. The result is
// a view into the caller's characters and must not outlive them.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Being noreturn, it lets a parser end on this call without a return value of its own.
[[noreturn]] void ThrowBadValue(const TPropertyInfo& info, std::string_view text, std::string_view expected)
{
    throw EPropertyError("Invalid value '" + std::string(text) + "' for property '" + std::string(info.Name)
        + "': expected " + std::string(expected));
}

// A whole decimal or 0x hexadecimal integer, with an optional minus sign.
bool ReadInteger(std::string_view text, std::int64_t& result)
{
    bool negative = false;
    // A plus sign is taken as well. Only one sign is removed: from_chars reads no sign into an
    // unsigned number, so "--5" fails.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // Needs a digit after the prefix: a bare "0x" stays decimal, stops at the x and is refused
    // below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The end check refuses trailing characters, as in "12px". Holding the magnitude to 2^62 keeps
    // the cast and the negation within 64 bits; callers narrow the range further.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || magnitude > (1ull << 62))
        return false;
    result = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// Exact, case-sensitive match. The position found is itself the value: the number of an
// enumerator, or the bit of a set element, so the order of the names matters.
int IndexOfName(std::span<const std::string_view> names, std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::string NameList(std::span<const std::string_view> names)
{
    std::string list;
    for (std::string_view name : names) {
        if (!list.empty())
            list += ", ";
        list += name;
    }
    return list;
}

// One parser per kind, each raising the property's "Invalid value" error.

TPropertyValue ParseBoolean(const TPropertyInfo& info, std::string_view text, std::string_view value)
{
    if (value == "true" || value == "True")
        return true;
    if (value == "false" || value == "False")
        return false;
    ThrowBadValue(info, text, "true or false");
}

// Within the property's range, which is the 32 bits unless its setter takes
// a narrower type (Font.Charset: 0 to 255).
TPropertyValue ParseInteger(const TPropertyInfo& info, std::string_view text, std::string_view value)
{
    std::int64_t number = 0;
    // Checked while still 64 bits wide, so 4294967296 is refused rather than wrapping to 0.
    if (!ReadInteger(value, number) || number < INT32_MIN || number > INT32_MAX)
        ThrowBadValue(info, text, "a 32-bit integer");
    if (number < info.Minimum || number > info.Maximum) {
        ThrowBadValue(info, text,
            "an integer from " + std::to_string(info.Minimum) + " to " + std::to_string(info.Maximum));
    }
    return number;
}

TPropertyValue ParseFloat(const TPropertyInfo& info, std::string_view text, std::string_view value)
{
    std::optional<double> const number = ParseCNumber(value);
    // Infinity and NaN are refused even where they parse, so a setter is never handed one from
    // here.
    if (!number || !std::isfinite(*number))
        ThrowBadValue(info, text, "a finite number");
    return *number;
}

TPropertyValue ParseEnumeration(const TPropertyInfo& info, std::string_view text, std::string_view value)
{
    int const index = IndexOfName(info.Names, value);
    if (index < 0)
        ThrowBadValue(info, text, "one of " + NameList(info.Names));
    return std::int64_t { index };
}

// [a, b]: the bits of the named elements; the brackets may be left out.
TPropertyValue ParseSet(const TPropertyInfo& info, std::string_view text, std::string_view value)
{
    std::string_view elements = value;
    if (elements.size() >= 2 && elements.front() == '[' && elements.back() == ']')
        elements = elements.substr(1, elements.size() - 2);
    std::int64_t bits = 0;
    // "[]" and blank text give 0. With the names a, b, c, "[a, c]" sets bits 0 and 2, which is 5;
    // a name given twice sets its bit once.
    while (!Trimmed(elements).empty()) {
        auto const comma = elements.find(',');
        std::string_view const element = Trimmed(elements.substr(0, comma));
        int const index = IndexOfName(info.Names, element);
        if (index < 0)
            ThrowBadValue(info, text, "a set of " + NameList(info.Names));
        bits |= std::int64_t { 1 } << index;
        // Without the npos test the loop would never end: npos + 1 wraps to 0, and the last
        // element would be read again.
        elements = comma == std::string_view::npos ? std::string_view() : elements.substr(comma + 1);
    }
    return bits;
}

TPropertyValue ParseColor(const TPropertyInfo& info, std::string_view text, std::string_view value)
{
    // Names come first; only text that is no known colour name is read as a number.
    if (auto const named = IdentToColor(value))
        return std::int64_t { *named };
    std::int64_t number = 0;
    // The range spans signed and unsigned 32-bit numbers, since a colour may be written either
    // way: -1 and 0xFFFFFFFF both become the same 32 bits in the cast below.
    if (!ReadInteger(value, number) || number < INT32_MIN || number > UINT32_MAX)
        ThrowBadValue(info, text, "a colour name or number");
    return std::int64_t { static_cast<TColor>(static_cast<std::uint32_t>(number)) };
}

// Items separated by commas, each kept as it stands.
TPropertyValue ParseStringList(std::string_view text)
{
    TStrings items;
    std::string_view rest = text;
    // Spaces and empty items between commas are kept: "a, b,,c" gives "a", " b", "" and "c". Empty
    // text gives an empty list.
    while (!rest.empty()) {
        auto const comma = rest.find(',');
        items.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return items;
}

// ((a, b), (c, d)): records in parentheses, their fields separated by
// commas; () is no record at all. Fields keep their text, trimmed.
TPropertyValue ParseRecords(const TPropertyInfo& info, std::string_view text, std::string_view value)
{
    // Declared to return a value, though it always throws, so that each check can leave with
    // "return bad()".
    auto bad = [&]() -> TPropertyValue { ThrowBadValue(info, text, "a list of records such as ((40, 50, clRed))"); };
    if (value.size() < 2 || value.front() != '(' || value.back() != ')')
        return bad();
    std::string_view rest = Trimmed(value.substr(1, value.size() - 2));
    TRecords records;
    while (!rest.empty()) {
        // A comma is required before every record but the first, so "((1) (2))" is refused.
        if (!records.empty()) {
            if (rest.front() != ',')
                return bad();
            rest = Trimmed(rest.substr(1));
        }
        auto const close = rest.find(')');
        if (rest.front() != '(' || close == std::string_view::npos)
            return bad();
        // The text between the parentheses: for "(40, 50, clRed)" close is 14, and the 13
        // characters from position 1 are "40, 50, clRed".
        std::string_view fields = rest.substr(1, close - 1);
        // The nearest closing parenthesis ends a record, so an opening one before it means
        // nesting, which is refused.
        if (fields.find('(') != std::string_view::npos)
            return bad();
        TStrings record;
        // Leaves only after a field with no comma behind it, so the empty field in "(40,)" or in
        // an inner "()" is still seen and refused.
        while (true) {
            auto const comma = fields.find(',');
            std::string_view const field = Trimmed(fields.substr(0, comma));
            if (field.empty())
                return bad();
            record.emplace_back(field);
            if (comma == std::string_view::npos)
                break;
            fields = fields.substr(comma + 1);
        }
        records.push_back(std::move(record));
        rest = Trimmed(rest.substr(close + 1));
    }
    return records;
}

}

TPropertyValue ParsePropertyValue(const TPropertyInfo& info, std::string_view text)
{
    // Strings and string lists are given the untrimmed text instead, as their spaces belong to the
    // value.
    std::string_view const value = Trimmed(text);
    switch (info.Kind) {
    case TPropertyKind::Boolean:
        return ParseBoolean(info, text, value);
    case TPropertyKind::Integer:
        return ParseInteger(info, text, value);
    case TPropertyKind::Float:
        return ParseFloat(info, text, value);
    case TPropertyKind::String:
        return std::string(text);
    case TPropertyKind::Enumeration:
        return ParseEnumeration(info, text, value);
    case TPropertyKind::Set:
        return ParseSet(info, text, value);
    case TPropertyKind::Color:
        return ParseColor(info, text, value);
    case TPropertyKind::StringList:
        return ParseStringList(text);
    case TPropertyKind::Records:
        return ParseRecords(info, text, value);
    case TPropertyKind::Object:
        // The one kind that has no text form; it leaves the switch to reach the error below.
        break;
    }
    throw EPropertyError("Property '" + std::string(info.Name) + "' is an object; assign its sub-properties");
}

void AssignProperty(TPersistent& root, std::string_view path, std::string_view text)
{
    // Lookup and parsing both come before the setter, so an unknown path or bad text raises with
    // the property unchanged. The kind, names and range used for parsing come from the property
    // found here.
    TPropertyTarget const target = FindProperty(root, path);
    TPropertyValue const value = ParsePropertyValue(*target.Info, text);
    target.Info->Set(*target.Object, value);
}

}
