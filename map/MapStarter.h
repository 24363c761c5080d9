// Starting and ending maps away from the thread that shows them. A new map
// (another incidence, a key held down) must not keep a window waiting:
// ending the last map joins its workers (up to a column of the space lattice,
// some 30 ms) and starting one builds its lattice (a few milliseconds). One
// thread of the starter's does both, in the order asked; of several starts
// asked while it was busy only the last is built, and a map finished for a
// start asked before the latest is ended there too.
//
// Qt-free; the window hands each map it receives over to its own thread.
#pragma once

#include "MeanIntensityMap.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace beugung::map {

class MapStarter {
public:
    using Ready = std::function<void(std::uint64_t start, std::unique_ptr<MapComputation> computation)>;

    // `ready` is called on the starter's thread with each map built for the
    // latest start; `threads` as MapComputation's.
    explicit MapStarter(Ready ready, unsigned threads = 0);
    // Ends every map it still holds and its thread.
    ~MapStarter();
    MapStarter(const MapStarter&) = delete;
    MapStarter& operator=(const MapStarter&) = delete;

    // Asks for the map of `grid`; the number of this start.
    std::uint64_t Start(const MapGrid& grid);
    // No map for the starts asked so far: one still being built is ended.
    void Drop();
    // Cancels `computation` at once and ends it on the starter's thread.
    void End(std::unique_ptr<MapComputation> computation);
    // The number of the latest start; a map of an earlier one is stale.
    std::uint64_t Latest() const;

private:
    void Run();

    Ready ready_;
    unsigned threads_;
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::optional<MapGrid> wanted_;
    std::uint64_t latest_ = 0;
    std::vector<std::unique_ptr<MapComputation>> ending_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace beugung::map
