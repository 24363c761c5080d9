// The report "Protokoll" of the window "Aufgaben" as the teacher receives
// it: the PDF turned into text and pictures by poppler's pdftotext and
// pdftoppm, and the series as German CSV beside it.
#include "CurveWindow.h"
#include "Unit1Desktop.h"
#include "WorksheetWindow.h"
#include "TraceChecks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(WorksheetReport, TheProtokollHoldsTheNameEveryTaskItsVerdictAndTheDiagram)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftotext and pdftoppm missing (Debian package poppler-utils)";
    TForm1Desktop form;
    beugung::CurveWindow curves(form);
    beugung::WorksheetWindow sheet(form, curves);
    form.resize(1100, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    sheet.ShowWorksheetWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

    // The voltage series of the first task, as the bar's own steps make it.
    for (int voltage = 53; voltage >= 30; --voltage)
        form.ScrollBar2->SetPosition(voltage);
    for (int voltage = 31; voltage <= 80; ++voltage)
        form.ScrollBar2->SetPosition(voltage);
    ASSERT_TRUE(sheet.Run().Progress(0).solved) << sheet.WorkLabel->text().toStdString();
    sheet.NextButton->click();
    sheet.Answer->setText(QStringLiteral("60"));
    sheet.CheckButton->click();
    ASSERT_TRUE(sheet.HintLabel->isVisible());
    sheet.Answer->setText(QStringLiteral("54"));
    sheet.CheckButton->click();
    sheet.NextButton->click();
    sheet.Answer->setText(QStringLiteral("0,167"));
    sheet.CheckButton->click();

    // "Messkurve" shows the voltage series by now, as long before any click
    // on "Protokoll …".
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.MaximumLabel->text().startsWith("Maximum: 54 V"); }, 5000))
        << curves.MaximumLabel->text().toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("BEUGUNG_KEEP_REPORT"));
    if (!dir.autoRemove())
        std::printf("report kept in %s\n", dir.path().toUtf8().constData());
    const QString pdf = dir.filePath(QStringLiteral("protokoll.pdf"));
    // A name long enough to wrap nothing, and a class.
    const beugung::worksheet::ReportAuthor author{"Erika Mustermann", "Q1 Physik", "04.01.2027"};
    ASSERT_EQ(sheet.SaveReport(pdf, author), QString());

    // The series beside it, as German spreadsheets open it.
    QFile csv(dir.filePath(QStringLiteral("protokoll.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("\xEF\xBB\xBFReihe;Achse;"));

    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const char* expected :
         {"Protokoll: Elektronenbeugung am Nickel-Kristall", "Name: Erika Mustermann", "Klasse: Q1 Physik",
          "Datum: 04.01.2027", "2 von 14 Aufgaben gel\u00F6st",
          "Richtig: deine Messreihe reicht von 30 V bis 80 V (51 Punkte).", "Antwort: 54 V",
          "Richtig: das Maximum liegt bei 54 V.", "Antwort: 0,167 pm", "Fast: pr\u00FCfe die Einheit \u2013 gefragt ist pm.",
          "Aufgabe 14: Die Karte deuten", "nicht bearbeitet",
          // The diagram's page: its axis and the maximum line of "Messkurve".
          "Beschleunigungsspannung", "Maximum: 54 V"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    for (int task = 1; task <= 14; ++task)
        EXPECT_TRUE(text.contains(QStringLiteral("Aufgabe %1").arg(task))) << task;

    // One to three A4 pages; at 40 dpi an A4 page is 331 x 468 pixels, and
    // its outer 5 mm (8 pixels) stay white: no text runs off the page.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf,
                                         dir.filePath(QStringLiteral("seite"))});
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("seite*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(pages.size(), 1);
    EXPECT_LE(pages.size(), 3);
    for (const QString& name : pages) {
        const QImage page(dir.filePath(name));
        ASSERT_EQ(page.size(), QSize(331, 468)) << name.toStdString();
        int inked = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const bool edge = x < 8 || y < 8 || x >= page.width() - 8 || y >= page.height() - 8;
                if (edge)
                    EXPECT_EQ(qGray(page.pixel(x, y)), 255) << name.toStdString() << " at " << x << "," << y;
                else
                    inked += qGray(page.pixel(x, y)) < 128;
                if (edge && qGray(page.pixel(x, y)) != 255)
                    return;  // one report of the first dark pixel is enough
            }
        EXPECT_GT(inked, 200) << name.toStdString() << " is empty";
    }
}

}  // namespace

namespace {

// A teacher's sheet from docs/ replaces the built-in one; a sheet with an
// error is refused with one German line naming its place, and the sheet
// shown, with the pupil's answers, stays.
TEST(WorksheetFiles, ATeachersSheetLoadsAndABadOneChangesNothing)
{
    TForm1Desktop form;
    beugung::CurveWindow curves(form);
    beugung::WorksheetWindow sheet(form, curves);
    sheet.ShowWorksheetWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(sheet.SheetTitle->text(), "Elektronenbeugung am Nickel-Kristall");

    ASSERT_EQ(sheet.OpenFile(QStringLiteral(BEUGUNG_DOCS_DIR "/aufgaben-raumgitter.json")), QString());
    EXPECT_EQ(sheet.SheetTitle->text(), "Schräger Einfall");
    EXPECT_EQ(sheet.Heading->text(), "Aufgabe 1 von 5");
    EXPECT_EQ(sheet.ProgressLabel->text(), "0 von 5 Aufgaben gelöst");
    sheet.NextButton->click();
    EXPECT_EQ(sheet.UnitLabel->text(), "V");
    sheet.Answer->setText(QStringLiteral("99 V"));
    sheet.CheckButton->click();
    EXPECT_TRUE(sheet.VerdictLabel->text().startsWith("Noch nicht: ")) << sheet.VerdictLabel->text().toStdString();
    // Where a screen reader is after "Prüfen": the verdict and the hint.
    EXPECT_EQ(sheet.Answer->accessibleDescription(), sheet.VerdictLabel->text() + " " + sheet.HintLabel->text());
    EXPECT_TRUE(sheet.HintLabel->text().startsWith("Hinweis: "));

    // The main window's zoom for the projector reaches this window too, and
    // "Messkurve" beside it still follows.
    const int type = sheet.TaskText->fontInfo().pixelSize();
    const int curveType = curves.fontInfo().pixelSize();
    form.SetZoom(2.0);
    EXPECT_EQ(sheet.TaskText->fontInfo().pixelSize(), 2 * type);
    EXPECT_EQ(curves.fontInfo().pixelSize(), 2 * curveType);
    EXPECT_TRUE(sheet.Heading->font().bold());
    form.ZoomReset();
    EXPECT_EQ(sheet.TaskText->fontInfo().pixelSize(), type);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile bad(dir.filePath(QStringLiteral("blatt.json")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\n  \"titel\": \"Fehler\",\n  \"aufgaben\": [\n    {\"text\": \"t\", \"wert\": {\"groesse\": \"wellenlaenge\",\n"
              "      \"spannung\": 700}}\n  ]\n}\n");
    bad.close();
    EXPECT_EQ(sheet.OpenFile(bad.fileName()),
              QStringLiteral("blatt.json, Zeile 5: \"spannung\" liegt zwischen 8 und 640 V in ganzen Zahlen."));
    EXPECT_EQ(sheet.SheetTitle->text(), "Schräger Einfall");
    EXPECT_EQ(sheet.Run().Current(), 1u);
    EXPECT_EQ(sheet.Run().Progress(1).tries, 1);
    EXPECT_FALSE(sheet.OpenFile(dir.filePath(QStringLiteral("fehlt.json"))).isEmpty());

    // Back to the built-in sheet and again to the teacher's: its answers
    // are still there while the program runs.
    ASSERT_EQ(sheet.OpenFile(QStringLiteral(BEUGUNG_DOCS_DIR "/aufgaben-spannung.json")), QString());
    ASSERT_EQ(sheet.OpenFile(QStringLiteral(BEUGUNG_DOCS_DIR "/aufgaben-raumgitter.json")), QString());
    EXPECT_EQ(sheet.Run().Current(), 1u);
    EXPECT_EQ(sheet.Answer->text(), "99 V");
    EXPECT_TRUE(sheet.VerdictLabel->text().startsWith("Noch nicht: "));
}

}  // namespace
