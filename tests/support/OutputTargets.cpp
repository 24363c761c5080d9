/*
 * Builds an output path of a chosen kind in a fresh temporary folder and later checks what a
 * writer left there. A test calls Make, lets the code under test write to the returned path, then
 * calls ExpectAfter with the same target. Both functions spell out the same file names and modes,
 * so a change in one needs the same change in the other. For a pipe, a background thread collects
 * the bytes, and they may be looked at only after it has been joined.
 */
#include "OutputTargets.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace beugung::test {

namespace {

const std::string OldContent = "das alte Ergebnis\n";

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The mode is set by chmod after writing, so the umask cannot alter it and even a 0444 file can
// first be filled. The temporary stream is closed at the end of its statement, before chmod runs.
void WriteOld(const std::string& path, mode_t mode)
{
    std::ofstream(path, std::ios::binary) << OldContent;
    chmod(path.c_str(), mode);
}

// Uses lstat, so a link is reported as a link and not as its target. If the path is missing,
// st_mode is 0 and every S_IS... test on it is false.
struct stat Status(const std::string& path)
{
    struct stat status{};
    if (lstat(path.c_str(), &status) != 0)
        status.st_mode = 0;
    return status;
}

// readlink writes no terminating zero, so the string is built from the returned length.
std::string LinkText(const std::string& path)
{
    char buffer[4096];
    const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
    return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Target::Device is not listed, since creating it can be refused; CanMakeDevices finds that out by
// trying.
const std::vector<TargetCase>& TargetCases()
{
    static const std::vector<TargetCase> cases = {
        {Target::OrdinaryFile, "ordinary file", true}, {Target::NewName, "new name", true},
        {Target::LinkToFile, "link to a file", true},  {Target::DanglingLink, "dangling link", true},
        {Target::LinkChain, "chain of links", true},   {Target::Fifo, "named pipe with a reader", true},
        {Target::Directory, "directory", false},       {Target::ReadOnlyFile, "read-only file", false},
        {Target::LinkLoop, "loop of links", false},
    };
    return cases;
}

bool CanMakeDevices()
{
    TargetFolder folder;
    const std::string path = folder.path() + "/null";
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

TargetFolder::TargetFolder()
{
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char name[] = "/tmp/beugung-target-XXXXXX";
    if (mkdtemp(name) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = name;
    std::filesystem::create_directory(path_ + "/andere");
}

TargetFolder::~TargetFolder()
{
    // The thread uses members of this object, and destroying a joinable std::thread would
    // terminate the program. If no writer ever came, this waits until the reader's minute is over.
    if (reader_.joinable())
        reader_.join();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TargetFolder::Make(Target target)
{
    const std::string name = path_ + "/kurve.csv";
    switch (target) {
    case Target::OrdinaryFile:
        // 0640 differs from the 0600 of mkstemp and from the 0644 a new file gets under umask 022,
        // so a replacement that loses the mode is noticed.
        WriteOld(name, 0640);
        break;
    case Target::NewName:
        break;
    case Target::LinkToFile:
        WriteOld(path_ + "/ziel.csv", 0644);
        symlink("ziel.csv", name.c_str());
        break;
    case Target::DanglingLink:
        symlink("neu.csv", name.c_str());
        break;
    case Target::LinkChain:
        WriteOld(path_ + "/ziel.csv", 0644);
        // Relative links resolve from the folder holding the link: kurve.csv leads to
        // andere/zwischen.csv, whose ../ziel.csv is ziel.csv back in the top folder.
        symlink("andere/zwischen.csv", name.c_str());
        symlink("../ziel.csv", (path_ + "/andere/zwischen.csv").c_str());
        break;
    case Target::Fifo: {
        mkfifo(name.c_str(), 0644);
        // Open before the writer comes, without waiting for it; then read
        // until the writer has come and closed, or give up after a minute.
        const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            throw std::runtime_error("cannot open the pipe for reading");
        reader_ = std::thread([this, descriptor] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (std::chrono::steady_clock::now() < deadline) {
                pollfd wait{descriptor, POLLIN, 0};
                // The timeout of 100 ms brings the loop back to the deadline check when nothing
                // arrives.
                if (poll(&wait, 1, 100) <= 0)
                    continue;
                char buffer[4096];
                const ssize_t got = read(descriptor, buffer, sizeof buffer);
                // POLLHUP alone does not end the loop, because data may still be buffered after
                // the writer closed. Reading goes on until read returns 0 as well.
                if (got > 0)
                    received_.append(buffer, static_cast<std::size_t>(got));
                else if (got == 0 && (wait.revents & POLLHUP))
                    break;  // the writer has closed
            }
            close(descriptor);
        });
        break;
    }
    case Target::Device:
        if (mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            throw std::runtime_error("mknod failed");
        break;
    case Target::Directory:
        std::filesystem::create_directory(name);
        break;
    case Target::ReadOnlyFile:
        WriteOld(name, 0444);
        break;
    case Target::LinkLoop:
        // The two links name each other, so following either one never reaches a file.
        symlink("schleife.csv", name.c_str());
        symlink("kurve.csv", (path_ + "/schleife.csv").c_str());
        break;
    }
    return name;
}

void TargetFolder::ExpectAfter(Target target, bool written, const std::string& expected)
{
    const std::string name = path_ + "/kurve.csv";
    const struct stat status = Status(name);
    // These two entries are the common base; cases that create more files add them, so any stray
    // file makes the comparison at the end fail.
    std::vector<std::string> names = {"andere", "kurve.csv"};
    std::vector<std::string> others;
    switch (target) {
    case Target::OrdinaryFile:
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0640u) << "the permissions of the file it replaced";
        EXPECT_EQ(Read(name), written ? expected : OldContent);
        break;
    case Target::NewName:
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(Read(name), expected);
        break;
    case Target::LinkToFile:
        EXPECT_TRUE(S_ISLNK(status.st_mode));
        // An unchanged link text together with new content in ziel.csv shows that the write went
        // through the link and did not replace it.
        EXPECT_EQ(LinkText(name), "ziel.csv");
        EXPECT_EQ(Read(path_ + "/ziel.csv"), expected);
        names.push_back("ziel.csv");
        break;
    case Target::DanglingLink:
        EXPECT_TRUE(S_ISLNK(status.st_mode));
        EXPECT_EQ(LinkText(name), "neu.csv");
        EXPECT_TRUE(S_ISREG(Status(path_ + "/neu.csv").st_mode));
        EXPECT_EQ(Read(path_ + "/neu.csv"), expected);
        names.push_back("neu.csv");
        break;
    case Target::LinkChain:
        EXPECT_TRUE(S_ISLNK(status.st_mode));
        EXPECT_TRUE(S_ISLNK(Status(path_ + "/andere/zwischen.csv").st_mode));
        EXPECT_EQ(Read(path_ + "/ziel.csv"), expected);
        names.push_back("ziel.csv");
        others = {"zwischen.csv"};
        break;
    case Target::Fifo:
        // received_ has no lock; joining makes it complete and readable here, and leaves the
        // destructor nothing to join.
        if (reader_.joinable())
            reader_.join();
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        EXPECT_EQ(received_, expected) << "what the pipe's reader got";
        break;
    case Target::Device:
        EXPECT_TRUE(S_ISCHR(status.st_mode));
        EXPECT_EQ(status.st_rdev, makedev(1, 3));
        break;
    case Target::Directory:
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(FilesIn(name), std::vector<std::string>{});
        break;
    case Target::ReadOnlyFile:
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0444u);
        EXPECT_EQ(Read(name), OldContent);
        break;
    case Target::LinkLoop:
        EXPECT_TRUE(S_ISLNK(status.st_mode));
        EXPECT_TRUE(S_ISLNK(Status(path_ + "/schleife.csv").st_mode));
        names.push_back("schleife.csv");
        break;
    }
    if (target == Target::NewName && !written)
        names = {"andere"};
    std::sort(names.begin(), names.end());
    // No temporary file left, here or in the other folder.
    EXPECT_EQ(FilesIn(path_), names);
    EXPECT_EQ(FilesIn(path_ + "/andere"), others);
}

}  // namespace beugung::test
