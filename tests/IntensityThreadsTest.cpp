// The space lattice's sum shared with helper threads: calls from several
// threads at once, and the priority the helpers run at.
#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "PreparedModel.h"
#include "ReferenceIntensity.h"

#include "SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#endif

namespace beugung {
namespace {

using testsupport::SameBits;

constexpr Setting Settings[] = {
    {false, 90, 507, 54},
    {false, 50, 400, 62},
    {false, 20, -650, 640},
};

// Each thread computes its own model again and again while the others do the
// same: one of them has the helpers, the others find them busy and compute
// alone, and the winner changes from call to call. Every call must give the
// bits of the loops written out.
TEST(IntensityThreadsTest, CallsFromSeveralThreadsAtOnce)
{
    constexpr int Calls = 4;
    std::array<reference::Result, std::size(Settings)> expected;
    for (std::size_t i = 0; i < std::size(Settings); ++i)
        expected[i] = reference::EvaluateWithModelSine(*Prepared(Settings[i]), Settings[i].voltage);

    std::array<std::array<IntensityStepSums, Calls>, std::size(Settings)> sums{};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < std::size(Settings); ++i)
        threads.emplace_back([&, i] {
            auto model = Prepared(Settings[i]);
            for (IntensityStepSums& call : sums[i])
                ComputeIntensitySums(*model, Settings[i].voltage, call);
        });
    for (std::thread& t : threads)
        t.join();

    for (std::size_t i = 0; i < std::size(Settings); ++i)
        for (int call = 0; call < Calls; ++call)
            for (int k = 0; k < IntensitySteps; ++k)
                EXPECT_TRUE(SameBits(sums[i][call][k], expected[i].stepSums[k]))
                    << "setting " << i << ", call " << call << ", step " << k + 1;
}

#ifdef __linux__
// The nice values of the process's threads, from /proc.
std::vector<int> ThreadNiceValues()
{
    std::vector<int> values;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return values;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // Field 19 is the nice value; the name in field 2 may hold spaces but
        // ends with the last ')'.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        for (int n = 3; n <= 19 && fields >> field; ++n)
            if (n == 19)
                values.push_back(std::stoi(field));
    }
    closedir(tasks);
    return values;
}

int ThreadsAt(const std::vector<int>& values, int nice)
{
    return static_cast<int>(std::count(values.begin(), values.end(), nice));
}

// A caller that lowered its priority (the window's curve computation) must not
// have its share of the sum done at the priority of the user's drag: its
// helpers run at its own, and those of the normal priority stay at theirs.
TEST(IntensityThreadsTest, HelpersRunAtTheirCallersPriority)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: the sum has no helpers";
    const int normal = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    const int lowered = normal + 7;
    auto model = Prepared(Settings[0]);
    IntensityStepSums normalSums;
    ComputeIntensitySums(*model, Settings[0].voltage, normalSums);
    const std::vector<int> before = ThreadNiceValues();
    ASSERT_GE(ThreadsAt(before, normal), 2) << "the caller and at least one helper";

    IntensityStepSums loweredSums;
    std::thread background([&] {
        ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), lowered), 0);
        ComputeIntensitySums(*model, Settings[0].voltage, loweredSums);
    });
    background.join();

    const std::vector<int> after = ThreadNiceValues();
    EXPECT_GE(ThreadsAt(after, lowered), 1) << "helpers at the lowered priority, kept for its next call";
    EXPECT_EQ(ThreadsAt(after, normal), ThreadsAt(before, normal));
    for (int k = 0; k < IntensitySteps; ++k)
        EXPECT_TRUE(SameBits(loweredSums[k], normalSums[k])) << "step " << k + 1;
}

// Whether the child ends by itself, with status 0, within a minute; killed
// otherwise.
bool EndsWell(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // polling the condition, not a pause
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }
    return ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A program may end right after its first sum, while its helpers are still
// starting (a reading on the command line), and a child made by fork() has
// none of its parent's helper threads. Neither may keep the process from
// ending, nor change a bit.
TEST(IntensityThreadsTest, AProcessEndsWhateverItsHelpersDo)
{
    auto model = Prepared(Settings[0]);
    IntensityStepSums parentSums;
    ComputeIntensitySums(*model, Settings[0].voltage, parentSums);  // this process has its helpers
    const int normal = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    for (const int lowering : {0, 3}) {
        SCOPED_TRACE(lowering == 0 ? "the parent's helpers" : "helpers started in the child");
        for (int child = 0; child < 6; ++child) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), normal + lowering) != 0)
                    std::_Exit(2);
                IntensityStepSums sums;
                ComputeIntensitySums(*model, Settings[0].voltage, sums);
                bool same = true;
                for (int k = 0; k < IntensitySteps; ++k)
                    same = same && SameBits(sums[k], parentSums[k]);
                std::exit(same ? 0 : 1);  // with the static destructors, as a program ends
            }
            EXPECT_TRUE(EndsWell(pid)) << "child " << child;
        }
    }
}
#endif

}  // namespace
}  // namespace beugung
