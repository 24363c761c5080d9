#include "Intensity.h"

#include "ExtendedSine.h"
#include "Geometry.h"
#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// BEUGUNG_SINGLE_THREAD keeps the whole sum on the calling thread. A browser
// build without thread support gets it by itself: threads there need a
// cross-origin-isolated page, which a plain school web server does not give.
#if !defined(BEUGUNG_SINGLE_THREAD) && defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define BEUGUNG_SINGLE_THREAD 1
#endif

#ifndef BEUGUNG_SINGLE_THREAD
#include <atomic>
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
// Below this many scattering atoms (the surface lattice has 1600) the steps
// take at most about 1.5 ms on one core; sharing them would save little more
// than a thread start costs, and the surface lattice's steps stay on one
// thread. Tables of this many atoms share the gathering of the paths.
constexpr int MinAtomsForThreads = 8000;
#endif

// The bytes that hold an extended real's value (the x87 format pads its ten
// bytes to sixteen).
constexpr std::size_t ValueBytes = std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);

// Steps firstStep .. lastStep (1-based) over the scattering atoms gathered in
// the workspace by `parts` parts, in order: part p holds the slots
// slotFirst[p] .. slotEnd[p] - 1, grouped in the runs runFirst[p] ..
// runEnd[p] - 1.
struct StepRange {
    const IntensityWorkspace* workspace = nullptr;
    std::array<int, IntensitySteps> slotFirst{};
    std::array<int, IntensitySteps> slotEnd{};
    std::array<int, IntensitySteps> runFirst{};
    std::array<int, IntensitySteps> runEnd{};
    int parts = 0;
    Extended wavelength = 0;
    bool phasesInRange = false;  // ExtendedSineTiny <= |phi| <= ExtendedSineLimit
    int firstStep = 1;
    int lastStep = 0;
    Extended* stepSums = nullptr;  // stepSums[k - 1] receives step k
};

// The path length of every scattering atom and the runs of their amplitudes,
// gathered into the workspace in table order, and the range of the phases they
// give.
struct Paths {
    int scattering = 0;  // the slot after the last one filled
    int runs = 0;        // the run after the last one begun
    Extended longest = 0;
    Extended shortest = std::numeric_limits<Extended>::infinity();
};

// Gathers the atoms first .. last - 1 of the table from workspace slot
// `slot` and run `slot` on (there are never more runs than atoms). An atom of
// amplitude 0 (at a finite place, so that sin(phi) is finite) adds
// sin(phi) * 0 = +-0 to a sum that is never -0: it starts at +0, and non-zero
// terms that cancel give +0. Leaving such atoms out changes no bit. NaN
// amplitudes compare unequal to 0 and stay in.
//
// Amplitudes of the same bits give the same product with any sine, so the
// terms of a run are all multiplied by one extended real held in a register
// instead of one loaded from memory per term: an 80-bit load is several
// operations of the x87 unit, which is what limits the sum.
// Runs are told apart by the bits, not by ==, which would join +0 and -0 and
// part equal NaNs.
Paths GatherPaths(const ModelState& model, IntensityWorkspace& work, int first, int last, int slot)
{
    int scattering = slot;
    int runs = slot;
    Extended longest = 0;
    Extended shortest = std::numeric_limits<Extended>::infinity();
    for (int n = first; n < last; ++n) {
        const Atom& atom = model.AtomTable[n];
        if (atom.Amplitude == 0)
            continue;
        const Extended path = Distance(atom, model.SourcePos) + Distance(atom, model.DetectorPos);
        work.pathLength[scattering] = path;
        if (runs == slot || std::memcmp(&work.runAmplitude[runs - 1], &atom.Amplitude, ValueBytes) != 0) {
            std::memcpy(&work.runAmplitude[runs], &atom.Amplitude, sizeof(Extended));
            work.runStart[runs] = scattering;
            ++runs;
        }
        ++scattering;
        // A NaN path sticks in both.
        if (!(path <= longest))
            longest = path;
        if (!(path >= shortest))
            shortest = path;
    }
    Paths paths;
    paths.scattering = scattering;
    paths.runs = runs;
    paths.longest = longest;
    paths.shortest = shortest;
    return paths;
}

#ifndef BEUGUNG_SINGLE_THREAD
// Both ends of the phases joined, NaN sticking as above.
Paths Joined(const Paths& a, const Paths& b)
{
    Paths joined = b;
    if (!(a.longest <= joined.longest))
        joined.longest = a.longest;
    if (!(a.shortest >= joined.shortest))
        joined.shortest = a.shortest;
    return joined;
}
#endif

// Paths are >= 0 and the shifts lie in (0, 1], so |phi| lies between
// (shortest - 1) 2 pi / lambda and (longest + 1) 2 pi / lambda, up to three
// roundings, which the margin of 2^-40 covers many times over. A NaN fails
// the test, and the checked sine then handles every argument.
bool PhasesInRange(const Paths& paths, Extended wavelength)
{
    const Extended phaseUnit = TwoPi / wavelength;
    const Extended largestPhase = (paths.longest + 1) * phaseUnit * (1 + 0x1p-40);
    const Extended smallestPhase = (paths.shortest - 1) * phaseUnit * (1 - 0x1p-40);
    return largestPhase <= ExtendedSineLimit && smallestPhase >= ExtendedSineTiny;
}

Extended Phase(Extended shift, Extended path, Extended wavelength)
{
    return (shift - path) * TwoPi / wavelength;
}

// One step over a run of atoms of the same amplitude, term by term, added to
// `sum`. The running sum stays in an x87 register; the paths are re-read from
// cache for each step.
Extended StepSumChecked(Extended sum, const Extended* path, Extended amplitude, int atomCount, Extended shift,
                        Extended wavelength)
{
    for (int n = 0; n < atomCount; ++n)
        sum = sum + ExtendedSine(Phase(shift, path[n], wavelength)) * amplitude;
    return sum;
}

#ifdef BEUGUNG_EXTENDED_SINE
// The same for phases known to be in range, the sines in the stages of
// ExtendedSine.h, each stage run over a block of atoms before the next (see
// there why). The terms are still added one by one in table order.
Extended StepSumStaged(Extended sum, const Extended* path, Extended amplitude, int atomCount, Extended shift,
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

    for (int first = 0; first < atomCount; first += Block) {
        const int count = std::min(Block, atomCount - first);
        const Extended* blockPath = path + first;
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
            sum = sum + Combine(a, small[i]) * amplitude;
        }
    }
    return sum;
}
#endif

void SumSteps(const StepRange& range)
{
    const IntensityWorkspace& work = *range.workspace;
    const Extended* path = work.pathLength.data();
    for (int k = range.firstStep; k <= range.lastStep; ++k) {
        const Extended shift = static_cast<Extended>(k) / 12.0;
        Extended sum = 0;
        for (int part = 0; part < range.parts; ++part) {
            for (int run = range.runFirst[part]; run < range.runEnd[part]; ++run) {
                const int first = work.runStart[run];
                const int end = run + 1 < range.runEnd[part] ? work.runStart[run + 1] : range.slotEnd[part];
                const Extended amplitude = work.runAmplitude[run];
#ifdef BEUGUNG_EXTENDED_SINE
                if (range.phasesInRange) {
                    sum = StepSumStaged(sum, path + first, amplitude, end - first, shift, range.wavelength);
                    continue;
                }
#endif
                sum = StepSumChecked(sum, path + first, amplitude, end - first, shift, range.wavelength);
            }
        }
        range.stepSums[k - 1] = sum;
    }
}

#ifndef BEUGUNG_SINGLE_THREAD
// The sum shared between threads. Each part first gathers the paths of a
// run of consecutive atoms into the slots of the workspace from its first
// atom's index on (the square roots and the walk through the table cost
// about a sixth of the whole), then, once every part has gathered, sums a
// run of consecutive steps over the runs of all parts in order. Where few
// atoms scatter (the surface lattice) the first part sums every step alone:
// sharing them would save less than a thread costs.
struct SharedSum {
    const ModelState* model = nullptr;
    IntensityWorkspace* work = nullptr;
    int parts = 1;
    std::array<int, IntensitySteps + 1> atomBounds{};  // part p gathers atoms atomBounds[p] ..
    std::array<Paths, IntensitySteps> gathered{};
    std::atomic<int> ready{0};
    StepRange steps;  // everything but the steps and the atoms, which come from the parts
};

struct SumPart {
    SharedSum* shared = nullptr;
    int index = 0;
};

void Gather(const SumPart& part)
{
    SharedSum& shared = *part.shared;
    shared.gathered[part.index] = GatherPaths(*shared.model, *shared.work, shared.atomBounds[part.index],
                                              shared.atomBounds[part.index + 1], shared.atomBounds[part.index]);
    shared.ready.fetch_add(1, std::memory_order_release);
    shared.ready.notify_all();
}

// Waits for every part's paths, then sums this part's steps. Every part joins
// the ranges of the phases in the same order and comes to the same choice of
// sine.
void SumGatheredSteps(const SumPart& part)
{
    SharedSum& shared = *part.shared;
    for (int seen = shared.ready.load(std::memory_order_acquire); seen < shared.parts;
         seen = shared.ready.load(std::memory_order_acquire))
        shared.ready.wait(seen, std::memory_order_acquire);
    Paths all = shared.gathered[0];
    for (int p = 1; p < shared.parts; ++p)
        all = Joined(all, shared.gathered[p]);
    StepRange range = shared.steps;
    int scattering = 0;
    for (int p = 0; p < shared.parts; ++p) {
        range.slotFirst[p] = shared.atomBounds[p];
        range.slotEnd[p] = shared.gathered[p].scattering;
        range.runFirst[p] = shared.atomBounds[p];
        range.runEnd[p] = shared.gathered[p].runs;
        scattering += range.slotEnd[p] - range.slotFirst[p];
    }
    range.parts = shared.parts;
    range.phasesInRange = PhasesInRange(all, range.wavelength);
    const int sharing = scattering >= MinAtomsForThreads ? shared.parts : 1;
    if (part.index >= sharing)
        return;
    range.firstStep = part.index * IntensitySteps / sharing + 1;
    range.lastStep = (part.index + 1) * IntensitySteps / sharing;
    SumSteps(range);
}

// A further thread that runs one part while the caller runs another. On
// POSIX systems the thread is started directly, which allocates nothing once
// the C library has a stack cached from an earlier call (std::thread would
// allocate its state block every time); elsewhere std::thread stands in. If the
// thread cannot be started, the calling thread gathers the part's paths at
// once and sums its steps in Join(): the result is the same either way.
class StepThread {
public:
    StepThread() = default;
    StepThread(const StepThread&) = delete;
    StepThread& operator=(const StepThread&) = delete;
    ~StepThread() { Join(); }

    void Start(const SumPart& part)
    {
        part_ = part;
        pending_ = true;
#ifdef BEUGUNG_POSIX_THREADS
        started_ = pthread_create(&thread_, nullptr, &StepThread::Run, &part_) == 0;
#else
        try {
            thread_ = std::thread([this] { RunPart(part_); });
            started_ = true;
        } catch (...) {
            started_ = false;
        }
#endif
        if (!started_)
            Gather(part_);
    }

    void Join()
    {
        if (!pending_)
            return;
        pending_ = false;
        if (!started_) {
            SumGatheredSteps(part_);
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
    static void RunPart(const SumPart& part)
    {
        Gather(part);
        SumGatheredSteps(part);
    }
#ifdef BEUGUNG_POSIX_THREADS
    static void* Run(void* part)
    {
        RunPart(*static_cast<const SumPart*>(part));
        return nullptr;
    }
    pthread_t thread_{};
#else
    std::thread thread_;
#endif
    SumPart part_;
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

    // The path length is the same for all twelve steps: it is gathered once
    // per call, together with the amplitude, for the atoms that scatter.
    IntensityWorkspace& work = model.workspace;
    const int atomCount = std::clamp<int>(model.AtomCount, 0, AtomCapacity);
    StepRange all;
    all.workspace = &work;
    all.wavelength = model.Wavelength;
    all.stepSums = stepSums.data();

#ifndef BEUGUNG_SINGLE_THREAD
    const int parts = atomCount >= MinAtomsForThreads ? std::min(HardwareThreads(), IntensitySteps) : 1;
    if (parts > 1) {
        // Each part gets a run of consecutive atoms to gather and a run of
        // consecutive steps to sum; the calling thread takes the first,
        // helpers the others.
        SharedSum shared;
        shared.model = &model;
        shared.work = &work;
        shared.parts = parts;
        shared.steps = all;
        for (int part = 0; part <= parts; ++part)
            shared.atomBounds[part] = static_cast<int>(static_cast<long long>(part) * atomCount / parts);
        std::array<StepThread, IntensitySteps> helpers;
        for (int part = 1; part < parts; ++part)
            helpers[part].Start({&shared, part});
        Gather({&shared, 0});
        SumGatheredSteps({&shared, 0});
        for (StepThread& helper : helpers)
            helper.Join();
    } else
#endif
    {
        const Paths paths = GatherPaths(model, work, 0, atomCount, 0);
        all.slotFirst[0] = 0;
        all.slotEnd[0] = paths.scattering;
        all.runFirst[0] = 0;
        all.runEnd[0] = paths.runs;
        all.parts = 1;
        all.phasesInRange = PhasesInRange(paths, model.Wavelength);
        all.firstStep = 1;
        all.lastStep = IntensitySteps;
        SumSteps(all);
    }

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
