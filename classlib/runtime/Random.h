// The program's one pseudo-random generator: a 32-bit linear congruential
// sequence that starts at seed 0 and is never reseeded, so every run draws the
// same numbers.
#pragma once

#include <cstdint>

namespace classlib {

// The generator's state; tests may reset it to 0 to replay the sequence.
extern std::uint32_t RandSeed;

// A uniform integer in 0 … range − 1: advances RandSeed := RandSeed ×
// 134775813 + 1 (mod 2^32) and returns the upper 32 bits of RandSeed × range.
std::int32_t Random(std::int32_t range);

}
