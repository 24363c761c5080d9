// The window "Aufgaben" under a real X server: the built-in worksheet
// worked through from the first task to the last with real keys and clicks,
// the measurements made at the main window as a pupil makes them and the
// values read off "Messkurve"; a wrong answer answered by a hint, the right
// one accepted; "Neu beginnen" asks first.
#include "CurveWindow.h"
#include "Unit1Desktop.h"
#include "WorksheetWindow.h"
#include "../TraceChecks.h"
#include "X11Input.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using beugung::worksheet::Outcome;

class WorksheetRealInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1Desktop>(true);
        curves = std::make_unique<beugung::CurveWindow>(*form);
        sheet = std::make_unique<beugung::WorksheetWindow>(*form, *curves);
        ShowMainWindow(*form);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Contains(form->Trace, "FormActivate"); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->isActiveWindow() && form->windowHandle()->isExposed(); }, 10000));
        ClickOn(form->Button6);  // "Zur Simulation"
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Panel7->isVisible(); }, 5000));
    }
    void TearDown() override
    {
        sheet.reset();
        curves.reset();
        form.reset();
    }

    void Key(const QString& keys)
    {
        XDoTool({"key", keys});
    }
    // Back to the main window: its left edge stays uncovered.
    void ToMainWindow()
    {
        ClickAt(form->mapToGlobal(QPoint(4, 300)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->isActiveWindow(); }, 5000));
    }
    void FocusOn(QWidget* control)
    {
        for (int i = 0; i < 25 && !control->hasFocus(); ++i) {
            QWidget* before = QApplication::focusWidget();
            Key("Tab");
            (void)QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 2000);
        }
        ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
    }
    // `times` presses of `key` on the focused bar, till it stands at `to`.
    template <typename Bar>
    void Press(Bar* bar, const char* key, int times, int to)
    {
        XDoTool({"key", "--repeat", QString::number(times), "--delay", "15", key});
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->Position() == to; }, 60000))
            << key << " stopped at " << bar->Position();
    }
    // F4 on the main window, as from anywhere else the pupil comes.
    void ToWorksheet()
    {
        if (!form->isActiveWindow()) {
            ASSERT_NO_FATAL_FAILURE(ToMainWindow());
        }
        XDoTool({"key", "F4"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isActiveWindow(); }, 5000))
            << "F4 opened no window; visible " << sheet->isVisible() << ", active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
    }
    // Types `answer` into the emptied field and presses Return.
    beugung::worksheet::Outcome Answer(const QString& answer)
    {
        const int checks = Verdicts();
        sheet->Answer->setFocus();
        Key("ctrl+a");
        XDoTool({"type", "--delay", "20", answer});
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->Answer->text() == answer; }, 5000)) << answer.toStdString();
        Key("Return");
        EXPECT_TRUE(QTest::qWaitFor([&] { return Verdicts() > checks; }, 10000));
        return Current().verdict ? Current().verdict->outcome : Outcome::NotYet;
    }
    beugung::worksheet::Outcome Choose(int number)
    {
        const int checks = Verdicts();
        Key(QStringLiteral("alt+%1").arg(number));
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->Choices.at(number - 1)->isChecked(); }, 5000));
        Key("alt+p");
        EXPECT_TRUE(QTest::qWaitFor([&] { return Verdicts() > checks; }, 5000));
        return Current().verdict ? Current().verdict->outcome : Outcome::NotYet;
    }
    void NextTask(const char* id)
    {
        Key("alt+w");
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->Run().CurrentTask().id == id; }, 5000)) << id;
    }
    const beugung::worksheet::TaskProgress& Current() const { return sheet->Run().Progress(sheet->Run().Current()); }
    // Checks so far, right or not: each one renews a verdict.
    int Verdicts() const
    {
        int n = 0;
        for (std::size_t i = 0; i < sheet->Run().Sheet().tasks.size(); ++i)
            n += sheet->Run().Progress(i).tries + (sheet->Run().Progress(i).solved ? 1 : 0);
        return n + rightAgain;
    }
    // The value of the "Maximum: …" line of "Messkurve", as a pupil reads it.
    QString MaximumShown(const QString& unit)
    {
        QString value;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto match = QRegularExpression(QStringLiteral("Maximum: (-?[0-9]+(,[0-9])?) ?(V|°)"))
                                       .match(curves->MaximumLabel->text());
                value = match.captured(1) + (match.captured(3) == "V" ? " V" : "°");
                return match.hasMatch() && match.captured(3) == unit;
            },
            5000))
            << curves->MaximumLabel->text().toStdString();
        return value;
    }

    std::unique_ptr<TForm1Desktop> form;
    std::unique_ptr<beugung::CurveWindow> curves;
    std::unique_ptr<beugung::WorksheetWindow> sheet;
    int rightAgain = 0;
};

TEST_F(WorksheetRealInput, TheBuiltInWorksheetFromTheFirstTaskToTheLast)
{
    ASSERT_NO_FATAL_FAILURE(ToWorksheet());
    EXPECT_EQ(sheet->Heading->text(), "Aufgabe 1 von 14: Messreihe über der Spannung");
    EXPECT_EQ(sheet->ProgressLabel->text(), "0 von 14 Aufgaben gelöst");
    // Nothing measured yet: "Prüfen" says what is missing, and the hint shows.
    Key("alt+p");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->HintLabel->isVisible(); }, 5000));
    EXPECT_TRUE(sheet->VerdictLabel->text().startsWith("Noch nicht: ")) << sheet->VerdictLabel->text().toStdString();
    EXPECT_EQ(sheet->HintLabel->text().toStdString(), "Hinweis: " + sheet->Run().CurrentTask().hint);

    // 1. The voltage series at 50.7 degrees, from 30 to 80 V with the arrow
    // keys; the task is ticked off without "Prüfen".
    ASSERT_NO_FATAL_FAILURE(ToMainWindow());
    ASSERT_NO_FATAL_FAILURE(FocusOn(form->ScrollBar2));
    ASSERT_NO_FATAL_FAILURE(Press(form->ScrollBar2, "Left", 24, 30));
    ASSERT_NO_FATAL_FAILURE(Press(form->ScrollBar2, "Right", 50, 80));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->Run().Progress(0).solved; }, 5000))
        << sheet->WorkLabel->text().toStdString();
    EXPECT_EQ(sheet->VerdictLabel->text(), "Richtig: deine Messreihe reicht von 30 V bis 80 V (51 Punkte).");

    // 2. The maximum: a wrong value first, answered by the hint.
    XDoTool({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->isActiveWindow(); }, 5000));
    const QString peak = MaximumShown("V");
    EXPECT_EQ(peak, "54 V");
    ASSERT_NO_FATAL_FAILURE(ToWorksheet());
    ASSERT_NO_FATAL_FAILURE(NextTask("maximum"));
    EXPECT_FALSE(sheet->HintLabel->isVisible());
    EXPECT_EQ(Answer("60 V"), Outcome::NotYet);
    EXPECT_EQ(sheet->VerdictLabel->text(), "Noch nicht: dein Wert ist um 11 % zu groß.");
    ASSERT_TRUE(sheet->HintLabel->isVisible());
    EXPECT_TRUE(sheet->HintLabel->text().startsWith("Hinweis: Im Fenster „Messkurve“"));
    EXPECT_EQ(Answer(peak), Outcome::Right);
    EXPECT_EQ(sheet->VerdictLabel->text(), "Richtig: das Maximum liegt bei 54 V.");
    EXPECT_FALSE(sheet->HintLabel->isVisible());

    // 3.-5. The two wavelengths, one in the wrong unit first, and their comparison.
    ASSERT_NO_FATAL_FAILURE(NextTask("wellenlaenge-spannung"));
    EXPECT_EQ(sheet->UnitLabel->text(), "pm");
    EXPECT_EQ(Answer("0,1669"), Outcome::Almost);
    EXPECT_EQ(sheet->VerdictLabel->text(), "Fast: prüfe die Einheit – gefragt ist pm.");
    EXPECT_EQ(Answer("0,1669 nm"), Outcome::Right);
    ASSERT_NO_FATAL_FAILURE(NextTask("wellenlaenge-gitter"));
    EXPECT_EQ(Answer("167,0"), Outcome::Right);
    EXPECT_EQ(sheet->VerdictLabel->text(), "Richtig: λ = d·sin β = 167,0 pm.");
    ASSERT_NO_FATAL_FAILURE(NextTask("vergleich"));
    EXPECT_EQ(Choose(2), Outcome::NotYet);
    EXPECT_TRUE(sheet->HintLabel->isVisible());
    EXPECT_EQ(Choose(1), Outcome::Right);

    // 6.-8. Detector series at 100, 150 and 200 V in steps of 1 degree
    // (Page Down / Page Up on a horizontal bar: less / more), down to 9.7 and
    // up again.
    double sum = 0;
    int detector = 507;
    int voltage = 80;
    for (const auto& [u, id] : {std::pair{100, "winkel-100"}, {150, "winkel-150"}, {200, "winkel-200"}}) {
        ASSERT_NO_FATAL_FAILURE(ToMainWindow());
        ASSERT_NO_FATAL_FAILURE(FocusOn(form->ScrollBar2));
        ASSERT_NO_FATAL_FAILURE(Press(form->ScrollBar2, "Right", u - voltage, u));
        voltage = u;
        ASSERT_NO_FATAL_FAILURE(FocusOn(form->ScrollBar1));
        const bool down = detector == 507;
        ASSERT_NO_FATAL_FAILURE(Press(form->ScrollBar1, down ? "Prior" : "Next", 41, down ? 97 : 507));
        detector = down ? 97 : 507;
        const QString angle = MaximumShown("°");
        ASSERT_NO_FATAL_FAILURE(ToWorksheet());
        ASSERT_NO_FATAL_FAILURE(NextTask(id));
        EXPECT_TRUE(sheet->WorkLabel->text().startsWith("Deine Messreihe: ")) << sheet->WorkLabel->text().toStdString();
        // Typed without its unit, the task's unit: "°" is no key of its own.
        EXPECT_EQ(Answer(QString(angle).remove("°")), Outcome::Right) << sheet->VerdictLabel->text().toStdString();
        const double beta = QString(angle).remove("°").replace(',', '.').toDouble();
        sum += std::sin(beta * M_PI / 180) * std::sqrt(double(u));
    }

    // 9. sin β·√U from the three angles read off.
    ASSERT_NO_FATAL_FAILURE(NextTask("sin-wurzel-u"));
    EXPECT_EQ(Answer(QString::number(sum / 3, 'f', 2).replace('.', ',')), Outcome::Right)
        << sheet->VerdictLabel->text().toStdString();

    // 10.-12. The space lattice: its voltage series at 50.7 degrees, from
    // 200 V down to 30 V, its maximum and why it lies where it does.
    ASSERT_NO_FATAL_FAILURE(NextTask("raumgitter-reihe"));
    ASSERT_NO_FATAL_FAILURE(ToMainWindow());
    ClickOn(form->RadioButton5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->RadioButton5->Checked(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(FocusOn(form->ScrollBar1));
    ASSERT_NO_FATAL_FAILURE(Press(form->ScrollBar1, "Next", 41, 507));
    ASSERT_NO_FATAL_FAILURE(FocusOn(form->ScrollBar2));
    ASSERT_NO_FATAL_FAILURE(Press(form->ScrollBar2, "Left", 170, 30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Current().solved; }, 5000)) << sheet->WorkLabel->text().toStdString();
    const QString spacePeak = MaximumShown("V");
    ASSERT_NO_FATAL_FAILURE(ToWorksheet());
    ASSERT_NO_FATAL_FAILURE(NextTask("raumgitter-maximum"));
    EXPECT_EQ(Answer(spacePeak), Outcome::Right) << sheet->VerdictLabel->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(NextTask("raumgitter-deutung"));
    EXPECT_EQ(Choose(2), Outcome::Right);

    // 13.-14. The map of the surface grating, shown in "Messkurve".
    ASSERT_NO_FATAL_FAILURE(NextTask("karte"));
    ASSERT_NO_FATAL_FAILURE(ToMainWindow());
    ClickOn(form->RadioButton4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->RadioButton4->Checked(); }, 5000));
    XDoTool({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->isActiveWindow(); }, 5000));
    Key("alt+k");
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->MapButton->isChecked(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Current().solved; }, 5000)) << sheet->WorkLabel->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(ToWorksheet());
    EXPECT_EQ(sheet->VerdictLabel->text(), "Richtig: die Karte ist zu sehen.");
    ASSERT_NO_FATAL_FAILURE(NextTask("karte-deutung"));
    EXPECT_EQ(Choose(1), Outcome::Right);

    EXPECT_EQ(sheet->Run().Solved(), 14);
    EXPECT_EQ(sheet->ProgressLabel->text(), "14 von 14 Aufgaben gelöst");
    EXPECT_FALSE(sheet->NextButton->isEnabled());
    // The longest choices wrap within the window, which stays on the screen.
    EXPECT_LE(sheet->frameGeometry().right(), QGuiApplication::primaryScreen()->availableGeometry().right());
    EXPECT_EQ(Count(form->Trace, "FormActivate"), 1);

    // "Neu beginnen" asks; "Abbrechen" keeps every answer.
    auto asked = std::make_shared<QString>();
    AnswerWithKeys("Escape", asked);
    Key("alt+n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked->isEmpty(); }, 5000));
    EXPECT_EQ(*asked, "Alle Antworten dieses Arbeitsblatts löschen und neu beginnen?");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_EQ(sheet->Run().Solved(), 14);
    // Confirmed, it begins again at the first task.
    asked->clear();
    AnswerWithKeys("alt+n", asked);
    Key("alt+n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->Run().Solved() == 0; }, 5000));
    EXPECT_EQ(sheet->Run().Current(), 0u);
    EXPECT_EQ(sheet->ProgressLabel->text(), "0 von 14 Aufgaben gelöst");
}

}  // namespace
