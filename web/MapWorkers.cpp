/*
 * Spreads the map's columns and the curve's points over web workers and puts the answers back in
 * place. Take and TakeCurve register a computation under a new generation number; Feed keeps the
 * live workers supplied, and Received matches an answer to its job, stores it and feeds again. The
 * functions bound for JavaScript run in a worker's own instance of the module and rebuild the grid
 * or setting from plain numbers. Map columns are stored as they return, while curve points wait
 * for their predecessors. When a worker fails, its current jobs are computed on the page's thread.
 */
#include "MapWorkers.h"

#include "TWidget.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <map>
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

// MapUnit reads these nine numbers by position, so a field added or moved here must be added or
// moved there too.
val GridMessage(const map::MapGrid& grid)
{
    val message = val::array();
    for (const int number : {grid.incidence, grid.surfaceOnly ? 1 : 0, grid.voltage.from, grid.voltage.to,
                             grid.voltage.step, grid.detector.from, grid.detector.to, grid.detector.step,
                             grid.innerPotential})
        message.call<void>("push", number);
    return message;
}

// In the worker: the values of one column of the map of `grid`, a
// Float64Array. The computation of the last grid is kept for the next column.
val MapUnit(val gridNumbers, int level, double index)
{
    // Static storage lasts from message to message, and each worker has its own, since the
    // instances share no memory.
    static std::unique_ptr<map::MapComputation> computation;
    map::MapGrid grid;
    grid.incidence = gridNumbers[0].as<int>();
    grid.surfaceOnly = gridNumbers[1].as<int>() != 0;
    grid.voltage = {gridNumbers[2].as<int>(), gridNumbers[3].as<int>(), gridNumbers[4].as<int>()};
    grid.detector = {gridNumbers[5].as<int>(), gridNumbers[6].as<int>(), gridNumbers[7].as<int>()};
    grid.innerPotential = gridNumbers[8].as<int>();
    if (!computation || !(computation->grid() == grid)) {
        // The old computation is freed before the new one is built, so that both never take up
        // memory together.
        computation.reset();
        computation = std::make_unique<map::MapComputation>(grid, map::MapComputation::Stepped);
    }
    const std::vector<double> values =
        computation->computeUnit({level, static_cast<std::size_t>(index)});
    // The memory view is a window onto the module's heap, where the vector dies at the return;
    // slice copies the numbers into an array that JavaScript owns.
    return val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice");
}

// Points per run of the curve: some 20 ms each in the space lattice, few
// enough messages, small enough that both workers share the last ones.
constexpr int CurveRun = 8;

// The order is the one CurvePoints reads by index: axis, voltage, incidence, detector, surface
// flag, inner potential.
val CurveMessage(SettingKind axis, const ApparatusSetting& fixed)
{
    val message = val::array();
    for (const int number : {static_cast<int>(axis), fixed.voltage, fixed.incidence, fixed.detector,
                             fixed.surfaceOnly ? 1 : 0, fixed.innerPotential})
        message.call<void>("push", number);
    return message;
}

// In the worker: the curve's points [first, first + count) as value,
// intensity and time-averaged intensity each, a Float64Array. The stepper
// (and its lattice) is kept for the next run.
val CurvePoints(val numbers, int first, int count)
{
    static CurveStepper stepper;
    const auto axis = static_cast<SettingKind>(numbers[0].as<int>());
    ApparatusSetting fixed;
    fixed.voltage = numbers[1].as<int>();
    fixed.incidence = numbers[2].as<int>();
    fixed.detector = numbers[3].as<int>();
    fixed.surfaceOnly = numbers[4].as<int>() != 0;
    fixed.innerPotential = numbers[5].as<int>();
    if (!stepper.Running() || stepper.Axis() != axis || !(stepper.Fixed() == fixed))
        stepper.Start(axis, fixed);
    std::vector<double> values;
    // With first 16 and count 8 these are points 16 to 23, giving 24 numbers, three to a point.
    for (int index = first; index < first + count; ++index) {
        const ComputedPoint point = stepper.PointAt(index);
        values.insert(values.end(), {static_cast<double>(point.value), point.intensity, point.meanIntensity});
    }
    return val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice");
}

}  // namespace

EMSCRIPTEN_BINDINGS(map_workers)
{
    emscripten::function("mapUnit", &MapUnit);
    emscripten::function("curvePoints", &CurvePoints);
}

MapWorkers::~MapWorkers()
{
    // The listeners hold this object's address, so they go before it does. Workers no longer alive
    // were terminated in Failed.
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

void MapWorkers::Start()
{
    // Set before anything can go wrong, so that a start without success is not tried again at the
    // next Take.
    started_ = true;
    const val start = val::module_property("beugungStartWorker");
    if (start.isUndefined())
        return;  // a page of one's own without the loader
    const val navigator = val::global("navigator");
    // A browser that does not tell its cores counts as having one. Two cores give two workers,
    // eight give four.
    const int cores = navigator["hardwareConcurrency"].isNumber() ? navigator["hardwareConcurrency"].as<int>() : 1;
    const int count = std::clamp(cores, 1, MostWorkers);
    for (int i = 0; i < count; ++i) {
        Worker worker;
        worker.handle = start();
        // The workers started so far are kept; after one refusal no more are asked for.
        if (worker.handle.isNull())
            break;
        // The listeners remember the index, not an address, since push_back may move the workers
        // in memory.
        const std::size_t at = workers_.size();
        worker.listeners.push_back(toolkit::Listen(worker.handle, "message", [this, at](val event) {
            Received(at, event["data"]);
        }));
        worker.listeners.push_back(toolkit::Listen(worker.handle, "error", [this, at](val event) {
            // Keeps the browser from reporting the error as unhandled; Failed deals with it.
            event.call<void>("preventDefault");
            Failed(at);
        }));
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
    // Answers to columns of an earlier map carry the older number, by which Received tells them
    // apart.
    ++generation_;
    changed_ = std::move(changed);
    Feed();
    return true;
}

void MapWorkers::Release()
{
    // The jobs already posted stay in their workers' lists and take up places there until the
    // answers come.
    map_ = nullptr;
    changed_ = nullptr;
}

bool MapWorkers::TakeCurve(CurveSession& session, std::function<void()> changed)
{
    if (!started_)
        Start();
    // The handing out begins at point 0, so a curve already stepped in part is refused and stays
    // with the caller.
    if (Count() == 0 || !session.Computing() || session.Stepper().Done() != 0)
        return false;
    session_ = &session;
    ++curveGeneration_;
    curveChanged_ = std::move(changed);
    curveAxis_ = session.Stepper().Axis();
    curveFixed_ = session.Stepper().Fixed();
    curveTotal_ = session.Stepper().Total();
    curveNext_ = 0;
    curveWaiting_.clear();
    Feed();
    return true;
}

void MapWorkers::ReleaseCurve()
{
    session_ = nullptr;
    curveChanged_ = nullptr;
    curveWaiting_.clear();
}

std::optional<MapWorkers::Job> MapWorkers::NextJob(bool curveFirst)
{
    // The preferred kind is tried first, then the other, so a worker is not left idle when only
    // one of them has work.
    for (const bool curve : {curveFirst, !curveFirst}) {
        if (curve && session_ && curveNext_ < curveTotal_) {
            // The last run is cut to what is left: 20 points go out as 0 to 7, 8 to 15 and 16 to
            // 19.
            Job job{true, curveGeneration_, {}, curveNext_, std::min(CurveRun, curveTotal_ - curveNext_)};
            curveNext_ += job.count;
            return job;
        }
        if (!curve && map_)
            if (const auto ticket = map_->takeUnit())
                return Job{false, generation_, *ticket, 0, 0};
    }
    return std::nullopt;
}

void MapWorkers::Post(Worker& worker, const Job& job)
{
    val message = val::object();
    message.set("generation", job.generation);
    if (job.curve) {
        message.set("curve", CurveMessage(curveAxis_, curveFixed_));
        message.set("first", job.first);
        message.set("count", job.count);
    } else {
        message.set("grid", GridMessage(map_->grid()));
        message.set("level", job.ticket.level);
        message.set("index", static_cast<double>(job.ticket.index));
    }
    worker.handle.call<void>("postMessage", message);
    // Kept until the answer comes: Received finds the job by it, and Failed computes it here if
    // the worker stops.
    worker.out.push_back(job);
}

void MapWorkers::Feed()
{
    for (Worker& worker : workers_)
        while (worker.alive && worker.out.size() < InFlight) {
            const std::optional<Job> job = NextJob(curveFirst_);
            // No job for this worker means none for those after it, so the whole round ends.
            // Received calls again after an answer, when takeUnit may have more to give.
            if (!job)
                return;
            curveFirst_ = !job->curve;
            Post(worker, *job);
        }
}

void MapWorkers::Received(std::size_t at, val message)
{
    Worker& worker = workers_[at];
    if (!message["failed"].isUndefined()) {
        Failed(at);
        return;
    }
    const bool curve = !message["points"].isUndefined();
    if (!curve && message["values"].isUndefined())
        return;  // started
    const unsigned generation = message["generation"].as<unsigned>();
    const int level = curve ? 0 : message["level"].as<int>();
    const std::size_t index = curve ? 0 : static_cast<std::size_t>(message["index"].as<double>());
    const int first = curve ? message["first"].as<int>() : 0;
    // Kind, generation and position must all agree; an answer that fits no job out with this
    // worker is ignored.
    const auto found = std::find_if(worker.out.begin(), worker.out.end(), [&](const Job& job) {
        return job.curve == curve && job.generation == generation &&
               (curve ? job.first == first : job.ticket.level == level && job.ticket.index == index);
    });
    if (found == worker.out.end())
        return;
    // Copied first, because erasing makes the iterator invalid.
    const Job job = *found;
    worker.out.erase(found);
    if (curve) {
        if (session_ && generation == curveGeneration_) {
            const std::vector<double> numbers = emscripten::convertJSArrayToNumberVector<double>(message["points"]);
            std::vector<ComputedPoint> points;
            for (std::size_t i = 0; i + 2 < numbers.size(); i += 3)
                points.push_back({static_cast<int>(numbers[i]), numbers[i + 1], numbers[i + 2]});
            CurvePoints(job.first, std::move(points));
        }
        // Also after an outdated answer, since a place with the worker has become free.
        Feed();
        return;
    }
    if (!map_ || generation != generation_) {
        Feed();  // the worker is free for the present map
        return;
    }
    map_->storeUnit(job.ticket, emscripten::convertJSArrayToNumberVector<double>(message["values"]));
    Feed();
    // Copied because Release clears changed_. The call comes last, so the callback finds Busy()
    // already false when the map is finished, and may itself start another map.
    const std::function<void()> changed = changed_;
    if (map_->finished())
        Release();
    if (changed)
        changed();
}

void MapWorkers::CurvePoints(int first, std::vector<ComputedPoint> points)
{
    // Callers have checked that session_ is set.
    if (!session_->Computing()) {
        ReleaseCurve();  // stopped by the session itself
        return;
    }
    // Filed under its first point. With 8 points done, a run from 16 waits here; when the run from
    // 8 arrives, both are appended in one go and the callback is called once.
    curveWaiting_[first] = std::move(points);
    bool appended = false;
    bool complete = false;
    for (auto next = curveWaiting_.find(session_->Stepper().Done()); next != curveWaiting_.end() && !complete;
         next = curveWaiting_.find(session_->Stepper().Done())) {
        const std::vector<ComputedPoint> run = std::move(next->second);
        curveWaiting_.erase(next);
        const int before = session_->Stepper().Done();
        complete = session_->Append(run);
        appended = true;
        if (!complete && session_->Stepper().Done() == before)
            break;
    }
    // The run was only put aside, so there is nothing new to show.
    if (!appended)
        return;
    const std::function<void()> changed = curveChanged_;
    if (complete)
        ReleaseCurve();
    if (changed)
        changed();
}

// A worker that did not start or stopped: what it had is computed here;
// with none left the caller steps the rest.
void MapWorkers::Failed(std::size_t at)
{
    Worker& worker = workers_[at];
    // A worker may report its failure both by message and by an error event; the second report
    // does nothing.
    if (!worker.alive)
        return;
    worker.alive = false;
    worker.handle.call<void>("terminate");
    const std::vector<Job> out = std::move(worker.out);
    worker.out.clear();
    // Both callbacks are copied before the loop, since finishing a computation clears the members.
    const std::function<void()> changed = changed_;
    const std::function<void()> curveChanged = curveChanged_;
    bool curveOut = false;
    for (const Job& job : out) {
        // Jobs of an earlier generation are dropped. session_ is tested anew for each job, because
        // CurvePoints may have completed and released the curve on the way.
        if (job.curve && session_ && job.generation == curveGeneration_) {
            if (!here_.Running() || here_.Axis() != curveAxis_ || !(here_.Fixed() == curveFixed_))
                here_.Start(curveAxis_, curveFixed_);
            std::vector<ComputedPoint> points;
            for (int index = job.first; index < job.first + job.count; ++index)
                points.push_back(here_.PointAt(index));
            CurvePoints(job.first, std::move(points));
            curveOut = true;
        } else if (!job.curve && map_ && job.generation == generation_) {
            // Runs on the page's thread, which is busy until the column is done.
            map_->storeUnit(job.ticket, map_->computeUnit(job.ticket));
        }
    }
    const bool hadMap = map_ != nullptr;
    // Taken after the loop, when a curve completed there is already released; curveOut remembers
    // it.
    const bool hadCurve = session_ != nullptr;
    if (Count() == 0) {
        // The points not handed out yet are the caller's to step; those
        // handed out are all appended by now.
        Release();
        ReleaseCurve();
    } else {
        if (map_ && map_->finished())
            Release();
        // The remaining workers take over what has not been handed out yet.
        Feed();
    }
    // Told last, when the state is settled: a caller that finds Busy() false now steps the rest
    // itself.
    if (hadMap && changed)
        changed();
    if ((hadCurve || curveOut) && curveChanged)
        curveChanged();
}

}  // namespace beugung::web
