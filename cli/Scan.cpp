#include "Scan.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace beugung::cli {

std::vector<int> GridPoints(const Range& range)
{
    // Whole units all the way: a detector grid of 0.1 degrees counted in
    // tenths cannot drift the way repeated adding of 0.1 would.
    std::vector<int> points;
    if (range.step <= 0)
        return points;
    for (long long value = range.from; value <= range.to; value += range.step)
        points.push_back(static_cast<int>(value));
    return points;
}

std::optional<std::vector<std::vector<Reading>>> Scan(std::span<const ApparatusSetting> curves,
                                                       SettingKind axis, const Range& range,
                                                       const ScanControl& control)
{
    const std::vector<int> points = GridPoints(range);
    std::vector<std::vector<Reading>> result(curves.size(), std::vector<Reading>(points.size()));
    const std::size_t total = curves.size() * points.size();
    if (total == 0)
        return result;

    const auto settingOf = [&](std::size_t job) {
        ApparatusSetting setting = curves[job / points.size()];
        SetValue(setting, axis, points[job % points.size()]);
        if (control.latticeFollowsIncidence)
            setting.surfaceOnly = SurfaceOnlyAt(LatticeMode::Auto, setting.incidence);
        return setting;
    };
    // The jobs of each lattice, surface first.
    std::vector<std::size_t> phases[2];
    for (std::size_t job = 0; job < total; ++job)
        phases[settingOf(job).surfaceOnly ? 0 : 1].push_back(job);

    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::size_t> done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable finished;
    const auto stopRequested = [&] {
        return failed.load() || (control.stop != nullptr && control.stop->load());
    };

    for (int phase = 0; phase < 2 && !stopRequested(); ++phase) {
        const std::vector<std::size_t>& jobs = phases[phase];
        if (jobs.empty())
            continue;
        // The first worker computes on the lattice, any further one on a
        // copy of its table.
        const auto lattice = ModelWithLattice(phase == 0);
        std::atomic<std::size_t> next{0};
        const std::size_t doneBefore = done.load();
        const auto work = [&](unsigned worker) {
            try {
                std::unique_ptr<ModelState> copy;
                if (worker > 0) {
                    copy = std::make_unique<ModelState>();
                    copy->AtomTable = lattice->AtomTable;
                    copy->AtomCount = lattice->AtomCount;
                }
                ModelState* const model = worker > 0 ? copy.get() : lattice.get();
                for (std::size_t i = next++; i < jobs.size() && !stopRequested(); i = next++) {
                    const std::size_t job = jobs[i];
                    result[job / points.size()][job % points.size()] =
                        Measure(*model, settingOf(job), control.withMean);
                    ++done;
                }
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
            }
            const std::lock_guard lock(mutex);
            finished.notify_all();
        };

        // One worker per core unless told otherwise. The intensity sum's
        // helper threads serve one call at a time: one worker's points share
        // them, the others' compute alone, and a surface point's steps run on
        // one thread anyway; workers side by side keep every core busy. Each
        // further worker holds a copy of the atom table (some 6 MB).
        unsigned threads = control.threads != 0 ? control.threads : std::max(1u, std::thread::hardware_concurrency());
        threads = static_cast<unsigned>(std::min<std::size_t>(threads, jobs.size()));
        std::vector<std::jthread> workers;
        for (unsigned i = 0; i < threads; ++i)
            workers.emplace_back(work, i);

        std::unique_lock lock(mutex);
        while (done.load() - doneBefore < jobs.size() && !stopRequested()) {
            finished.wait_for(lock, std::chrono::milliseconds(100));
            if (control.progress) {
                lock.unlock();
                control.progress(done.load(), total, std::chrono::steady_clock::now() - start);
                lock.lock();
            }
        }
        lock.unlock();
    }  // the workers finish their current point and join here, before the lattice goes

    if (failure)
        std::rethrow_exception(failure);
    if (done.load() < total)
        return std::nullopt;
    if (control.progress)
        control.progress(total, total, std::chrono::steady_clock::now() - start);
    return result;
}

}  // namespace beugung::cli
