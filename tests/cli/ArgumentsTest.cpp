/*
 * Checks how command line texts become the whole numbers the program works with: tenths of a
 * degree for the detector, whole degrees for the incidence and volts for the voltage. ParseTenths
 * and ParseWhole return an empty optional for text they cannot read, while ParseSettingValue and
 * ParseSettingList also apply limits and throw ProblemError. The last tests cover the choice of
 * lattice mode and the points of a scan.
 */
#include "Arguments.h"
#include "Scan.h"

#include <gtest/gtest.h>

#include <optional>

namespace beugung::cli {
namespace {

TEST(ArgumentsTest, TenthsAreReadExactly)
{
    // Further decimals are accepted only if they are zeros: 50.70 is 507, but 50.75 is refused
    // rather than rounded. In -0.1 the sign has to be kept apart from the whole part, since minus
    // zero is just zero as an integer. The long row of nines does not fit an int.
    const struct {
        const char* text;
        std::optional<int> tenths;
    } cases[] = {
        {"50.7", 507},   {"-3", -30},     {"0.1", 1},        {"-0.1", -1},     {"+12.3", 123},
        {"90", 900},     {"-90.0", -900}, {"50.70", 507},    {"0.30000", 3},   {"0", 0},
        {"50.75", {}},   {"50.", {}},     {".5", {}},        {"5e1", {}},      {"50,7", {}},
        {"", {}},        {"-", {}},       {" 5", {}},        {"5 ", {}},       {"1.2.3", {}},
        {"--5", {}},     {"0x10", {}},    {"99999999999", {}}, {"nan", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTenths(c.text), c.tenths);
    }
}

TEST(ArgumentsTest, EveryDetectorPositionSurvivesItsText)
{
    // Written the way the user types it and read back, each tenth of the
    // scale gives the same tenth: no binary fraction rounds 50.7 to 506.
    for (int tenths = -900; tenths <= 900; ++tenths) {
        const std::string text = DisplayValue(SettingKind::Detector, tenths);
        ASSERT_EQ(ParseTenths(text), tenths) << text;
        // The same text must also pass the detector's limits, so both ends of the scale are
        // accepted.
        ASSERT_EQ(ParseSettingValue(SettingKind::Detector, text, "--detector"), tenths) << text;
    }
}

TEST(ArgumentsTest, WholeNumbers)
{
    // Leading zeros do not mean octal, and 2147483648 is one more than a 32-bit int holds.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"54", 54}, {"-3", -3}, {"+7", 7}, {"007", 7}, {"54.0", {}}, {"54V", {}}, {"", {}}, {"1e2", {}},
        {"2147483648", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseWhole(c.text), c.value);
    }
}

TEST(ArgumentsTest, LimitsOfEachSetting)
{
    // Both ends of a range are accepted and the next step outside is refused; for the detector
    // that step is a tenth, so 90.1 fails as 901.
    const struct {
        SettingKind axis;
        const char* text;
        bool accepted;
    } cases[] = {
        {SettingKind::Voltage, "8", true},       {SettingKind::Voltage, "640", true},
        {SettingKind::Voltage, "7", false},      {SettingKind::Voltage, "641", false},
        {SettingKind::Incidence, "0", true},     {SettingKind::Incidence, "90", true},
        {SettingKind::Incidence, "-1", false},   {SettingKind::Incidence, "91", false},
        {SettingKind::Detector, "-90", true},    {SettingKind::Detector, "90", true},
        {SettingKind::Detector, "90.1", false},  {SettingKind::Detector, "-90.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.accepted)
            EXPECT_NO_THROW(ParseSettingValue(c.axis, c.text, "--x"));
        else
            EXPECT_THROW(ParseSettingValue(c.axis, c.text, "--x"), ProblemError);
    }
}

TEST(ArgumentsTest, ListsOfValues)
{
    // Nothing: refused, and why.
    const struct {
        // Voltage and incidence lists may mix commas and slashes, but detector lists split at
        // slashes only. Values keep the order they were typed in. Repeats are found after parsing,
        // so 50.7 and 50.70 clash as 507. An item outside the limits, such as 7 V, counts as a bad
        // item. Sixteen values are the most a list may hold.
        SettingKind axis;
        const char* text;
        std::vector<int> values;
        std::optional<Fault> fault;
    } cases[] = {
        {SettingKind::Voltage, "44,54,64", {44, 54, 64}, {}},
        {SettingKind::Voltage, "44/54/64", {44, 54, 64}, {}},
        {SettingKind::Incidence, "0,10/20", {0, 10, 20}, {}},
        {SettingKind::Detector, "40/50.7/-3", {400, 507, -30}, {}},
        {SettingKind::Detector, "50.7", {507}, {}},
        // A German decimal comma, never two angles.
        {SettingKind::Detector, "50,7", {}, Fault::DecimalComma},
        {SettingKind::Detector, "40/50,7", {}, Fault::DecimalComma},
        {SettingKind::Voltage, "44,", {}, Fault::BadListItem},
        {SettingKind::Voltage, "/44", {}, Fault::BadListItem},
        {SettingKind::Voltage, "44,7", {}, Fault::BadListItem},
        {SettingKind::Detector, "40//50", {}, Fault::BadListItem},
        {SettingKind::Voltage, "54,60,54", {}, Fault::ListRepeats},
        {SettingKind::Detector, "50.7/50.70", {}, Fault::ListRepeats},
        {SettingKind::Voltage,
         "8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23",
         {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
         {}},
        {SettingKind::Voltage, "8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24", {}, Fault::ListTooLong},
        // Counted before any value is read: a huge list is refused as such.
        {SettingKind::Voltage, "x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x", {}, Fault::ListTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            EXPECT_EQ(ParseSettingList(c.axis, c.text, "--x"), c.values);
            EXPECT_FALSE(c.fault);
        } catch (const ProblemError& error) {
            // Stops before the empty optional would be dereferenced below, when a list meant to be
            // accepted is refused.
            ASSERT_TRUE(c.fault);
            EXPECT_EQ(error.problem().fault, *c.fault);
            EXPECT_EQ(error.problem().option, "--x");
        }
    }
}

TEST(ArgumentsTest, LatticeModeFollowsTheIncidenceLikeTheWindow)
{
    // Auto selects the surface alone only at incidence 0; the two explicit modes ignore the angle.
    EXPECT_TRUE(SurfaceOnlyAt(LatticeMode::Auto, 0));
    EXPECT_FALSE(SurfaceOnlyAt(LatticeMode::Auto, 1));
    EXPECT_FALSE(SurfaceOnlyAt(LatticeMode::Auto, 90));
    EXPECT_TRUE(SurfaceOnlyAt(LatticeMode::Surface, 40));
    EXPECT_FALSE(SurfaceOnlyAt(LatticeMode::Space, 0));
    EXPECT_EQ(ParseLattice("auto"), LatticeMode::Auto);
    EXPECT_THROW(ParseLattice("Auto"), ProblemError);
}

TEST(ArgumentsTest, ScanGridInWholeUnits)
{
    // The three numbers are first point, limit and step. The limit is included only when the steps
    // land on it: 52 to 57 by 2 ends at 56, and a step wider than the range leaves just the first
    // point. A limit below the first point gives no points.
    EXPECT_EQ(GridPoints({505, 508, 1}), (std::vector<int>{505, 506, 507, 508}));
    EXPECT_EQ(GridPoints({52, 57, 2}), (std::vector<int>{52, 54, 56}));
    EXPECT_EQ(GridPoints({-900, 900, 1}).size(), 1801u);
    EXPECT_EQ(GridPoints({-900, 900, 1}).back(), 900);
    EXPECT_EQ(GridPoints({0, 90, 100}), (std::vector<int>{0}));
    EXPECT_TRUE(GridPoints({5, 4, 1}).empty());
}

}  // namespace
}  // namespace beugung::cli
