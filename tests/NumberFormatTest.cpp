/*
 * Pins the texts of three number formatters: FormatGeneral with up to 15 significant digits,
 * FormatFixed with a given number of decimals, and ShortestText, whose output reads back as the
 * same value. The first two take the decimal separator from the caller and fall back to a point.
 * In builds that use printf, a further test compares the results with std::to_chars.
 */
#include "NumberFormat.h"

#include "GermanLocale.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace beugung {
namespace {

TEST(NumberFormatTest, GeneralFormat)
{
    // Trailing zeros are dropped and a negative zero loses its sign. One third and two thirds show
    // the cut at 15 digits, the latter with its last digit rounded up.
    struct Case {
        long double value;
        const char* text;
    } const cases[] = {
        {54, "54"},       {507 / 10.0L, "50.7"}, {-507 / 10.0L, "-50.7"}, {0, "0"},
        {-0.0L, "0"},     {-1 / 10.0L, "-0.1"},  {-90, "-90"},            {5 / 10.0L, "0.5"},
        {640, "640"},     {1 / 3.0L, "0.333333333333333"},
        {2 / 3.0L, "0.666666666666667"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.text) << static_cast<double>(c.value);
}

TEST(NumberFormatTest, FixedFormatRoundsHalfUpAndCarries)
{
    // The precision limits the integer digits: once they outnumber it, the text turns to exponent
    // form with that many significant digits. The test applies after rounding, so 99999999.9996
    // has eight integer digits, becomes 100000000.000 with nine, and prints as 1e+08. A value that
    // rounds to zero drops its minus sign.
    struct Case {
        long double value;
        int decimals, precision;
        const char* text;
    } const cases[] = {
        {166.8954543L, 2, 6, "166.90"},
        {9.3920713L, 3, 8, "9.392"},
        {9.9996L, 3, 8, "10.000"},
        {0.0004L, 3, 8, "0.000"},
        {0.0625L, 3, 8, "0.063"},  // an exact tie rounds up
        {0, 3, 8, "0.000"},
        {1734.6457L, 3, 8, "1734.646"},
        {-2.5L, 2, 6, "-2.50"},
        {-0.0001L, 3, 8, "0.000"},
        {99999999.9996L, 3, 8, "1e+08"},    // the carry makes nine integer digits
        {123456789.0L, 3, 8, "1.2345679e+08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.precision), c.text) << static_cast<double>(c.value);
}

TEST(NumberFormatTest, SeparatorIsTheCallersAndTheCLocaleIsIgnored)
{
    // Under a German C locale printf-style formatting would write commas; the
    // readouts take their separator from the caller alone.
    const testsupport::GermanNumericLocale german(BEUGUNG_TEST_LOCALE_DIR);
    // Without the locale in force the checks below would pass and prove nothing, so the test stops
    // here.
    ASSERT_EQ(german.Failure(), "");
    EXPECT_EQ(FormatFixed(166.8954543L, 2, 6, ","), "166,90");
    EXPECT_EQ(FormatGeneral(507 / 10.0L, ","), "50,7");
    EXPECT_EQ(FormatFixed(9.3920713L, 3, 8), "9.392");
    EXPECT_EQ(FormatGeneral(-507 / 10.0L), "-50.7");
    EXPECT_EQ(FormatFixed(99999999.9996L, 3, 8), "1e+08");
    EXPECT_EQ(FormatFixed(123456789.0L, 3, 8), "1.2345679e+08");
}

TEST(NumberFormatTest, ShortestTextReadsBackInTheShorterNotation)
{
    // The notation with fewer characters wins and a tie goes to the plain one: 0.0001 takes six
    // characters against five for 1e-04, while 0.001 and 1e-03 both take five. Unlike
    // FormatGeneral, this keeps the sign of a negative zero.
    struct DoubleCase {
        double value;
        const char* text;
    } const doubles[] = {
        {93920713.30000001, "93920713.30000001"},
        {-9691.27, "-9691.27"},
        {0, "0"},
        {-0.0, "-0"},
        {100, "100"},
        {1e-7, "1e-07"},
        {0.0001, "1e-04"},
        {0.001, "0.001"},
        {1e17 + 16, "100000000000000016"},
        {1e21, "1e+21"},
        {123456789012, "123456789012"},
        {0.1 + 0.2, "0.30000000000000004"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(ShortestText(c.value), c.text) << c.text;

    struct ExtendedCase {
        long double value;
        const char* text;
    } const extendeds[] = {
        {0.5L, "0.5"},
        {-4899.6142L, "-4899.6142"},
        {1e-30L, "1e-30"},
        {2500, "2500"},
    };
    for (const auto& c : extendeds)
        EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
    // Sums of the size the model prints: the text reads back exactly.
    const long double sum = -9691.2700L / 3;
    EXPECT_EQ(std::strtold(ShortestText(sum).c_str(), nullptr), sum);
}

#ifdef BEUGUNG_NUMBERS_BY_PRINTF
// Built with printf in place of std::to_chars, as the browser edition is: both
// give the same texts over random values of every magnitude.
TEST(NumberFormatTest, PrintfStandsInForToChars)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_real_distribution<long double> readout(0, 10000);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        double d = 0;
        // Random bit patterns spread the exponents evenly, which random values from a range would
        // not. About one pattern in 2048 is an infinity or a NaN and is skipped.
        const std::uint64_t pattern = bits(random);
        std::memcpy(&d, &pattern, sizeof d);
        if (!std::isfinite(d))
            continue;
        std::array<char, 64> buffer{};
        auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), d);
        ASSERT_EQ(ShortestText(d), std::string(buffer.data(), result.ptr));

        // The factor runs from 1e-20 to 1e19. x is never negative, so the sign of zero, where
        // FormatGeneral and to_chars differ, does not come up.
        const long double x = readout(random) * std::pow(10.0L, static_cast<int>(i % 40) - 20);
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
        ASSERT_EQ(ShortestText(x), std::string(buffer.data(), result.ptr));
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::general, 15);
        ASSERT_EQ(FormatGeneral(x), std::string(buffer.data(), result.ptr));
        ++compared;
    }
    EXPECT_GT(compared, 19000);
}
#endif

}  // namespace
}  // namespace beugung
