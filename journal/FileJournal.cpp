/*
 * Keeps one run's journal in a locked file and finds the journals that ended runs left. The first
 * Write makes the file through Create, and later ones append to it. descriptor_ tells whether a
 * file is held, and size_ marks the end of the last whole write, to which a failed one is cut
 * back. FindOrphans takes the same lock on each candidate and hands it on in an Orphan, which
 * keeps it until it is removed, set aside or destroyed.
 */
#include "FileJournal.h"

#include "SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

namespace beugung::journal {

namespace {

constexpr std::string_view Suffix = ".journal";

// The folder and those above it, private to the user where made.
void MakeFolder(const std::string& folder)
{
    // The search starts at 1 so that a leading '/' is not taken for a folder: "/a/b" makes "/a",
    // then "/a/b". A result of mkdir is not looked at, since a folder that is already there fails
    // too; one that could not be made shows when Create opens its file.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        mkdir(folder.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos)
            break;
    }
}

}  // namespace

FileJournal::FileJournal(std::string folder) : folder_(std::move(folder)) {}

// The file itself stays: closing drops the lock, and the next start finds the journal as an orphan
// unless Remove was called before.
FileJournal::~FileJournal()
{
    Sync();
    if (descriptor_ >= 0)
        close(descriptor_);
}

// Returns 0 or an errno. The members change only once the file is both open and locked, so after a
// failure descriptor_ is still -1 and the next Write tries again.
int FileJournal::Create()
{
    MakeFolder(folder_);
    // The process and the time keep the names of two programs apart, and
    // of a later run with a reused process number.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char name[80];
    std::snprintf(name, sizeof name, "/%lld-%09ld-%d", static_cast<long long>(now.tv_sec), now.tv_nsec,
                  static_cast<int>(getpid()));
    const std::string path = folder_ + name + std::string(Suffix);
    // O_EXCL refuses a name already in use rather than sharing its file. O_APPEND puts each write
    // at the current end, so that after an ftruncate the next line starts there and leaves no gap
    // of zero bytes.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
    if (descriptor < 0)
        return errno;
    // Between open and flock another program's FindOrphans may have locked the new file. It is
    // then given up, with errno kept first because close and unlink may change it.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(descriptor);
        unlink(path.c_str());
        return error;
    }
    path_ = path;
    descriptor_ = descriptor;
    size_ = 0;
    return 0;
}

bool FileJournal::Write(std::string_view lines, bool fresh)
{
    if (descriptor_ >= 0 && fresh) {
        if (ftruncate(descriptor_, 0) != 0)
            return false;
        size_ = 0;
    }
    if (descriptor_ < 0 && Create() != 0)
        return false;
    if (files::WriteAll(descriptor_, lines) != 0) {
        // No half line stays behind for the next one to be joined to.
        if (ftruncate(descriptor_, size_) != 0)
            Remove();
        return false;
    }
    size_ += static_cast<off_t>(lines.size());
    unsynced_ = true;
    const auto now = std::chrono::steady_clock::now();
    // Looked at only when something is written: with the last sync at 0 ms, a line at 200 ms waits
    // and one at 600 ms brings both to the disk. Lines after the last sync wait for the next due
    // write or the destructor.
    if (now - synced_ >= SyncInterval) {
        Sync();
        synced_ = now;
    }
    return true;
}

void FileJournal::Sync()
{
    if (descriptor_ >= 0 && unsynced_) {
        fdatasync(descriptor_);
        unsynced_ = false;
    }
}

void FileJournal::Remove()
{
    if (descriptor_ < 0)
        return;
    // Unlinked while the lock is still held, so that no other program can find the name unlocked
    // and offer the journal. The next Write makes a file with a new name.
    unlink(path_.c_str());
    close(descriptor_);
    descriptor_ = -1;
    path_.clear();
    unsynced_ = false;
}

Orphan::Orphan(std::string path, int descriptor, std::string text)
    : path_(std::move(path)), descriptor_(descriptor), text_(std::move(text))
{
}

// The source gives up its descriptor, as its destructor would otherwise close it and drop the
// lock. Being noexcept and the only way to transfer an Orphan, this is also what a growing vector
// uses.
Orphan::Orphan(Orphan&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)), text_(std::move(other.text_))
{
}

Orphan::~Orphan()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

void Orphan::Remove()
{
    if (descriptor_ < 0)
        return;
    unlink(path_.c_str());
    close(descriptor_);
    descriptor_ = -1;
}

void Orphan::SetAside()
{
    if (descriptor_ < 0)
        return;
    // The new ending no longer matches Suffix, so FindOrphans passes the file over: "5.journal"
    // becomes "5.unlesbar".
    const std::string aside = path_.substr(0, path_.size() - Suffix.size()) + ".unlesbar";
    std::rename(path_.c_str(), aside.c_str());
    close(descriptor_);
    descriptor_ = -1;
}

std::vector<Orphan> FindOrphans(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(directory)) {
            const std::string_view name = entry->d_name;
            if (name.size() > Suffix.size() && name.substr(name.size() - Suffix.size()) == Suffix)
                names.push_back(folder + '/' + std::string(name));
        }
        closedir(directory);
    }
    std::vector<Orphan> orphans;
    std::vector<timespec> times;
    for (const std::string& path : names) {
        // O_NONBLOCK keeps a FIFO of that name from holding up the start, and O_NOFOLLOW refuses a
        // symbolic link.
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
        if (descriptor < 0)
            continue;
        struct stat status{};
        // flock belongs to the open file, not to the process, so even a journal this program is
        // writing counts as held and is skipped.
        if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            close(descriptor);
            continue;
        }
        // Removed by its program between the listing and the lock.
        struct stat named{};
        if (stat(path.c_str(), &named) != 0 || named.st_ino != status.st_ino) {
            close(descriptor);
            continue;
        }
        std::string text;
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(descriptor, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        orphans.emplace_back(path, descriptor, std::move(text));
        times.push_back(status.st_mtim);
    }
    // Indices are sorted because std::sort needs move assignment, which Orphan lacks. times runs
    // parallel to orphans: seconds 10, 30, 20 give the order 1, 2, 0.
    std::vector<std::size_t> order(orphans.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(times[a].tv_sec, times[a].tv_nsec) > std::pair(times[b].tv_sec, times[b].tv_nsec);
    });
    std::vector<Orphan> sorted;
    for (std::size_t i : order)
        sorted.push_back(std::move(orphans[i]));
    return sorted;
}

}  // namespace beugung::journal
