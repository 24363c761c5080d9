/*
 * Callers and the worker loop meet in fields under one mutex: a single slot for the wanted grid,
 * the latest start number and a list of maps to end. The loop builds and joins with the mutex
 * released, so callers wait only briefly. After each such stretch it reads the fields again, since
 * they may have changed.
 */
#include "MapStarter.h"

#include <utility>

namespace beugung::map {

MapStarter::MapStarter(Ready ready, unsigned threads) : ready_(std::move(ready)), threads_(threads)
{
    thread_ = std::thread([this] { Run(); });
}

MapStarter::~MapStarter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        wanted_.reset();
        for (auto& computation : ending_)
            computation->cancel();
    }
    work_.notify_all();
    thread_.join();
}

std::uint64_t MapStarter::Start(const MapGrid& grid)
{
    std::uint64_t start = 0;
    {
        const std::lock_guard lock(mutex_);
        wanted_ = grid;
        start = ++latest_;
    }
    work_.notify_all();
    return start;
}

void MapStarter::Drop()
{
    const std::lock_guard lock(mutex_);
    wanted_.reset();
    // Makes a build in progress stale: if start 3 is being built, latest_ becomes 4 and Run
    // discards that map.
    ++latest_;
}

void MapStarter::End(std::unique_ptr<MapComputation> computation)
{
    if (!computation)
        return;
    computation->cancel();
    {
        const std::lock_guard lock(mutex_);
        ending_.push_back(std::move(computation));
    }
    work_.notify_all();
}

std::uint64_t MapStarter::Latest() const
{
    const std::lock_guard lock(mutex_);
    return latest_;
}

void MapStarter::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || wanted_ || !ending_.empty(); });
        // The old maps first: their workers' cores go to the new one.
        std::vector<std::unique_ptr<MapComputation>> ending = std::move(ending_);
        ending_.clear();
        if (!ending.empty()) {
            lock.unlock();
            ending.clear();  // cancelled already: joins their workers
            lock.lock();
            continue;
        }
        // Tested only once the list is empty, so maps handed over are joined before the thread
        // returns.
        if (stopping_)
            return;
        // Holds a grid here, as the other two reasons to wake are ruled out.
        const MapGrid grid = *wanted_;
        const std::uint64_t start = latest_;
        wanted_.reset();
        lock.unlock();
        auto computation = std::make_unique<MapComputation>(grid, threads_);
        lock.lock();
        if (start != latest_ || stopping_) {
            // Asked for another meanwhile: this one ends here too.
            computation->cancel();
            lock.unlock();
            computation.reset();
            lock.lock();
            continue;
        }
        lock.unlock();
        // Called without the mutex, so ready_ may itself call Start or End.
        ready_(start, std::move(computation));
        lock.lock();
    }
}

}  // namespace beugung::map
