#include "OutputFile.h"

#include "Problem.h"
#include "Signals.h"

#include <unistd.h>

#include <cerrno>

namespace beugung::cli {

namespace {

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

void WriteStandardOutput(std::string_view data, const std::atomic<bool>* stop)
{
    if (const int error = files::WriteAll(STDOUT_FILENO, data, stop)) {
        if (error == EPIPE)
            EndAsClosedPipe();
        CannotWrite({}, {}, error);
    }
    // A file system that reports errors late (NFS, a full disk behind a
    // write cache) does so at the latest here; a terminal, pipe or
    // /dev/null has nothing to flush (EINVAL), which is no error.
    if (fsync(STDOUT_FILENO) != 0 && errno != EINVAL && errno != EROFS && errno != EBADF)
        CannotWrite({}, {}, errno);
    if (close(STDOUT_FILENO) != 0 && errno != EINTR)
        CannotWrite({}, {}, errno);
}

OutputFile::OutputFile(std::string path, std::string option, const std::atomic<bool>* stop)
    : path_(std::move(path)), option_(std::move(option))
{
    if (const int error = file_.Open(path_, stop))
        Fail(error);
}

void OutputFile::Fail(int error)
{
    if (error == EPIPE && file_.direct())
        EndAsClosedPipe();  // a named pipe whose reader went away
    CannotWrite(option_, path_, error);
}

void OutputFile::Write(std::string_view data, const std::atomic<bool>* stop)
{
    if (const int error = file_.Write(data, stop))
        Fail(error);
}

void OutputFile::Commit()
{
    if (const int error = file_.Commit())
        Fail(error);
}

}  // namespace beugung::cli
