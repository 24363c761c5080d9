#include "MapWorkers.h"

#include "TWidget.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace beugung::web {

using emscripten::val;

namespace {

// Columns out with each worker at a time: one to compute, one waiting, so
// that none idles while its answer crosses to the page and back.
constexpr std::size_t InFlight = 2;
// More gain nothing on the school machines' two to four cores.
constexpr int MostWorkers = 4;

val GridMessage(const map::MapGrid& grid)
{
    val message = val::array();
    for (const int number : {grid.incidence, grid.surfaceOnly ? 1 : 0, grid.voltage.from, grid.voltage.to,
                             grid.voltage.step, grid.detector.from, grid.detector.to, grid.detector.step})
        message.call<void>("push", number);
    return message;
}

// In the worker: the values of one column of the map of `grid`, a
// Float64Array. The computation of the last grid is kept for the next column.
val MapUnit(val gridNumbers, int level, double index)
{
    static std::unique_ptr<map::MapComputation> computation;
    map::MapGrid grid;
    grid.incidence = gridNumbers[0].as<int>();
    grid.surfaceOnly = gridNumbers[1].as<int>() != 0;
    grid.voltage = {gridNumbers[2].as<int>(), gridNumbers[3].as<int>(), gridNumbers[4].as<int>()};
    grid.detector = {gridNumbers[5].as<int>(), gridNumbers[6].as<int>(), gridNumbers[7].as<int>()};
    if (!computation || !(computation->grid() == grid)) {
        computation.reset();
        computation = std::make_unique<map::MapComputation>(grid, map::MapComputation::Stepped);
    }
    const std::vector<double> values =
        computation->ComputeUnit({level, static_cast<std::size_t>(index)});
    return val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice");
}

}  // namespace

EMSCRIPTEN_BINDINGS(map_workers)
{
    emscripten::function("mapUnit", &MapUnit);
}

MapWorkers::~MapWorkers()
{
    for (Worker& worker : workers_) {
        for (const int listener : worker.listeners)
            toolkit::Forget(listener);
        if (worker.alive)
            worker.handle.call<void>("terminate");
    }
}

int MapWorkers::Count() const
{
    return static_cast<int>(std::count_if(workers_.begin(), workers_.end(), [](const Worker& w) { return w.alive; }));
}

// The workers get the page's compiled module rather than fetching and
// compiling it again; the loader (BeugungApi.js) leaves it and the worker's
// address with the module.
void MapWorkers::Start()
{
    started_ = true;
    const val address = val::module_property("beugungWorker");
    const val wasm = val::module_property("beugungWasm");
    if (val::global("Worker").isUndefined() || !address.isString() || wasm.isUndefined())
        return;
    const val navigator = val::global("navigator");
    const int cores = navigator["hardwareConcurrency"].isNumber() ? navigator["hardwareConcurrency"].as<int>() : 1;
    const int count = std::clamp(cores, 1, MostWorkers);
    for (int i = 0; i < count; ++i) {
        Worker worker;
        try {
            worker.handle = val::global("Worker").new_(address);
        } catch (...) {
            break;  // refused (a policy of the page or the browser)
        }
        const std::size_t at = workers_.size();
        worker.listeners.push_back(toolkit::Listen(worker.handle, "message", [this, at](val event) {
            Received(at, event["data"]);
        }));
        worker.listeners.push_back(toolkit::Listen(worker.handle, "error", [this, at](val event) {
            event.call<void>("preventDefault");
            Failed(at);
        }));
        val start = val::object();
        start.set("wasm", wasm);
        worker.handle.call<void>("postMessage", start);
        workers_.push_back(std::move(worker));
    }
}

bool MapWorkers::Take(map::MapComputation& map, std::function<void()> changed)
{
    if (!started_)
        Start();
    if (Count() == 0)
        return false;
    map_ = &map;
    ++generation_;
    changed_ = std::move(changed);
    Feed();
    return true;
}

void MapWorkers::Release()
{
    map_ = nullptr;
    changed_ = nullptr;
}

void MapWorkers::Feed()
{
    if (!map_)
        return;
    const val grid = GridMessage(map_->grid());
    for (std::size_t i = 0; i < workers_.size(); ++i) {
        Worker& worker = workers_[i];
        while (worker.alive && worker.out.size() < InFlight) {
            const std::optional<map::MapComputation::UnitTicket> ticket = map_->TakeUnit();
            if (!ticket)
                return;
            val message = val::object();
            message.set("grid", grid);
            message.set("generation", generation_);
            message.set("level", ticket->level);
            message.set("index", static_cast<double>(ticket->index));
            worker.handle.call<void>("postMessage", message);
            worker.out.emplace_back(generation_, *ticket);
        }
    }
}

void MapWorkers::Received(std::size_t at, val message)
{
    Worker& worker = workers_[at];
    if (!message["failed"].isUndefined()) {
        Failed(at);
        return;
    }
    if (message["values"].isUndefined())
        return;  // started
    const unsigned generation = message["generation"].as<unsigned>();
    const map::MapComputation::UnitTicket ticket{message["level"].as<int>(),
                                                 static_cast<std::size_t>(message["index"].as<double>())};
    const auto found = std::find_if(worker.out.begin(), worker.out.end(), [&](const auto& out) {
        return out.first == generation && out.second.level == ticket.level && out.second.index == ticket.index;
    });
    if (found == worker.out.end())
        return;
    worker.out.erase(found);
    if (!map_ || generation != generation_) {
        Feed();  // the worker is free for the present map
        return;
    }
    map_->StoreUnit(ticket, emscripten::convertJSArrayToNumberVector<double>(message["values"]));
    Feed();
    const std::function<void()> changed = changed_;
    if (map_->finished())
        Release();
    if (changed)
        changed();
}

// A worker that did not start or stopped: the columns it had are computed
// here; with none left the caller steps the rest.
void MapWorkers::Failed(std::size_t at)
{
    Worker& worker = workers_[at];
    if (!worker.alive)
        return;
    worker.alive = false;
    worker.handle.call<void>("terminate");
    const auto out = std::move(worker.out);
    worker.out.clear();
    if (!map_)
        return;
    for (const auto& [generation, ticket] : out)
        if (generation == generation_)
            map_->StoreUnit(ticket, map_->ComputeUnit(ticket));
    const std::function<void()> changed = changed_;
    if (Count() == 0 || map_->finished())
        Release();
    else
        Feed();
    if (changed)
        changed();
}

}  // namespace beugung::web
