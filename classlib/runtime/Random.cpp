/*
 * Steps the shared RandSeed and scales it into the range; from seed 0, Random(20) first gives 0.
 */
#include "classlib/runtime/Random.h"

namespace classlib {

std::uint32_t RandSeed = 0;

std::int32_t Random(std::int32_t range)
{
    RandSeed = RandSeed * 134775813u + 1u;
    std::uint64_t const product = std::uint64_t { RandSeed } * static_cast<std::uint32_t>(range);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
}

}
