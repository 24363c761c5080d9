// Maps started and ended on the starter's thread: the asking thread never
// waits for it, of the starts asked while it was busy only the last is
// built, and a map asked for no longer never arrives.
#include "MapStarter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace beugung::map {
namespace {

MapGrid Small(int incidence)
{
    MapGrid grid;
    grid.incidence = incidence;
    grid.surfaceOnly = true;
    grid.voltage = {8, 640, 32};
    grid.detector = {-900, 900, 100};
    return grid;
}

// What arrives, and a gate that holds the starter inside its hand-over.
struct Receiver {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::uint64_t, int>> received;  // start, incidence
    std::vector<std::unique_ptr<MapComputation>> maps;
    bool open = true;

    void Take(std::uint64_t start, std::unique_ptr<MapComputation> computation)
    {
        std::unique_lock lock(mutex);
        received.emplace_back(start, computation->grid().incidence);
        maps.push_back(std::move(computation));
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    bool WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return received.size() >= count; });
    }
};

TEST(MapStarterTest, OnlyTheLatestStartIsBuiltAndNobodyWaitsForTheStarter)
{
    Receiver receiver;
    MapStarter starter([&](std::uint64_t start, std::unique_ptr<MapComputation> c) { receiver.Take(start, std::move(c)); });
    {
        const std::lock_guard lock(receiver.mutex);
        receiver.open = false;
    }
    const std::uint64_t first = starter.Start(Small(0));
    ASSERT_TRUE(receiver.WaitFor(1));
    // The starter is held inside its hand-over: asking goes on regardless,
    // as an incidence key held down does.
    std::uint64_t last = 0;
    for (int incidence = 1; incidence <= 20; ++incidence)
        last = starter.Start(Small(incidence));
    EXPECT_EQ(starter.Latest(), last);
    {
        const std::lock_guard lock(receiver.mutex);
        receiver.open = true;
    }
    receiver.changed.notify_all();
    ASSERT_TRUE(receiver.WaitFor(2));
    // Ending one goes to the starter too, without a wait here.
    for (auto& map : receiver.maps)
        starter.End(std::move(map));
    const std::lock_guard lock(receiver.mutex);
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[0], std::pair(first, 0));
    EXPECT_EQ(receiver.received[1], std::pair(last, 20));
}

TEST(MapStarterTest, ADroppedStartNeverArrives)
{
    Receiver receiver;
    {
        MapStarter starter([&](std::uint64_t start, std::unique_ptr<MapComputation> c) {
            receiver.Take(start, std::move(c));
        });
        starter.Start(Small(30));
        starter.Drop();
        const std::uint64_t wanted = starter.Start(Small(40));
        ASSERT_TRUE(receiver.WaitFor(1));
        // A map for 30 degrees may have been built before the drop was
        // seen; it is never handed over.
        const std::lock_guard lock(receiver.mutex);
        EXPECT_EQ(receiver.received.back(), std::pair(wanted, 40));
        for (const auto& [start, incidence] : receiver.received)
            EXPECT_NE(incidence, 30);
    }
    // The starter's end ended what it held; what it handed over is ours.
    EXPECT_FALSE(receiver.maps.empty());
}

}  // namespace
}  // namespace beugung::map
