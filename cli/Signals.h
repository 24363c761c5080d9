// How signals end beugung: at once and with nothing left behind.
//
// SIGINT, SIGTERM and SIGHUP (Ctrl+C, a polite kill, a closed terminal) end
// the program with 128 + the signal, as shells report it, at whatever point
// it is, a write blocked on a full pipe included; only a running scan first
// stops its workers and clears its progress bar. Every other signal whose
// default action ends the program (SIGQUIT, SIGILL, SIGTRAP, SIGABRT,
// SIGBUS, SIGFPE, SIGSEGV, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGSTKFLT,
// SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS and the real-time
// signals) still ends it by that signal, with its status and core dump, once
// the temporary file of an output in progress is removed. SIGXFSZ is
// ignored, so that a write past `ulimit -f` fails with EFBIG and is
// reported. A signal ignored when the program started (nohup, a background
// job) stays ignored. SIGKILL and SIGSTOP cannot be caught: after SIGKILL a
// hidden ".beugung-XXXXXX" file may remain beside the target.
#pragma once

#include <atomic>

namespace beugung::cli {

// Installed for the run of a job; the previous handlers come back after it.
class SignalHandlers {
public:
    SignalHandlers();
    ~SignalHandlers();
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;
};

// Set by a stop signal that arrived while a scan ran.
const std::atomic<bool>& StopFlag();
bool Stopped();
// 128 + the stop signal: 130 for SIGINT.
int StoppedStatus();

// While one lives, a stop signal only sets the flag, and the scan that looks
// at it ends in order.
class FinishGracefully {
public:
    FinishGracefully();
    ~FinishGracefully();
    FinishGracefully(const FinishGracefully&) = delete;
    FinishGracefully& operator=(const FinishGracefully&) = delete;
};

// Ends the program as a write into a closed pipe does where SIGPIPE has its
// default action: quietly, killed by SIGPIPE, the temporary file removed.
// Also when SIGPIPE was ignored and the write failed with EPIPE instead.
[[noreturn]] void EndAsClosedPipe();

}  // namespace beugung::cli
