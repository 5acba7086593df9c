// Extended-precision arithmetic: the 80-bit long double of x86-64, with the
// checked operations that raise EZeroDivide, EInvalidOp and EOverflow instead
// of producing infinities and NaNs. Nothing here relies on hardware traps.
#pragma once

#include <cstdint>

namespace classlib {

using Extended = long double;

static_assert(sizeof(Extended) >= 10 && __LDBL_MANT_DIG__ == 64, "Extended needs the 80-bit x87 type");

// The extended values nearest to these constants.
inline constexpr Extended Pi = 3.14159265358979323846264338327950288L;
inline constexpr Extended PiOver180 = 0.0174532925199432957692369076848861271L;
inline constexpr Extended PiOver4 = 0.785398163397448309615660845819875721L;
inline constexpr Extended SevenPiOver4 = 5.49778714378213816730962592073912005L;

// Rounds to the nearest integer, ties to even (Round(70.5) = 70). A value
// outside the 64-bit range, or NaN, raises EInvalidOp.
std::int64_t Round(Extended value);

// Accurate to the last bits of an extended value.
Extended Sin(Extended angle);
Extended Cos(Extended angle);
// Both at once, for a point on a circle.
void SinCos(Extended angle, Extended& sine, Extended& cosine);

// a / b; a non-zero number over zero raises EZeroDivide, zero (or NaN) over
// zero raises EInvalidOp, and a finite quotient too large raises EOverflow.
Extended Divide(Extended a, Extended b);

// Narrows to double; a value beyond the double range raises EOverflow, NaN
// raises EInvalidOp.
double ToDouble(Extended value);

}
