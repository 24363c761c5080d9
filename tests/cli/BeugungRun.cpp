#include "BeugungRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace beugung::cli::test {

namespace {

// Output goes to files rather than pipes, so that a long output can never
// block the child while the test waits for it.
class TempFile {
public:
    TempFile()
    {
        char name[] = "/tmp/beugung-test-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            throw std::runtime_error("mkstemp failed");
        close(fd);
        path_ = name;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    std::string Read() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string path_;
};

// The master side of a pseudo-terminal; the child's stderr is its slave.
class Terminal {
public:
    Terminal()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        // Held open here as well, so that the master never reads as hung
        // up before the child has its copy or after it is gone.
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0)
            throw std::runtime_error("no pseudo-terminal");
    }
    ~Terminal()
    {
        close(slave_);
        close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int slave() const { return slave_; }
    // Reads what is there, waiting at most `ms`; false when nothing came.
    bool Read(int ms)
    {
        pollfd descriptor{master_, POLLIN, 0};
        if (poll(&descriptor, 1, ms) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        text_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    const std::string& text() const { return text_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string text_;
};

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

RunResult RunBeugung(const std::vector<std::string>& arguments, const RunOptions& options)
{
    TempFile out;
    TempFile err;
    std::optional<Terminal> terminal;
    if (options.stopSignal != 0)
        terminal.emplace();

    // Everything the child needs is prepared here: between fork and exec
    // only async-signal-safe calls are allowed.
    std::vector<std::string> argv = {BEUGUNG_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const auto& [name, value] : options.environment)
            replaced = replaced || text.rfind(name + "=", 0) == 0;
        if (!replaced)
            environment.push_back(text);
    }
    for (const auto& [name, value] : options.environment)
        environment.push_back(name + "=" + value);
    std::vector<char*> argp = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    const std::string stdoutPath = options.standardOutput.empty() ? out.path() : options.standardOutput;
    const int stdoutDescriptor = options.standardOutputDescriptor;
    const int terminalSlave = terminal ? terminal->slave() : -1;
    // A run that is to be stopped gets one processor of the test's: the
    // progress bar shows only after a second, and a long scan or map spread
    // over many cores could end before that.
    cpu_set_t oneProcessor;
    CPU_ZERO(&oneProcessor);
    bool pinned = false;
    if (cpu_set_t allowed; options.stopSignal != 0 && sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE && !pinned; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &oneProcessor);
                pinned = true;
            }
        }
    }

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int o = stdoutDescriptor >= 0 ? stdoutDescriptor : open(stdoutPath.c_str(), O_WRONLY | O_TRUNC);
        const int e = terminalSlave >= 0 ? terminalSlave : open(err.path().c_str(), O_WRONLY | O_TRUNC);
        if (in < 0 || o < 0 || e < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(o, STDOUT_FILENO) < 0 ||
            dup2(e, STDERR_FILENO) < 0)
            _exit(127);
        // Whatever the test runner inherited (a background job ignores
        // SIGINT and SIGQUIT), the program starts with the default actions,
        // and a signal that dumps core leaves no core file behind.
        for (int signal = 1; signal < NSIG; ++signal)
            if (signal != SIGKILL && signal != SIGSTOP)
                std::signal(signal, SIG_DFL);
        if (pinned && sched_setaffinity(0, sizeof oneProcessor, &oneProcessor) != 0)
            _exit(127);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (options.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(BEUGUNG_EXECUTABLE, argp.data(), envp.data());
        _exit(127);
    }

    int status = 0;
    if (options.whileRunning)
        options.whileRunning(pid);
    if (terminal) {
        // The progress bar shows once the scan has run for a second: the
        // scan is under way and the signal handling in place.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        bool signalled = false;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            terminal->Read(100);
            if (!signalled && terminal->text().find("Punkten") != std::string::npos) {
                kill(pid, options.stopSignal);
                signalled = true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no progress bar, or no end after the signal, within 120 s: " << terminal->text();
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
        }
        while (terminal->Read(0)) {
        }
        if (!signalled)
            ADD_FAILURE() << "the program ended before its progress bar showed: " << terminal->text();
    } else {
        waitpid(pid, &status, 0);
    }

    RunResult result;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    if (options.standardOutput.empty() && stdoutDescriptor < 0)
        result.out = out.Read();
    result.err = terminal ? terminal->text() : err.Read();
    return result;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void ExpectRefused(const RunResult& run, const std::string& option)
{
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("beugung: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
    ExpectOneGermanLine(run.err);
}

void ExpectOneGermanLine(const std::string& message)
{
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    for (std::size_t i = 0; i + 1 < message.size(); ++i)
        EXPECT_FALSE(static_cast<unsigned char>(message[i]) < 0x20 || message[i] == 0x7F)
            << "a control character at " << i << ": " << message;
    // The argument parser's own English words.
    for (const char* english : {"required", "missing", "Expected", "expected", "The following", "Error", "not "
                                "found", "Could not", "argument"})
        EXPECT_EQ(message.find(english), std::string::npos) << english << " in " << message;
}

}  // namespace beugung::cli::test
