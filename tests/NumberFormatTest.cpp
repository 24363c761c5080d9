#include "NumberFormat.h"

#include "GermanLocale.h"

#include <gtest/gtest.h>

namespace beugung {
namespace {

TEST(NumberFormatTest, GeneralFormat)
{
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
    ASSERT_EQ(german.Failure(), "");
    EXPECT_EQ(FormatFixed(166.8954543L, 2, 6, ","), "166,90");
    EXPECT_EQ(FormatGeneral(507 / 10.0L, ","), "50,7");
    EXPECT_EQ(FormatFixed(9.3920713L, 3, 8), "9.392");
    EXPECT_EQ(FormatGeneral(-507 / 10.0L), "-50.7");
    EXPECT_EQ(FormatFixed(99999999.9996L, 3, 8), "1e+08");
    EXPECT_EQ(FormatFixed(123456789.0L, 3, 8), "1.2345679e+08");
}

}  // namespace
}  // namespace beugung
