#include "Signals.h"

#include "SafeFile.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <vector>

namespace beugung::cli {

namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int EndingSignals[] = {SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE, SIGSEGV,
                                 SIGUSR1, SIGUSR2, SIGPIPE,   SIGALRM, SIGSTKFLT, SIGXCPU, SIGVTALRM,
                                 SIGPROF, SIGIO,   SIGPWR,    SIGSYS};

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
std::atomic<bool> graceful{false};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

extern "C" void OnStopSignal(int signal)
{
    stopSignal = signal;
    stopRequested = true;
    if (!graceful.load()) {
        files::RemovePendingTemporaryFile();
        _exit(128 + signal);
    }
}

// Installed with SA_RESETHAND: the signal's default action is back, and the
// signal raised again ends the program as it would have without us.
extern "C" void OnEndingSignal(int signal)
{
    files::RemovePendingTemporaryFile();
    raise(signal);
}

struct Installed {
    int signal;
    struct sigaction previous;
};
std::vector<Installed> installed;

void Install(int signal, void (*handler)(int), int flags)
{
    struct sigaction previous{};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action{};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    // No SA_RESTART: a write blocked on a full pipe or an open waiting for
    // a pipe's reader returns, should the handler not end the program.
    action.sa_flags = flags;
    if (sigaction(signal, &action, nullptr) == 0)
        installed.push_back({signal, previous});
}

}  // namespace

SignalHandlers::SignalHandlers()
{
    for (int signal : StopSignals)
        Install(signal, OnStopSignal, 0);
    for (int signal : EndingSignals)
        Install(signal, OnEndingSignal, SA_RESETHAND);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        Install(signal, OnEndingSignal, SA_RESETHAND);
}

SignalHandlers::~SignalHandlers()
{
    for (const Installed& entry : installed)
        sigaction(entry.signal, &entry.previous, nullptr);
    installed.clear();
}

const std::atomic<bool>& StopFlag()
{
    return stopRequested;
}

bool Stopped()
{
    return stopRequested.load();
}

int StoppedStatus()
{
    return 128 + stopSignal.load();
}

FinishGracefully::FinishGracefully()
{
    graceful = true;
}

FinishGracefully::~FinishGracefully()
{
    graceful = false;
}

void EndAsClosedPipe()
{
    files::RemovePendingTemporaryFile();
    std::signal(SIGPIPE, SIG_DFL);
    raise(SIGPIPE);
    _exit(128 + SIGPIPE);  // should SIGPIPE be blocked
}

}  // namespace beugung::cli
