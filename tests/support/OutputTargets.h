// The kinds of place an output can be told to write to, each made fresh in a
// private folder, and what each must be after a write: what the name is, what
// it and the file behind it hold, and that no temporary file is left. Shared
// by the command line's and the curve window's tests, since both write by
// the same rules.
#pragma once

#include <sys/types.h>

#include <string>
#include <thread>
#include <vector>

namespace beugung::test {

enum class Target {
    OrdinaryFile,  // an earlier result, mode 0640
    NewName,
    LinkToFile,    // a symbolic link to an earlier result
    DanglingLink,  // a symbolic link to a name that does not exist yet
    LinkChain,     // a link to a link in another folder, relative both
    Fifo,          // a named pipe with a reader waiting
    Device,        // a private copy of /dev/null; needs root for mknod
    Directory,
    ReadOnlyFile,  // mode 0444: refused, as the shell's ">" refuses it
    LinkLoop,      // two links pointing at each other
};

struct TargetCase {
    Target target;
    const char* name;
    bool written;  // whether the write succeeds
};

// Every entry of the folder, hidden ones included, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// Every kind but the device, which CanMakeDevices() decides on.
const std::vector<TargetCase>& TargetCases();
bool CanMakeDevices();

class TargetFolder {
public:
    TargetFolder();
    ~TargetFolder();
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;

    // Makes the target and returns the name to write to. A pipe gets its
    // reader here, which collects what arrives until the writer closes.
    std::string Make(Target target);

    // After the write of `expected` (or its refusal): the name is still of
    // its kind, the data are where the kind sends them or the old content
    // is untouched, and the folder holds nothing else.
    void ExpectAfter(Target target, bool written, const std::string& expected);

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::thread reader_;
    std::string received_;
};

}  // namespace beugung::test
