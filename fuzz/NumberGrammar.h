// Recognisers of the number notations that classlib/runtime/NumberText.h
// documents, written from its comments alone and sharing no code with it, so
// that a fuzz target can hold the parsers to what they promise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// StrToFloat's notation: leading and trailing spaces, an optional sign,
// digits with at most one decimal separator (a lone separator is zero), an
// optional exponent (E or e, optional sign, at least one digit). Gives the
// number in C notation ("-0.5e3": sign, integer digits, '.', fraction
// digits, exponent), for strtold to convert, or nothing when the text does
// not follow the notation. Whether the value lies within the extended range
// is left to the caller.
std::optional<std::string> FloatNotation(std::string_view text, std::string_view separator);

// StrToInt's notation and range: leading spaces, an optional sign, decimal
// digits or hexadecimal digits after $, x, X, 0x or 0X, nothing after them;
// a decimal value within the signed 32-bit range, a hexadecimal one within
// 32 bits, which gives the 32-bit pattern (negated for a minus sign).
std::optional<std::int32_t> IntegerNotation(std::string_view text);

// ParseCNumber's notation, strtod's grammar over the whole text: optional
// white space (space, \t, \n, \v, \f, \r, which strtod's grammar begins
// with), an optional sign, then a decimal number with an optional exponent,
// a hexadecimal one after 0x or 0X with an optional binary exponent, INF,
// INFINITY, NAN, or NAN(letters, digits and underscores), case-insensitive.
bool CNumberNotation(std::string_view text);

}
