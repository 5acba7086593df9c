/*
 * Checks whole texts against three number notations and gives back a C-style number, a 32-bit
 * integer or a plain yes or no. Each recogniser puts a TCursor over the text and takes the pieces
 * in grammar order: sign, prefix, digits, fraction, exponent. A piece once taken is not given
 * back, so the order of attempts matters, and a text counts only if the cursor ends at its end.
 */
#include "fuzz/NumberGrammar.h"

namespace fuzz {

namespace {

// Reads a text from left to right, one rule at a time.
class TCursor {
public:
    // Holds a view, not a copy: the caller's text must outlive the cursor and the runs it returns.
    explicit TCursor(std::string_view text) : m_rest(text) { }

    bool AtEnd() const { return m_rest.empty(); }
    std::string_view Rest() const { return m_rest; }

    // Takes the prefix when the text goes on with it.
    bool Take(std::string_view prefix)
    {
        // An empty prefix matches anywhere, so it is refused; otherwise an empty separator would
        // make FloatNotation see a decimal point in every text.
        if (prefix.empty() || !m_rest.starts_with(prefix))
            return false;
        m_rest.remove_prefix(prefix.size());
        return true;
    }
    // The same, with letters compared without regard to case.
    bool TakeFolded(std::string_view prefix)
    {
        // The length test keeps the index below in range. Nothing is removed until the whole
        // prefix matches, so a failed attempt leaves the cursor ready for the next one.
        if (m_rest.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (Folded(m_rest[i]) != Folded(prefix[i]))
                return false;
        }
        m_rest.remove_prefix(prefix.size());
        return true;
    }
    // Takes the longest run of characters that pass the test.
    template <typename Test>
    std::string_view TakeWhile(Test test)
    {
        std::size_t length = 0;
        while (length < m_rest.size() && test(m_rest[length]))
            ++length;
        std::string_view const run = m_rest.substr(0, length);
        m_rest.remove_prefix(length);
        return run;
    }
    // A sign, if there is one.
    std::string_view TakeSign()
    {
        if (Take("+"))
            return "+";
        if (Take("-"))
            return "-";
        return {};
    }

private:
    // Folds only A to Z, whatever the locale.
    static char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

    std::string_view m_rest;
};

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexadecimalDigit(char c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Expects a hexadecimal digit; other characters give meaningless values.
int DigitValue(char c)
{
    if (IsDecimalDigit(c))
        return c - '0';
    return (c >= 'a' ? c - 'a' : c - 'A') + 10;
}

// The digits as a number, or nothing when it exceeds limit.
std::optional<std::uint64_t> DigitsValue(std::string_view digits, unsigned base, std::uint64_t limit)
{
    // Leading zeros must not count towards the length test, so a long run of zeros before 7 still
    // gives 7, and zeros alone give 0.
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    // Twenty significant digits in any base already pass every 32-bit limit.
    if (digits.size() > 20)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        value = value * base + static_cast<unsigned>(DigitValue(c));
        // Testing after each digit keeps value at or below limit before the next multiplication,
        // so with a 32-bit limit the 64-bit arithmetic cannot wrap.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

// An exponent after its letter: an optional sign and at least one digit.
bool TakeExponentDigits(TCursor& cursor, std::string* copy)
{
    std::string_view const sign = cursor.TakeSign();
    std::string_view const digits = cursor.TakeWhile(IsDecimalDigit);
    // The sign is already consumed here, so callers must reject the text on failure.
    if (digits.empty())
        return false;
    if (copy != nullptr)
        *copy += std::string(sign) + std::string(digits);
    return true;
}

}

std::optional<std::string> FloatNotation(std::string_view text, std::string_view separator)
{
    while (text.starts_with(' '))
        text.remove_prefix(1);
    while (text.ends_with(' '))
        text.remove_suffix(1);
    TCursor cursor(text);
    std::string number(cursor.TakeSign());
    std::string_view const integer = cursor.TakeWhile(IsDecimalDigit);
    bool const point = cursor.Take(separator);
    std::string_view const fraction = point ? cursor.TakeWhile(IsDecimalDigit) : std::string_view();
    // Digits may be missing only if the separator is there: with ',' as separator, "-,5e3" becomes
    // "-0.5e3" and "," becomes "0.", while "-" is refused.
    if (integer.empty() && !point)
        return std::nullopt;
    number += integer.empty() ? std::string_view("0") : integer;
    number += '.';
    number += fraction;
    if (cursor.Take("e") || cursor.Take("E")) {
        number += 'e';
        if (!TakeExponentDigits(cursor, &number))
            return std::nullopt;
    }
    if (!cursor.AtEnd())
        return std::nullopt;
    return number;
}

std::optional<std::int32_t> IntegerNotation(std::string_view text)
{
    while (text.starts_with(' '))
        text.remove_prefix(1);
    TCursor cursor(text);
    bool const negative = cursor.TakeSign() == "-";
    // The prefixes can't hide one another, as they differ in their first character or in the case
    // of the x. A plain "0" matches none and is read as decimal.
    bool const hexadecimal = cursor.Take("$") || cursor.Take("x") || cursor.Take("X") || cursor.Take("0x")
        || cursor.Take("0X");
    std::string_view const digits = cursor.TakeWhile(hexadecimal ? IsHexadecimalDigit : IsDecimalDigit);
    if (digits.empty() || !cursor.AtEnd())
        return std::nullopt;
    if (hexadecimal) {
        std::optional<std::uint64_t> const pattern = DigitsValue(digits, 16, 0xFFFFFFFFu);
        if (!pattern)
            return std::nullopt;
        // Unsigned negation wraps modulo 2^32: "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives 1.
        std::uint32_t const bits = negative ? 0u - static_cast<std::uint32_t>(*pattern) : static_cast<std::uint32_t>(*pattern);
        return static_cast<std::int32_t>(bits);
    }
    // The negative side reaches one further. "-2147483648" is negated in 64 bits, because its
    // magnitude does not fit a signed 32-bit integer.
    std::optional<std::uint64_t> const magnitude = DigitsValue(digits, 10, negative ? 0x80000000u : 0x7FFFFFFFu);
    if (!magnitude)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude));
}

bool CNumberNotation(std::string_view text)
{
    TCursor cursor(text);
    cursor.TakeSign();
    // The longer word goes first; otherwise "inf" would match and leave "inity" unread.
    if (cursor.TakeFolded("infinity") || cursor.TakeFolded("inf"))
        return cursor.AtEnd();
    if (cursor.TakeFolded("nan")) {
        if (cursor.AtEnd())
            return true;
        if (!cursor.Take("("))
            return false;
        // The run may be empty, so "nan()" is accepted.
        cursor.TakeWhile([](char c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; });
        return cursor.Take(")") && cursor.AtEnd();
    }
    // Must come before the decimal branch, which would take the 0 and stop at the x.
    if (cursor.TakeFolded("0x")) {
        std::string_view const integer = cursor.TakeWhile(IsHexadecimalDigit);
        std::string_view const fraction = cursor.Take(".") ? cursor.TakeWhile(IsHexadecimalDigit) : std::string_view();
        if (integer.empty() && fraction.empty())
            return false;
        if ((cursor.Take("p") || cursor.Take("P")) && !TakeExponentDigits(cursor, nullptr))
            return false;
        return cursor.AtEnd();
    }
    std::string_view const integer = cursor.TakeWhile(IsDecimalDigit);
    std::string_view const fraction = cursor.Take(".") ? cursor.TakeWhile(IsDecimalDigit) : std::string_view();
    // One side of the point may be empty, so "5." and ".5" pass but "." does not.
    if (integer.empty() && fraction.empty())
        return false;
    // The exponent is optional, but once its letter is taken digits must follow: "1e+" fails. No
    // copy is needed, as only validity is asked.
    if ((cursor.Take("e") || cursor.Take("E")) && !TakeExponentDigits(cursor, nullptr))
        return false;
    return cursor.AtEnd();
}

}
