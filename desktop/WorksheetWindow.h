// The window "Aufgaben": a worksheet one task at a time beside the main
// window, as "Messkurve" opens. It shows the task's text, what the pupil has
// done towards it, an answer field with its unit, or the answers to choose
// from; "Prüfen" has the worksheet's checker (worksheet/) judge the answer
// against the model and the series "Messkurve" recorded. An action task is
// ticked off as soon as the apparatus shows it done.
//
// Like "Messkurve" it only watches the main window: it runs none of its
// handlers and changes none of its settings.
#pragma once

#include "Lab.h"
#include "Report.h"
#include "WorksheetRun.h"
#include "WorksheetShelf.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QVBoxLayout;
class TForm1Desktop;

namespace toolkit {
class TFocusFrame;
}

namespace beugung {

class CurveWindow;

class WorksheetWindow : public QWidget {
    Q_OBJECT
public:
    // Watches `form` and `curves`, which must outlive the window; opens on
    // the form's F4 and its menu item "Aufgaben …". Starts with the built-in
    // worksheet, hidden.
    WorksheetWindow(TForm1Desktop& form, CurveWindow& curves);
    ~WorksheetWindow() override;

    const worksheet::WorksheetRun& Run() const { return *run_; }
    // What the checker sees: the main window's setting, the recorded series,
    // the map.
    worksheet::LabState Lab() const;

    // Reads a worksheet file. On an error nothing changes and the returned
    // text, one German line naming the place, says what is wrong; else it
    // is empty.
    QString OpenFile(const QString& path);
    // The report as PDF on A4 (the worksheet with answers and verdicts,
    // then the chosen series of "Messkurve" with its diagram, maximum and
    // Auswertung), and beside it the series as German CSV ("x.pdf",
    // "x.csv"). Both written as files::SafeFile writes. Returns an empty
    // text, or what failed, in German.
    QString SaveReport(const QString& pdfPath, const worksheet::ReportAuthor& author);
    // Name, class and date, typed once per run.
    worksheet::ReportAuthor Author;

    QLabel* SheetTitle = nullptr;
    QLabel* ProgressLabel = nullptr;   // "3 von 14 Aufgaben gelöst"
    QLabel* Heading = nullptr;         // "Aufgabe 2 von 14: …"
    QLabel* TaskText = nullptr;
    QLabel* WorkLabel = nullptr;       // what the pupil has done towards it
    QLabel* AnswerLabel = nullptr;
    QLineEdit* Answer = nullptr;
    QLabel* UnitLabel = nullptr;
    std::vector<QRadioButton*> Choices;
    QPushButton* CheckButton = nullptr;    // "Prüfen"
    QLabel* VerdictLabel = nullptr;
    QLabel* HintLabel = nullptr;
    QPushButton* BackButton = nullptr;     // "Zurück"
    QPushButton* NextButton = nullptr;     // "Weiter"
    QPushButton* OpenButton = nullptr;     // "Aufgaben öffnen …"
    QPushButton* RestartButton = nullptr;  // "Neu beginnen", asks first
    QPushButton* ReportButton = nullptr;   // "Protokoll …"
    QLabel* Status = nullptr;              // a file's error
    toolkit::TFocusFrame* FocusFrame = nullptr;

public slots:
    void ShowWorksheetWindow();
    void Check();
    void Next();
    void Previous();
    void OpenWithDialog();
    // Asks first.
    void Restart();
    // Asks name, class and date, then where to save.
    void SaveReportWithDialog();

private:
    void Show(std::unique_ptr<worksheet::WorksheetRun> run);
    void ShowTask();
    void Refresh();
    void Observe();
    void SetZoom(double zoom);

    TForm1Desktop& form_;
    CurveWindow& curves_;
    int readingListener_ = -1;
    int zoomListener_ = -1;
    QFont baseFont_;
    worksheet::WorksheetShelf shelf_;
    std::unique_ptr<worksheet::WorksheetRun> run_;
    worksheet::LatticeProbe model_;
    QVBoxLayout* choiceLayout_ = nullptr;
    QButtonGroup* choiceGroup_ = nullptr;
    QTimer* watch_ = nullptr;
    QString lastFolder_;
    double zoom_ = 1;
    bool placed_ = false;
};

}  // namespace beugung
