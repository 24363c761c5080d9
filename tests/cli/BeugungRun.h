// Runs the built beugung program with arguments and collects what it prints.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace beugung::cli::test {

struct RunResult {
    int exitCode = -1;  // the exit status; -1 when a signal ended the program
    int signal = 0;     // the signal that ended it
    std::string out;
    std::string err;
};

struct RunOptions {
    // Set in the program's environment, over the test's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // A file to open as standard output ("/dev/full") instead of capturing it.
    std::string standardOutput;
    // A descriptor to give the program as standard output (a pipe's end)
    // instead of capturing it.
    int standardOutputDescriptor = -1;
    // Called with the program's process id once it runs, before the test
    // waits for its end; it may send signals or read from a pipe.
    std::function<void(pid_t)> whileRunning;
    // RLIMIT_FSIZE in bytes, as `ulimit -f` sets it; negative for none.
    long long fileSizeLimit = -1;
    // Sent once the running scan shows its progress bar: standard error is
    // then a pseudo-terminal, as on a user's screen, and `err` holds what
    // appeared there.
    int stopSignal = 0;
};

RunResult RunBeugung(const std::vector<std::string>& arguments, const RunOptions& options = {});

std::vector<std::string> Lines(const std::string& text);

// A refused command line: exit status 2, nothing on stdout, and one German
// line on stderr that starts with "beugung: " and names `option`.
void ExpectRefused(const RunResult& run, const std::string& option);

// One line, ending in a newline, without control characters and without
// the argument parser's English.
void ExpectOneGermanLine(const std::string& message);

}  // namespace beugung::cli::test
