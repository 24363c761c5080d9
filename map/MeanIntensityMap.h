// The time-averaged intensity over the whole plane of voltage and detector
// angle, at one incidence and crystal mode: the map that shows where the
// curves of single scans come from. The ridges of the surface grating follow
// the grating equation; in the space lattice the layers beneath leave only
// spots on them.
//
// Every point is MeanIntensity (model/MeanIntensity.h) at that setting
// within about 1e-11 relative, the rounding of MeanIntensity's own phases
// (PhasorSum.h says how). The computation runs on
// worker threads and fills the grid coarse to fine: first every eighth
// voltage of every eighth detector angle, then every fourth, every second
// and the rest, each level complete before the next begins, so that a
// picture of the whole plane stands after a small part of the work. Qt-free:
// the command line and the window both watch it. Where there are no threads
// (the browser edition) the caller computes it in slices between frames,
// in the same order (Stepped, step()).
#pragma once

#include "MapGrid.h"
#include "ModelState.h"
#include "PhasorSum.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace beugung::map {

// The spacing, in grid steps along both axes, of the points each level
// computes; a level leaves out the points of the levels before it.
inline constexpr std::array<int, 4> LevelStrides = {8, 4, 2, 1};
inline constexpr int LevelCount = static_cast<int>(LevelStrides.size());

// The first level that computes the point (voltage index, detector index).
int LevelOf(int voltageIndex, int detectorIndex);

// The detector angle, in degrees, at which the surface grating's order `order`
// (1, -1, 2, ...) meets the detector at `voltage` and the incidence
// `incidenceDegrees`: the path difference between neighbouring surface rows,
// d (sin beta - sin alpha), is order wavelengths (d = 215.8 pm, the grating
// constant of Geometry.h). Nothing where the order does not exist.
std::optional<double> OrderDetectorAngle(int order, int incidenceDegrees, double voltage);

// Per scattering atom of a column, in the order of its paths, for the
// refraction terms h ((sqrt(c1^2 + v) + sqrt(c2^2 + v)) - (c1 + c2)) of each
// voltage (model/Refraction.h): the depth h and the cosines c1, c2 of both
// legs, kept once per column.
struct RefractionFactors {
    std::vector<double> depth;  // pm
    std::vector<double> sourceCosineSquared;
    std::vector<double> detectorCosineSquared;
    std::vector<double> cosineSum;
};

class MapComputation {
public:
    // No workers: the points are computed by step() on the caller's thread.
    static constexpr unsigned Stepped = ~0u;

    // Starts at once on `threads` workers (0: one per core). The lattice is
    // built on the calling thread first (a few milliseconds).
    explicit MapComputation(const MapGrid& grid, unsigned threads = 0);
    // Cancels and waits for the workers.
    ~MapComputation();
    MapComputation(const MapComputation&) = delete;
    MapComputation& operator=(const MapComputation&) = delete;

    const MapGrid& grid() const { return grid_; }
    int rows() const { return rows_; }        // voltages
    int columns() const { return columns_; }  // detector angles
    std::size_t total() const { return grid_.points(); }
    std::size_t done() const { return done_.load(); }
    // Levels complete: 0 .. LevelCount.
    int completedLevels() const { return completedLevels_.load(); }
    // Every point computed, or cancelled and every worker ended.
    bool finished() const { return finished_.load(); }

    // The workers stop after the point columns they are at (some 30 ms in
    // the space lattice).
    void cancel();
    bool cancelled() const { return cancel_.load(); }
    void wait();
    // Blocks until a column of points more is done, the computation ends or
    // `timeout` passes. Only with workers.
    void waitForChange(std::chrono::milliseconds timeout);
    // Stepped only: computes the next points, coarse to fine, until `budget`
    // has passed, at least one point. A step may end inside a column: its
    // paths are formed once and kept for its remaining points, so that a
    // step costs about one column's paths or one point's sum over the atoms
    // (a few milliseconds in the space lattice) beyond the budget. Returns
    // whether points remain.
    bool step(std::chrono::steady_clock::duration budget);

    // Stepped only, for helpers that compute elsewhere what step() would
    // (the browser's workers, each with a MapComputation of the same grid):
    // takeUnit hands out the next column's points, level by level, nothing
    // while points of the level before are still out or when all are handed
    // out; computeUnit gives their values, in order, without storing them
    // (the same bits on any MapComputation of the grid); storeUnit stores
    // them. Not mixed with step(), except that step() may finish a computation
    // once every unit taken is stored.
    struct UnitTicket {
        int level = 0;
        std::size_t index = 0;
    };
    std::optional<UnitTicket> takeUnit();
    std::vector<double> computeUnit(UnitTicket ticket) const;
    void storeUnit(UnitTicket ticket, const std::vector<double>& values);

    // The value at (voltage index, detector index), column by column
    // (index detector * rows + voltage); NaN where not yet computed.
    std::vector<double> values() const;
    // The same, each missing point filled from the nearest point of the
    // coarsest level below it and to its left: after the first level a
    // coarse picture of the whole plane.
    std::vector<double> picture() const;

private:
    struct Unit {
        int column;
        std::vector<int> rows;
    };
    // The atoms of a column: their straight paths, and with an inner
    // potential what the refraction terms of each voltage need.
    struct ColumnAtoms {
        PhasorAtoms atoms;
        RefractionFactors refraction;
    };
    void work();
    void compute(const Unit& unit);
    // The atoms' path differences for the arrangement of `column`, without
    // the refraction terms.
    ColumnAtoms atomsOf(int column) const;
    // Sums and stores the points unit.rows[from, to).
    void computeRows(const Unit& unit, std::size_t from, std::size_t to, const ColumnAtoms& atoms);
    // Their values.
    std::vector<double> sumRows(const Unit& unit, std::size_t from, std::size_t to, const ColumnAtoms& atoms) const;
    // Stores values of unit.rows[from, from + values.size()); the mutex not held.
    void storeRows(const Unit& unit, std::size_t from, const std::vector<double>& values);
    // Counts a unit of `level` done; the mutex held.
    void countDone(int level);

    MapGrid grid_;
    int rows_ = 0;
    int columns_ = 0;
    std::unique_ptr<ModelState> lattice_;
    Position source_;
    std::vector<Position> detectors_;        // per column
    std::vector<long double> normSquared_;  // |K|^2 per voltage
    // An inner potential, and scattering atoms below the surface that it
    // refracts (the surface grating's atoms gain nothing).
    bool refracted_ = false;

    std::array<std::vector<Unit>, LevelCount> units_;
    std::array<std::atomic<std::size_t>, LevelCount> nextUnit_{};
    std::array<std::size_t, LevelCount> unitsDone_{};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<double> values_;
    std::atomic<std::size_t> done_{0};
    std::atomic<int> completedLevels_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    unsigned running_ = 0;
    int steppedLevel_ = 0;  // Stepped: the level step() works on
    int takenLevel_ = 0;    // the level takeUnit hands out
    // Stepped: the unit step() is inside of, its atoms and its next row.
    std::optional<ColumnAtoms> steppedAtoms_;
    std::size_t steppedRow_ = 0;
    std::chrono::steady_clock::duration steppedPointCost_{};  // the last points', each
    std::vector<std::thread> workers_;
};

}  // namespace beugung::map
