// Speed of the window's detector chain in the space lattice: what one new
// position of the detector scroll bar costs, readout, drawing and meter
// included, against the bare intensity sum of the model for the same
// settings, measured in the same run. The ratio shows what the window adds.
// The chain once more with "Ton" on, against the chain without it, shows
// what the sound adds to an update.
#include "MedianCollector.h"
#include "TToneGenerator.h"

#include "WindowSetup.h"
#include "Unit1Desktop.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

TForm1Desktop* window = nullptr;

// Two detector positions close together, as in a drag.
constexpr int DetectorA = 507;
constexpr int DetectorB = 508;

void BM_DetectorChain(benchmark::State& state)
{
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        window->ScrollBar1->SetPosition(flip ? DetectorB : DetectorA);  // ScrollBar1Change, in full
        QApplication::processEvents();  // and the repaint it asked for
    }
}

// The same with the tone on. With a sound device its sink pulls the samples
// through the event loop, as in the program; without one the samples the
// sink would have pulled in the meantime are read here, on the same thread,
// so that making them is part of the time.
void BM_DetectorChainToneOn(benchmark::State& state)
{
    window->Tone.SetEnabled(true);
    toolkit::TToneGenerator& generator = window->Tone.Output().Generator();
    const bool sink = toolkit::TTone::DeviceAvailable();
    const QAudioFormat format = generator.Format();
    QElapsedTimer clock;
    clock.start();
    qint64 pulledUs = 0;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        window->ScrollBar1->SetPosition(flip ? DetectorB : DetectorA);
        QApplication::processEvents();
        if (!sink) {
            const qint64 nowUs = clock.nsecsElapsed() / 1000;
            benchmark::DoNotOptimize(generator.read(format.bytesForDuration(nowUs - pulledUs)));
            pulledUs = nowUs;
        }
    }
    window->Tone.SetEnabled(false);
    state.SetLabel(sink ? "sound device" : "generator read by hand");
}

// What the sound output asks of the generator: 10 ms of samples, the size of
// a read, with the pitch gliding as while the detector is dragged.
void BM_ToneSamples(benchmark::State& state)
{
    toolkit::TTone tone;
    toolkit::TToneGenerator& generator = tone.Generator();
    const qint64 bytes = generator.Format().bytesForDuration(10000);
    tone.Start();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        tone.SetFrequency(flip ? 397.8 : 395.6);
        benchmark::DoNotOptimize(generator.read(bytes));
    }
}

void BM_ModelOnly(benchmark::State& state)
{
    auto model = std::make_unique<beugung::ModelState>();
    beugung::BuildLattice(*model, false);
    beugung::SetIncidenceAngle(*model, 89);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        beugung::SetDetectorAngle(*model, flip ? DetectorB : DetectorA);
        benchmark::DoNotOptimize(beugung::ComputeIntensity(*model, 54));
    }
}

BENCHMARK(BM_DetectorChain)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DetectorChainToneOn)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToneSamples)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ModelOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessAsked();
    QApplication application(argc, argv);
    if (!bench::StartBenchmark(argc, argv))
        return 1;

    TForm1Desktop form;
    window = &form;
    if (!bench::ShowSimulation(form))
        return 1;

    bench::MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double chain = reporter.Median("BM_DetectorChain");
    const double model = reporter.Median("BM_ModelOnly");
    const double withTone = reporter.Median("BM_DetectorChainToneOn");
    const double samples = reporter.Median("BM_ToneSamples");
    std::printf("\nDetector chain in the space lattice: median %.2f ms per new position; the model's sum alone "
                "%.2f ms; ratio %.2f\n",
                chain, model, chain / model);
    std::printf("The same with \"Ton\" on: median %.2f ms; ratio to the chain without it %.3f\n", withTone,
                withTone / chain);
    std::printf("Making 10 ms of the tone: median %.1f us, %.2f %% of one core while it sounds\n", samples,
                samples / 10000 * 100);
    benchmark::Shutdown();
    return 0;
}
