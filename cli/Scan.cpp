#include "Scan.h"

namespace beugung::cli {

namespace {

// About ten progress reports a second.
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

}  // namespace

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

    // The points run one after another on the calling thread: a
    // space-lattice point already shares its twelve steps between the cores
    // (Intensity.h); a second thread scanning beside it was no faster and
    // held a second model.
    const auto start = std::chrono::steady_clock::now();
    auto reported = start;
    std::size_t done = 0;
    const auto stopRequested = [&] { return control.stop != nullptr && control.stop->load(); };
    for (int phase = 0; phase < 2 && !stopRequested(); ++phase) {
        const std::vector<std::size_t>& jobs = phases[phase];
        if (jobs.empty())
            continue;
        const auto model = ModelWithLattice(phase == 0);
        for (const std::size_t job : jobs) {
            if (stopRequested())
                break;
            result[job / points.size()][job % points.size()] = Measure(*model, settingOf(job), control.withMean);
            ++done;
            const auto now = std::chrono::steady_clock::now();
            if (control.progress && now - reported >= ProgressInterval) {
                control.progress(done, total, now - start);
                reported = now;
            }
        }
    }

    if (done < total)
        return std::nullopt;
    if (control.progress)
        control.progress(total, total, std::chrono::steady_clock::now() - start);
    return result;
}

}  // namespace beugung::cli
