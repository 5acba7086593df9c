// Property values written as text, as form descriptions and the render tool
// give them, parsed by the property's kind and assigned through its setter.
#pragma once

#include "classlib/components/Properties.h"

#include <string_view>

namespace classlib {

// Parses a value written as text for a property of the given kind: true or
// false; a decimal or 0x integer; a number in C notation; an enumerator name;
// a set as [a, b]; a colour name or number; a string as it stands; a list
// of strings separated by commas. Raises
// EPropertyError on text that does not parse.
TPropertyValue ParsePropertyValue(const TPropertyInfo& info, std::string_view text);

// Assigns text to the property at path through its setter. Lookup and
// parsing raise EPropertyError; the setter's own failures pass through.
void AssignProperty(TPersistent& root, std::string_view path, std::string_view text);

}
