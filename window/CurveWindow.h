// The window "Messkurve": the readings of the simulation as measured curves.
//
// Every intensity the main window computes becomes a measured point (see
// CurveRecorder.h): a polar diagram when the detector angle is the free
// setting, a curve against the voltage or the incidence otherwise. The
// window only watches the main window after each intensity computation; it
// runs and changes none of its handlers, and the main window's activation
// stays once per run.
#pragma once

#include "CurveComputation.h"
#include "CurveRecorder.h"

#include "PlotContent.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TForm1;

namespace beugung {

class CurvePlotWidget;

enum class CurveFileFormat {
    Csv,        // ',' between fields, decimal point
    CsvGerman,  // ';' between fields, decimal comma
    Png,
    Svg,
};

class CurveWindow : public QWidget {
    Q_OBJECT
public:
    // Watches `form`, which must outlive the window, and opens on the form's
    // F2 and its menu item "Messkurve …". The window stays hidden until asked for.
    explicit CurveWindow(TForm1& form);
    ~CurveWindow() override;

    const CurveRecorder& Recorder() const { return recorder_; }
    bool ShowsMean() const;
    bool Computing() const { return computation_.Running(); }
    const CurveComputation& Computation() const { return computation_; }

    // Writes the series (CSV) or the diagram as shown (PNG, SVG at the
    // widget's size, at least 800 x 600) to `path` as files::SafeFile
    // writes. Returns an empty text, or what failed, in German.
    QString SaveTo(const QString& path, CurveFileFormat format);

    // The diagram as the window shows it. New readings reach it within
    // RefreshIntervalMs.
    const plot::PlotContent& Content() const;
    static constexpr int RefreshIntervalMs = 25;

    CurvePlotWidget* Plot = nullptr;
    QPushButton* ComputeButton = nullptr;  // "Kurve berechnen"
    QPushButton* CancelButton = nullptr;   // "Abbrechen"
    QProgressBar* Progress = nullptr;
    QCheckBox* MeanBox = nullptr;          // "zeitlich gemittelt"
    QPushButton* ClearButton = nullptr;    // "Löschen"
    QPushButton* SaveButton = nullptr;     // "Speichern …"
    QLabel* Status = nullptr;

public slots:
    // Shows the window beside the main one and brings it to the front: F2,
    // and the main window's menu item "Messkurve …".
    void ShowCurveWindow();
    // "Kurve berechnen", "Abbrechen", "Löschen", "Speichern …".
    void ComputeCurve();
    void CancelCurve();
    void ClearSeries();
    void SaveWithDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnIntensityComputed();
    void Refresh(bool staticChanged);
    void OnCurveFinished(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points);
    void UpdateProgress();
    void Rebuild(bool staticChanged);
    void UpdateButtons();

    TForm1& form_;
    CurveRecorder recorder_;
    CurveComputation computation_;
    QTimer* progressTimer_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    bool staticPending_ = false;
    QString fontFamily_;
    bool placed_ = false;
};

}  // namespace beugung
