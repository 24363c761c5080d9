/*
 * Runs a map computation until it finishes or a stop signal is seen, waking at most 100 ms apart
 * to redraw the progress bar.
 */
#include "MapOutput.h"

#include "Arguments.h"
#include "MeanIntensity.h"
#include "Progress.h"
#include "Signals.h"

#include <algorithm>

namespace beugung::cli {

using namespace std::chrono_literals;

std::optional<std::vector<double>> ComputeMap(const map::MapGrid& grid)
{
    const FinishGracefully graceful;
    ProgressBar progress;
    const auto start = std::chrono::steady_clock::now();
    map::MapComputation computation(grid);
    while (!computation.finished() && !Stopped()) {
        computation.waitForChange(100ms);
        progress.Update(computation.done(), computation.total(), std::chrono::steady_clock::now() - start);
    }
    computation.cancel();
    computation.wait();
    progress.Finish();
    // Asked again after the loop: a signal during the last points also discards the map.
    if (Stopped())
        return std::nullopt;
    return computation.values();
}

}  // namespace beugung::cli
