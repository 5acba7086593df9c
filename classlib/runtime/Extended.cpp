#include "classlib/runtime/Extended.h"

#include "classlib/runtime/Exceptions.h"

#include <cmath>

namespace classlib {

std::int64_t Round(Extended value)
{
    // Every extended value in [−2^63, 2^63) rounds into the 64-bit range.
    constexpr Extended limit = 9223372036854775808.0L; // 2^63
    if (!(value >= -limit && value < limit))
        throw EInvalidOp();
    // llrint rounds in the current mode, which this program never changes
    // from round-to-nearest-even (nearbyint would be 20 times slower for
    // saving and restoring the floating-point environment).
    return std::llrint(value);
}

namespace {

// π/2 in three parts, the first two of 40 bits so that n × part is exact
// for the quadrant counts below.
constexpr Extended kPiOver2Part1 = 0xc90fdaa221p-39L;
constexpr Extended kPiOver2Part2 = 0x34611a6263p-78L;
constexpr Extended kPiOver2Part3 = 0xc51701b839a25205p-144L;
constexpr Extended TwoOverPi = 0.636619772367581343075535053490057448L;
constexpr Extended ReductionLimit = 1e6L; // n stays below 2^20

// glibc reduces every extended argument beyond π/4 with its slow
// multi-precision kernel; the gauge's angles are small, so a three-part
// Cody-Waite reduction gives the same last-bit accuracy far faster. Returns
// the quadrant and leaves the reduced angle (|r| ≤ π/4) in reduced.
int Reduce(Extended angle, Extended& reduced)
{
    Extended const n = std::rint(angle * TwoOverPi);
    reduced = ((angle - n * kPiOver2Part1) - n * kPiOver2Part2) - n * kPiOver2Part3;
    return static_cast<int>(static_cast<long long>(n) & 3);
}

// Sine and cosine of |r| ≤ π/4, where the x87 instruction needs no
// reduction of its own and is accurate to an ulp.
void SinCosReduced(Extended r, Extended& sine, Extended& cosine)
{
    asm("fsincos" : "=t"(cosine), "=u"(sine) : "0"(r));
}

}

void SinCos(Extended angle, Extended& sine, Extended& cosine)
{
    if (!(std::fabs(angle) < ReductionLimit)) {
        sine = std::sin(angle);
        cosine = std::cos(angle);
        return;
    }
    Extended r, s, c;
    int const quadrant = Reduce(angle, r);
    SinCosReduced(r, s, c);
    switch (quadrant) {
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
    }
}

Extended Sin(Extended angle)
{
    Extended sine, cosine;
    SinCos(angle, sine, cosine);
    return sine;
}

Extended Cos(Extended angle)
{
    Extended sine, cosine;
    SinCos(angle, sine, cosine);
    return cosine;
}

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
