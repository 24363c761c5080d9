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
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.str()] = run.GetAdjustedRealTime();  // in the run's time unit
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of the first run whose name starts with `prefix` (the name
    // goes on with repetition and timing options).
    double Median(const std::string& prefix) const
    {
        const auto it = medians_.lower_bound(prefix);
        return it != medians_.end() && it->first.compare(0, prefix.size(), prefix) == 0 ? it->second
                                                                                        : std::nan("");
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace bench
