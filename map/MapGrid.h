// The grid of the map of the time-averaged intensity: which voltages and
// detector angles, at which incidence and in which crystal mode. Plain data,
// so that the command line's checks (also in the browser edition, which
// computes no map) can use it without the computation.
#pragma once

#include "Settings.h"

#include <cstddef>

namespace beugung::map {

// Values from, from + step, ... up to `to` (included when on the grid), in
// held units.
struct Axis {
    int from = 0;
    int to = 0;
    int step = 1;

    int count() const { return step > 0 && to >= from ? (to - from) / step + 1 : 0; }
    int at(int index) const { return from + index * step; }
    bool operator==(const Axis&) const = default;
};

struct MapGrid {
    Axis voltage{VoltageSetting.min, VoltageSetting.max, 2};     // volts
    Axis detector{DetectorSetting.min, DetectorSetting.max, 10};  // tenths of a degree
    int incidence = IncidenceSetting.initial;                    // degrees from the normal
    bool surfaceOnly = true;
    int innerPotential = 0;  // tenths of a volt (Refraction.h)

    std::size_t points() const
    {
        return static_cast<std::size_t>(voltage.count()) * static_cast<std::size_t>(detector.count());
    }
    bool operator==(const MapGrid&) const = default;
};

// The most points a map may have: some four times the default grid, which
// takes about 10 s in the space lattice on two cores.
inline constexpr std::size_t MaxMapPoints = 250000;

}  // namespace beugung::map
