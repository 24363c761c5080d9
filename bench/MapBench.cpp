// Speed of the map of the time-averaged intensity: the default grid (317
// voltages x 181 detector angles) of both lattices, the time to the first
// coarse picture, against the straightforward MeanIntensity per point
// measured in the same run.
#include "MeanIntensity.h"
#include "MeanIntensityMap.h"
#include "MedianCollector.h"
#include "PhasorSum.h"
#include "PreparedModel.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace beugung::map {
namespace {

using namespace std::chrono_literals;

MapGrid DefaultGrid(bool surfaceOnly)
{
    MapGrid grid;
    grid.incidence = 0;
    grid.surfaceOnly = surfaceOnly;
    return grid;
}

void BM_Map(benchmark::State& state)
{
    const MapGrid grid = DefaultGrid(state.range(0) != 0);
    for (auto _ : state) {
        MapComputation map(grid);
        map.wait();
        benchmark::DoNotOptimize(map.done());
    }
    state.counters["points"] = static_cast<double>(grid.points());
}

// From asking (the lattice built, the workers started) to the first level
// complete: the coarse picture of the whole plane.
void BM_FirstPicture(benchmark::State& state)
{
    const MapGrid grid = DefaultGrid(state.range(0) != 0);
    for (auto _ : state) {
        MapComputation map(grid);
        while (map.completedLevels() < 1)
            map.waitForChange(1s);
        state.PauseTiming();
        map.cancel();
        map.wait();
        state.ResumeTiming();
    }
}

// One worker alone, on every fourth voltage and every tenth angle: the cost
// of a point on one core, less exposed to other load than the whole map.
void BM_MapOneWorker(benchmark::State& state)
{
    MapGrid grid = DefaultGrid(state.range(0) != 0);
    grid.voltage.step = 8;
    grid.detector.step = 100;
    for (auto _ : state) {
        MapComputation map(grid, 1);
        map.wait();
        benchmark::DoNotOptimize(map.done());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(grid.points()));
}

// The same with the inner potential of nickel: the paths then depend on the
// voltage, formed per point from the depth and both cosines kept per atom.
void BM_MapOneWorkerRefracted(benchmark::State& state)
{
    MapGrid grid = DefaultGrid(state.range(0) != 0);
    grid.voltage.step = 8;
    grid.detector.step = 100;
    grid.innerPotential = 129;
    for (auto _ : state) {
        MapComputation map(grid, 1);
        map.wait();
        benchmark::DoNotOptimize(map.done());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(grid.points()));
}

// The straightforward per-point function the map must equal.
void BM_MeanIntensityPoint(benchmark::State& state)
{
    const auto model = Prepared({state.range(0) != 0, 90, 507, 54});
    for (auto _ : state)
        benchmark::DoNotOptimize(MeanIntensity(*model, 54));
}

void Lattices(benchmark::internal::Benchmark* b)
{
    b->ArgName("surface")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Map)->Apply(Lattices)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstPicture)->Apply(Lattices)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_MapOneWorker)->Apply(Lattices)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MapOneWorkerRefracted)->Apply(Lattices)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MeanIntensityPoint)->Apply(Lattices)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace beugung::map

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double points = static_cast<double>(beugung::map::MapGrid{}.points());
    std::printf("\nPhasor sums in %s\n", beugung::map::PhasorInstructionSet());
    for (const bool surface : {false, true}) {
        const std::string arg = surface ? "/surface:1" : "/surface:0";
        const double map = reporter.Median("BM_Map" + arg);
        const double first = reporter.Median("BM_FirstPicture" + arg);
        const double point = reporter.Median("BM_MeanIntensityPoint" + arg);
        std::printf("%s lattice, default map of %.0f points: median %.2f s, first coarse picture %.0f ms; "
                    "MeanIntensity per point %.3f ms, so %.1f s point by point: ratio %.0f\n",
                    surface ? "Surface" : "Space", points, map / 1000, first, point, point * points / 1000,
                    point * points / map);
    }
    for (const bool surface : {false, true}) {
        const std::string arg = surface ? "/surface:1" : "/surface:0";
        const double with = reporter.Median("BM_MapOneWorkerRefracted" + arg);
        const double without = reporter.Median("BM_MapOneWorker" + arg);
        std::printf("%s lattice, map on one worker with the inner potential 12.9 V: median %.0f ms against %.0f ms "
                    "without, cost ratio %.2f\n",
                    surface ? "Surface" : "Space", with, without, with / without);
    }
    benchmark::Shutdown();
    return 0;
}
