#include "Intensity.h"

#include "ExtendedSine.h"
#include "Geometry.h"
#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

// BEUGUNG_SINGLE_THREAD keeps the whole sum on the calling thread. A browser
// build without thread support gets it by itself: threads there need a
// cross-origin-isolated page, which a plain school web server does not give.
#if !defined(BEUGUNG_SINGLE_THREAD) && defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define BEUGUNG_SINGLE_THREAD 1
#endif

#ifndef BEUGUNG_SINGLE_THREAD
#include <thread>
#if __has_include(<pthread.h>)
#include <pthread.h>
#define BEUGUNG_POSIX_THREADS 1
#endif
#endif

namespace beugung {

namespace {

constexpr int ReadoutDecimals = 3;
constexpr int ReadoutPrecision = 8;

#ifndef BEUGUNG_SINGLE_THREAD
// Below this many scattering atoms (the surface lattice has 1600) the whole sum
// takes at most about 1.5 ms on one core; sharing it would save little more
// than a thread start costs, and the surface lattice stays on one thread.
constexpr int MinAtomsForThreads = 8000;
#endif

// Steps firstStep .. lastStep (1-based) over the scattering atoms gathered in
// the workspace.
struct StepRange {
    const IntensityWorkspace* workspace = nullptr;
    int atomCount = 0;
    Extended wavelength = 0;
    bool phasesInRange = false;  // ExtendedSineTiny <= |phi| <= ExtendedSineLimit
    int firstStep = 1;
    int lastStep = 0;
    Extended* stepSums = nullptr;  // stepSums[k - 1] receives step k
};

Extended Phase(Extended shift, Extended path, Extended wavelength)
{
    return (shift - path) * TwoPi / wavelength;
}

// One step over all atoms, term by term. The running sum stays in an x87
// register; the atom data are re-read from cache for each step.
Extended StepSumChecked(const Extended* path, const Extended* amplitude, int atomCount, Extended shift,
                        Extended wavelength)
{
    Extended sum = 0;
    for (int n = 0; n < atomCount; ++n)
        sum = sum + ExtendedSine(Phase(shift, path[n], wavelength)) * amplitude[n];
    return sum;
}

#ifdef BEUGUNG_EXTENDED_SINE
// The same for phases known to be in range, the sines in the stages of
// ExtendedSine.h, each stage run over a block of atoms before the next (see
// there why). The terms are still added one by one in table order.
Extended StepSumStaged(const Extended* path, const Extended* amplitude, int atomCount, Extended shift,
                       Extended wavelength)
{
    using namespace extended_sine;
    constexpr int Block = 64;
    unsigned index[Block];
    double rHi[Block];
    double rLo[Block];
    double tailHi[Block];
    double tailLo[Block];
    double small[Block];

    Extended sum = 0;
    for (int first = 0; first < atomCount; first += Block) {
        const int count = std::min(Block, atomCount - first);
        const Extended* blockPath = path + first;
        const Extended* blockAmplitude = amplitude + first;
        for (int i = 0; i < count; ++i) {
            const Reduced a = Reduce(Phase(shift, blockPath[i], wavelength));
            index[i] = a.index;
            rHi[i] = a.rHi;
            rLo[i] = a.rLo;
            tailHi[i] = a.tailHi;
            tailLo[i] = a.tailLo;
        }
        for (int i = 0; i < count; ++i)
            small[i] = SmallTerms(index[i], rHi[i]);
        for (int i = 0; i < count; ++i) {
            const Reduced a{index[i], rHi[i], rLo[i], tailHi[i], tailLo[i]};
            sum = sum + Combine(a, small[i]) * blockAmplitude[i];
        }
    }
    return sum;
}
#endif

void SumSteps(const StepRange& range)
{
    const Extended* path = range.workspace->pathLength.data();
    const Extended* amplitude = range.workspace->amplitude.data();
    for (int k = range.firstStep; k <= range.lastStep; ++k) {
        const Extended shift = static_cast<Extended>(k) / 12.0;
#ifdef BEUGUNG_EXTENDED_SINE
        if (range.phasesInRange) {
            range.stepSums[k - 1] = StepSumStaged(path, amplitude, range.atomCount, shift, range.wavelength);
            continue;
        }
#endif
        range.stepSums[k - 1] = StepSumChecked(path, amplitude, range.atomCount, shift, range.wavelength);
    }
}

#ifndef BEUGUNG_SINGLE_THREAD
// A second thread that sums one StepRange while the caller sums another. On
// POSIX systems the thread is started directly, which allocates nothing once
// the C library has a stack cached from an earlier call (std::thread would
// allocate its state block every time); elsewhere std::thread stands in. If the
// thread cannot be started, Join() sums the range on the calling thread: the
// result is the same either way.
class StepThread {
public:
    StepThread() = default;
    StepThread(const StepThread&) = delete;
    StepThread& operator=(const StepThread&) = delete;
    ~StepThread() { Join(); }

    void Start(const StepRange& range)
    {
        range_ = range;
        pending_ = true;
#ifdef BEUGUNG_POSIX_THREADS
        started_ = pthread_create(&thread_, nullptr, &StepThread::Run, &range_) == 0;
#else
        try {
            thread_ = std::thread([this] { SumSteps(range_); });
            started_ = true;
        } catch (...) {
            started_ = false;
        }
#endif
    }

    void Join()
    {
        if (!pending_)
            return;
        pending_ = false;
        if (!started_) {
            SumSteps(range_);
            return;
        }
#ifdef BEUGUNG_POSIX_THREADS
        pthread_join(thread_, nullptr);
#else
        thread_.join();
#endif
        started_ = false;
    }

private:
#ifdef BEUGUNG_POSIX_THREADS
    static void* Run(void* range)
    {
        SumSteps(*static_cast<const StepRange*>(range));
        return nullptr;
    }
    pthread_t thread_{};
#else
    std::thread thread_;
#endif
    StepRange range_;
    bool pending_ = false;
    bool started_ = false;
};

int HardwareThreads()
{
    static const int count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return count;
}
#endif

}  // namespace

std::string IntensityReadout(double intensity, std::string_view decimalSeparator)
{
    return FormatFixed(static_cast<Extended>(intensity) / ReadoutDivisor, ReadoutDecimals,
                       ReadoutPrecision, decimalSeparator);
}

void ComputeIntensitySums(ModelState& model, int voltagePosition, IntensityStepSums& stepSums)
{
    model.TotalSum = 0;
    model.StepSum = 0;
    model.Voltage = voltagePosition;
    model.Wavelength = WavelengthForVoltage(model.Voltage);

    // The path length is the same for all twelve steps. An atom of amplitude 0
    // (at a finite place, so that sin(phi) is finite) adds sin(phi) * 0 = +-0
    // to a sum that is never -0: it starts at +0, and non-zero terms that
    // cancel give +0. Leaving such atoms out changes no bit. NaN amplitudes
    // compare unequal to 0 and stay in.
    IntensityWorkspace& work = model.workspace;
    const int atomCount = std::clamp<int>(model.AtomCount, 0, AtomCapacity);
    int scattering = 0;
    Extended longestPath = 0;
    Extended shortestPath = std::numeric_limits<Extended>::infinity();
    for (int n = 0; n < atomCount; ++n) {
        const Atom& atom = model.AtomTable[n];
        if (atom.Amplitude == 0)
            continue;
        const Extended path = Distance(atom, model.SourcePos) + Distance(atom, model.DetectorPos);
        work.pathLength[scattering] = path;
        work.amplitude[scattering] = atom.Amplitude;
        ++scattering;
        // A NaN path sticks in both.
        if (!(path <= longestPath))
            longestPath = path;
        if (!(path >= shortestPath))
            shortestPath = path;
    }

    // Paths are >= 0 and the shifts lie in (0, 1], so |phi| lies between
    // (shortest - 1) 2 pi / lambda and (longest + 1) 2 pi / lambda, up to three
    // roundings, which the margin of 2^-40 covers many times over. A NaN fails
    // the test, and the checked sine then handles every argument.
    const Extended phaseUnit = TwoPi / model.Wavelength;
    const Extended largestPhase = (longestPath + 1) * phaseUnit * (1 + 0x1p-40);
    const Extended smallestPhase = (shortestPath - 1) * phaseUnit * (1 - 0x1p-40);
    StepRange all;
    all.workspace = &work;
    all.atomCount = scattering;
    all.wavelength = model.Wavelength;
    all.phasesInRange = largestPhase <= ExtendedSineLimit && smallestPhase >= ExtendedSineTiny;
    all.stepSums = stepSums.data();

    // Each part gets a run of consecutive steps; the calling thread takes the
    // first, helpers the others.
#ifdef BEUGUNG_SINGLE_THREAD
    all.firstStep = 1;
    all.lastStep = IntensitySteps;
    SumSteps(all);
#else
    const int parts = scattering >= MinAtomsForThreads ? std::min(HardwareThreads(), IntensitySteps) : 1;
    std::array<StepThread, IntensitySteps> helpers;
    for (int part = parts - 1; part >= 0; --part) {
        StepRange range = all;
        range.firstStep = part * IntensitySteps / parts + 1;
        range.lastStep = (part + 1) * IntensitySteps / parts;
        if (part == 0)
            SumSteps(range);
        else
            helpers[part].Start(range);
    }
    for (StepThread& helper : helpers)
        helper.Join();
#endif

    for (const Extended stepSum : stepSums)
        model.TotalSum = model.TotalSum + stepSum;
    model.StepSum = stepSums.back();
    model.Intensity = static_cast<double>(model.TotalSum * model.TotalSum);
}

std::string ComputeIntensity(ModelState& model, int voltagePosition, std::string_view decimalSeparator)
{
    IntensityStepSums stepSums;
    ComputeIntensitySums(model, voltagePosition, stepSums);
    return IntensityReadout(model.Intensity, decimalSeparator);
}

}  // namespace beugung
