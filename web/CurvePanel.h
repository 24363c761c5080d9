// "Messkurve" in the browser: a panel below the window in the page, over the
// same CurveSession as the desktop's curve window, with the same texts.
//
// F2 or the bar's button "Messkurve" opens it; Esc in the panel or its close
// button hides it, and the readings are recorded all the while, as on the
// desktop. "Kurve berechnen" steps a few points per timer slice, so that the
// scroll bars keep answering; "Speichern …" offers the desktop's formats and
// hands the file to the browser as a download.
//
// "Karte" shows, in place of the diagram, the map of the time-averaged
// intensity over voltage and detector angle at the current incidence and
// crystal mode, computed in slices between frames, coarse to fine; a click
// in it sets the voltage and then the detector angle through the window's
// scroll bars.
//
// The panel lies outside the window: opening it changes neither the
// window's place nor its zoom; the page grows below it.
#pragma once

#include "CurveSession.h"
#include "Diagram.h"
#include "MapDiagram.h"
#include "MapWorkers.h"
#include "MeanIntensityMap.h"
#include "Placement.h"
#include "StaticLayer.h"
#include "CurveZoom.h"

#include <emscripten/val.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

class TForm1;

namespace beugung::web {

class CurvePanel {
public:
    explicit CurvePanel(TForm1& form);

    void Open();
    void Close();
    bool IsOpen() const { return open_; }
    // Where the page lays it: left and top edge and width in CSS pixels of
    // the page, at the window's zoom (its type, controls and diagram at the
    // window's scale); a new size redraws the diagram at once.
    void Place(double left, double top, double width, double zoom = 1);

    const CurveSession& Session() const { return session_; }
    // The recovery journal's hooks (BrowserJournal.h): a listener of the
    // series, and restored series in place of the present ones.
    void SetSessionListener(CurveSessionListener* listener) { session_.SetListener(listener); }
    void Restore(const std::function<void(CurveSession&)>& fill);
    // "Speichern …" (the dialog of the formats), as the quit question's
    // "Speichern …" offers it.
    void AskSaving() { AskSave(); }
    // After "Ende": computations stop and start no more; the series stay
    // to be read and saved until the page is left.
    void End();
    // The panel's state for the tests: texts, rows, readings, computation.
    emscripten::val Describe() const;
    // Records the form's present reading as taken at `voltage` and brings
    // the panel up to date at once, without waiting for the next refresh:
    // the most a reading can cost the page, for the benchmark.
    void RecordNow(int voltage);
    // Where the map draws the setting (volts, tenths of a degree), in CSS
    // pixels of its canvas; null before the map was drawn.
    emscripten::val MapPointOf(int voltage, int detector) const;
    // The diagram as the panel shows it, drawn afresh in one pass into
    // `canvas`: what its two stacked canvases must add up to.
    void DrawAfresh(emscripten::val canvas) const;
    // The printed page of the chosen series (its diagram, lines and table),
    // built afresh; hidden without a chosen series. For the worksheet's
    // Protokoll, which prints it after the tasks.
    emscripten::val PrintedSeries();

    // The hooks of a drawing back end for plot::PlotContent.
    //
    // DrawDiagram draws one layer of the diagram as the panel shows it
    // (CurveSession::Content) into a <canvas>, filling its CSS box; the live
    // layer with the scale `pinned` of the static one beneath. The panel
    // stacks two canvases, as the desktop keeps the static layer as a
    // picture: a reading redraws the live layer only, unless the axes, the
    // scale, the series or the options change (StaticLayer.h). Without the hook the canvases stay
    // empty, the description (maximum line and Auswertung) kept up to date
    // all the same.
    std::function<plot::Placement(emscripten::val canvas, const plot::PlotContent& content, plot::Layer layer,
                                  const plot::style::Scale* pinned)>
        DrawDiagram;
    // PictureBlob makes the file of the diagram (CurveSession::PictureContent)
    // as a Blob, image/png for `svg` false, image/svg+xml for true; without
    // it "Speichern …" offers PNG and SVG greyed out.
    std::function<emscripten::val(const plot::PlotContent& content, bool svg)> PictureBlob;
    // PictureSvg makes the SVG document of a diagram, for the printed page;
    // without it the page has no diagram.
    std::function<std::string(const plot::PlotContent& content)> PictureSvg;
    // The map alike: DrawMap fills the canvas's CSS box and returns the plot
    // area (the cells) in its CSS pixels; MapBlob makes its picture file.
    std::function<draw::Rect(emscripten::val canvas, const plot::MapPicture& picture)> DrawMap;
    std::function<emscripten::val(const plot::MapPicture& picture, bool svg)> MapBlob;

private:
    static plot::PlotContent Drawn(plot::PlotContent content);
    // The diagram as the panel shows it: the session's, the cursor on it.
    plot::PlotContent Shown() const;
    void MoveCursor(std::optional<std::size_t> to);
    void CursorKey(emscripten::val event);
    void PointAt(emscripten::val event);
    void SetZoom(const ZoomRanges& ranges);
    void ZoomBy(double factor, std::optional<plot::Point> around);
    void Wheel(emscripten::val event);
    void PointerDown(emscripten::val event);
    void PointerMoved(emscripten::val event);
    void PointerUp(emscripten::val event);
    void Make();
    emscripten::val MakeHead();
    emscripten::val MakeComputeRow();
    emscripten::val MakeViewRow();
    emscripten::val MakeBody();
    emscripten::val MakeChooser();
    void MakeLines();
    emscripten::val MakeFileRow();
    void MakeClearDialog();
    void MakeSaveDialog();
    void MakePrintDialog();
    void OnIntensityComputed();
    void Record(const ApparatusSetting& setting);
    void ScheduleRefresh();
    void Refresh();
    void UpdateButtons();
    void UpdateTable();
    void Key(emscripten::val event);
    void Compute();
    void ComputeSlice();
    void Cancel();
    void CancelCurve();
    // A run of the curve's points from the workers.
    void ComputeArrived();
    void ComputeFinished();
    void AskClear();
    void Undo();
    void AskSave();
    void AskPrint();
    void Print();
    // The page "Drucken …" and the browser's own print show in place of the
    // page: the chosen series' diagram, lines and table, on one A4 page.
    void BuildPrintedPage();
    void Save(int format);
    void Download(emscripten::val blob, const std::string& name);
    void SetStatus(const std::string& text);
    void ShowMap(bool on);
    void FollowMap();
    void MapSlice();
    // The picture and progress after new points; `more`: points remain.
    void MapShow(bool more);
    void MapArrived();
    void CancelMap();
    void PaintMapNow();
    void PickOnMap(emscripten::val event);
    // A new map is computing from FollowMap on, before its first slice
    // made the computation.
    bool MapComputing() const { return session_.MapWanted() && (!map_ || !map_->finished()); }
    bool MapComplete() const { return map_ && map_->done() == map_->total(); }

    TForm1& form_;
    CurveSession session_;
#ifdef BEUGUNG_TEST_HOOKS
    // Every reading as taken, for the tests' comparison with the desktop.
    struct Reading {
        ApparatusSetting setting;
        double intensity;
    };
    std::vector<Reading> readings_;
#endif
    bool open_ = false;
    bool ended_ = false;
    bool tableShown_ = false;
    int refreshTimer_ = 0;
    int computeTimer_ = 0;
    bool curveOnWorkers_ = false;
    int savedFormat_ = 0;
    std::string status_;
    // What the page shows now: a refresh touches only what changed, since
    // every call into the page costs far more than comparing the texts.
    std::vector<std::string> shownNames_;
    std::vector<MeasuredPoint> shownRows_;  // the table's, formatted only when new
    std::string shownHeads_;
    std::string shownMaximum_;
    std::string shownEvaluation_;
    std::string shownDescription_;
    emscripten::val tableBody_ = emscripten::val::undefined();

    emscripten::val panel_ = emscripten::val::undefined();
    emscripten::val computeButton_ = emscripten::val::undefined();
    emscripten::val cancelButton_ = emscripten::val::undefined();
    emscripten::val progress_ = emscripten::val::undefined();
    emscripten::val meanBox_ = emscripten::val::undefined();
    emscripten::val logBox_ = emscripten::val::undefined();
    emscripten::val tableButton_ = emscripten::val::undefined();
    emscripten::val canvas_ = emscripten::val::undefined();      // the live layer, on top
    emscripten::val background_ = emscripten::val::undefined();  // the static layer
    bool staticChanged_ = true;
    plot::StaticLayer staticLayer_;
    double placedZoom_ = 1, placedWidth_ = 0;  // as last placed
    emscripten::val table_ = emscripten::val::undefined();
    emscripten::val seriesBox_ = emscripten::val::undefined();
    emscripten::val maximum_ = emscripten::val::undefined();
    emscripten::val evaluation_ = emscripten::val::undefined();
    emscripten::val cursorLine_ = emscripten::val::undefined();
    std::optional<std::size_t> cursor_;  // in the chosen series' points
    std::optional<double> cursorX_;      // the value it is on, kept as the points change
    // Zoom: the ranges shown, the intensity scale drawn without them, a box
    // being dragged from (CSS pixels of the canvas) and its frame.
    ZoomRanges zoom_;
    plot::style::Scale wholeScale_;
    plot::PlotKind shownKind_ = plot::PlotKind::Polar;
    std::optional<plot::Point> boxFrom_;
    std::map<int, plot::Point> touches_;  // the fingers on the diagram, by pointer
    emscripten::val zoomBox_ = emscripten::val::undefined();
    emscripten::val wholeButton_ = emscripten::val::undefined();
    emscripten::val statusLine_ = emscripten::val::undefined();
    emscripten::val clearButton_ = emscripten::val::undefined();
    emscripten::val undoButton_ = emscripten::val::undefined();
    emscripten::val saveButton_ = emscripten::val::undefined();
    emscripten::val clearDialog_ = emscripten::val::undefined();
    emscripten::val saveDialog_ = emscripten::val::undefined();
    emscripten::val printButton_ = emscripten::val::undefined();
    emscripten::val printDialog_ = emscripten::val::undefined();
    emscripten::val printed_ = emscripten::val::undefined();  // the printed page

    // "Karte"
    emscripten::val mapButton_ = emscripten::val::undefined();
    emscripten::val mapCanvas_ = emscripten::val::undefined();
    bool mapShown_ = false;
    std::unique_ptr<map::MapComputation> map_;
    MapWorkers mapWorkers_;  // declared after map_: gone first
    plot::MapPicture mapPicture_;
    std::optional<draw::Rect> mapPlot_;  // where the last drawing put the cells
    std::size_t mapShownDone_ = 0;       // the points in mapPicture_.values
    double mapDrawnAt_ = 0;              // ms, emscripten_get_now
    double mapDrawCost_ = 0;             // ms, the last drawing's
    int mapTimer_ = 0;
    // The points computed at each drawing of the map since it was started:
    // what the tests see of the picture filling coarse to fine.
    std::vector<std::size_t> mapDrawings_;
};

}  // namespace beugung::web
