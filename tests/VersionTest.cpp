// The installed version header against the version CMake builds with: the
// numbers, the text and the comparison macro a program tests at compile time.
#include <velmor/VelmorVersion.h>

#include <gtest/gtest.h>

#include <string>

static_assert(VELMOR_VERSION == VELMOR_VERSION_CHECK(VELMOR_VERSION_MAJOR, VELMOR_VERSION_MINOR, VELMOR_VERSION_PATCH));
// Usable in #if, where a program chooses what to compile by it.
#if VELMOR_VERSION < VELMOR_VERSION_CHECK(1, 0, 0)
#error "VELMOR_VERSION is below the first release"
#endif

TEST(Version, HeaderMatchesTheProjectVersion)
{
    const std::string text = VELMOR_VERSION_STR;
    EXPECT_EQ(text, VELMOR_CMAKE_VERSION);
    EXPECT_EQ(text, std::to_string(VELMOR_VERSION_MAJOR) + "." + std::to_string(VELMOR_VERSION_MINOR) + "."
            + std::to_string(VELMOR_VERSION_PATCH));
}

TEST(Version, CheckOrdersVersionsAsTheirParts)
{
    // Each part outweighs every later one, as QT_VERSION_CHECK's do.
    EXPECT_EQ(VELMOR_VERSION_CHECK(1, 2, 3), 0x010203);
    EXPECT_LT(VELMOR_VERSION_CHECK(1, 255, 255), VELMOR_VERSION_CHECK(2, 0, 0));
    EXPECT_LT(VELMOR_VERSION_CHECK(1, 9, 255), VELMOR_VERSION_CHECK(1, 10, 0));
    EXPECT_LT(VELMOR_VERSION_CHECK(1, 0, 9), VELMOR_VERSION_CHECK(1, 0, 10));
    EXPECT_GE(VELMOR_VERSION, VELMOR_VERSION_CHECK(VELMOR_VERSION_MAJOR, VELMOR_VERSION_MINOR, 0));
}
