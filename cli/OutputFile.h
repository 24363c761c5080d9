// Where the command line's results go: a file of --output or --plot, written
// by the rules of files::SafeFile, or standard output. Every step is
// checked, so that a failure is never taken for success; each failure is a
// ProblemError (CannotWrite) naming the option.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "SafeFile.h"

namespace beugung::cli {

// Writes `data`, the program's whole output, to standard output and closes
// it, checking each step. A reader that went away (EPIPE) ends the program
// as a closed pipe does, quietly.
void WriteStandardOutput(std::string_view data, const std::atomic<bool>* stop = nullptr);

class OutputFile {
public:
    // Opens at once, so that an unwritable place is reported before a long
    // computation. `option` names the option that gave the path.
    OutputFile(std::string path, std::string option, const std::atomic<bool>* stop = nullptr);

    void Write(std::string_view data, const std::atomic<bool>* stop = nullptr);
    void Commit();

private:
    [[noreturn]] void Fail(int error);

    std::string path_;
    std::string option_;
    files::SafeFile file_;
};

}  // namespace beugung::cli
