// The map ("Karte") on web workers: each runs the same module
// (beugung-worker.js) with a MapComputation of the same grid and computes the
// columns of points the page's computation hands out, level by level
// (MapComputation::TakeUnit); the page stores what comes back. The values
// are the same bits as on the page's thread, so the picture and the CSV do
// not depend on who computed them. The workers share no memory with the
// page, so they need no cross-origin isolation, only a browser that starts
// them; where none starts (or one fails), the units it had are computed on
// the page's thread and the rest is stepped there as before.
#pragma once

#include "MeanIntensityMap.h"

#include <emscripten/val.h>

#include <functional>
#include <vector>

namespace beugung::web {

class MapWorkers {
public:
    MapWorkers() = default;
    ~MapWorkers();
    MapWorkers(const MapWorkers&) = delete;
    MapWorkers& operator=(const MapWorkers&) = delete;

    // Takes over computing `map` (Stepped, nothing of it computed): true when
    // the workers do it, `changed` called after each column stored and once
    // more if they give up before the end (Busy() then false: the caller
    // steps the rest). False where no worker runs.
    bool Take(map::MapComputation& map, std::function<void()> changed);
    // Forgets the map (cancelled or replaced); its columns still out are
    // dropped when they come back.
    void Release();
    bool Busy() const { return map_ != nullptr; }
    // Workers running or starting.
    int Count() const;

private:
    struct Worker {
        emscripten::val handle = emscripten::val::undefined();
        bool alive = true;
        // The columns out with it, of the map of generation_ or an earlier one.
        std::vector<std::pair<unsigned, map::MapComputation::UnitTicket>> out;
        std::vector<int> listeners;
    };
    void Start();
    void Feed();
    void Received(std::size_t worker, emscripten::val message);
    void Failed(std::size_t worker);

    std::vector<Worker> workers_;
    bool started_ = false;
    map::MapComputation* map_ = nullptr;
    unsigned generation_ = 0;
    std::function<void()> changed_;
};

}  // namespace beugung::web
