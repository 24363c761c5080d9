// Writing results so that a failure is never taken for success: every write
// and the closing are checked, and a file is replaced only by a complete one.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace beugung::cli {

// Writes all of `data` to the descriptor. Returns 0, or the errno of the
// failure; EINTR only when `stop` was set meanwhile (a signal asked the
// program to end), else an interrupted write is retried.
int WriteAll(int descriptor, std::string_view data, const std::atomic<bool>* stop = nullptr);

// Writes `data`, the program's whole output, to standard output and closes
// it, checking each step. Throws a ProblemError (CannotWrite, standard
// output) on failure.
void WriteStandardOutput(std::string_view data, const std::atomic<bool>* stop = nullptr);

// A file that replaces its target only when complete: the data go into a
// temporary file in the target's folder (a rename replaces a file in one
// step only within one file system), which Commit flushes to the disk and
// renames over the target. Until then the target is untouched; the
// temporary file is removed whatever ends the program short of SIGKILL.
class AtomicFile {
public:
    // Creates the temporary file at once, so that an unwritable place is
    // reported before a long computation. `option` names the option that
    // gave the path, for the message. Throws a ProblemError (CannotWrite).
    AtomicFile(std::string path, std::string option);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::string_view data, const std::atomic<bool>* stop = nullptr);
    void Commit();

    const std::string& path() const { return path_; }

private:
    [[noreturn]] void Fail(int error);

    std::string path_;
    std::string option_;
    std::string temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// Removes the temporary file of the AtomicFile in progress, if any. Safe in
// a signal handler and in a fatal-error handler that ends the program.
void RemovePendingTemporaryFile() noexcept;

}  // namespace beugung::cli
