// Runs the built beugung program with arguments and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace beugung::cli::test {

struct RunResult {
    int exitCode = -1;  // the exit status; -1 when a signal ended the program
    int signal = 0;     // the signal that ended it
    std::string out;
    std::string err;
};

RunResult RunBeugung(const std::vector<std::string>& arguments);

// Starts beugung, sends it SIGINT after `delayMs` milliseconds and waits.
RunResult RunBeugungInterrupted(const std::vector<std::string>& arguments, int delayMs);

std::vector<std::string> Lines(const std::string& text);

// A refused command line: exit status 2, nothing on stdout, and one line on
// stderr that starts with "beugung: " and names `option`.
void ExpectRefused(const RunResult& run, const std::string& option);

}  // namespace beugung::cli::test
