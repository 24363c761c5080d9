// The map ("Karte") and "Kurve berechnen" on web workers: each runs the same
// module (beugung-worker.js). For the map it keeps a MapComputation of the
// same grid and computes the columns of points the page's computation hands
// out, level by level (MapComputation::takeUnit); for the curve a
// CurveStepper started alike, computing runs of points (PointAt) that the
// page appends in order. The values are the same bits as on the page's
// thread, so the pictures and the files do not depend on who computed them.
// The workers share no memory with the page, so they need no cross-origin
// isolation, only a browser that starts them; where none starts (or one
// fails), what it had is computed on the page's thread and the rest is
// stepped there as before.
#pragma once

#include "CurveSession.h"
#include "CurveStepper.h"
#include "MeanIntensityMap.h"

#include <map>

#include <emscripten/val.h>

#include <functional>
#include <optional>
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

    // The same for the curve `session` is computing (none of it computed):
    // `changed` after each run of points appended, the last one completing
    // the curve.
    bool TakeCurve(CurveSession& session, std::function<void()> changed);
    void ReleaseCurve();
    bool CurveBusy() const { return session_ != nullptr; }
    // Workers running or starting.
    int Count() const;

private:
    // A column of the map, or a run of the curve's points [first, first + count).
    struct Job {
        bool curve = false;
        unsigned generation = 0;
        map::MapComputation::UnitTicket ticket;
        int first = 0;
        int count = 0;
    };
    struct Worker {
        emscripten::val handle = emscripten::val::undefined();
        bool alive = true;
        // The jobs out with it, of the present map and curve or earlier ones.
        std::vector<Job> out;
        std::vector<int> listeners;
    };
    void Start();
    void Feed();
    std::optional<Job> NextJob(bool curveFirst);
    void Post(Worker& worker, const Job& job);
    void Received(std::size_t worker, emscripten::val message);
    void Failed(std::size_t worker);
    // Curve: the points come back in any order and are appended in order.
    void CurvePoints(int first, std::vector<ComputedPoint> points);

    std::vector<Worker> workers_;
    bool started_ = false;
    bool curveFirst_ = false;  // the next free place alternates when both run
    map::MapComputation* map_ = nullptr;
    unsigned generation_ = 0;
    std::function<void()> changed_;

    CurveSession* session_ = nullptr;
    unsigned curveGeneration_ = 0;
    std::function<void()> curveChanged_;
    SettingKind curveAxis_ = SettingKind::Detector;
    ApparatusSetting curveFixed_;
    int curveTotal_ = 0;
    int curveNext_ = 0;  // the first point not handed out
    std::map<int, std::vector<ComputedPoint>> curveWaiting_;  // by first point, not yet appended
    CurveStepper here_;  // the points of a failed worker
};

}  // namespace beugung::web
