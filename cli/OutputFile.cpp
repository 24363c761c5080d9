#include "OutputFile.h"

#include "Problem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace beugung::cli {

namespace {

// The temporary file's name where a fatal-error or signal handler can reach
// it without allocating: empty while no file is in progress. One output
// file at a time is all the program ever writes.
char pendingTemporary[PATH_MAX + 1] = {};

[[noreturn]] void CannotWrite(const std::string& option, const std::string& path, int error)
{
    Problem problem;
    problem.fault = Fault::CannotWrite;
    problem.option = option;
    problem.text = path;
    problem.error = error;
    throw ProblemError(std::move(problem));
}

}  // namespace

int WriteAll(int descriptor, std::string_view data, const std::atomic<bool>* stop)
{
    while (!data.empty()) {
        const ssize_t written = write(descriptor, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR && (stop == nullptr || !stop->load()))
                continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

void WriteStandardOutput(std::string_view data, const std::atomic<bool>* stop)
{
    if (const int error = WriteAll(STDOUT_FILENO, data, stop))
        CannotWrite({}, {}, error);
    // A file system that reports errors late (NFS, a full disk behind a
    // write cache) does so at the latest here; a terminal, pipe or
    // /dev/null has nothing to flush (EINVAL), which is no error.
    if (fsync(STDOUT_FILENO) != 0 && errno != EINVAL && errno != EROFS && errno != EBADF)
        CannotWrite({}, {}, errno);
    if (close(STDOUT_FILENO) != 0 && errno != EINTR)
        CannotWrite({}, {}, errno);
}

AtomicFile::AtomicFile(std::string path, std::string option) : path_(std::move(path)), option_(std::move(option))
{
    struct stat status{};
    if (stat(path_.c_str(), &status) != 0)
        status = {};
    if (S_ISDIR(status.st_mode))
        Fail(EISDIR);

    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    const std::string pattern = folder + "." + name + ".XXXXXX";
    if (pattern.size() > PATH_MAX)
        Fail(ENAMETOOLONG);
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    descriptor_ = mkostemp(buffer.data(), O_CLOEXEC);
    if (descriptor_ < 0)
        Fail(errno);
    temporary_ = buffer.data();
    std::memcpy(pendingTemporary, temporary_.c_str(), temporary_.size() + 1);
    // mkstemp makes the file private (0600); the result keeps the
    // permissions of the file it replaces, or gets those any new file would.
    if (S_ISREG(status.st_mode)) {
        fchmod(descriptor_, status.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor_, 0666 & ~mask);
    }
}

AtomicFile::~AtomicFile()
{
    if (descriptor_ >= 0)
        close(descriptor_);
    if (!committed_ && !temporary_.empty()) {
        unlink(temporary_.c_str());
        pendingTemporary[0] = '\0';
    }
}

void AtomicFile::Fail(int error)
{
    CannotWrite(option_, path_, error);
}

void AtomicFile::Write(std::string_view data, const std::atomic<bool>* stop)
{
    if (const int error = WriteAll(descriptor_, data, stop))
        Fail(error);
}

void AtomicFile::Commit()
{
    if (fsync(descriptor_) != 0)
        Fail(errno);
    const int closed = close(descriptor_);
    descriptor_ = -1;
    if (closed != 0)
        Fail(errno);
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
        Fail(errno);
    committed_ = true;
    pendingTemporary[0] = '\0';
}

void RemovePendingTemporaryFile() noexcept
{
    if (pendingTemporary[0] != '\0')
        unlink(pendingTemporary);
}

}  // namespace beugung::cli
