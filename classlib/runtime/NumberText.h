// Numbers as text, in the user's notation: FloatToStr, StrToFloat, StrToInt
// and IntToStr. The decimal separator is the user's, taken from the system
// locale the first time it is needed; it may be several bytes long (U+066B,
// the Arabic decimal separator, is two). The digits themselves are always
// built in C notation, whatever locale the process has set.
#pragma once

#include "classlib/runtime/Extended.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace classlib {

struct TFormatSettings {
    // UTF-8, one character of any length; empty counts as ".".
    std::string DecimalSeparator = ".";
};

// The settings in force; the first call reads them from the locale. Tests
// may change the separator.
TFormatSettings& FormatSettings();

// The value rounded to 15 significant digits, trailing zeros dropped; plain
// notation for magnitudes from 0.0001 up to below 1E15, scientific otherwise
// (1E-5, 1.5E20). Zero prints as 0.
std::string FloatToStr(Extended value);

// Leading and trailing spaces, an optional sign, digits with at most one
// decimal separator, an optional exponent (E or e, optional sign, digits).
// Anything else, or a value beyond the extended range, raises EConvertError
// "'TEXT' is not a valid floating point value".
Extended StrToFloat(std::string_view text);

// Leading spaces, an optional sign, decimal digits or hexadecimal digits after
// $, x, X, 0x or 0X, and nothing after them. A decimal value outside the
// signed 32-bit range, or a hexadecimal one beyond 32 bits, raises
// EConvertError "'TEXT' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

std::string IntToStr(std::int64_t value);

// The value in plain notation with exactly decimals digits after the user's
// decimal separator (0 to 15), rounded to nearest; "-0" is written "0".
std::string FixedToStr(double value, int decimals);

// A whole text in C notation, whatever the user's locale: strtod's grammar
// (decimal or hexadecimal, inf and nan included), nothing before or after.
// Empty when the text is not such a number.
std::optional<double> ParseCNumber(std::string_view text);

}
