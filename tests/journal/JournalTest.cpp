// The recovery journal without a toolkit: what it writes, that replaying it
// gives the very series that were recorded, and that a journal is read whole
// or not at all. Its files: one per program, held while it runs, offered
// once its program is gone, also after kill -9.
#include "FileJournal.h"
#include "Journal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace beugung::journal {
namespace {

ApparatusSetting At(int voltage, int incidence, int detector, bool surfaceOnly = true)
{
    return {voltage, incidence, detector, surfaceOnly};
}

// A journal in memory that records how it was written.
class MemoryStore final : public Store {
public:
    bool Write(std::string_view lines, bool fresh) override
    {
        if (failing)
            return false;
        if (fresh)
            text.clear();
        text += lines;
        writes.push_back(fresh);
        return true;
    }
    void Remove() override
    {
        text.clear();
        ++removals;
    }
    std::string text;
    std::vector<bool> writes;
    int removals = 0;
    bool failing = false;
};

// Everything a file or a screen shows of the series, and what Undo would
// bring back.
std::string Everything(CurveSession& session)
{
    std::string all = session.Csv(true) + session.Csv(false) + session.CountText();
    for (const CurveTableRow& row : session.TableRows())
        all += row.value + '\t' + row.intensity + '\n';
    all += session.CanUndo() ? "undo\n" : "no undo\n";
    if (session.Undo())
        all += session.Csv(false);
    return all;
}

// A session whose changes the writer journals into the store.
struct Journaled {
    MemoryStore store;
    Writer writer{store, 1800000000};
    CurveSession session;
    Journaled() { session.SetListener(&writer); }
};

// A pupil's afternoon: two axes, a computed curve, "Löschen", undo, and
// intensities a decimal text would round.
void Afternoon(CurveSession& session)
{
    for (int detector = 300; detector <= 340; detector += 5)
        session.Record(At(54, 0, detector), 1.0 / 3.0 + detector * 1e-17);
    for (int voltage = 55; voltage <= 60; ++voltage)
        session.Record(At(voltage, 0, 340, false), std::nextafter(9.392, 10.0) * voltage);
    session.Finish(SettingKind::Voltage, At(55, 0, 340, false),
                   {{55, 0.1, 0.2}, {56, std::numeric_limits<double>::denorm_min(), -0.0}, {57, 1e300, 3.5}});
    session.Clear();
    session.Record(At(54, 10, 507), 2.5);
    session.Record(At(54, 10, 512), 2.75);
    session.Undo();
    session.Record(At(54, 10, 517), 2.875);
    session.Clear();
    session.Record(At(80, 10, 517), 0.125);
}

TEST(JournalTest, ReplayGivesTheSeriesRecorded)
{
    Journaled journaled;
    MemoryStore& store = journaled.store;
    CurveSession& recorded = journaled.session;
    Afternoon(recorded);

    const Contents contents = Read(store.text);
    ASSERT_EQ(contents.state, Contents::State::Fine);
    EXPECT_EQ(contents.startedAt, 1800000000);
    CurveSession replayed;
    Replay(contents.entries, replayed);
    EXPECT_TRUE(WorthOffering(replayed));
    EXPECT_EQ(replayed.Unsaved(), recorded.Unsaved());
    EXPECT_EQ(Everything(replayed), Everything(recorded));
    // Each change was one line appended, after the first, which wrote the
    // head too.
    EXPECT_EQ(store.writes.front(), true);
    EXPECT_EQ(std::count(store.writes.begin(), store.writes.end(), true), 1);
}

TEST(JournalTest, SavingRemovesItAndTheNextChangeWritesItWhole)
{
    MemoryStore store;
    Writer writer(store, 1800000000);
    CurveSession session;
    session.SetListener(&writer);
    session.Record(At(54, 0, 500), 1);
    session.Record(At(54, 0, 505), 2);
    session.MarkSaved();
    EXPECT_EQ(store.removals, 1);
    EXPECT_TRUE(store.text.empty());
    session.Record(At(54, 0, 510), 3);
    EXPECT_TRUE(store.writes.back());
    CurveSession replayed;
    Replay(Read(store.text).entries, replayed);
    EXPECT_EQ(replayed.Csv(false), session.Csv(false));

    // A failed write: the next change writes the whole journal again.
    store.failing = true;
    session.Record(At(54, 0, 515), 4);
    EXPECT_FALSE(writer.Stored());
    store.failing = false;
    session.Record(At(54, 0, 520), 5);
    EXPECT_TRUE(writer.Stored());
    EXPECT_TRUE(store.writes.back());
    CurveSession again;
    Replay(Read(store.text).entries, again);
    EXPECT_EQ(again.Csv(false), session.Csv(false));

    // Discarded on purpose: gone, and nothing more is written.
    writer.Discard();
    session.Record(At(54, 0, 525), 6);
    EXPECT_TRUE(store.text.empty());
}

TEST(JournalTest, ALineCutShortIsLeftOutAnyOtherFaultRefusesTheWhole)
{
    Journaled journaled;
    Afternoon(journaled.session);
    const std::string text = journaled.store.text;
    const std::size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
    const std::size_t entries = Read(text).entries.size();

    // Cut anywhere in the last line: the entries before it, all of them.
    for (std::size_t end = lastLine; end < text.size(); ++end) {
        const Contents cut = Read(std::string_view(text).substr(0, end));
        ASSERT_EQ(cut.state, Contents::State::Fine) << end;
        EXPECT_EQ(cut.entries.size(), entries - 1);
    }
    // Any byte changed before the last line ends: refused whole, never
    // replayed around the hole.
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        std::string damaged = text;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x04);
        const Contents read = Read(damaged);
        ASSERT_NE(read.state, Contents::State::Fine) << at << ": " << damaged.substr(at, 20);
        EXPECT_TRUE(read.entries.empty());
    }
}

TEST(JournalTest, WhatIsRefused)
{
    // A line closed by its CRC, as a later version or a damaged file might
    // hold it.
    const auto line = [](const std::string& words) {
        char crc[12];
        std::snprintf(crc, sizeof crc, " *%08x\n", Crc32(words));
        return words + crc;
    };
    const std::string head = line("Elektronenbeugung-Messreihen 1 1800000000");
    const struct {
        std::string text;
        Contents::State state;
    } cases[] = {
        {"", Contents::State::Fine},
        {"Elektronenbeugung-Messreihen 1 18", Contents::State::Fine},  // cut in the head
        {head, Contents::State::Fine},
        {line("Elektronenbeugung-Messreihen 2 1800000000") + line("X new kind"), Contents::State::Newer},
        {line("Other-Program 1 1800000000"), Contents::State::Damaged},
        {"Elektronenbeugung-Messreihen 1 1800000000\n", Contents::State::Damaged},  // no CRC
        {head + line("R 54 0 507 1 4022c8b439581062"), Contents::State::Fine},
        {head + line("R 54 0 507 1 4022c8b439581062 extra"), Contents::State::Damaged},
        {head + line("R 54 0 507 2 4022c8b439581062"), Contents::State::Damaged},
        {head + line("R 5400 0 507 1 4022c8b439581062"), Contents::State::Damaged},  // beyond the bar
        {head + line("R 54 0 507 1 4022c8b43958106"), Contents::State::Damaged},
        {head + line("R 54 0 507 1 4022c8b439581062") + "R 54 0 5", Contents::State::Fine},
        {head + line("K 1 54 0 507 1 2 54 4022c8b439581062 0000000000000000"), Contents::State::Damaged},
        {head + line("Q"), Contents::State::Damaged},
    };
    for (const auto& c : cases) {
        const Contents read = Read(c.text);
        EXPECT_EQ(read.state, c.state) << c.text;
        if (read.state != Contents::State::Fine) {
            EXPECT_TRUE(read.entries.empty());
        }
    }
    EXPECT_EQ(Refusal(Contents::State::Newer),
              "Die gesicherten Messreihen stammen aus einer neueren Version des Programms und lassen sich hier nicht "
              "wiederherstellen.");
    EXPECT_EQ(Refusal(Contents::State::Damaged),
              "Die gesicherten Messreihen sind besch\u00E4digt und lassen sich nicht wiederherstellen.");
}

TEST(JournalTest, QuestionNamesTheLocalTime)
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    EXPECT_EQ(Question(1800000000), "Messreihen vom 15.01.2027, 09:00 Uhr wiederherstellen?");
    unsetenv("TZ");
    tzset();
}

TEST(JournalTest, OnlyMoreThanTheStartReadingIsWorthOffering)
{
    CurveSession session;
    EXPECT_FALSE(WorthOffering(session));
    session.Record(At(54, 0, 507), 1);
    EXPECT_FALSE(WorthOffering(session));
    session.Clear();
    EXPECT_TRUE(WorthOffering(session));  // "Rückgängig" would bring it back
}

class FileJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/beugung-journal-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = std::string(pattern) + "/Messreihen";
    }
    void TearDown() override { std::filesystem::remove_all(std::filesystem::path(folder).parent_path()); }

    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
};

TEST_F(FileJournalTest, EachProgramHoldsItsOwnAndLeavesItWhenGone)
{
    std::string firstPath;
    {
        FileJournal first(folder);
        FileJournal second(folder);
        Writer one(first, 1800000000);
        Writer two(second, 1800000001);
        CurveSession a, b;
        a.SetListener(&one);
        b.SetListener(&two);
        a.Record(At(54, 0, 500), 1);
        a.Record(At(54, 0, 505), 2);
        b.Record(At(60, 0, 500), 3);
        ASSERT_FALSE(first.Path().empty());
        ASSERT_NE(first.Path(), second.Path());
        EXPECT_EQ(Contents(first.Path()), one.Text());
        EXPECT_EQ(Contents(second.Path()), two.Text());
        // Both held: nothing to offer while they run.
        EXPECT_TRUE(FindOrphans(folder).empty());
        firstPath = first.Path();
        b.MarkSaved();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    }
    // Ended without removing it (as a crash would): offered, and once.
    std::vector<Orphan> orphans = FindOrphans(folder);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].Path(), firstPath);
    EXPECT_TRUE(FindOrphans(folder).empty()) << "held while this program decides";
    orphans[0].SetAside();
    EXPECT_TRUE(FindOrphans(folder).empty());
    EXPECT_FALSE(std::filesystem::exists(firstPath));
}

// A child program records 20 points, tells the CSV of its series and is
// killed with SIGKILL: its journal gives the same CSV.
TEST_F(FileJournalTest, KillNineLosesNothing)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipe[0]);
        FileJournal file(folder);
        Writer writer(file, 1800000000);
        CurveSession session;
        session.SetListener(&writer);
        for (int i = 0; i < 20; ++i)
            session.Record(At(54 + i % 3, 0, 300 + 7 * i), std::sqrt(2.0) * i);
        const std::string csv = session.Csv(true) + '\0';
        [[maybe_unused]] const ssize_t written = write(pipe[1], csv.data(), csv.size());
        for (;;)
            pause();
    }
    close(pipe[1]);
    std::string told;
    char buffer[4096];
    while (told.empty() || told.back() != '\0') {
        const ssize_t got = read(pipe[0], buffer, sizeof buffer);
        ASSERT_GT(got, 0);
        told.append(buffer, static_cast<std::size_t>(got));
    }
    told.pop_back();
    close(pipe[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<Orphan> orphans = FindOrphans(folder);
    ASSERT_EQ(orphans.size(), 1u);
    const journal::Contents contents = Read(orphans[0].Text());
    ASSERT_EQ(contents.state, Contents::State::Fine);
    CurveSession restored;
    Replay(contents.entries, restored);
    EXPECT_EQ(restored.Recorder().PointCount(), 20u);
    EXPECT_EQ(restored.Csv(true), told);
    orphans[0].Remove();
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace beugung::journal
