// Saving from the curve window where the target could stop it: a named pipe
// nobody reads is refused at once, and the hidden temporaries an interrupted
// save left in a folder go with the next save there.
#include "CurveWindow.h"
#include "OutputTargets.h"
#include "SafeFile.h"
#include "WindowFixture.h"

#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <mutex>
#include <thread>

namespace beugung {
namespace {

class SavePathsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        curves = std::make_unique<CurveWindow>(*form);
        for (int step = 0; step < 2; ++step)
            form->ScrollBar1->SetPosition(form->ScrollBar1->Position() + 3);
        ASSERT_TRUE(curves->Unsaved());
    }
    void TearDown() override { curves.reset(); }

    std::unique_ptr<CurveWindow> curves;
};

TEST_F(SavePathsTest, APipeNobodyReadsIsRefusedAtOnce)
{
    test::TargetFolder folder;
    const std::string pipe = folder.path() + "/leser";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Should the window wait for a reader after all, one comes after ten
    // seconds, so that the test fails rather than hangs.
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    std::thread rescue([&] {
        std::unique_lock lock(mutex);
        if (changed.wait_for(lock, std::chrono::seconds(10), [&] { return returned; }))
            return;
        const int reader = open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[4096];
        while (read(reader, buffer, sizeof buffer) > 0) {
        }
        close(reader);
    });
    const QString failure = curves->SaveTo(QString::fromStdString(pipe), CurveFileFormat::CsvGerman);
    {
        std::lock_guard lock(mutex);
        returned = true;
    }
    changed.notify_all();
    rescue.join();
    EXPECT_EQ(failure.toStdString(), files::SafeFile::NoReaderText);
    EXPECT_TRUE(curves->Unsaved());
    // The window answers as before: the next reading is recorded at once.
    const std::size_t points = curves->Recorder().PointCount();
    form->ScrollBar1->SetPosition(form->ScrollBar1->Position() + 3);
    EXPECT_EQ(curves->Recorder().PointCount(), points + 1);
}

TEST_F(SavePathsTest, TemporariesAnInterruptedSaveLeftGoWithTheNextSaveThere)
{
    test::TargetFolder folder;
    const auto make = [&](const char* name, std::time_t modified) {
        const std::string path = folder.path() + "/" + name;
        std::ofstream(path) << "halb";
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    };
    const std::time_t now = std::time(nullptr);
    make(".beugung-Ab12Cd", now - 3600);          // left by an interrupted run
    make(".beugung-later1", now + 3600);          // newer than this run: another program's
    const std::string held = make(".beugung-held12", now - 3600);
    make(".beugung-longer-name", now - 3600);     // not of the program's naming
    make(".andere-Ab12Cd", now - 3600);
    // A save in progress elsewhere holds its temporary.
    const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

    const std::string target = folder.path() + "/kurve.csv";
    EXPECT_TRUE(curves->SaveTo(QString::fromStdString(target), CurveFileFormat::CsvGerman).isEmpty());
    close(holder);
    EXPECT_EQ(test::FilesIn(folder.path()),
              (std::vector<std::string>{".andere-Ab12Cd", ".beugung-held12", ".beugung-later1", ".beugung-longer-name",
                                        "andere", "kurve.csv"}));
    std::ifstream saved(target);
    std::string head;
    std::getline(saved, head);
    // The German file opens with its byte-order mark.
    EXPECT_EQ(head.rfind("\xEF\xBB\xBFReihe;", 0), 0u) << head;
}

}  // namespace
}  // namespace beugung
