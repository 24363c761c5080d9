// The recovery journal in the desktop program: a program with 20 recorded
// points is killed (SIGKILL) or ended (SIGTERM); the next start asks
// "Messreihen vom … wiederherstellen?" and "Wiederherstellen" brings the
// very table and CSV back. The program runs as a child of the test, this
// test program itself started once more (RecoveryChild below), so that the
// kill is a real one.
#include "AnswerDialog.h"

#include "CurveWindow.h"
#include "FileJournal.h"
#include "Recovery.h"
#include "Unit1Desktop.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace beugung {
namespace {

constexpr const char* ChildFolder = "BEUGUNG_RECOVERY_CHILD";
constexpr const char* BeginMark = "--- Anfang ---\n";
constexpr const char* EndMark = "--- Ende ---\n";

// The program as main.cpp makes it, around a shown and activated window.
struct Program {
    explicit Program(const std::string& folder)
    {
        form = std::make_unique<TForm1Desktop>();
        form->resize(1100, 800);
        curves = std::make_unique<CurveWindow>(*form);
        recovery = std::make_unique<Recovery>(*curves, folder);
        recovery->EndCleanlyFromOutside();
        form->show();
        form->activateWindow();
    }
    ~Program()
    {
        recovery.reset();
        curves.reset();
        form.reset();
    }

    // The CSV and the table as the window shows it.
    std::string Shown() const
    {
        curves->TableButton->setChecked(true);
        std::string text = curves->Session().Csv(true);
        const QAbstractItemModel* model = curves->Table->model();
        for (int row = 0; row < model->rowCount(); ++row)
            text += model->data(model->index(row, 0)).toString().toStdString() + '\t' +
                    model->data(model->index(row, 1)).toString().toStdString() + '\n';
        return text;
    }

    std::unique_ptr<TForm1Desktop> form;
    std::unique_ptr<CurveWindow> curves;
    std::unique_ptr<Recovery> recovery;
};

// Run by the tests below as the program to kill, and only by them:
// records 20 points, tells what it shows on its output and waits for its
// end.
TEST(RecoveryChild, DISABLED_RecordsUntilEnded)
{
    const QByteArray folder = qgetenv(ChildFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by the recovery tests as their child";
    Program program(folder.toStdString());
    ASSERT_TRUE(QTest::qWaitForWindowActive(program.form.get()));
    // The start's reading and 19 steps of the detector bar.
    for (int step = 1; step < 20; ++step)
        program.form->ScrollBar1->SetPosition(program.form->ScrollBar1->Position() + 3);
    ASSERT_EQ(program.curves->Recorder().PointCount(), 20u);
    const std::string shown = BeginMark + program.Shown() + EndMark;
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
    EXPECT_EQ(QApplication::exec(), 0);
}

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("Messreihen")).toStdString();
    }

    // Starts the child, returns what it showed, and ends it with `signal`.
    std::string RecordAndEnd(int signal, int* exitCode = nullptr)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildFolder), QString::fromStdString(folder));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RecoveryChild.*"), QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_brief=1")});
        EXPECT_TRUE(child.waitForStarted(30000));
        std::string shown;
        while (shown.find(EndMark) == std::string::npos && child.state() == QProcess::Running)
            if (child.waitForReadyRead(60000))
                shown += child.readAllStandardOutput().toStdString();
        const std::size_t end = shown.find(EndMark);
        [&] { ASSERT_NE(end, std::string::npos) << "the child failed: " << shown; }();
        shown.resize(std::min(end, shown.size()));
        ::kill(static_cast<pid_t>(child.processId()), signal);
        EXPECT_TRUE(child.waitForFinished(60000));
        if (exitCode)
            *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        // What gtest wrote before the CSV's head.
        const std::size_t head = shown.find(BeginMark);
        return head == std::string::npos ? std::string() : shown.substr(head + std::strlen(BeginMark));
    }

    QTemporaryDir dir;
    std::string folder;
};

TEST_F(RecoveryTest, KillNineThenRestoreBringsAllTwentyBack)
{
    int exitCode = 0;
    const std::string before = RecordAndEnd(SIGKILL, &exitCode);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(exitCode, -1);
    Program next(folder);
    ASSERT_TRUE(QTest::qWaitForWindowActive(next.form.get()));
    auto asked = std::make_shared<QString>();
    AnswerNextQuestion(QStringLiteral("Wiederherstellen"), asked);
    next.recovery->Offer(next.form.get());
    EXPECT_TRUE(asked->startsWith(QStringLiteral("Messreihen vom "))) << asked->toStdString();
    EXPECT_TRUE(asked->endsWith(QStringLiteral(" Uhr wiederherstellen?")));
    EXPECT_EQ(next.curves->Recorder().PointCount(), 20u);
    EXPECT_EQ(next.Shown(), before);
    EXPECT_TRUE(next.curves->Unsaved());
    // The old journal is gone, its series in this program's own.
    EXPECT_TRUE(journal::FindOrphans(folder).empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// SIGTERM (a session's end, kill), SIGHUP (the terminal gone), SIGINT
// (Ctrl+C): the program ends cleanly, without a question, the journal kept.
TEST_F(RecoveryTest, EndingSignalsEndCleanlyAndKeepTheJournal)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        int exitCode = -1;
        const std::string before = RecordAndEnd(signal, &exitCode);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(exitCode, 0);
        Program next(folder);
        ASSERT_TRUE(QTest::qWaitForWindowActive(next.form.get()));
        AnswerNextQuestion(QStringLiteral("Wiederherstellen"));
        next.recovery->Offer(next.form.get());
        EXPECT_EQ(next.Shown(), before);
        // This program's ordinary end removes its journal: a clean folder
        // for the next signal.
    }
}

TEST_F(RecoveryTest, DiscardedIsNeverOfferedAgainAndDamagedIsRefused)
{
    RecordAndEnd(SIGKILL);
    {
        Program next(folder);
        ASSERT_TRUE(QTest::qWaitForWindowActive(next.form.get()));
        AnswerNextQuestion(QStringLiteral("Verwerfen"));
        next.recovery->Offer(next.form.get());
        EXPECT_EQ(next.curves->Recorder().PointCount(), 1u);  // its own start
    }
    EXPECT_TRUE(journal::FindOrphans(folder).empty());

    RecordAndEnd(SIGKILL);
    std::vector<journal::Orphan> orphans = journal::FindOrphans(folder);
    ASSERT_EQ(orphans.size(), 1u);
    const std::string path = orphans[0].Path();
    orphans.clear();
    {
        std::FILE* file = std::fopen(path.c_str(), "r+");
        ASSERT_NE(file, nullptr);
        std::fseek(file, 60, SEEK_SET);
        std::fputc('#', file);
        std::fclose(file);
    }
    Program next(folder);
    ASSERT_TRUE(QTest::qWaitForWindowActive(next.form.get()));
    auto asked = std::make_shared<QString>();
    AnswerNextQuestion(QStringLiteral("OK"), asked);
    next.recovery->Offer(next.form.get());
    EXPECT_EQ(asked->toStdString(), journal::Refusal(journal::Contents::State::Damaged));
    EXPECT_EQ(next.curves->Recorder().PointCount(), 1u);
    // Set aside, never offered again.
    EXPECT_TRUE(journal::FindOrphans(folder).empty());
}

}  // namespace
}  // namespace beugung
