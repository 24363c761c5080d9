#include "Intensity.h"

#include "ExtendedSine.h"
#include "Geometry.h"
#include "NumberFormat.h"
#include "PairedSine.h"
#include "PhaseReduction.h"
#include "Refraction.h"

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
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif
#endif

namespace beugung {

namespace {

constexpr int ReadoutDecimals = 3;
constexpr int ReadoutPrecision = 8;

// Below this many scattering atoms (the surface lattice has 1600) the steps
// take at most about 1.5 ms on one core; sharing them would save little more
// than it costs to wake a helper, and the surface lattice's steps stay on one
// thread. Tables of this many atoms share the gathering of the paths.
constexpr int MinAtomsForThreads = 8000;

// Chunks of the table gathered one by one, by whichever thread is free
// (a sixteenth of the space lattice, some 50 microseconds of work).
constexpr int MaxChunks = 16;

// The bytes that hold an extended real's value (the x87 format pads its ten
// bytes to sixteen).
constexpr std::size_t ValueBytes = std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);

// Steps firstStep .. lastStep (1-based) over the scattering atoms gathered in
// the workspace by `parts` parts, in order: part p holds the slots
// slotFirst[p] .. slotEnd[p] - 1, grouped in the runs runFirst[p] ..
// runEnd[p] - 1.
struct StepRange {
    const IntensityWorkspace* workspace = nullptr;
    std::array<int, MaxChunks> slotFirst{};
    std::array<int, MaxChunks> slotEnd{};
    std::array<int, MaxChunks> runFirst{};
    std::array<int, MaxChunks> runEnd{};
    int parts = 0;
    Extended wavelength = 0;
    bool phasesInRange = false;  // ExtendedSineTiny <= |phi| <= ExtendedSineLimit
    bool phasesInVectors = false;  // besides, VectorReductionTiny <= |phi|, and the processor has the vectors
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
//
// With an inner potential (`ratio` = V0 / U > 0) both legs of each atom are
// refracted, the terms formed once here for all twelve steps.
Paths GatherPaths(const ModelState& model, IntensityWorkspace& work, int first, int last, int slot, Extended ratio)
{
    int scattering = slot;
    int runs = slot;
    Extended longest = 0;
    Extended shortest = std::numeric_limits<Extended>::infinity();
    for (int n = first; n < last; ++n) {
        const Atom& atom = model.AtomTable[n];
        if (atom.Amplitude == 0)
            continue;
        const Extended path = AtomPath(atom, model.SourcePos, model.DetectorPos, ratio);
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

// Paths are >= 0 and the shifts lie in (0, 1], so |phi| lies between
// (shortest - 1) 2 pi / lambda and (longest + 1) 2 pi / lambda, up to three
// roundings, which the margin of 2^-40 covers many times over. A NaN fails
// the test, and the checked sine then handles every argument.
bool PhasesAbove(const Paths& paths, Extended wavelength, Extended smallest)
{
    const Extended phaseUnit = TwoPi / wavelength;
    const Extended largestPhase = (paths.longest + 1) * phaseUnit * (1 + 0x1p-40);
    const Extended smallestPhase = (paths.shortest - 1) * phaseUnit * (1 - 0x1p-40);
    return largestPhase <= ExtendedSineLimit && smallestPhase >= smallest;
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

#if !defined(BEUGUNG_EXTENDED_SINE) && defined(__wasm_simd128__)
// The same for phases known to be in range where the reals are doubles (the
// browser): two phases and their sines at a time in the vectors
// (PairedSine.h), the terms still added one by one in table order.
Extended StepSumPaired(Extended sum, const Extended* path, Extended amplitude, int atomCount, Extended shift,
                       Extended wavelength)
{
    using paired_sine::V2;
    for (int n = 0; n < atomCount; n += 2) {
        const V2 paths = {path[n], path[n + 1 < atomCount ? n + 1 : n]};
        const V2 sines = paired_sine::PairedSine((shift - paths) * TwoPi / wavelength);
        sum = sum + sines[0] * amplitude;
        if (n + 1 < atomCount)
            sum = sum + sines[1] * amplitude;
    }
    return sum;
}
#define BEUGUNG_PAIRED_SINE 1
#endif

#ifdef BEUGUNG_EXTENDED_SINE
// The same for phases known to be in range, the sines in the stages of
// ExtendedSine.h, each stage run over a block of atoms before the next (see
// there why). The terms are still added one by one in table order. With
// `vectors`, the first stage runs in the processor's vectors
// (PhaseReduction.h), from the phases split into pairs of doubles: the x87
// unit then only forms the phases and, in the last stage, the terms.
Extended StepSumStaged(Extended sum, const Extended* path, Extended amplitude, int atomCount, Extended shift,
                       Extended wavelength, bool vectors)
{
    using namespace extended_sine;
    // Each change of stage drains the processor's queue of the one before;
    // blocks of 256 (11 KB of intermediates, well inside the first-level
    // cache) leave fewer changes than blocks of 64, for some 5 % of the time.
    constexpr int Block = 256;
    unsigned index[Block];
    double rHi[Block];
    double rLo[Block];
    double tailHi[Block];
    double tailLo[Block];
    double small[Block];
    double phaseHi[Block];
    double phaseLo[Block];
    const ReducedBlock reduced{index, rHi, rLo, tailHi, tailLo};

    for (int first = 0; first < atomCount; first += Block) {
        const int count = std::min(Block, atomCount - first);
        const Extended* blockPath = path + first;
        const auto reduce = [&](int i, Extended phase) {
            const Reduced a = Reduce(phase);
            index[i] = a.index;
            rHi[i] = a.rHi;
            rLo[i] = a.rLo;
            tailHi[i] = a.tailHi;
            tailLo[i] = a.tailLo;
        };
        if (vectors) {
            for (int i = 0; i < count; ++i) {
                const Extended phase = Phase(shift, blockPath[i], wavelength);
                phaseHi[i] = static_cast<double>(phase);
                phaseLo[i] = static_cast<double>(phase - phaseHi[i]);  // exact
            }
            // Handed back (a phase next to a half step): the x87 unit reduces
            // the block, from the same phases.
            if (!ReducePhases(phaseHi, phaseLo, count, reduced))
                for (int i = 0; i < count; ++i)
                    reduce(i, static_cast<Extended>(phaseHi[i]) + phaseLo[i]);
        } else {
            for (int i = 0; i < count; ++i)
                reduce(i, Phase(shift, blockPath[i], wavelength));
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
                    sum = StepSumStaged(sum, path + first, amplitude, end - first, shift, range.wavelength,
                                        range.phasesInVectors);
                    continue;
                }
#elif defined(BEUGUNG_PAIRED_SINE)
                if (range.phasesInRange) {
                    sum = StepSumPaired(sum, path + first, amplitude, end - first, shift, range.wavelength);
                    continue;
                }
#endif
                sum = StepSumChecked(sum, path + first, amplitude, end - first, shift, range.wavelength);
            }
        }
        range.stepSums[k - 1] = sum;
    }
}

// The sum of one call. The table is cut into chunks of consecutive atoms and
// the sum into its twelve steps. Whoever takes part (the calling thread, and
// the helpers that join it in time) takes the next chunk not yet taken and
// gathers its paths, until none is left; then, once every chunk is gathered,
// the next step not yet taken, and sums it over all atoms in table order.
// Who does which chunk or step changes no bit: each chunk fills its own slots,
// and each step is summed by one thread alone. A thread that gets no core for
// a while only leaves more of the work to the others.

struct Job {
    const ModelState* model = nullptr;
    IntensityWorkspace* work = nullptr;
    int atomCount = 0;
    int chunks = 1;
    Extended wavelength = 0;
    Extended ratio = 0;  // V0 / U
    Extended* stepSums = nullptr;
    std::array<Paths, MaxChunks> gathered{};
#ifndef BEUGUNG_SINGLE_THREAD
    std::atomic<int> nextChunk{0};
    std::atomic<int> chunksDone{0};
    std::atomic<int> nextStep{1};
#else
    int nextChunk = 0;
    int chunksDone = 0;
    int nextStep = 1;
#endif
};

// Chunk c holds the atoms ChunkStart(c) .. ChunkStart(c + 1) - 1; its slots
// and runs begin at the same index.
int ChunkStart(const Job& job, int chunk)
{
    return static_cast<int>(static_cast<long long>(chunk) * job.atomCount / job.chunks);
}

#ifndef BEUGUNG_SINGLE_THREAD
int Take(std::atomic<int>& next)
{
    return next.fetch_add(1, std::memory_order_relaxed);
}

void ChunkGathered(Job& job)
{
    if (job.chunksDone.fetch_add(1, std::memory_order_release) + 1 == job.chunks)
        job.chunksDone.notify_all();
}

void AwaitGathered(Job& job)
{
    for (int seen = job.chunksDone.load(std::memory_order_acquire); seen < job.chunks;
         seen = job.chunksDone.load(std::memory_order_acquire))
        job.chunksDone.wait(seen, std::memory_order_acquire);
}
#else
int Take(int& next)
{
    return next++;
}

void ChunkGathered(Job& job)
{
    ++job.chunksDone;
}

void AwaitGathered(const Job&) {}
#endif

// Takes part in the job until nothing is left to take. Every participant
// joins the chunks' ranges of the phases in the same order and comes to the
// same choice of sine. Where few atoms scatter (the surface lattice) the
// calling thread sums every step alone: sharing them would save less than it
// costs to wait for a helper.
void TakePart(Job& job, bool caller)
{
    for (int chunk = Take(job.nextChunk); chunk < job.chunks; chunk = Take(job.nextChunk)) {
        const int first = ChunkStart(job, chunk);
        job.gathered[chunk] = GatherPaths(*job.model, *job.work, first, ChunkStart(job, chunk + 1), first, job.ratio);
        ChunkGathered(job);
    }
    AwaitGathered(job);

    StepRange range;
    range.workspace = job.work;
    range.wavelength = job.wavelength;
    range.stepSums = job.stepSums;
    range.parts = job.chunks;
    Paths all = job.gathered[0];
    int scattering = 0;
    for (int c = 0; c < job.chunks; ++c) {
        if (c > 0)
            all = Joined(all, job.gathered[c]);
        range.slotFirst[c] = ChunkStart(job, c);
        range.slotEnd[c] = job.gathered[c].scattering;
        range.runFirst[c] = ChunkStart(job, c);
        range.runEnd[c] = job.gathered[c].runs;
        scattering += range.slotEnd[c] - range.slotFirst[c];
    }
    range.phasesInRange = PhasesAbove(all, job.wavelength, ExtendedSineTiny);
#ifdef BEUGUNG_EXTENDED_SINE
    range.phasesInVectors = range.phasesInRange && extended_sine::HasVectorReduction() &&
                            PhasesAbove(all, job.wavelength, extended_sine::VectorReductionTiny);
#endif
    if (!caller && scattering < MinAtomsForThreads)
        return;
    for (int step = Take(job.nextStep); step <= IntensitySteps; step = Take(job.nextStep)) {
        range.firstStep = step;
        range.lastStep = step;
        SumSteps(range);
    }
}

#ifndef BEUGUNG_SINGLE_THREAD
// Threads kept for the whole run that join the calling thread in a job, one
// per further core (at most eleven: a step is the smallest share of the sums).
// Started with the first job; each waits, without using the processor, for
// the next. One job at a time: a call that finds them busy (the command
// line's scan runs a model per core) computes alone.
//
// A thread's priority passes to the threads it starts, and a helper could not
// raise its own again: each priority the callers run at (the window's curve
// computation runs behind the user's drag) gets helpers of its own, started
// by the first caller of that priority.
//
// The gate is open while a job admits helpers; its lower bits count the
// helpers inside. The caller closes it when nothing is left to take and
// returns once the last helper inside has left, so the job, on the caller's
// stack, outlives every use. A helper that wakes late finds the gate closed,
// or open for a later job, which it then joins: what it reads of the job it
// reads after entering.
class Helpers {
public:
    // The helpers of the calling thread's priority; none when more priorities
    // than PriorityLevels already have theirs.
    //
    // The helpers are never destroyed: at the end of the process they wait in
    // the kernel and end with it. Joining them on the way out could wait for
    // ever, for a helper of a child process made by fork(), which has none of
    // its parent's threads.
    static Helpers* ForCaller()
    {
        static std::mutex creating;
        static std::array<Helpers*, PriorityLevels> levels{};
        const int nice = CallerNice();
        const std::lock_guard lock(creating);
        for (Helpers*& level : levels) {
            if (level == nullptr)
                level = new (std::nothrow) Helpers(nice);
            if (level == nullptr || level->nice_ == nice)
                return level;
        }
        return nullptr;
    }

    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    // Runs the job on the calling thread with the help of the others. False,
    // with nothing done, when there are no helpers or another call has them.
    bool Run(Job& job)
    {
        std::unique_lock lock(use_, std::try_to_lock);
        if (!lock.owns_lock() || count_ == 0)
            return false;
        job_.store(&job, std::memory_order_relaxed);
        gate_.store(Open, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        TakePart(job, true);
        std::uint32_t inside = gate_.fetch_and(~Open, std::memory_order_acq_rel) & ~Open;
        while (inside != 0) {
            gate_.wait(inside, std::memory_order_acquire);
            inside = gate_.load(std::memory_order_acquire);
        }
        return true;
    }

private:
    static constexpr std::uint32_t Open = 1u << 31;
    static constexpr int PriorityLevels = 4;

    static int CallerNice()
    {
#ifdef __linux__
        // On Linux each thread has its own nice value.
        return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
#else
        return 0;
#endif
    }

    explicit Helpers(int nice) : nice_(nice)
    {
        const int wanted = std::min(static_cast<int>(std::thread::hardware_concurrency()), IntensitySteps) - 1;
        // A helper may begin only after the first job has moved the
        // generation on: it counts from the one it was made at, so that it
        // sees the change.
        const std::uint32_t start = generation_.load(std::memory_order_relaxed);
        for (int i = 0; i < wanted; ++i) {
            try {
                threads_[count_] = std::thread([this, start] { Serve(start); });
                ++count_;
            } catch (const std::system_error&) {
                break;  // fewer helpers, the same result
            }
        }
    }

    void Serve(std::uint32_t seen)
    {
        for (;;) {
            generation_.wait(seen, std::memory_order_acquire);
            seen = generation_.load(std::memory_order_acquire);
            std::uint32_t gate = gate_.load(std::memory_order_relaxed);
            bool entered = false;
            while ((gate & Open) != 0 && !entered)
                entered = gate_.compare_exchange_weak(gate, gate + 1, std::memory_order_acq_rel,
                                                      std::memory_order_relaxed);
            if (!entered)
                continue;
            TakePart(*job_.load(std::memory_order_relaxed), false);
            gate_.fetch_sub(1, std::memory_order_release);
            gate_.notify_all();
        }
    }

    std::mutex use_;
    std::atomic<std::uint32_t> gate_{0};
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<Job*> job_{nullptr};
    std::array<std::thread, IntensitySteps - 1> threads_;
    int count_ = 0;
    const int nice_;
};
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
    // per call, with the runs of amplitudes, for the atoms that scatter.
    Job job;
    job.model = &model;
    job.work = &model.workspace;
    job.atomCount = std::clamp<int>(model.AtomCount, 0, AtomCapacity);
    job.wavelength = model.Wavelength;
    job.ratio = InnerPotentialRatio(model, model.Voltage);
    job.stepSums = stepSums.data();
    bool done = false;
#ifndef BEUGUNG_SINGLE_THREAD
    if (job.atomCount >= MinAtomsForThreads) {
        job.chunks = MaxChunks;
        Helpers* const helpers = Helpers::ForCaller();
        done = helpers != nullptr && helpers->Run(job);
    }
#endif
    if (!done)
        TakePart(job, true);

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
