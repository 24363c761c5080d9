/*
 * Draws a one-line scan progress bar on stderr, with percentage and estimated time left. Update
 * overwrites the line in place and remembers its text; Finish erases it and resets that state.
 */
#include "Progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace beugung::cli {

namespace {

constexpr auto Delay = std::chrono::seconds(1);
constexpr int BarWidth = 30;

}  // namespace

ProgressBar::ProgressBar() : terminal_(isatty(STDERR_FILENO) == 1) {}

void ProgressBar::Update(std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed)
{
    // Requiring done < total keeps the fraction below 1, so the count of dashes below cannot go
    // negative.
    if (!terminal_ || total == 0 || elapsed < Delay || done >= total)
        return;
    const double fraction = static_cast<double>(done) / static_cast<double>(total);
    const int filled = static_cast<int>(fraction * BarWidth);
    std::string bar = std::string(filled, '#') + std::string(BarWidth - filled, '-');
    std::string remaining;
    if (done > 0) {
        // Assumes a steady pace: 50 of 200 points after 10 s give 10 * 0.75 / 0.25 = 30 s left.
        // With no point done there is no pace to go by.
        const double seconds = std::chrono::duration<double>(elapsed).count() * (1.0 - fraction) / fraction;
        remaining = ", noch etwa " + std::to_string(static_cast<long>(seconds + 0.5)) + " s";
    }
    char text[160];
    std::snprintf(text, sizeof text, "[%s] %3d %% (%zu von %zu Punkten%s)", bar.c_str(),
                  static_cast<int>(fraction * 100), done, total, remaining.c_str());
    if (last_ == text)
        return;
    last_ = text;
    // \r returns to the start of the line, \033[K clears what a longer
    // earlier text left behind.
    std::fprintf(stderr, "\r%s\033[K", text);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressBar::Finish()
{
    if (shown_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        shown_ = false;
        last_.clear();
    }
}

}  // namespace beugung::cli
