#include "classlib/runtime/Extended.h"

#include "classlib/runtime/Exceptions.h"

#include <cmath>

namespace classlib {

std::int64_t Round(Extended value)
{
    // nearbyintl follows the current rounding mode, which is never changed
    // from round-to-nearest-even in this program.
    Extended const rounded = std::nearbyintl(value);
    constexpr Extended limit = 9223372036854775808.0L; // 2^63
    if (!(rounded >= -limit && rounded < limit))
        throw EInvalidOp();
    return static_cast<std::int64_t>(rounded);
}

Extended Sin(Extended angle) { return std::sin(angle); }
Extended Cos(Extended angle) { return std::cos(angle); }

Extended Divide(Extended a, Extended b)
{
    if (std::isnan(a) || std::isnan(b))
        throw EInvalidOp();
    if (b == 0) {
        if (a == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    if (std::isinf(a) && std::isinf(b))
        throw EInvalidOp();
    Extended const quotient = a / b;
    if (std::isinf(quotient) && !std::isinf(a))
        throw EOverflow();
    return quotient;
}

double ToDouble(Extended value)
{
    if (std::isnan(value))
        throw EInvalidOp();
    double const narrowed = static_cast<double>(value);
    if (std::isinf(narrowed) && !std::isinf(value))
        throw EOverflow();
    return narrowed;
}

}
