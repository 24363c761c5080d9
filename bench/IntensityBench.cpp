// Speed of the detector intensity: ComputeIntensity for both lattices against
// the straightforward evaluation with the C library's sinl, measured in the
// same run; a scan of 181 detector angles one angle after the other, and as
// the command line runs it (a worker per core); the sine on its own; and the
// heap allocations per call.
//
// All times are wall-clock (the sum shares its steps between threads); the
// processor time beside them is that of the whole process, all threads
// together, which a busy machine disturbs less. Each benchmark is repeated
// and the medians are compared at the end.
#include "ExtendedSine.h"
#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "MedianCollector.h"
#include "PreparedModel.h"
#include "ReferenceIntensity.h"
#include "Scan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

// Every operator new of the process is counted, so that a benchmark can report
// how many allocations one call makes. GCC, inlining these replacements, takes
// the free() of memory from the replaced operator new for a mismatch; it is
// the matching pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> allocationCount{0};
}

void* operator new(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace beugung {
namespace {

constexpr int Repetitions = 9;

Setting SettingOf(const benchmark::State& state)
{
    return {state.range(0) != 0, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
            static_cast<int>(state.range(3))};
}

void AllocationsPerCall(benchmark::State& state, long before)
{
    state.counters["allocs/call"] = benchmark::Counter(
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations()));
}

void BM_ComputeIntensity(benchmark::State& state)
{
    const Setting s = SettingOf(state);
    auto model = Prepared(s);
    ComputeIntensity(*model, s.voltage);  // first touch of the workspace, thread stack cached
    const long before = allocationCount.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeIntensity(*model, s.voltage));
    AllocationsPerCall(state, before);
}

// The same with the inner potential of nickel: both legs of every atom
// refracted, the terms once per atom and reading.
void BM_RefractedIntensity(benchmark::State& state)
{
    const Setting s = SettingOf(state);
    auto model = Prepared(s);
    model->InnerPotential = 12.9L;
    ComputeIntensity(*model, s.voltage);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeIntensity(*model, s.voltage));
}

// Without the readout text, whose formatting allocates.
void BM_ComputeIntensitySums(benchmark::State& state)
{
    const Setting s = SettingOf(state);
    auto model = Prepared(s);
    IntensityStepSums steps;
    ComputeIntensitySums(*model, s.voltage, steps);
    const long before = allocationCount.load();
    for (auto _ : state) {
        ComputeIntensitySums(*model, s.voltage, steps);
        benchmark::DoNotOptimize(steps);
    }
    AllocationsPerCall(state, before);
}

void BM_Reference(benchmark::State& state)
{
    const Setting s = SettingOf(state);
    auto model = Prepared(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::Evaluate(*model, s.voltage));
}

// The command-line scan: 181 detector angles, -90 .. 90 degrees in steps of 1.
void BM_DetectorScan(benchmark::State& state)
{
    auto model = Prepared({false, 90, 0, 54});
    for (auto _ : state) {
        for (int position = DetectorPositionMin; position <= DetectorPositionMax; position += 10) {
            SetDetectorAngle(*model, position);
            benchmark::DoNotOptimize(ComputeIntensity(*model, 54));
        }
    }
}

// The same 181 angles through the command line's scan: a worker per core,
// each with a model of its own, the points taken as they come.
void BM_CommandLineScan(benchmark::State& state)
{
    ApparatusSetting setting;
    setting.voltage = 54;
    setting.incidence = 0;
    setting.surfaceOnly = false;
    const cli::Range range{DetectorPositionMin, DetectorPositionMax, 10};
    for (auto _ : state)
        benchmark::DoNotOptimize(cli::Scan(std::span(&setting, 1), SettingKind::Detector, range));
}

// The sine alone, over phases spread like those of the sum.
std::vector<long double> Phases()
{
    std::mt19937_64 random(1);
    std::uniform_real_distribution<long double> phase(-9.2e4L, -1.4e4L);
    std::vector<long double> phases(4096);
    for (long double& p : phases)
        p = phase(random);
    return phases;
}

template <long double (*Sine)(long double)>
void BM_Sine(benchmark::State& state)
{
    const std::vector<long double> phases = Phases();
    for (auto _ : state) {
        long double sum = 0;
        for (const long double p : phases)
            sum = sum + Sine(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(phases.size()));
}

long double LibrarySine(long double x)
{
    return std::sin(x);
}

const std::vector<std::vector<long>> SpaceSettings = {
    {0, 90, 507, 54}, {0, 50, 400, 62}, {0, 90, 507, 640}, {0, 20, -650, 8}};
const std::vector<std::vector<long>> SurfaceSettings = {{1, 90, 507, 54}, {1, 50, 400, 62}};

void Settings(benchmark::internal::Benchmark* b, const std::vector<std::vector<long>>& settings)
{
    b->ArgNames({"surface", "incidence", "detector", "volt"});
    for (const auto& s : settings)
        b->Args(s);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Repetitions(Repetitions)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ComputeIntensity)->Apply([](auto* b) { Settings(b, SpaceSettings); });
BENCHMARK(BM_ComputeIntensity)->Apply([](auto* b) { Settings(b, SurfaceSettings); });
BENCHMARK(BM_RefractedIntensity)->Apply([](auto* b) { Settings(b, {SpaceSettings[0], SpaceSettings[3]}); });
BENCHMARK(BM_ComputeIntensitySums)->Apply([](auto* b) { Settings(b, {SpaceSettings[0], SurfaceSettings[0]}); });
BENCHMARK(BM_Reference)->Apply([](auto* b) { Settings(b, {SpaceSettings[0]}); })->MinTime(0.1);
BENCHMARK(BM_DetectorScan)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1)
    ->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_CommandLineScan)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()
    ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Sine, LibrarySine)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Sine, ExtendedSine)->Repetitions(Repetitions)->ReportAggregatesOnly(true);


}  // namespace
}  // namespace beugung

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const std::string setting = "/surface:0/incidence:90/detector:507/volt:54/";
    const double fast = reporter.Median("BM_ComputeIntensity" + setting);
    const double reference = reporter.Median("BM_Reference" + setting);
    const double surface =
        reporter.Median("BM_ComputeIntensity/surface:1/incidence:90/detector:507/volt:54/");
    const double scan = reporter.Median("BM_DetectorScan");
    const double commandLineScan = reporter.Median("BM_CommandLineScan");
    // Each line only when a filter let its benchmarks run.
    const auto measured = [](std::initializer_list<double> values) {
        return std::none_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
    };
    std::printf("\n");
    if (measured({fast, reference})) {
        std::printf("Space lattice (90/507/54 V): ComputeIntensity median %.2f ms, straightforward with sinl "
                    "median %.1f ms, speed-up %.1f x\n",
                    fast, reference, reference / fast);
        std::printf("  processor time, all threads: %.2f ms against %.1f ms, ratio %.1f\n",
                    reporter.CpuMedian("BM_ComputeIntensity" + setting), reporter.CpuMedian("BM_Reference" + setting),
                    reporter.CpuMedian("BM_Reference" + setting) / reporter.CpuMedian("BM_ComputeIntensity" + setting));
    }
    for (const std::string& refracted : {setting, std::string("/surface:0/incidence:20/detector:-650/volt:8/")}) {
        const double with = reporter.Median("BM_RefractedIntensity" + refracted);
        const double without = reporter.Median("BM_ComputeIntensity" + refracted);
        if (measured({with, without}))
            std::printf("Inner potential 12.9 V (%s): ComputeIntensity median %.2f ms against %.2f ms without, "
                        "cost ratio %.3f (processor time %.3f)\n",
                        refracted.c_str(), with, without, with / without,
                        reporter.CpuMedian("BM_RefractedIntensity" + refracted) /
                            reporter.CpuMedian("BM_ComputeIntensity" + refracted));
    }
    if (measured({surface}))
        std::printf("Surface lattice (90/507/54 V): ComputeIntensity median %.3f ms\n", surface);
    if (measured({scan}))
        std::printf("Detector scan, 181 angles in the space lattice: median %.2f s (%.2f ms per angle; processor "
                    "time %.2f s)\n",
                    scan / 1000, scan / 181, reporter.CpuMedian("BM_DetectorScan") / 1000);
    if (measured({commandLineScan, fast}))
        std::printf("The command line's scan of the same angles: median %.2f s (%.2f ms per angle, %.2f times "
                    "ComputeIntensity; processor time %.2f s)\n",
                    commandLineScan / 1000, commandLineScan / 181, commandLineScan / 181 / fast,
                    reporter.CpuMedian("BM_CommandLineScan") / 1000);
    benchmark::Shutdown();
    return 0;
}
