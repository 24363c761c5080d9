#include "SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

namespace beugung::files {

namespace {

// The temporary file's name where a fatal-error or signal handler can reach
// it without allocating: empty while no file is in progress.
char pendingTemporary[PATH_MAX + 1] = {};

// Published with its first byte last, so that a handler never sees half a
// name.
void SetPending(const std::string& name) noexcept
{
    pendingTemporary[0] = '\0';
    std::memcpy(pendingTemporary + 1, name.c_str() + 1, name.size());
    pendingTemporary[0] = name[0];
}

constexpr std::string_view TemporaryPrefix = ".beugung-";
constexpr std::size_t TemporaryNameLength = TemporaryPrefix.size() + 6;  // mkstemp's XXXXXX

// The run's start, near enough: a temporary file older than it cannot be
// one this run is writing.
const std::time_t runStarted = std::time(nullptr);

// The temporaries of this naming in `folder` ("" for the working folder)
// that an interrupted run left: the user's own ordinary files, older than
// this run, held by nobody.
void RemoveLeftTemporaries(const std::string& folder)
{
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr)
        return;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name.size() != TemporaryNameLength || name.substr(0, TemporaryPrefix.size()) != TemporaryPrefix)
            continue;
        const std::string path = folder + std::string(name);
        const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status{};
        struct stat named{};
        if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
            status.st_mtime < runStarted && flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &named) == 0 && named.st_ino == status.st_ino && named.st_dev == status.st_dev)
            unlink(path.c_str());
        close(descriptor);
    }
    closedir(directory);
}

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int MaxLinks = 40;

// The file at the end of the link chain that `path` starts (`path` itself
// when it is no link). The end may not exist: a dangling link names the file
// to create. A relative link is relative to the folder that holds it.
int FollowLinks(std::string path, std::string& end)
{
    for (int links = 0;; ++links) {
        struct stat status{};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            end = std::move(path);
            return 0;
        }
        if (links == MaxLinks)
            return ELOOP;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return errno;
        if (length == 0 || static_cast<std::size_t>(length) >= buffer.size())
            return length == 0 ? ENOENT : ENAMETOOLONG;
        std::string link(buffer.data(), static_cast<std::size_t>(length));
        if (link.front() != '/') {
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos)
                link.insert(0, path, 0, slash + 1);
        }
        path = std::move(link);
    }
}

}  // namespace

int WriteAll(int descriptor, std::string_view data, const std::atomic<bool>* stop)
{
    while (!data.empty()) {
        // Also after a partial write: a signal that arrived while a pipe
        // was full cuts the write short without an error.
        if (stop != nullptr && stop->load())
            return EINTR;
        const ssize_t written = write(descriptor, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::string SystemErrorText(int error)
{
    // The translation is converted into the codeset of the calling thread's
    // locale, so the German locale is made the thread's own for the call;
    // strerror_l alone would give "Ger?t" in a program started in the C
    // locale.
    static const locale_t german = [] {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
            if (const locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr)))
                return locale;
        return static_cast<locale_t>(nullptr);
    }();
    if (german == nullptr)
        return std::strerror(error);
    const locale_t previous = uselocale(german);
    std::string text = strerror_l(error, german);
    uselocale(previous);
    return text;
}

SafeFile::~SafeFile()
{
    Abandon();
}

int SafeFile::Open(const std::string& path, const std::atomic<bool>* stop, ReaderWait wait)
{
    Abandon();
    if (path.empty())
        return ENOENT;
    if (const int error = FollowLinks(path, target_))
        return error;

    struct stat status{};
    const bool exists = stat(target_.c_str(), &status) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (exists && S_ISDIR(status.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(status.st_mode)) {
        // A pipe's open waits for the reader; a stop signal ends the wait.
        // Without waiting, the open fails at once where nobody reads, and
        // the writes block again as the shell's would.
        const int nonBlocking = wait == ReaderWait::Never && S_ISFIFO(status.st_mode) ? O_NONBLOCK : 0;
        for (;;) {
            descriptor_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | nonBlocking);
            if (descriptor_ >= 0 && nonBlocking != 0)
                fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
            if (descriptor_ >= 0)
                break;
            if (errno != EINTR)
                return errno;
            if (stop != nullptr && stop->load())
                return EINTR;
        }
        direct_ = true;
        return 0;
    }
    if (exists) {
        // No write bit at all is a file somebody protected on purpose; root
        // would pass the access check, so it is looked at first.
        if ((status.st_mode & 0222) == 0)
            return EACCES;
        if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            return errno;
    }

    // A short name of the program's own beside the target: however long
    // the target's name, the temporary one fits into the folder.
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    RemoveLeftTemporaries(folder);
    const std::string pattern = folder + std::string(TemporaryPrefix) + "XXXXXX";
    if (pattern.size() > PATH_MAX)
        return ENAMETOOLONG;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor_ < 0)
        return errno;
    temporary_ = name.data();
    SetPending(temporary_);
    // Held while it is written, so that no other program takes it for one
    // left behind.
    flock(descriptor_, LOCK_EX | LOCK_NB);
    // mkstemp makes the file private (0600); the result keeps the
    // permissions and, where allowed, the owner of the file it replaces, or
    // gets the permissions any new file would.
    if (exists) {
        fchmod(descriptor_, status.st_mode & 07777);
        if (fchown(descriptor_, status.st_uid, status.st_gid) != 0) {
            // Only root may give a file away; anyone else keeps it.
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(descriptor_, 0666 & ~mask);
    }
    return 0;
}

int SafeFile::Write(std::string_view data, const std::atomic<bool>* stop)
{
    if (descriptor_ < 0)
        return EBADF;
    const int error = WriteAll(descriptor_, data, stop);
    if (error != 0)
        Abandon();
    return error;
}

int SafeFile::Commit()
{
    if (descriptor_ < 0)
        return EBADF;
    // A file system that reports errors late (NFS, a full disk behind a
    // write cache) does so at the latest here. A pipe or device has nothing
    // to flush.
    if (!direct_ && fsync(descriptor_) != 0) {
        const int error = errno;
        Abandon();
        return error;
    }
    const int closed = close(descriptor_);
    const int closeError = errno;
    descriptor_ = -1;
    if (closed != 0 && closeError != EINTR) {
        Abandon();
        return closeError;
    }
    if (direct_)
        return 0;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        Abandon();
        return error;
    }
    temporary_.clear();
    pendingTemporary[0] = '\0';
    // The rename itself lasts once the folder is on the disk; where a
    // folder cannot be flushed the file is written all the same.
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target_.substr(0, slash + 1);
    const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return 0;
}

void SafeFile::Abandon() noexcept
{
    if (descriptor_ >= 0)
        close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
        pendingTemporary[0] = '\0';
    }
    direct_ = false;
}

void RemovePendingTemporaryFile() noexcept
{
    if (pendingTemporary[0] != '\0')
        unlink(pendingTemporary);
}

}  // namespace beugung::files
