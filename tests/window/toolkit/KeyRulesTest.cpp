// The rules both back ends of the toolkit share, without any window system.
#include "TKeyRules.h"
#include "TMeterScale.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

using toolkit::TKey;

namespace {

// Keys other than the four arrows give 0, so a caller can tell "no move" from a step in either
// direction.
TEST(GroupStep, ArrowsWalkForwardDownAndRightBackUpAndLeft)
{
    const struct {
        TKey key;
        int step;
    } cases[] = {
        {TKey::Down, 1},    {TKey::Right, 1}, {TKey::Up, -1},  {TKey::Left, -1},
        {TKey::PageUp, 0},  {TKey::PageDown, 0}, {TKey::Home, 0}, {TKey::End, 0}, {TKey::Other, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolkit::GroupStep(c.key), c.step) << "key " << int(c.key);
}

TEST(GroupNeighbour, WalksTheGroupInItsOrderAndWrapsAtBothEnds)
{
    // The ints stand in for buttons: only their addresses count, since the group is a list of
    // pointers and the neighbour comes back as one of them.
    std::array<int, 3> buttons{};
    std::vector<int*> group{&buttons[0], &buttons[1], &buttons[2]};
    const struct {
        int from;
        int step;
        int to;
    } cases[] = {
        {0, 1, 1}, {1, 1, 2}, {2, 1, 0},     // past the last to the first
        {2, -1, 1}, {1, -1, 0}, {0, -1, 2},  // before the first to the last
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolkit::GroupNeighbour(group, &buttons[c.from], c.step), &buttons[c.to])
            << c.from << " by " << c.step;
}

// With two members, +1 and -1 land on the same index: from 0 they give 1 and -1, and -1 wraps to
// 1.
TEST(GroupNeighbour, TwoButtonsSwapEitherWay)
{
    int a = 0, b = 0;
    const std::vector<int*> group{&a, &b};
    for (int step : {1, -1}) {
        EXPECT_EQ(toolkit::GroupNeighbour(group, &a, step), &b);
        EXPECT_EQ(toolkit::GroupNeighbour(group, &b, step), &a);
    }
}

TEST(GroupNeighbour, NoneForALoneButtonOrOneOutsideTheGroup)
{
    // All three hold 0, so the stranger differs from the members by address alone.
    int a = 0, b = 0, stranger = 0;
    // A lone button gets nullptr rather than itself, although wrapping one step in a ring of one
    // would lead back to it.
    EXPECT_EQ(toolkit::GroupNeighbour(std::vector<int*>{&a}, &a, 1), nullptr);
    EXPECT_EQ(toolkit::GroupNeighbour(std::vector<int*>{}, &a, -1), nullptr);
    EXPECT_EQ(toolkit::GroupNeighbour(std::vector<int*>{&a, &b}, &stranger, 1), nullptr);
}

TEST(WrappedIndex, StepsLargerThanTheRingWrapAsOften)
{
    // 1 + 7 = 8, which is 2 after taking off two rings of 3; 1 - 7 = -6 is two whole rings below
    // 0.
    EXPECT_EQ(toolkit::WrappedIndex(1, 7, 3), 2u);
    EXPECT_EQ(toolkit::WrappedIndex(1, -7, 3), 0u);
    EXPECT_EQ(toolkit::WrappedIndex(0, -3, 3), 0u);
}

TEST(ScrollTarget, EachKeyMovesByItsChangeAndStaysInTheRange)
{
    // A bar of 0 .. 100, small change 2, large change 10.
    const struct {
        TKey key;
        int position;
        // Empty means the key does not scroll. That differs from a target equal to the position,
        // as with Up at 0, where the key counts but the bar is already at its end.
        std::optional<int> target;
    } cases[] = {
        {TKey::Left, 50, 48},      {TKey::Up, 50, 48},       {TKey::Right, 50, 52},    {TKey::Down, 50, 52},
        {TKey::PageUp, 50, 40},    {TKey::PageDown, 50, 60}, {TKey::Home, 50, 0},      {TKey::End, 50, 100},
        {TKey::Left, 1, 0},        {TKey::Up, 0, 0},         {TKey::Right, 99, 100},   {TKey::Down, 100, 100},
        {TKey::PageUp, 5, 0},      {TKey::PageDown, 95, 100}, {TKey::Home, 0, 0},      {TKey::End, 100, 100},
        {TKey::Other, 50, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolkit::ScrollTarget(c.key, c.position, 0, 100, 2, 10), c.target)
            << "key " << int(c.key) << " at " << c.position;
}

TEST(ScrollTarget, ARangeAwayFromZeroKeepsItsEnds)
{
    // The incidence bar runs from 60 to 90.
    EXPECT_EQ(toolkit::ScrollTarget(TKey::Home, 75, 60, 90, 1, 5), 60);
    EXPECT_EQ(toolkit::ScrollTarget(TKey::End, 75, 60, 90, 1, 5), 90);
    // 62 - 5 = 57 lies below the minimum, so the target is held at 60, not at 0.
    EXPECT_EQ(toolkit::ScrollTarget(TKey::PageUp, 62, 60, 90, 1, 5), 60);
    // A range of one position: every key lands on it.
    for (TKey key : {TKey::Left, TKey::Right, TKey::PageUp, TKey::PageDown, TKey::Home, TKey::End})
        EXPECT_EQ(toolkit::ScrollTarget(key, 7, 7, 7, 1, 5), 7) << int(key);
}

// The share is (position - min) / (max - min) of the trough: 1 of 3 in 10 pixels is 3.33, so 3,
// and 2 of 3 is 6.67, so 7. With min equal to max that divisor is 0, so this case needs its own
// answer.
TEST(MeterBarHeight, RoundsTheFilledShareOfTheTroughToWholePixels)
{
    const struct {
        int position, min, max, trough, pixels;
    } cases[] = {
        {0, 0, 100, 200, 0},     {100, 0, 100, 200, 200}, {50, 0, 100, 201, 101},  // 100.5 rounds up
        {1, 0, 3, 10, 3},        {2, 0, 3, 10, 7},        {5, 5, 5, 100, 0},       // an empty range shows nothing
        {50, 0, 100, 0, 0},      {10, 10, 20, 50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolkit::MeterBarHeight(c.position, c.min, c.max, c.trough), c.pixels)
            << c.position << " of " << c.min << " .. " << c.max << " in " << c.trough;
}

}  // namespace
