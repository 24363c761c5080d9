// A console reporter that also keeps the median of each repeated benchmark,
// so that a benchmark program can compare medians measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Passes everything on to the console and keeps the medians for the summary.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.str()] = run.GetAdjustedRealTime();  // in the run's time unit
                cpuMedians_[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of the first run whose name starts with `prefix` (the name
    // goes on with repetition and timing options).
    double Median(const std::string& prefix) const { return Find(medians_, prefix); }

    // The same for the processor time (of the whole process where the
    // benchmark measures it so).
    double CpuMedian(const std::string& prefix) const { return Find(cpuMedians_, prefix); }

private:
    static double Find(const std::map<std::string, double>& medians, const std::string& prefix)
    {
        const auto it = medians.lower_bound(prefix);
        return it != medians.end() && it->first.compare(0, prefix.size(), prefix) == 0 ? it->second
                                                                                       : std::nan("");
    }

    std::map<std::string, double> medians_;
    std::map<std::string, double> cpuMedians_;
};

}  // namespace bench
