// Where beugung writes: every kind of target an output name can lead to, the
// signals that end the program while it writes, and the messages of
// malformed command lines.
#include "BeugungRun.h"
#include "OutputTargets.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace beugung::cli::test {
namespace {

using beugung::test::Target;
using beugung::test::TargetFolder;

// The readouts as JSON, as they go to standard output.
const std::string& JsonReadouts()
{
    static const std::string text = [] {
        const RunResult run = RunBeugung({"--json"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }();
    return text;
}

void ExpectWriteTo(Target target, bool written)
{
    TargetFolder folder;
    const std::string name = folder.Make(target);
    for (const char* option : {"--output", "--output="}) {
        SCOPED_TRACE(option);
        // The second round finds what the first one left.
        const std::vector<std::string> arguments =
            option[8] == '=' ? std::vector<std::string>{"--json", option + name}
                             : std::vector<std::string>{"--json", option, name};
        const RunResult run = RunBeugung(arguments);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.out, "");
        if (written) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.exitCode, 1);
            ExpectOneGermanLine(run.err);
            EXPECT_NE(run.err.find("--output: kann "), std::string::npos) << run.err;
        }
        folder.ExpectAfter(target, written, JsonReadouts());
        if (target == Target::Fifo)
            break;  // its reader has gone
    }
}

TEST(OutputTest, EveryKindOfTarget)
{
    for (const auto& c : beugung::test::TargetCases()) {
        SCOPED_TRACE(c.name);
        ExpectWriteTo(c.target, c.written);
    }
}

TEST(OutputTest, ADeviceStaysADevice)
{
    if (!beugung::test::CanMakeDevices())
        GTEST_SKIP() << "mknod is not allowed here (it needs root): the private device node is not tested";
    ExpectWriteTo(Target::Device, true);
}

TEST(OutputTest, TheLongestNameTheFileSystemTakes)
{
    TargetFolder folder;
    const long longest = pathconf(folder.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 0);
    const std::string name = folder.path() + "/" + std::string(static_cast<std::size_t>(longest), 'k');
    const RunResult run = RunBeugung({"--json", "--output", name});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(name));
}

TEST(OutputTest, DashIsStandardOutput)
{
    TargetFolder folder;
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const RunResult run = RunBeugung({"--json", "--output", "-"});
    std::filesystem::current_path(before);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, JsonReadouts());
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/-"));
}

// A pipe the program writes its CSV into; the test decides when to read.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        read = ends[0];
        write = ends[1];
    }
    ~Pipe()
    {
        if (read >= 0)
            close(read);
        if (write >= 0)
            close(write);
    }
};

// Whether the process has ended, without taking its status.
bool Ended(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Two curves of the surface grating: far more CSV than a pipe holds, and
// computed in well under a second.
const std::vector<std::string> LongCsv = {"--scan", "detector", "--voltage", "44/54"};

TEST(OutputTest, SigtermEndsAWriteBlockedOnAFullPipe)
{
    Pipe pipe;
    RunOptions options;
    options.standardOutputDescriptor = pipe.write;
    std::chrono::steady_clock::duration stopping{};
    options.whileRunning = [&](pid_t pid) {
        close(pipe.write);
        pipe.write = -1;
        const int capacity = fcntl(pipe.read, F_GETPIPE_SZ);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int queued = 0;
        while ((ioctl(pipe.read, FIONREAD, &queued) != 0 || queued < capacity) &&
               std::chrono::steady_clock::now() < deadline && !Ended(pid))
            usleep(1000);  // polls a condition, at most a minute
        ASSERT_EQ(queued, capacity) << "the pipe never filled";
        const auto sent = std::chrono::steady_clock::now();
        kill(pid, SIGTERM);
        // Nobody reads: only the signal can end the program now. Should it
        // not, the reader closes after a minute so that the test ends.
        while (!Ended(pid) && std::chrono::steady_clock::now() < sent + std::chrono::minutes(1))
            usleep(1000);
        stopping = std::chrono::steady_clock::now() - sent;
        if (!Ended(pid)) {
            ADD_FAILURE() << "SIGTERM did not end the program blocked on the full pipe";
            close(pipe.read);
            pipe.read = -1;
        }
    };
    const RunResult run = RunBeugung(LongCsv, options);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 128 + SIGTERM);
    EXPECT_EQ(run.err, "");
    std::cout << "ended " << std::chrono::duration<double, std::milli>(stopping).count()
              << " ms after SIGTERM" << std::endl;
}

TEST(OutputTest, AClosedPipeEndsItQuietly)
{
    Pipe pipe;
    RunOptions options;
    options.standardOutputDescriptor = pipe.write;
    options.whileRunning = [&](pid_t) {
        close(pipe.write);
        pipe.write = -1;
        // As `| head -c 10` does: ten bytes, then the reader is gone.
        char first[10];
        std::size_t got = 0;
        while (got < sizeof first) {
            const ssize_t n = ::read(pipe.read, first + got, sizeof first - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        EXPECT_EQ(std::string(first, got), "voltage,de");
        close(pipe.read);
        pipe.read = -1;
    };
    const RunResult run = RunBeugung(LongCsv, options);
    EXPECT_EQ(run.signal, SIGPIPE);
    EXPECT_EQ(run.err, "");
}

TEST(OutputTest, EndingSignalsLeaveNoTemporaryFile)
{
    // Each arrives while a space-lattice scan runs and its temporary file
    // exists; each still ends the program as the signal itself does.
    for (int signal : {SIGQUIT, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGABRT}) {
        SCOPED_TRACE(strsignal(signal));
        TargetFolder folder;
        const std::string name = folder.Make(Target::OrdinaryFile);
        RunOptions options;
        options.stopSignal = signal;
        const RunResult run = RunBeugung({"--scan", "detector", "--lattice", "space", "--output", name}, options);
        EXPECT_EQ(run.signal, signal);
        folder.ExpectAfter(Target::OrdinaryFile, false, {});
    }
}

}  // namespace
}  // namespace beugung::cli::test
