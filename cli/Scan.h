// One detector reading, and scans that walk one setting over a range.
//
// A reading is what the window shows for a setting: the voltage and
// wavelength, both angles, and the intensity. A scan repeats it for every
// point of a grid with the other settings held. The lattice does not depend
// on voltage or angles, so a scan builds it once and keeps it for all points.
#pragma once

#include "Arguments.h"

#include "ModelState.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace beugung::cli {

struct Reading {
    ApparatusSetting setting;
    // The readout texts of the window, with a decimal point.
    std::string voltage;     // "54"
    std::string wavelength;  // "166.90", pm
    std::string incidence;   // "0", degrees
    std::string detector;    // "50.7", degrees
    std::string intensity;   // "9.392", Intensity / 10^7
    double intensityRaw = 0;   // model.Intensity
    // The time-averaged intensity (MeanIntensity.h), when asked for.
    std::optional<double> meanIntensityRaw;
    std::string meanIntensity;  // its readout text
    Extended totalSum = 0;     // model.TotalSum, the summed amplitude
    // Where, at normal incidence, the first-order maximum of the surface
    // grating meets the detector; none at a detector angle of 0.
    std::optional<int> firstOrderVoltage;
    // The same at the reading's own incidence (Grating.h); none in the mirror
    // direction.
    std::optional<int> gratingVoltage;
};

// A model with the lattice of the given mode built.
std::unique_ptr<ModelState> ModelWithLattice(bool surfaceOnly);

// Sets the angles and the voltage and computes the intensity, with
// `withMean` also the time-averaged one. The model's lattice must be the one
// `setting.surfaceOnly` asks for.
Reading Measure(ModelState& model, const ApparatusSetting& setting, bool withMean = false);

// A grid along one setting in its held units: from, from + step, ... up to `to`
// (included when it lies on the grid).
struct Range {
    int from;
    int to;
    int step;
};

std::vector<int> GridPoints(const Range& range);

// The setting's whole scale in its finest step: the default range of a scan.
Range FullRange(SettingKind axis);

struct ScanControl {
    // Set from elsewhere (a signal handler) to stop the scan early.
    const std::atomic<bool>* stop = nullptr;
    // Called on the calling thread about ten times a second while the scan
    // runs, and once at the end: points done, points in all, time since the
    // start.
    std::function<void(std::size_t, std::size_t, std::chrono::steady_clock::duration)> progress;
    // Worker threads; 0 takes one per core (each further one holds a copy of
    // the atom table).
    unsigned threads = 0;
    // The window's rule for the crystal mode: each point's lattice is the
    // surface at incidence 0 and the space lattice elsewhere, whatever the
    // curves' own mode says.
    bool latticeFollowsIncidence = false;
    // Also the time-averaged intensity at every point.
    bool withMean = false;
};

// The setting a single curve's legend names: the voltage for the angle scans,
// the detector angle for the voltage scan.
SettingKind DefaultCurveAxis(SettingKind scanned);

// One curve per entry of `curves`: the entry's setting with `axis` set to
// each point of `range`, in grid order. The points are computed lattice by
// lattice, so that each lattice is built at most once and only one is held at
// a time. Nothing when stopped early.
std::optional<std::vector<std::vector<Reading>>> Scan(std::span<const ApparatusSetting> curves,
                                                       SettingKind axis, const Range& range,
                                                       const ScanControl& control = {});

}  // namespace beugung::cli
