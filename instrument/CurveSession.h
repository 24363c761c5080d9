// The window "Messkurve" without its toolkit: the readings recorded into
// series, the series the user reads off, the options of the view, and every
// text the window shows about them, the same in the desktop's window and in
// the browser's panel.
//
// A view feeds it each reading (Record), asks it for the lines under the
// diagram, the table's rows, the status line and the CSV, and runs
// "Kurve berechnen" through its stepper, a given number of points at a time.
#pragma once

#include "CurveRecorder.h"
#include "CurveRunner.h"
#include "CurveStepper.h"
#include "PlotContent.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace beugung {

// The kinds of file "Speichern …" writes, as its dialogs offer them; `key`
// names the choice where it is remembered.
struct CurveFileType {
    const char* text;
    const char* suffix;
    const char* key;
};
inline constexpr CurveFileType CsvGermanFile{
    "CSV f\u00FCr deutsche Tabellenkalkulation, Semikolon und Dezimalkomma (*.csv)", ".csv", "csv-de"};
inline constexpr CurveFileType CsvFile{"CSV mit Komma und Dezimalpunkt (*.csv)", ".csv", "csv"};
inline constexpr CurveFileType PngFile{"PNG-Bild (*.png)", ".png", "png"};
inline constexpr CurveFileType SvgFile{"SVG-Grafik (*.svg)", ".svg", "svg"};

// What a journal hears of a session: every change of what its series hold,
// in the order made, so that the same calls on a fresh session give the same
// series; and the moment they were saved.
class CurveSessionListener {
public:
    virtual void Recorded(const ApparatusSetting& setting, double intensity) = 0;
    virtual void Cleared() = 0;
    virtual void Undone() = 0;
    virtual void Computed(SettingKind axis, const ApparatusSetting& fixed, const std::vector<ComputedPoint>& points) = 0;
    virtual void Saved() = 0;

protected:
    ~CurveSessionListener() = default;
};

struct CurveTableRow {
    std::string value;      // "54", "50,7": the free setting, decimal comma
    std::string intensity;  // "9,392": as the readout shows it
    bool computed = false;  // a point of the computed curve, not a reading
};

class CurveSession {
public:
    // The series one diagram shows at most: the newest along its axis, told
    // apart by colour.
    static constexpr std::size_t ShownSeries = CurveRecorder::ColorsApart;

    // Records a reading; a new current series becomes the chosen one.
    CurveRecorder::Change Record(const ApparatusSetting& setting, double intensity);
    const CurveRecorder& Recorder() const { return recorder_; }
    // Hears every later change; null for none. The listener must outlive
    // the session or be unset first.
    void SetListener(CurveSessionListener* listener) { listener_ = listener; }
    // Back to no series and nothing to undo, as at the start; the options
    // and the listener stay.
    void Reset();

    // The series the maximum line, the Auswertung and the table speak of:
    // the current one, unless the user chose another since it became current.
    const Series* Chosen() const;
    std::optional<std::size_t> ChosenIndex() const;
    void Choose(std::size_t index);

    // "zeitlich gemittelt" and "logarithmisch".
    bool ShowsMean = false;
    bool Logarithmic = false;

    // The series along the chosen one's axis the diagram shows, oldest first,
    // the chosen one always among them; `along` receives how many there are.
    std::vector<const Series*> ShownAlong(std::size_t* along = nullptr) const;

    // The diagram as the window shows it: the newest series along the chosen
    // one's axis, measured and computed, the current reading ringed; with
    // `onlyChosen` the chosen series alone. The cursor is the view's own.
    plot::PlotContent Content(bool onlyChosen = false) const;
    // The same for a file: without the live marks, and round joins.
    static plot::PlotContent PictureContent(plot::PlotContent shown);
    // The subtitle of the diagram; pictures leave out the ring and its note.
    static constexpr std::string_view SubtitleOnScreen = "Messreihen: jede Ablesung ein Punkt, der Kreis die aktuelle";
    static constexpr std::string_view SubtitleInPictures = "Messreihen: jede Ablesung ein Punkt";

    // "Maximum: 54 V – Intensität 9,392": of the computed curve once there
    // is one, else of the measured points; along an angle away from the
    // mirror direction, which follows as "; Spiegelrichtung 0° – …"; with
    // "; zeitlich gemittelt: …" when the mean is shown and computed; empty
    // without points.
    std::string MaximumText() const;
    // "Auswertung: …" of the maximum the line names (the time-averaged one
    // where shown); empty without points.
    std::string EvaluationText() const;
    // The entries of "Reihe": "1: U = 54 V, … – 3 Punkte".
    std::vector<std::string> SeriesNames() const;
    // The table of the chosen series: heads and rows, the measured points,
    // then with `withComputed` those of its computed curve, as the CSV file
    // lists them. Column 2, "Quelle", tells them apart: "gemessen" or
    // "berechnet".
    std::string TableHead(int column) const;
    std::vector<CurveTableRow> TableRows(bool withComputed = false) const;
    static std::string_view SourceText(const CurveTableRow& row) { return row.computed ? "berechnet" : "gemessen"; }
    // One row: a measured point of a series along `axis`.
    static CurveTableRow TableRow(SettingKind axis, const MeasuredPoint& point);
    // "11 Punkte in 2 Reihen", and how many the diagram leaves out.
    std::string CountText() const;
    // What a screen reader hears of the diagram: the chosen series, the range
    // shown (`shownFrom` .. `shownTo` in the axis' shown units, where the
    // diagram has a range of its own), the maximum and the Auswertung.
    std::string DiagramDescription(std::string_view title, std::optional<std::pair<double, double>> shown) const;


    // "Löschen": the question, the note that it can be undone, the clearing
    // itself, which stops a computation and returns the points removed, and
    // the status line after it.
    std::string ClearQuestion() const;
    static constexpr std::string_view ClearHint = "\u201ER\u00FCckg\u00E4ngig\u201C (Strg+Z) holt sie zur\u00FCck.";
    std::size_t Clear();
    static std::string ClearedText(std::size_t points);
    bool CanUndo() const { return recorder_.CanUndo(); }
    bool Undo();

    // Whether recorded points would be lost by quitting: more than the one
    // reading of the start, changed since they were last saved.
    bool Unsaved() const;
    // Below the question before quitting: "51 Messpunkte sind noch nicht gespeichert."
    std::string QuitDetail() const
    {
        return std::to_string(recorder_.PointCount()) + " Messpunkte sind noch nicht gespeichert.";
    }
    void MarkSaved();
    // "Speichern …" without points, and the status line after it: a picture
    // keeps the curves, not the numbers, so only a CSV file counts as the
    // series saved.
    static constexpr std::string_view NothingToSaveText = "Es gibt noch keine Messpunkte zum Speichern.";
    // What "Speichern …" writes: with "Karte" shown the map, under its own
    // title and name; else, and always from the quit question, whatever is
    // shown, the series. Only the series' CSV counts as the series saved.
    enum class SaveSubject { Series, Map };
    static SaveSubject SubjectOf(bool mapShown, bool quitting)
    {
        return mapShown && !quitting ? SaveSubject::Map : SaveSubject::Series;
    }
    static std::string_view SaveTitle(SaveSubject subject)
    {
        return subject == SaveSubject::Map ? "Karte speichern" : "Messkurve speichern";
    }
    // The name the dialog offers, without its ending.
    static std::string_view SaveName(SaveSubject subject) { return subject == SaveSubject::Map ? "karte" : "messkurve"; }
    static bool SavesSeries(SaveSubject subject, bool csv) { return subject == SaveSubject::Series && csv; }
    static std::string SavedText(std::string_view where, bool picture);
    // The file of the series: German (';', decimal comma) or English.
    std::string Csv(bool german) const { return SeriesCsv(recorder_.AllSeries(), german); }

    // "Kurve berechnen" for the chosen series: starts the stepper. Returns
    // false without a series.
    bool StartComputing();
    // "Berechne die Kurve bei U = 54 V, … …"
    static std::string ComputingText(const Series& series);
    bool Computing() const { return Runner().Running(); }
    // Computes up to `points` points with the own stepper; a complete curve
    // goes to its series. Returns whether the curve was completed by this call.
    bool Step(int points);
    // The same with the next points computed elsewhere, in order (the
    // browser's workers, by CurveStepper::PointAt).
    bool Append(const std::vector<ComputedPoint>& points);
    // Takes a curve computed elsewhere (the desktop's worker thread).
    void Finish(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points);
    void CancelComputing() { runner_->Cancel(); }
    // The runner of "Kurve berechnen": by default the session's own stepper,
    // which Step drives; `runner` (which must outlive the session's use of
    // it) in its place, none for the own one again.
    void RunWith(CurveRunner* runner) { runner_ = runner != nullptr ? runner : &stepped_; }
    const CurveRunner& Runner() const { return *runner_; }
    static constexpr std::string_view CancelledText = "Berechnung abgebrochen";

    // "Karte": the map of the time-averaged intensity in place of the
    // diagram, its name and description for screen readers, and the status and refusal of "Abbrechen" and "Speichern …".
    static constexpr std::string_view MapName = "Karte der zeitlich gemittelten Intensit\u00E4t";
    static constexpr std::string_view MapDescription =
        "Spannung nach rechts, Detektorwinkel nach oben, die Farbe die zeitlich gemittelte Intensit\u00E4t; "
        "ein Klick stellt Spannung und Detektorwinkel ein";
    static constexpr std::string_view MapCancelledText = "Karte abgebrochen";
    static constexpr std::string_view MapIncompleteText = "die Karte ist noch nicht ganz berechnet";
    const CurveStepper& Stepper() const { return stepped_.stepper; }

    // The decisions both front ends follow. `computing`: a curve is being
    // computed (by whichever runner the edition has); `mapComputing`: the
    // map is.
    struct Buttons {
        bool compute = false;  // "Kurve berechnen"
        bool cancel = false;   // "Abbrechen"
        bool undo = false;     // "Rückgängig"
        bool clear = false;    // "Löschen"
    };
    Buttons Enabled(bool computing, bool mapComputing) const;
    // "Abbrechen" stops the map first where it runs, else the curve.
    enum class Cancelled { Map, Curve };
    static Cancelled WhatCancels(bool mapComputing) { return mapComputing ? Cancelled::Map : Cancelled::Curve; }
    // Esc stops what computes; with nothing computing it closes the instrument.
    enum class Escape { Cancel, Close };
    static Escape OnEscape(bool computing, bool mapComputing)
    {
        return computing || mapComputing ? Escape::Cancel : Escape::Close;
    }
    // "Karte" follows the readings: whether the map shown must be computed
    // afresh for `setting` (another incidence, crystal mode or inner
    // potential than the one it was computed for), and forgetting it when it
    // is hidden, so that showing it again starts it. The desktop keeps a
    // cancelled map: it starts again only when asked for.
    bool MapNeededFor(const ApparatusSetting& setting);
    void ForgetMap() { mapFor_.reset(); }
    // Whether a map was asked for since it was last forgotten.
    bool MapWanted() const { return mapFor_.has_value(); }

    // "Drucken …" for a lab report: the series printed (the chosen one, or
    // all along its axis that the diagram shows), and the pupil's name,
    // class and date typed in the program's print dialog, remembered for
    // the session. The page: the heading, the diagram, the lines below it
    // (the series' settings with its maximum, the Auswertung), the table.
    struct PrintRequest {
        std::string name;
        std::string group;  // the class
        std::string date;
        bool allAlongAxis = false;
    };
    PrintRequest LastPrint;
    plot::PlotContent PrintContent(const PrintRequest& request) const;
    // "Name: Anna   Klasse: 10b   Datum: 4.1.2027", the empty ones left out.
    static std::string PrintHeading(const PrintRequest& request);
    std::vector<std::string> PrintLines() const;
    // The note where a printed table leaves out `left` points.
    static std::string MorePointsText(std::size_t left)
    {
        return "\u2026 und " + std::to_string(left) + " weitere Punkte (alle in der CSV-Datei)";
    }

    // What a screen reader hears of the diagram `shown` (as drawn, zoomed):
    // its range where the diagram has one of its own.
    std::string DiagramDescription(const plot::PlotContent& shown) const;

private:
    CurveRecorder recorder_;
    // The own runner: the stepper, a given number of points per Step.
    struct SteppedRunner final : CurveRunner {
        CurveStepper stepper;
        void Start(SettingKind axis, const ApparatusSetting& fixed) override { stepper.Start(axis, fixed); }
        void Cancel() override { stepper.Cancel(); }
        bool Running() const override { return stepper.Running(); }
        int Done() const override { return stepper.Done(); }
        int Total() const override { return stepper.Total(); }
    };
    SteppedRunner stepped_;
    CurveRunner* runner_ = &stepped_;
    std::optional<std::size_t> chosen_;
    std::uint64_t savedGeneration_ = 0;
    std::optional<std::tuple<int, bool, int>> mapFor_;  // incidence (degrees), surface only, inner potential
    CurveSessionListener* listener_ = nullptr;
};

}  // namespace beugung
