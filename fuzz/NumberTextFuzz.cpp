// Fuzz target: the number parsers of classlib/runtime/NumberText.h against
// the notation their header documents (fuzz/NumberGrammar.h). Every input is
// read as text by StrToFloat (with '.' and with ',' as the separator),
// StrToInt and ParseCNumber: each must accept exactly what the notation
// accepts, raise EConvertError for the rest, and give the value strtold or
// strtod gives for the number in C notation. The input's first bytes also
// make an extended value and a 32-bit integer, whose text must read back:
// StrToFloat(FloatToStr(x)) lies within 15 significant digits of x, prints
// as the same text again, and is in the notation FloatToStr documents.

#include "fuzz/FuzzSupport.h"
#include "fuzz/NumberGrammar.h"

#include "classlib/runtime/Exceptions.h"
#include "classlib/runtime/NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

using classlib::Extended;

namespace {

locale_t CLocale()
{
    static locale_t const locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            quoted += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        }
    }
    return quoted + "\"";
}

std::string LongDoubleText(Extended value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", value);
    return buffer;
}

// The parser's result: a value, or the EConvertError it raised.
template <typename T, typename Parse>
std::optional<T> Outcome(Parse parse)
{
    std::optional<T> result;
    try {
        result = parse();
    } catch (const classlib::EConvertError&) {
    } catch (...) {
        fuzz::RequireProjectException(std::current_exception());
        fuzz::Finding("a parser raised a class library exception other than EConvertError");
    }
    return result;
}

void CheckStrToFloat(std::string_view text, char separator)
{
    classlib::FormatSettings().DecimalSeparator = separator;
    std::optional<Extended> const parsed = Outcome<Extended>([&] { return classlib::StrToFloat(text); });

    std::optional<Extended> expected;
    if (std::optional<std::string> const number = fuzz::FloatNotation(text, std::string_view(&separator, 1))) {
        Extended const value = strtold_l(number->c_str(), nullptr, CLocale());
        // Beyond the extended range is refused.
        if (std::isfinite(value))
            expected = value;
    }
    std::string const context = "StrToFloat(" + Quoted(text) + ") with separator '" + separator + "'";
    if (parsed.has_value() != expected.has_value())
        fuzz::Finding(context + (parsed ? " accepts text outside its notation" : " refuses text in its notation"));
    if (parsed && *parsed != *expected)
        fuzz::Finding(context + " gives " + LongDoubleText(*parsed) + ", strtold " + LongDoubleText(*expected));
}

void CheckStrToInt(std::string_view text)
{
    std::optional<std::int32_t> const parsed = Outcome<std::int32_t>([&] { return classlib::StrToInt(text); });
    std::optional<std::int32_t> const expected = fuzz::IntegerNotation(text);
    std::string const context = "StrToInt(" + Quoted(text) + ")";
    if (parsed.has_value() != expected.has_value())
        fuzz::Finding(context + (parsed ? " accepts text outside its notation or range" : " refuses text in its notation and range"));
    if (parsed && *parsed != *expected)
        fuzz::Finding(context + " gives " + std::to_string(*parsed) + ", expected " + std::to_string(*expected));
}

void CheckParseCNumber(std::string_view text)
{
    std::optional<double> parsed;
    fuzz::OnlyProjectExceptions([&] { parsed = classlib::ParseCNumber(text); });
    bool const expected = fuzz::CNumberNotation(text);
    std::string const context = "ParseCNumber(" + Quoted(text) + ")";
    if (parsed.has_value() != expected)
        fuzz::Finding(context + (parsed ? " accepts text outside strtod's grammar" : " refuses a number in strtod's grammar"));
    if (parsed) {
        double const value = strtod_l(std::string(text).c_str(), nullptr, CLocale());
        if (!(std::isnan(value) && std::isnan(*parsed)) && value != *parsed)
            fuzz::Finding(context + " gives another value than strtod");
    }
}

// The number of significant digits in FloatToStr's text, and whether its
// fraction ends in a zero.
struct TDigitCount {
    int Significant = 0;
    bool TrailingZero = false;
};

TDigitCount CountDigits(std::string_view text, char separator)
{
    TDigitCount count;
    std::string_view mantissa = text.substr(0, text.find('E'));
    if (mantissa.starts_with('-'))
        mantissa.remove_prefix(1);
    std::string digits;
    for (char c : mantissa) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    std::size_t const first = digits.find_first_not_of('0');
    std::size_t const last = digits.find_last_not_of('0');
    if (first != std::string::npos) {
        // Zeros before the separator of a plain integer are significant.
        std::size_t const end = mantissa.find(separator) == std::string_view::npos ? digits.size() - 1 : last;
        count.Significant = static_cast<int>(end - first + 1);
    }
    count.TrailingZero = mantissa.find(separator) != std::string_view::npos && mantissa.back() == '0';
    return count;
}

void CheckFloatToStr(Extended value, char separator)
{
    classlib::FormatSettings().DecimalSeparator = separator;
    std::string text;
    fuzz::OnlyProjectExceptions([&] { text = classlib::FloatToStr(value); });
    std::string const context = "FloatToStr(" + LongDoubleText(value) + ") = " + Quoted(text) + " with separator '" + separator + "'";
    if (value == 0) {
        if (text != "0")
            fuzz::Finding(context + ": zero prints as 0");
        return;
    }
    std::optional<Extended> const back = Outcome<Extended>([&] { return classlib::StrToFloat(text); });
    if (!back)
        fuzz::Finding(context + ": StrToFloat refuses it");
    Extended const bound = std::fabs(value) * 5.001e-15L + LDBL_TRUE_MIN;
    if (!(std::fabs(*back - value) <= bound))
        fuzz::Finding(context + ": reads back as " + LongDoubleText(*back) + ", beyond 15 significant digits");
    std::string again;
    fuzz::OnlyProjectExceptions([&] { again = classlib::FloatToStr(*back); });
    if (again != text)
        fuzz::Finding(context + ": its value prints as " + Quoted(again));

    TDigitCount const digits = CountDigits(text, separator);
    if (digits.Significant > 15 || digits.TrailingZero)
        fuzz::Finding(context + ": not rounded to 15 significant digits with trailing zeros dropped");
    bool const scientific = text.find('E') != std::string::npos;
    Extended const magnitude = std::fabs(*back);
    if (scientific != (magnitude < 0.0001L || magnitude >= 1e15L))
        fuzz::Finding(context + ": plain notation is for magnitudes from 0.0001 up to below 1E15");
}

// An extended value from ten bytes: a 64-bit mantissa and a binary exponent
// spanning the whole range, subnormals included, so that every value is a
// valid encoding (no pseudo-denormals or unnormals).
Extended ValueFromBytes(const std::uint8_t* bytes)
{
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, bytes, sizeof mantissa);
    unsigned const raw = bytes[8] | (bytes[9] << 8);
    int const exponent = static_cast<int>((raw & 0x7FFFu) % 32830u) - 16446;
    Extended const magnitude = std::ldexp(static_cast<Extended>(mantissa), exponent - 63);
    return (raw & 0x8000u) != 0 ? -magnitude : magnitude;
}

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<const char*>(data), size);
    for (char const separator : { '.', ',' })
        CheckStrToFloat(text, separator);
    CheckStrToInt(text);
    CheckParseCNumber(text);

    if (size >= 10) {
        Extended const value = ValueFromBytes(data);
        for (char const separator : { '.', ',' })
            CheckFloatToStr(value, separator);
    }
    if (size >= 4) {
        std::int32_t integer = 0;
        std::memcpy(&integer, data, sizeof integer);
        std::optional<std::int32_t> const back = Outcome<std::int32_t>([&] { return classlib::StrToInt(classlib::IntToStr(integer)); });
        if (back != integer)
            fuzz::Finding("StrToInt(IntToStr(" + std::to_string(integer) + ")) does not give it back");
    }
    classlib::FormatSettings().DecimalSeparator = '.';
    return 0;
}
