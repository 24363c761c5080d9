// A progress bar for long scans, drawn on stderr when stderr is a terminal.
// Short scans, and output into files or pipes, stay free of it, so that logs
// and captured error output hold only real messages.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace beugung::cli {

class ProgressBar {
public:
    ProgressBar();
    // Redraws the bar once the scan has run for a second.
    void Update(std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed);
    // Clears the bar's line, if one was drawn.
    void Finish();

private:
    bool terminal_;
    bool shown_ = false;
    std::string last_;  // the text on screen, not drawn again unchanged
};

}  // namespace beugung::cli
