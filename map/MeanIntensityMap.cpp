#include "MeanIntensityMap.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "MeanIntensity.h"
#include "PhasorSum.h"
#include "Refraction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace beugung::map {

// The first level whose stride divides both indices takes the point, so no point is computed
// twice. With strides 4, 2, 1, say, point (4, 8) goes to level 0, (4, 6) to level 1 and (4, 5) to
// level 2.
int LevelOf(int voltageIndex, int detectorIndex)
{
    for (int level = 0; level < LevelCount; ++level) {
        const int stride = LevelStrides[level];
        if (voltageIndex % stride == 0 && detectorIndex % stride == 0)
            return level;
    }
    return LevelCount - 1;
}

std::optional<double> OrderDetectorAngle(int order, int incidenceDegrees, double voltage)
{
    if (!(voltage > 0))
        return std::nullopt;
    const double spacing = static_cast<double>(SurfaceRowSpacing / MetresPerPicometre);  // pm
    const double wavelength = static_cast<double>(WavelengthForVoltage(static_cast<Extended>(voltage)));
    const double incidence = incidenceDegrees * std::numbers::pi / 180;
    // The grating equation; order 0 gives back the incidence angle. At normal incidence and a
    // wavelength of half the spacing, order 1 has sine 0.5 and leaves at 30 degrees, while order 3
    // has 1.5 and does not exist.
    const double sine = std::sin(incidence) + order * wavelength / spacing;
    // The negated comparison turns NaN away too.
    if (!(std::abs(sine) <= 1))
        return std::nullopt;
    return std::asin(sine) * 180 / std::numbers::pi;
}

MapComputation::MapComputation(const MapGrid& grid, unsigned threads)
    : grid_(grid), rows_(grid.voltage.count()), columns_(grid.detector.count()),
      lattice_(std::make_unique<ModelState>())
{
    values_.assign(grid_.points(), std::numeric_limits<double>::quiet_NaN());
    BuildLattice(*lattice_, grid_.surfaceOnly);
    if (grid_.innerPotential != 0)
        for (int n = 0; n < lattice_->AtomCount && !refracted_; ++n)
            refracted_ = lattice_->AtomTable[n].Amplitude != 0 && lattice_->AtomTable[n].Z != 0;
    SetIncidenceAngle(*lattice_, ScrollPosition(IncidenceSetting, grid_.incidence));
    source_ = lattice_->SourcePos;
    detectors_.resize(static_cast<std::size_t>(columns_));
    for (int column = 0; column < columns_; ++column) {
        SetDetectorAngle(*lattice_, ScrollPosition(DetectorSetting, grid_.detector.at(column)));
        detectors_[static_cast<std::size_t>(column)] = lattice_->DetectorPos;
    }
    normSquared_.resize(static_cast<std::size_t>(rows_));
    for (int row = 0; row < rows_; ++row)
        normSquared_[static_cast<std::size_t>(row)] =
            StepPhasorNormSquared(WavelengthForVoltage(static_cast<Extended>(grid_.voltage.at(row))));

    // Level by level, column by column: the points of a column share their
    // paths, which take as long as some 30 voltages' sums.
    for (int level = 0; level < LevelCount; ++level) {
        const int stride = LevelStrides[level];
        for (int column = 0; column < columns_; column += stride) {
            Unit unit{column, {}};
            for (int row = 0; row < rows_; row += stride)
                if (LevelOf(row, column) == level)
                    unit.rows.push_back(row);
            if (!unit.rows.empty())
                units_[level].push_back(std::move(unit));
        }
    }

    if (grid_.points() == 0) {
        completedLevels_ = LevelCount;
        finished_ = true;
        return;
    }
    if (threads == Stepped)
        return;
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    running_ = threads;
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this] { work(); });
}

MapComputation::~MapComputation()
{
    // The workers use this object's members, and destroying a thread that is still joinable ends
    // the program, so both calls come before the members go.
    cancel();
    wait();
}

void MapComputation::cancel()
{
    cancel_ = true;
    if (workers_.empty())
        finished_ = true;  // stepped: nothing runs between the caller's steps
    // Taking the lock after setting cancel_ keeps the wake-up from falling between a worker's
    // check of its condition and its going to sleep.
    const std::lock_guard lock(mutex_);
    changed_.notify_all();
}

void MapComputation::wait()
{
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
}

void MapComputation::waitForChange(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // Read under the lock that ComputeRows holds when it raises done_, so progress made from here
    // on is noticed. A finished computation returns at once.
    const std::size_t before = done_.load();
    changed_.wait_for(lock, timeout, [&] { return done_.load() != before || finished_.load(); });
}

std::vector<double> MapComputation::values() const
{
    const std::lock_guard lock(mutex_);
    return values_;
}

std::vector<double> MapComputation::picture() const
{
    std::vector<double> picture = values();
    const int levels = completedLevels_.load();
    if (levels == 0 || levels == LevelCount)
        return picture;
    // The coarsest complete level's stride: every point of its grid is there.
    const int stride = LevelStrides[levels - 1];
    for (int column = 0; column < columns_; ++column)
        for (int row = 0; row < rows_; ++row) {
            double& value = picture[static_cast<std::size_t>(column) * rows_ + row];
            // With stride 4, a gap at column 7, row 5 takes the value of column 4, row 4. Points
            // of finer levels that are already there keep their own.
            if (std::isnan(value))
                value = picture[static_cast<std::size_t>(column - column % stride) * rows_ + (row - row % stride)];
        }
    return picture;
}

void MapComputation::work()
{
    for (int level = 0; level < LevelCount && !cancel_; ++level) {
        const std::vector<Unit>& units = units_[level];
        for (std::size_t i = nextUnit_[level]++; i < units.size() && !cancel_; i = nextUnit_[level]++) {
            compute(units[i]);
            const std::lock_guard lock(mutex_);
            countDone(level);
        }
        // Each level is complete before the next begins.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return cancel_.load() || unitsDone_[level] == units.size(); });
        if (unitsDone_[level] == units.size() && completedLevels_ < level + 1)
            completedLevels_ = level + 1;
    }
    const std::lock_guard lock(mutex_);
    if (--running_ == 0)
        finished_ = true;
    changed_.notify_all();
}

void MapComputation::countDone(int level)
{
    if (++unitsDone_[level] == units_[level].size())
        completedLevels_ = level + 1;
    changed_.notify_all();
}

bool MapComputation::step(std::chrono::steady_clock::duration budget)
{
    const auto end = std::chrono::steady_clock::now() + budget;
    const auto remaining = [this] {
        while (steppedLevel_ < LevelCount && nextUnit_[steppedLevel_] >= units_[steppedLevel_].size()) {
            completedLevels_ = std::max(completedLevels_.load(), steppedLevel_ + 1);
            ++steppedLevel_;
        }
        if (cancel_ || steppedLevel_ == LevelCount) {
            finished_ = true;
            return false;
        }
        return true;
    };
    while (remaining()) {
        const Unit& unit = units_[steppedLevel_][nextUnit_[steppedLevel_]];
        if (!steppedAtoms_) {
            steppedAtoms_ = atomsOf(unit.column);
            steppedRow_ = 0;
        }
        // As many points at once as the last ones' cost says fit into the
        // budget left: one sum over the atoms for several waves.
        const auto start = std::chrono::steady_clock::now();
        std::size_t count = 1;
        if (steppedPointCost_.count() > 0 && end > start)
            count = static_cast<std::size_t>((end - start) / steppedPointCost_);
        count = std::clamp<std::size_t>(count, 1, unit.rows.size() - steppedRow_);
        computeRows(unit, steppedRow_, steppedRow_ + count, *steppedAtoms_);
        steppedPointCost_ = (std::chrono::steady_clock::now() - start) / count;
        steppedRow_ += count;
        if (steppedRow_ == unit.rows.size()) {
            steppedAtoms_.reset();
            ++nextUnit_[steppedLevel_];
            const std::lock_guard lock(mutex_);
            countDone(steppedLevel_);
        }
        if (std::chrono::steady_clock::now() >= end)
            return remaining();
    }
    return false;
}

void MapComputation::compute(const Unit& unit)
{
    computeRows(unit, 0, unit.rows.size(), atomsOf(unit.column));
}

MapComputation::ColumnAtoms MapComputation::atomsOf(int column) const
{
    // The paths as MeanIntensity forms them, measured from the middle of
    // their range (PhasorSum.h).
    const Position& detector = detectors_[static_cast<std::size_t>(column)];
    const int atomCount = std::clamp<int>(lattice_->AtomCount, 0, AtomCapacity);
    const bool refracted = refracted_;
    ColumnAtoms result;
    std::vector<Extended> paths;
    std::vector<double> amplitudes;
    paths.reserve(static_cast<std::size_t>(atomCount));
    amplitudes.reserve(static_cast<std::size_t>(atomCount));
    Extended shortest = std::numeric_limits<Extended>::infinity();
    Extended longest = -shortest;
    for (int n = 0; n < atomCount; ++n) {
        const Atom& atom = lattice_->AtomTable[n];
        if (atom.Amplitude == 0)
            continue;
        const Extended d1 = Distance(atom, source_);
        const Extended d2 = Distance(atom, detector);
        const Extended path = d1 + d2;
        paths.push_back(path);
        amplitudes.push_back(static_cast<double>(atom.Amplitude));
        if (refracted) {
            const double c1 = static_cast<double>(LegCosine(atom, source_, d1));
            const double c2 = static_cast<double>(LegCosine(atom, detector, d2));
            result.refraction.depth.push_back(static_cast<double>(-atom.Z));
            result.refraction.sourceCosineSquared.push_back(c1 * c1);
            result.refraction.detectorCosineSquared.push_back(c2 * c2);
            result.refraction.cosineSum.push_back(c1 + c2);
        }
        shortest = std::min(shortest, path);
        longest = std::max(longest, path);
    }
    const Extended middle = paths.empty() ? 0 : (shortest + longest) / 2;
    PhasorAtoms& atoms = result.atoms;
    const std::size_t padded = (paths.size() + PhasorPadding - 1) / PhasorPadding * PhasorPadding;
    atoms.deltaHi.assign(padded, 0.0);
    atoms.deltaLo.assign(padded, 0.0);
    atoms.amplitude.assign(padded, 0.0);
    for (std::size_t n = 0; n < paths.size(); ++n) {
        const Extended delta = paths[n] - middle;
        atoms.deltaHi[n] = static_cast<double>(delta);
        atoms.deltaLo[n] = static_cast<double>(delta - atoms.deltaHi[n]);
        atoms.amplitude[n] = amplitudes[n];
    }
    // The padding scatters nothing; its terms only need to be finite.
    RefractionFactors& factors = result.refraction;
    factors.depth.resize(refracted ? padded : 0, 0.0);
    factors.sourceCosineSquared.resize(refracted ? padded : 0, 1.0);
    factors.detectorCosineSquared.resize(refracted ? padded : 0, 1.0);
    factors.cosineSum.resize(refracted ? padded : 0, 2.0);
    return result;
}

namespace {

// Atoms per block of the refracted sums: their paths and factors and the
// deltas of one voltage (some 70 KB) stay in the second-level cache while the
// block is summed for every voltage of the column.
constexpr std::size_t RefractionBlock = 1024;

// The deltas of `count` atoms at the voltage whose V0 / U is `ratio`: both
// legs' refraction terms (Refraction.h) added to the straight paths. The
// terms are formed in double as h ((sqrt(c1^2 + v) + sqrt(c2^2 + v)) -
// (c1 + c2)), without the division of the model's form: even where v is
// smallest (0.1 V at 640 V) the cancellation costs some 1e-12 of the term,
// below 1e-11 pm at any v, which turns a phase by less than 2e-12 rad. The
// sum keeps the pair hi + lo (Knuth's two-sum, exact). The terms reach 3.1e4
// pm (30 V at 8 V), and with the straight deltas the phases stay below
// 1800 rad, inside the kernel's range (PhasorKernel.h).
// The loop in the widest vectors of the processor, chosen when the program
// starts: the square roots are what the refracted map adds. Not under
// ThreadSanitizer: the choice is made by a resolver that the dynamic loader
// runs before the sanitizer's runtime is up, and its instrumented entry
// crashes the program at its start.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define BEUGUNG_REFRACTION_CLONES __attribute__((noinline, target_clones("avx2", "default")))
#else
#define BEUGUNG_REFRACTION_CLONES
#endif
BEUGUNG_REFRACTION_CLONES
void RefractBlock(const double* __restrict hi, const double* __restrict lo, const double* __restrict h,
                  const double* __restrict c1Squared, const double* __restrict c2Squared,
                  const double* __restrict cosineSum, std::size_t count, double ratio, double* __restrict outHi,
                  double* __restrict outLo)
{
    for (std::size_t n = 0; n < count; ++n) {
        const double term =
            h[n] * ((std::sqrt(c1Squared[n] + ratio) + std::sqrt(c2Squared[n] + ratio)) - cosineSum[n]);
        const double sum = hi[n] + term;
        const double back = sum - hi[n];
        const double error = (hi[n] - (sum - back)) + (term - back);
        outHi[n] = sum;
        outLo[n] = lo[n] + error;
    }
}

// The same for the atoms first .. first + count - 1 of a column, into `out`
// from index 0.
void AddRefraction(const PhasorAtoms& straight, const RefractionFactors& factors, std::size_t first,
                   std::size_t count, double ratio, PhasorAtoms& out)
{
    RefractBlock(straight.deltaHi.data() + first, straight.deltaLo.data() + first, factors.depth.data() + first,
                 factors.sourceCosineSquared.data() + first, factors.detectorCosineSquared.data() + first,
                 factors.cosineSum.data() + first, count, ratio, out.deltaHi.data(), out.deltaLo.data());
}

}  // namespace

void MapComputation::computeRows(const Unit& unit, std::size_t from, std::size_t to, const ColumnAtoms& column)
{
    storeRows(unit, from, sumRows(unit, from, to, column));
}

std::vector<double> MapComputation::sumRows(const Unit& unit, std::size_t from, std::size_t to,
                                            const ColumnAtoms& column) const
{
    const PhasorAtoms& atoms = column.atoms;
    std::vector<Wave> waves;
    waves.reserve(to - from);
    for (std::size_t w = from; w < to; ++w) {
        const Extended theta = TwoPi / WavelengthForVoltage(static_cast<Extended>(grid_.voltage.at(unit.rows[w])));
        Wave wave;
        wave.thetaHi = static_cast<double>(theta);
        wave.thetaLo = static_cast<double>(theta - wave.thetaHi);
        waves.push_back(wave);
    }
    std::vector<long double> re;
    std::vector<long double> im;
    if (!refracted_) {
        SumPhasors(atoms, waves, re, im);
    } else {
        // The paths depend on the voltage: block by block of atoms, each
        // wave's sum over the block's atoms refracted for its voltage.
        const Extended innerPotential = InnerPotentialVolts(grid_.innerPotential);
        std::vector<double> ratios(waves.size());
        for (std::size_t w = 0; w < waves.size(); ++w)
            ratios[w] = static_cast<double>(innerPotential /
                                            static_cast<Extended>(grid_.voltage.at(unit.rows[from + w])));
        PhasorAtoms refracted;
        std::vector<Wave> one(1);
        std::vector<long double> oneRe;
        std::vector<long double> oneIm;
        re.assign(waves.size(), 0.0L);
        im.assign(waves.size(), 0.0L);
        const std::size_t count = atoms.amplitude.size();
        for (std::size_t first = 0; first < count; first += RefractionBlock) {
            const std::size_t block = std::min(RefractionBlock, count - first);  // a multiple of PhasorPadding
            refracted.deltaHi.resize(block);
            refracted.deltaLo.resize(block);
            refracted.amplitude.assign(atoms.amplitude.begin() + static_cast<std::ptrdiff_t>(first),
                                       atoms.amplitude.begin() + static_cast<std::ptrdiff_t>(first + block));
            for (std::size_t w = 0; w < waves.size(); ++w) {
                AddRefraction(atoms, column.refraction, first, block, ratios[w], refracted);
                one[0] = waves[w];
                SumPhasors(refracted, one, oneRe, oneIm);
                re[w] += oneRe[0];
                im[w] += oneIm[0];
            }
        }
    }
    std::vector<double> means(to - from);
    for (std::size_t w = 0; w < means.size(); ++w)
        means[w] = static_cast<double>(normSquared_[static_cast<std::size_t>(unit.rows[from + w])] *
                                       (re[w] * re[w] + im[w] * im[w]) / 2);
    return means;
}

void MapComputation::storeRows(const Unit& unit, std::size_t from, const std::vector<double>& values)
{
    const std::lock_guard lock(mutex_);
    for (std::size_t w = 0; w < values.size(); ++w)
        values_[static_cast<std::size_t>(unit.column) * rows_ + unit.rows[from + w]] = values[w];
    done_ += values.size();
}

std::optional<MapComputation::UnitTicket> MapComputation::takeUnit()
{
    while (!cancel_ && takenLevel_ < LevelCount) {
        const std::vector<Unit>& units = units_[takenLevel_];
        if (nextUnit_[takenLevel_] < units.size())
            return UnitTicket{takenLevel_, nextUnit_[takenLevel_]++};
        {
            const std::lock_guard lock(mutex_);
            if (unitsDone_[takenLevel_] < units.size())
                return std::nullopt;  // each level complete before the next begins
        }
        ++takenLevel_;
    }
    return std::nullopt;
}

std::vector<double> MapComputation::computeUnit(UnitTicket ticket) const
{
    const Unit& unit = units_.at(static_cast<std::size_t>(ticket.level)).at(ticket.index);
    return sumRows(unit, 0, unit.rows.size(), atomsOf(unit.column));
}

void MapComputation::storeUnit(UnitTicket ticket, const std::vector<double>& values)
{
    const Unit& unit = units_.at(static_cast<std::size_t>(ticket.level)).at(ticket.index);
    if (cancel_ || values.size() != unit.rows.size())
        return;
    storeRows(unit, 0, values);
    const std::lock_guard lock(mutex_);
    countDone(ticket.level);
    if (done_ == grid_.points())
        finished_ = true;
}

}  // namespace beugung::map
