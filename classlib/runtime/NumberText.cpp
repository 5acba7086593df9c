/*
 * Converts numbers to text and back with the user's decimal separator. Formatting builds C
 * notation with std::to_chars and then puts the separator in; StrToFloat goes the other way,
 * rebuilding the text in C notation for strtold_l. The separator is read from the shared settings
 * on each call, so a change to them takes effect at once. Text that does not parse raises
 * EConvertError, except in ParseCNumber, which returns an empty optional and ignores the user's
 * separator.
 */
#include "classlib/runtime/NumberText.h"

#include "classlib/runtime/Exceptions.h"

#include <QLocale>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace classlib {

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings = [] {
        TFormatSettings result;
        std::string const point = QLocale::system().decimalPoint().toStdString();
        if (!point.empty())
            result.DecimalSeparator = point;
        return result;
    }();
    return settings;
}

namespace {

// The separator in force; an empty one would make numbers unreadable.
std::string_view Separator()
{
    // The view points into the settings, so it holds only until the separator is next assigned.
    std::string_view const separator = FormatSettings().DecimalSeparator;
    return separator.empty() ? std::string_view(".") : separator;
}

}

std::string FloatToStr(Extended value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // Catches negative zero too, which would otherwise come out with a minus sign.
    if (value == 0)
        return "0";

    // Scientific notation with 14 decimals gives the value correctly rounded
    // to 15 significant digits as d.dddddddddddddde±X. std::to_chars writes
    // C notation whatever the process's locale; snprintf would follow
    // LC_NUMERIC and its separator, which may be longer than one byte.
    // 64 bytes hold the longest such text, "-d.(14 digits)e-4951".
    char buffer[64];
    char* const end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    bool const negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::string digits;
    digits += text[0];
    // text[1] is the point; the 14 decimals after it complete the 15 digits.
    digits.append(text.substr(2, 14));
    std::size_t const e = text.find('e');
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over by hand.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    exponent += 1; // value = 0.d1d2… × 10^exponent
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string_view const separator = Separator();
    std::string result = negative ? "-" : "";
    // The lower bound is 0.0001: 0.00012 has digits "12" and exponent -3, giving "0", the
    // separator, "000" and "12". The upper bound is 15 integer digits, so 1E15, with exponent 16,
    // goes to the scientific branch.
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            result += '0';
            result += separator;
            result.append(static_cast<std::size_t>(-exponent), '0');
            result += digits;
        } else {
            auto const integerDigits = static_cast<std::size_t>(exponent);
            // 1200 has digits "12" and exponent 4, so two zeros are appended. 12.5 has digits
            // "125" and exponent 2, so the separator goes after the second digit.
            if (digits.size() <= integerDigits) {
                result += digits;
                result.append(integerDigits - digits.size(), '0');
            } else {
                result.append(digits, 0, integerDigits);
                result += separator;
                result.append(digits, integerDigits);
            }
        }
    } else {
        result += digits[0];
        if (digits.size() > 1) {
            result += separator;
            result.append(digits, 1);
        }
        result += 'E';
        // Undoes the shift made for the 0.d1d2… form: 1.5E20 is held with exponent 21.
        result += std::to_string(exponent - 1);
    }
    return result;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void ThrowInvalidFloat(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void ThrowInvalidInteger(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

locale_t CLocale()
{
    // Made once and kept for the life of the process, so the strto… calls do not depend on the
    // locale the process has set.
    static locale_t const locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}

Extended StrToFloat(std::string_view text)
{
    std::string_view const separator = Separator();
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    while (end > i && text[end - 1] == ' ')
        --end;

    // Rebuild the number in C notation; the checks below decide validity,
    // strtold only does the exact conversion.
    std::string normal;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        normal += text[i++];
    bool mantissa = false;
    bool point = false;
    for (; i < end; ++i) {
        char const c = text[i];
        if (IsDigit(c)) {
            normal += c;
            mantissa = true;
        } else if (!point && text.substr(i, end - i).starts_with(separator)) {
            normal += '.';
            point = true;
            mantissa = true;
            // The loop's own ++i steps over the separator's last byte, so a two-byte separator
            // skips one byte here.
            i += separator.size() - 1;
        } else {
            break;
        }
    }
    if (!mantissa)
        ThrowInvalidFloat(text);
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        bool exponentDigits = false;
        for (; i < end && IsDigit(text[i]); ++i) {
            normal += text[i];
            exponentDigits = true;
        }
        // strtold would stop quietly before an exponent without digits, and its end pointer is not
        // asked for, so "1E" has to fail here.
        if (!exponentDigits)
            ThrowInvalidFloat(text);
    }
    if (i != end)
        ThrowInvalidFloat(text);

    // A lone separator ("." or "-.") means zero; strtold would not take it.
    if (normal.find_first_of("0123456789") == std::string::npos)
        return 0;
    Extended const value = strtold_l(normal.c_str(), nullptr, CLocale());
    // Only digits, signs, a point and an e reach strtold, so infinity here means the number was
    // too large.
    if (std::isinf(value))
        ThrowInvalidFloat(text);
    return value;
}

std::int32_t StrToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    bool hexadecimal = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hexadecimal = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hexadecimal = true;
        i += 2;
    }
    // A sign or a hexadecimal prefix alone, such as "-" or "$", has no digits and is refused.
    if (i == text.size())
        ThrowInvalidInteger(text);

    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int const digit = hexadecimal ? HexDigitValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0)
            ThrowInvalidInteger(text);
        magnitude = magnitude * (hexadecimal ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Checked after every digit, so magnitude is below 2^32 before the next multiplication and
        // cannot overflow 64 bits however long the text is.
        if (magnitude > 0xFFFFFFFFu)
            ThrowInvalidInteger(text);
    }

    if (hexadecimal) {
        // Hexadecimal gives the 32-bit pattern: $FFFFFFFF is −1.
        auto const pattern = static_cast<std::uint32_t>(magnitude);
        // Negation wraps in unsigned arithmetic: "-$1" gives the pattern FFFFFFFF, which is −1.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    if (negative) {
        // One more than the positive limit is allowed, so "-2147483648" parses. The negation is
        // done in 64 bits because 2147483648 does not fit in 32 signed bits.
        if (magnitude > 0x80000000u)
            ThrowInvalidInteger(text);
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > 0x7FFFFFFFu)
        ThrowInvalidInteger(text);
    return static_cast<std::int32_t>(magnitude);
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::optional<double> ParseCNumber(std::string_view text)
{
    // strtod would skip leading white space; the text is to hold the number
    // alone.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    std::string const copy(text);
    char* end = nullptr;
    double const number = strtod_l(copy.c_str(), &end, CLocale());
    // Comparing with the full size also refuses text with a zero byte inside, where strtod stops
    // early.
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return number;
}

std::string FixedToStr(double value, int decimals)
{
    // Gives "INF", "-INF" or "NAN", the same spelling as FloatToStr.
    if (!std::isfinite(value))
        return FloatToStr(value);
    // to_chars writes C notation whatever the process's locale.
    char buffer[400];
    // With up to 15 decimals the longest text is a sign, 309 digits, the point and 15 digits, 326
    // characters, so it fits.
    auto const [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // −0.004 with two decimals comes out as "-0.00"; text with no digit but zero loses its minus.
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-')
        text.erase(0, 1);
    // Comes after the sign test, which looks for the C point.
    if (auto const point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, Separator());
    return text;
}

}
