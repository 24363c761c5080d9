// The desktop's journal: a file of its own for each running program in the
// user's application-data folder, held under an exclusive lock (flock) from
// its first line to the program's end. The kernel drops the lock however the
// program ends, so a journal nobody holds is one an ended run left: at the
// next start it is offered, and two programs running at once each keep
// their own and never offer the other's.
//
// Each entry is written at once, so a kill or a crash of the program loses
// nothing; the disk itself is brought up to date at most every SyncInterval,
// so that dragging a bar costs no flush per reading, and at the end (Sync).
#pragma once

#include "Journal.h"

#include <chrono>
#include <string>
#include <vector>

namespace beugung::journal {

class FileJournal final : public Store {
public:
    static constexpr std::chrono::milliseconds SyncInterval{500};

    // `folder` is made where missing when the first line is written.
    explicit FileJournal(std::string folder);
    ~FileJournal() override;
    FileJournal(const FileJournal&) = delete;
    FileJournal& operator=(const FileJournal&) = delete;

    bool Write(std::string_view lines, bool fresh) override;
    void Remove() override;
    // Brings what was written onto the disk.
    void Sync();

    // The journal's file; empty before the first line.
    const std::string& Path() const { return path_; }

private:
    int Create();

    std::string folder_;
    std::string path_;
    int descriptor_ = -1;
    off_t size_ = 0;  // the bytes whole lines fill
    std::chrono::steady_clock::time_point synced_;
    bool unsynced_ = false;
};

// A journal an ended run left, locked by this program while it decides, so
// that a second program starting at the same moment does not offer it too.
class Orphan {
public:
    Orphan(std::string path, int descriptor, std::string text);
    ~Orphan();
    Orphan(Orphan&& other) noexcept;
    Orphan& operator=(Orphan&&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Text() const { return text_; }
    // The journal's end: after its series are restored, or discarded.
    void Remove();
    // Renamed aside, so that it is never offered again but stays for
    // whoever wants to look into it.
    void SetAside();

private:
    std::string path_;
    int descriptor_;
    std::string text_;
};

// The journals in `folder` that no running program holds, the newest first.
std::vector<Orphan> FindOrphans(const std::string& folder);

}  // namespace beugung::journal
