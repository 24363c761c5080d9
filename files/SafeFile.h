// Writing a result so that a failure is never taken for success and nothing
// is replaced that is not the program's to replace. Shared by the command
// line's --output and --plot and the curve window's "Speichern …"; no Qt, so
// that a signal handler can clean up after it.
//
// Where the data go depends on what the name leads to:
// - an ordinary file, or a name that does not exist yet: the data go into a
//   temporary file in the same folder (a rename replaces a file in one step
//   only within one file system), which Commit flushes to the disk and
//   renames over the target, so that the target holds either its old
//   content or the whole new one. A file nobody may write (no write bit, or
//   none for this user) is refused, as the shell's ">" refuses it, rather
//   than replaced;
// - a symbolic link: the same for the file at the end of the link chain
//   (which may not exist yet), so the link stays a link;
// - a named pipe, a device or any other special file: written directly,
//   since a rename would put an ordinary file in its place and the reader
//   or device would never see the data;
// - a directory: refused.
//
// Each temporary file is held under a lock (flock) while it is written. A
// temporary of this naming (".beugung-" and six characters) that nobody
// holds and that is older than this run was left by an interrupted program:
// the next write into its folder removes it.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace beugung::files {

// Writes all of `data` to the descriptor. Returns 0, or the errno of the
// failure; EINTR when `stop` is set, checked before each write so that a
// stop signal that cut a write short ends it, else an interrupted write is
// retried.
int WriteAll(int descriptor, std::string_view data, const std::atomic<bool>* stop = nullptr);

// The C library's text for an errno value, in German where the system has
// the German locale and the library's translations, else as the library
// gives it.
std::string SystemErrorText(int error);

// One output file, as the rules above write it. Every step returns 0 or the
// errno of its failure; after a failure the file is abandoned: the
// temporary file goes, an earlier file under the name stays as it was.
class SafeFile {
public:
    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Checks the target and opens the temporary file (or the special file)
    // at once, so that an unwritable place is found before a long
    // computation. Opening a named pipe waits for its reader, as the
    // shell's ">" does; `stop` ends that wait. A window, which must not
    // wait, passes ReaderWait::Never: a pipe nobody reads then fails at
    // once with ENXIO (NoReaderText).
    enum class ReaderWait { AsTheShell, Never };
    int Open(const std::string& path, const std::atomic<bool>* stop = nullptr,
             ReaderWait wait = ReaderWait::AsTheShell);
    static constexpr const char* NoReaderText =
        "Aus dieser benannten Pipe liest gerade kein Programm; erst das lesende Programm starten.";
    int Write(std::string_view data, const std::atomic<bool>* stop = nullptr);
    // Flushes and closes; an ordinary file is renamed over its target only
    // now.
    int Commit();

    // The file the data go to: the path given, or the end of its link chain.
    const std::string& target() const { return target_; }
    bool direct() const { return direct_; }

private:
    void Abandon() noexcept;

    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
    bool direct_ = false;
};

// Removes the temporary file of the SafeFile in progress, if any. Safe in a
// signal handler and in a fatal-error handler that ends the program. One
// output file at a time is all the program ever writes.
void RemovePendingTemporaryFile() noexcept;

}  // namespace beugung::files
