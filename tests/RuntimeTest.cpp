// Run-time helpers: rounding, checked arithmetic, number text, the random
// generator and the error report's text.

#include "classlib/runtime/ErrorReport.h"
#include "classlib/runtime/Exceptions.h"
#include "classlib/runtime/Extended.h"
#include "classlib/runtime/NumberText.h"
#include "classlib/runtime/Random.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

#include <cfloat>
#include <cmath>

using namespace classlib;

using testsupport::MessageOf;
using testsupport::SeparatorScope;

// A tie goes to the even neighbour, so 70.5 gives 70 but 59.5 gives 60. The products with an L
// literal are worked out in extended precision before Round sees them, because a product first
// rounded to double can land on the other side of a tie.
TEST(Round, TiesGoToEvenAndExtendedProductsRoundAsExtended)
{
    struct Case {
        Extended Value;
        std::int64_t Expected;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 70.5L, 70 }, { 59.5L, 60 }, { 2.5L, 2 }, { -2.5L, -2 }, { -0.5L, 0 }, { 1.5L, 2 },
             { 90 * 0.35L, 32 },            // 31.5000…0x in extended; double would give 31
             { 141 * 0.5L, 70 }, { 70 * 0.85L, 60 }, { 200 * 0.0166L, 3 }, { 30 * 0.0166L, 0 } }) {
        EXPECT_EQ(Round(c.Value), c.Expected) << static_cast<double>(c.Value);
    }
}

TEST(Round, OutsideTheSixtyFourBitRangeIsAnInvalidOperation)
{
    // The 64-bit range ends near 9.22e18 either way, so -9.3e18 is only just outside it. NaN
    // raises the same error as a value out of range.
    EXPECT_EQ(MessageOf<EInvalidOp>([] { Round(1e30L); }), "Invalid floating point operation");
    EXPECT_EQ(MessageOf<EInvalidOp>([] { Round(-9.3e18L); }), "Invalid floating point operation");
    EXPECT_EQ(MessageOf<EInvalidOp>([] { Round(NAN); }), "Invalid floating point operation");
    // The lowest 64-bit integer is exactly representable in extended, so the lower bound itself
    // belongs to the range and must not raise.
    EXPECT_EQ(Round(-9223372036854775808.0L), INT64_MIN);
}

TEST(CheckedArithmetic, DivisionAndNarrowingRaiseTheirOwnErrors)
{
    EXPECT_EQ(MessageOf<EZeroDivide>([] { Divide(270, 0); }), "Floating point division by zero");
    // The numerator decides the error for a zero divisor: 270 / 0 is a division by zero, 0 / 0 an
    // invalid operation.
    EXPECT_EQ(MessageOf<EInvalidOp>([] { Divide(0, 0); }), "Invalid floating point operation");
    EXPECT_EQ(MessageOf<EOverflow>([] { Divide(LDBL_MAX, 0.5L); }), "Floating point overflow");
    // 1e400 is an ordinary extended value but lies above the largest double, about 1.8e308, so
    // only the narrowing overflows.
    EXPECT_EQ(MessageOf<EOverflow>([] { ToDouble(1e400L); }), "Floating point overflow");
    EXPECT_EQ(Divide(-0.0L, 5), 0);
    EXPECT_EQ(ToDouble(0.1L), 0.1);
}

TEST(FloatToStr, FifteenDigitsPlainOrScientific)
{
    struct Case {
        Extended Value;
        const char* Expected;
    };
    // Digits are rounded to fifteen before the form is chosen: 999999999999999.9 becomes 1E15,
    // while 999999999999999 stays plain. Plain form reaches down to 0.0001; 0.00001 turns
    // scientific. Rounding also hides binary noise, so the double sum of three tenths reads 0.3,
    // and negative zero loses its sign.
    for (const Case& c : std::initializer_list<Case> {
             { 0, "0" }, { -0.0L, "0" }, { 50, "50" }, { 200, "200" }, { -2.5L, "-2.5" },
             { 0.1 + 0.1 + 0.1, "0.3" }, { 0.30000000000000004, "0.3" }, { 0.0001L, "0.0001" },
             { 0.00001L, "1E-5" }, { 0.000015L, "1.5E-5" }, { 0.001234L, "0.001234" },
             { 1e15L, "1E15" }, { 999999999999999.0L, "999999999999999" }, { 999999999999999.9L, "1E15" },
             { 1234567890123456.0L, "1.23456789012346E15" }, { 1e20L, "1E20" }, { -1e-20L, "-1E-20" },
             { 123.456L, "123.456" }, { 1.0L / 3, "0.333333333333333" }, { 1e100L, "1E100" } }) {
        EXPECT_EQ(FloatToStr(c.Value), c.Expected) << static_cast<double>(c.Value);
    }
}

TEST(FloatToStr, UsesTheUsersDecimalSeparator)
{
    SeparatorScope comma(",");
    EXPECT_EQ(FloatToStr(0.5L), "0,5");
    EXPECT_EQ(FloatToStr(1.5e-7L), "1,5E-7");
}

TEST(StrToFloat, AcceptsTheDocumentedForms)
{
    struct Case {
        const char* Text;
        Extended Expected;
    };
    // Spaces around the number are skipped and either side of the separator may be empty, even
    // both: a lone point reads as 0. Expected values are compared exactly, so "0.1" must give the
    // same extended value as 0.1L, and "1E400" must not be squeezed through double.
    for (const Case& c : std::initializer_list<Case> {
             { "30", 30 }, { "  1.5  ", 1.5L }, { "-2", -2 }, { "+.5", 0.5L }, { "5.", 5 }, { ".", 0 },
             { "1e3", 1000 }, { "1E-2", 0.01L }, { "-1.5E+2", -150 }, { "1E400", 1e400L }, { "0.1", 0.1L } }) {
        EXPECT_EQ(StrToFloat(c.Text), c.Expected) << c.Text;
    }
}

TEST(StrToFloat, RejectsEverythingElseNamingTheText)
{
    // Thousands separators, hexadecimal, unfinished exponents and the names of infinity and NaN
    // are refused here. 1E5000 is well formed but exceeds even the extended range, and it raises
    // the same conversion error. The message quotes the text untrimmed, so a single space appears
    // between the quotes.
    for (const char* text : { "", " ", "abc", "1,000", "1e", "1e+", "e5", "1.2.3", "--1", "+-1", "1 2", "0x10",
             "1E5000", "-1E5000", "12a", "1d", "inf", "nan" }) {
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToFloat(text); }),
            "'" + std::string(text) + "' is not a valid floating point value")
            << text;
    }
}

TEST(StrToFloat, TakesOnlyTheUsersSeparator)
{
    SeparatorScope comma(",");
    EXPECT_EQ(StrToFloat("1,5"), 1.5L);
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
}

TEST(StrToInt, DecimalAndHexadecimalWithinThirtyTwoBits)
{
    struct Case {
        const char* Text;
        std::int32_t Expected;
    };
    // Hexadecimal digits fill the 32 bits as a pattern, so $FFFFFFFF is -1, whereas decimal
    // 2147483648 is refused. The sign goes before the prefix: -$1 is accepted, 0x-1 is not.
    // Leading spaces pass but a trailing one does not, unlike in StrToFloat.
    for (const Case& c : std::initializer_list<Case> {
             { "12", 12 }, { "  12", 12 }, { "-5", -5 }, { "+7", 7 }, { "$FF", 255 }, { "0x10", 16 },
             { "X1f", 31 }, { "x0", 0 }, { "-$1", -1 }, { "$FFFFFFFF", -1 }, { "2147483647", INT32_MAX },
             { "-2147483648", INT32_MIN }, { "007", 7 } }) {
        EXPECT_EQ(StrToInt(c.Text), c.Expected) << c.Text;
    }
    for (const char* text : { "", " ", "+", "12 ", "12.5", "1e3", "2147483648", "-2147483649", "$", "0x", "$100000000",
             "99999999999999999999", "0x-1", "1$" }) {
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToInt(text); }), "'" + std::string(text) + "' is not a valid integer value")
            << text;
    }
}

TEST(Random, ReplaysTheSameSequenceFromSeedZero)
{
    // The seed is shared state that each draw moves on, so it is set again before each sequence
    // that must replay.
    RandSeed = 0;
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(Random(20));
    EXPECT_EQ(draws, (std::vector<int> { 0, 0, 17, 4, 5, 13 }));

    // The values the demo's fast driver gives P3 from a fresh generator.
    RandSeed = 0;
    std::vector<double> values;
    // The draws 0, 0, 17, 4 map to draw / 10 - 1, giving -1, -1, 0.7 and -0.6.
    for (int i = 0; i < 4; ++i)
        values.push_back(ToDouble(Random(20) / 10.0L - 1));
    EXPECT_EQ(values, (std::vector<double> { -1.0, -1.0, 0.7, -0.6 }));
    RandSeed = 0;
}

TEST(ErrorReport, AppendsAFullStopAfterCharactersThatSortAfterIt)
{
    // The last character is compared with the full stop by its code: digits, letters and the
    // question mark come after it and get one added, while a closing parenthesis comes before it
    // and does not. Empty text has no last character and stays empty.
    EXPECT_EQ(ErrorReportText("'12.5' is not a valid integer value"), "'12.5' is not a valid integer value.");
    EXPECT_EQ(ErrorReportText("Size 7"), "Size 7.");
    EXPECT_EQ(ErrorReportText("Done."), "Done.");
    EXPECT_EQ(ErrorReportText("(see above)"), "(see above)");
    EXPECT_EQ(ErrorReportText("Why?"), "Why?.");
    EXPECT_EQ(ErrorReportText(""), "");
}

TEST(ErrorReport, ProgramNameIsTheFileNameWithLowerCaseTail)
{
    // The directory and extension are dropped, the first character is kept as it is and the rest
    // is lowered.
    SetProgramPath("/opt/bin/VelmorDEMO.exe");
    EXPECT_EQ(ProgramName(), "Velmordemo");
    SetProgramPath("velmor-demo");
    EXPECT_EQ(ProgramName(), "velmor-demo");
}

TEST(ErrorReport, GuardedHandsExceptionsToTheReport)
{
    std::vector<std::string> messages;
    // The handler refers to the local list, so the previous one has to be put back before this
    // test returns; otherwise a later report would write to a dead object.
    TErrorReport previous = SetErrorReport([&](const std::string& message) { messages.push_back(message); });
    Guarded([] { throw EInvalidOp(); });
    Guarded([] { throw std::runtime_error("plain"); });
    Guarded([] { });
    SetErrorReport(std::move(previous));
    EXPECT_EQ(messages, (std::vector<std::string> { "Invalid floating point operation", "plain" }));
}

TEST(SinCos, AgreesWithTheLibraryToTheLastBits)
{
    // The gauge's angles: every whole degree of a few turns either way, and
    // odd values between, against glibc's exactly reduced sinl and cosl.
    for (int step = -2000; step <= 2000; ++step) {
        // The first term spans about 24.7 radians either way, nearly four turns. The second adds
        // up to six degrees, with the sign of the step, since % keeps the sign of its left
        // operand.
        Extended const angle = step * 0.0123456789L + (step % 7) * PiOver180;
        Extended sine, cosine;
        SinCos(angle, sine, cosine);
        // The difference is taken in extended and only then narrowed. Narrowing both sides first
        // would lose errors of this size, as doubles near 1 lie about 1e-16 apart.
        EXPECT_NEAR(static_cast<double>(sine - std::sin(angle)), 0.0, 4e-19) << static_cast<double>(angle);
        EXPECT_NEAR(static_cast<double>(cosine - std::cos(angle)), 0.0, 4e-19) << static_cast<double>(angle);
        // The single functions must match the joint one exactly, not just within the tolerance.
        EXPECT_EQ(Sin(angle), sine);
        EXPECT_EQ(Cos(angle), cosine);
    }
    // Far outside the gauge's range the library's own reduction is used.
    EXPECT_EQ(Sin(1e10L), std::sin(1e10L));
}

TEST(NumberText, ParseCNumberTakesTheNumberAlone)
{
    struct Case {
        const char* Text;
        std::optional<double> Value;
    };
    // Unlike StrToFloat, no space is skipped on either side, and hexadecimal is accepted. A number
    // too small for a double gives 0 rather than no value.
    for (const Case& c : std::initializer_list<Case> { { "5", 5.0 }, { "-2.5e3", -2500.0 }, { "0x10", 16.0 },
             { "1e-400", 0.0 }, { "", std::nullopt }, { " 5", std::nullopt }, { "\t5", std::nullopt },
             { "\n5", std::nullopt }, { "5 ", std::nullopt }, { "5x", std::nullopt } }) {
        EXPECT_EQ(classlib::ParseCNumber(c.Text), c.Value) << '"' << c.Text << '"';
    }
}
