// The window "Messkurve": the readings of the simulation as measured curves,
// and the instrument a pupil reads them with. What it shows and says comes
// from CurveSession.h, which the browser's panel shares; this is its view.
//
// Every intensity the main window computes becomes a measured point (see
// CurveRecorder.h): a polar diagram when the detector angle is the free
// setting, a curve against the voltage or the incidence otherwise. The
// window only watches the main window after each intensity computation; it
// runs and changes none of its handlers, and the main window's activation
// stays once per run.
//
// Under the diagram stand the maximum of the chosen series and its check
// against the grating (CurveAnalysis.h); beside it, on request, a table of
// its points. Nothing recorded is lost without a question: "Löschen" asks
// and can be undone, and quitting with unsaved series asks to save them.
#pragma once

#include "CurveComputation.h"
#include "CurveSession.h"

#include "PlotContent.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QPushButton;
class QTableView;
class QTimer;
class TForm1Desktop;

namespace toolkit {
class TFocusFrame;
}

namespace beugung {

class CurvePlotWidget;
class MapView;
class SeriesTableModel;

enum class CurveFileFormat {
    Csv,        // ',' between fields, decimal point, English heads
    CsvGerman,  // ';' between fields, decimal comma, German heads
    Png,
    Svg,
};

class CurveWindow : public QWidget {
    Q_OBJECT
public:
    // Watches `form`, which must outlive the window, and opens on the form's
    // F2 and its menu item "Messkurve …". The window stays hidden until asked for.
    explicit CurveWindow(TForm1Desktop& form);
    ~CurveWindow() override;

    const CurveRecorder& Recorder() const { return session_.Recorder(); }
    const CurveSession& Session() const { return session_; }
    // The recovery journal's hooks (Recovery.h): a listener of the series,
    // restored series in place of the present ones, and an end without the
    // quit question, the journal keeping the series.
    void SetSessionListener(CurveSessionListener* listener) { session_.SetListener(listener); }
    void Restore(const std::function<void(CurveSession&)>& fill);
    void QuitWithoutQuestion() { quitting_ = true; }
    bool ShowsMean() const;
    bool Computing() const { return session_.Computing(); }
    const CurveComputation& Computation() const { return computation_; }

    // The series the maximum line, the Auswertung and the table speak of:
    // the current one, unless the user chose another since it became current.
    const Series* Chosen() const;
    // Whether recorded points would be lost by quitting: more than the one
    // reading of the start, changed since they were last saved.
    bool Unsaved() const;

    // Writes the series (CSV) or the diagram as shown without the live marks
    // (PNG, SVG) to `path` as files::SafeFile writes; with "Karte" shown
    // the map's points or picture instead, unless `subject` asks for the
    // series (CurveSession::SubjectOf). Returns an empty text, or what
    // failed, in German.
    QString SaveTo(const QString& path, CurveFileFormat format);
    QString SaveTo(const QString& path, CurveFileFormat format, CurveSession::SaveSubject subject);
    // The format a typed name's ending asks for, else the one of the
    // dialog's filter; and the name with the filter's ending where it had
    // none of the three.
    struct SaveTarget {
        QString path;
        CurveFileFormat format;
    };
    static SaveTarget ResolveSaveTarget(const QString& typed, CurveFileFormat filtered);

    // The printed page: the pupil's name, class and date, the diagram of
    // the series asked for, the chosen series' lines, wrapped inside the
    // page, and its table below; as last asked for, or by `request`.
    void PaintPage(QPainter& painter, const QRectF& page) const;
    void PaintPage(QPainter& painter, const QRectF& page, const CurveSession::PrintRequest& request) const;
    // The program's own print dialog: name, class, date and the series to
    // print, remembered for the session. None when cancelled.
    std::optional<CurveSession::PrintRequest> AskPrintRequest();

    // The diagram as the window shows it. New readings reach it within
    // RefreshIntervalMs.
    const plot::PlotContent& Content() const;
    static constexpr int RefreshIntervalMs = 25;
    // The window's zoom: the main window's, changed by its own Ctrl+Plus,
    // Ctrl+Minus and Ctrl+0.
    double Zoom() const { return zoom_; }

    CurvePlotWidget* Plot = nullptr;
    QPushButton* ComputeButton = nullptr;  // "Kurve berechnen"
    QPushButton* CancelButton = nullptr;   // "Abbrechen"
    QProgressBar* Progress = nullptr;
    QCheckBox* MeanBox = nullptr;          // "zeitlich gemittelt"
    QCheckBox* LogBox = nullptr;           // "logarithmisch"
    QPushButton* WholeButton = nullptr;    // "Ganze Kurve"
    QComboBox* SeriesBox = nullptr;        // "Reihe"
    QPushButton* TableButton = nullptr;    // "Tabelle", checkable
    QPushButton* MapButton = nullptr;      // "Karte", checkable: the map instead of the diagram
    MapView* Map = nullptr;
    QPushButton* ClearButton = nullptr;    // "Löschen"
    QPushButton* UndoButton = nullptr;     // "Rückgängig"
    QPushButton* SaveButton = nullptr;     // "Speichern …"
    QPushButton* PrintButton = nullptr;    // "Drucken …"
    QPushButton* SideBySideButton = nullptr;  // "Nebeneinander"
    QTableView* Table = nullptr;
    QLabel* MaximumLabel = nullptr;        // "Maximum: 54 V – Intensität 9,392"
    QLabel* EvaluationLabel = nullptr;     // "Auswertung: …"
    QLabel* CursorLabel = nullptr;         // the point under the cursor
    QLabel* Status = nullptr;
    toolkit::TFocusFrame* FocusFrame = nullptr;

public slots:
    // Shows the window where it leaves the main window's controls free, if
    // the screen has room, and brings it to the front: F2, and the main
    // window's menu item "Messkurve …".
    void ShowCurveWindow();
    void ComputeCurve();
    void CancelCurve();
    // Asks first; Undo brings the points back.
    void ClearSeries();
    void Undo();
    // "Speichern …": what is shown. Returns whether the series were saved
    // (a CSV file of them was written).
    bool SaveWithDialog();
    // The quit question's "Speichern …": the series, whatever is shown.
    bool SaveSeriesWithDialog();
    void PrintWithDialog();
    void CopyDiagram();
    // Both windows side by side on the screen, the main one fitted.
    void PlaceSideBySide();
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* MakeControls();
    void LayOut(QLabel* seriesLabel);
    void Connect();
    void AddShortcuts();
    void OnIntensityComputed();
    void Refresh(bool staticChanged);
    void OnCurveFinished(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points);
    void UpdateProgress();
    void Rebuild(bool staticChanged);
    void UpdateSeriesBox();
    void UpdateReadings();
    void UpdateButtons();
    void FitTable();
    void ShowMap(bool on);
    void FollowMap();
    void SetZoom(double factor);
    void CopyTable() const;
    bool MayQuit();
    bool SaveWithDialog(CurveSession::SaveSubject subject);
    plot::PlotContent PictureContent() const;

    TForm1Desktop& form_;
    CurveSession session_;
    CurveComputation computation_;
    SeriesTableModel* tableModel_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    bool staticPending_ = false;
    QString fontFamily_;
    bool placed_ = false;
    double zoom_ = 1;
    QFont baseFont_;
    bool quitting_ = false;
    int readingListener_ = 0;
    int zoomListener_ = -1;
    std::pair<int, qsizetype> fittedTable_;  // the columns and row digits FitTable saw
};

}  // namespace beugung
