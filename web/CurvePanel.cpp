#include "CurvePanel.h"

#include "MapCsv.h"
#include "PageElements.h"
#include "Settings.h"
#include "Unit1.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace beugung::web {

using emscripten::val;

namespace {

// A drag brings a reading every 15 ms or so; the panel follows at most 40
// times a second, as the desktop's window does.
constexpr int RefreshIntervalMs = 25;
// "Kurve berechnen": points are computed for about this long, then the page
// has its turn (keys, drawing) before the next slice. One point of the space
// lattice may take longer; at least one is computed per slice.
constexpr double SliceMs = 12;
// The map's picture follows its computation at most 25 times a second, as on
// the desktop: each drawing copies and paints some 57 000 points. Drawing
// takes the computation's time here, so it gets at most a fifth of it.
constexpr double MapDrawIntervalMs = 40;
constexpr double MapDrawShare = 0.2;

// The formats of "Speichern …", in the desktop's order.
constexpr const CurveFileType* FileTypes[] = {&CsvGermanFile, &CsvFile, &PngFile, &SvgFile};
constexpr int PngIndex = 2;
constexpr int SvgIndex = 3;

// A check box with its label around it.
val CheckBox(const char* id, const std::string& text, const char* key, val& box)
{
    val label = Element("label", nullptr);
    box = Element("input", id);
    box.set("type", "checkbox");
    if (key)
        box.set("accessKey", std::string(key));
    label.call<void>("append", box, val(text));
    return label;
}

val Row(const char* className)
{
    val row = Element("div", nullptr);
    row["classList"].call<void>("add", val(className));
    return row;
}

double Now() { return emscripten_get_now(); }

}  // namespace

CurvePanel::CurvePanel(TForm1& form) : form_(form)
{
    Make();
    // Listening beside the page's own listener (the link in the address):
    // both run after every ComputeIntensity, in the order they came, and
    // neither changes anything of the window.
    std::function<void()> before = std::move(form_.OnIntensityComputed);
    form_.OnIntensityComputed = [this, before = std::move(before)] {
        if (before)
            before();
        OnIntensityComputed();
    };
    // F2 opens the panel wherever the focus is, as it opens the desktop's
    // curve window.
    toolkit::Listen(val::global("window"), "keydown", [this](val event) {
        // Also after "Ende": the series stay reachable until the page is left.
        if (toolkit::KeyOf(event) != "F2" || toolkit::CommandModifier(event) || event["shiftKey"].isTrue())
            return;
        event.call<void>("preventDefault");
        Open();
    });
    // Closing the tab or leaving the page would lose the recorded series:
    // the browser asks first while they are unsaved, as "Ende" does on the
    // desktop (the browser words the question itself).
    toolkit::Listen(val::global("window"), "beforeunload", [this](val event) {
        if (!session_.Unsaved())
            return;
        event.call<void>("preventDefault");
        event.set("returnValue", std::string());
    });
}

void CurvePanel::Make()
{
    panel_ = Element("section", "Messkurve");
    panel_["classList"].call<void>("add", val("curve-panel"));
    Attribute(panel_, "aria-labelledby", "MesskurveTitel");
    Attribute(panel_, "data-print-page", "");
    panel_.set("hidden", true);

    val head = Row("curve-head");
    val title = Element("h2", "MesskurveTitel", "Messkurve");
    title.set("tabIndex", -1);
    val close = Button("MesskurveSchliessen", "\u00D7", nullptr);
    Attribute(close, "aria-label", "Messkurve schlie\u00DFen");
    toolkit::Listen(close, "click", [this](val) { Close(); });
    head.call<void>("append", title, close);

    val top = Row("curve-row");
    computeButton_ = Button("KurveBerechnen", "Kurve berechnen", "b");
    Attribute(computeButton_, "title", "berechnet die ganze Kurve der aktuellen Reihe \u00FCber den vollen Bereich");
    progress_ = Element("progress", "Fortschritt");
    Attribute(progress_, "aria-label", "Fortschritt der Berechnung");
    progress_.set("max", 1);
    progress_.set("value", 0);
    // "a" is the page's "An Fenster anpassen" (Alt+A): Esc stops instead.
    cancelButton_ = Button("Abbrechen", "Abbrechen", nullptr);
    top.call<void>("append", computeButton_, progress_, cancelButton_);
    toolkit::Listen(computeButton_, "click", [this](val) { Compute(); });
    toolkit::Listen(cancelButton_, "click", [this](val) { Cancel(); });

    val view = Row("curve-row");
    val mean = CheckBox("ZeitlichGemittelt", "zeitlich gemittelt", "m", meanBox_);
    Attribute(meanBox_, "title",
              "zeigt gestrichelt die \u00FCber eine Schwingung gemittelte Intensit\u00E4t der berechneten Kurven");
    // "l" is the page's "Link kopieren" (Alt+L).
    val log = CheckBox("Logarithmisch", "logarithmisch", nullptr, logBox_);
    Attribute(logBox_, "title", "Intensit\u00E4t in Zehnerpotenzen: zeigt auch die schwachen Nebenmaxima");
    tableButton_ = Button("Tabelle", "Tabelle", "t");
    Attribute(tableButton_, "aria-pressed", "false");
    mapButton_ = Button("Karte", "Karte", "k");
    Attribute(mapButton_, "title", std::string(CurveSession::MapToolTip));
    Attribute(mapButton_, "aria-pressed", "false");
    view.call<void>("append", mean, log, tableButton_, mapButton_);
    toolkit::Listen(mapButton_, "click", [this](val) { ShowMap(!mapShown_); });
    toolkit::Listen(meanBox_, "change", [this](val) {
        session_.ShowsMean = meanBox_["checked"].as<bool>();
        staticChanged_ = true;
        Refresh();
    });
    toolkit::Listen(logBox_, "change", [this](val) {
        session_.Logarithmic = logBox_["checked"].as<bool>();
        staticChanged_ = true;
        Refresh();
    });
    toolkit::Listen(tableButton_, "click", [this](val) {
        tableShown_ = !tableShown_;
        Attribute(tableButton_, "aria-pressed", tableShown_ ? "true" : "false");
        table_.set("hidden", !tableShown_);
        UpdateTable();
    });

    val body = Row("curve-body");
    val diagram = Element("div", nullptr);
    diagram["classList"].call<void>("add", val("curve-diagram"));
    background_ = Element("canvas", "DiagrammHintergrund");
    Attribute(background_, "aria-hidden", "true");
    canvas_ = Element("canvas", "Diagramm");
    Attribute(canvas_, "role", "img");
    Attribute(canvas_, "aria-label", "Diagramm der Messreihen");
    mapCanvas_ = Element("canvas", "KartenBild");
    Attribute(mapCanvas_, "role", "img");
    Attribute(mapCanvas_, "aria-label", std::string(CurveSession::MapName));
    Attribute(mapCanvas_, "aria-description", std::string(CurveSession::MapDescription));
    mapCanvas_["style"].set("cursor", std::string("crosshair"));
    mapCanvas_.set("hidden", true);
    toolkit::Listen(mapCanvas_, "click", [this](val event) { PickOnMap(event); });
    diagram.call<void>("append", background_, canvas_, mapCanvas_);
    table_ = Element("table", "Messtabelle");
    Attribute(table_, "aria-label", "Tabelle der Messpunkte");
    table_.set("hidden", true);
    body.call<void>("append", diagram, table_);

    val chooser = Row("curve-row");
    val label = Element("label", nullptr, "Reihe:");
    seriesBox_ = Element("select", "Reihe");
    seriesBox_.set("accessKey", std::string("e"));
    Attribute(label, "for", "Reihe");
    chooser.call<void>("append", label, seriesBox_);
    toolkit::Listen(seriesBox_, "change", [this](val) {
        const int index = seriesBox_["selectedIndex"].as<int>();
        if (index >= 0)
            session_.Choose(static_cast<std::size_t>(index));
        staticChanged_ = true;
        Refresh();
    });

    maximum_ = Element("p", "Maximum");
    maximum_["classList"].call<void>("add", val("curve-maximum"));
    evaluation_ = Element("p", "Auswertung");
    statusLine_ = Element("p", "MesskurveStatus");
    Attribute(statusLine_, "role", "status");

    val bottom = Row("curve-row");
    clearButton_ = Button("Loeschen", "L\u00F6schen", "h");
    undoButton_ = Button("Rueckgaengig", "R\u00FCckg\u00E4ngig", "r");
    Attribute(undoButton_, "title", "holt die zuletzt gel\u00F6schten Messpunkte zur\u00FCck (Strg+Z)");
    saveButton_ = Button("Speichern", "Speichern \u2026", "s");
    bottom.call<void>("append", clearButton_, undoButton_, saveButton_);
    toolkit::Listen(clearButton_, "click", [this](val) { AskClear(); });
    toolkit::Listen(undoButton_, "click", [this](val) { Undo(); });
    toolkit::Listen(saveButton_, "click", [this](val) { AskSave(); });

    // "Löschen" asks first, as on the desktop; "Abbrechen" is the default.
    clearDialog_ = Element("dialog", "LoeschenFrage");
    Attribute(clearDialog_, "role", "alertdialog");
    Attribute(clearDialog_, "aria-labelledby", "LoeschenText");
    Attribute(clearDialog_, "aria-describedby", "LoeschenHinweis");
    val question = Element("p", "LoeschenText");
    val hint = Element("p", "LoeschenHinweis", std::string(CurveSession::ClearHint));
    val yes = Button("LoeschenJa", "L\u00F6schen", nullptr);
    val no = Button("LoeschenNein", "Abbrechen", nullptr);
    val answers = Row("curve-row");
    answers.call<void>("append", yes, no);
    clearDialog_.call<void>("append", question, hint, answers);
    toolkit::Listen(yes, "click", [this](val) {
        clearDialog_.call<void>("close");
        CancelCurve();
        const std::size_t points = session_.Clear();
        staticChanged_ = true;
        Refresh();
        SetStatus(CurveSession::ClearedText(points));
        clearButton_.call<void>("focus");
    });
    toolkit::Listen(no, "click", [this](val) { clearDialog_.call<void>("close"); });

    // "Speichern …": the desktop's formats; the browser's download takes the file.
    saveDialog_ = Element("dialog", "SpeichernDialog");
    Attribute(saveDialog_, "aria-labelledby", "SpeichernTitel");
    val saveTitle = Element("h3", "SpeichernTitel", "Messkurve speichern");
    val formats = Element("fieldset", nullptr);
    formats.call<void>("append", Element("legend", nullptr, "Format"));
    for (int i = 0; i < 4; ++i) {
        val choice = Element("label", nullptr);
        val radio = Element("input", nullptr);
        radio.set("type", "radio");
        radio.set("name", "Format");
        radio.set("value", i);
        radio.set("id", "Format-" + std::string(FileTypes[i]->key));
        choice.call<void>("append", radio, val(std::string(FileTypes[i]->text)));
        formats.call<void>("append", choice);
    }
    val save = Button("SpeichernOk", "Speichern", nullptr);
    val dismiss = Button("SpeichernAbbrechen", "Abbrechen", nullptr);
    val saveAnswers = Row("curve-row");
    saveAnswers.call<void>("append", save, dismiss);
    saveDialog_.call<void>("append", saveTitle, formats, saveAnswers);
    toolkit::Listen(save, "click", [this](val) {
        const val chosen = saveDialog_.call<val>("querySelector", val("input[name=Format]:checked"));
        saveDialog_.call<void>("close");
        if (!chosen.isNull())
            Save(std::stoi(chosen["value"].as<std::string>()));
        saveButton_.call<void>("focus");
    });
    toolkit::Listen(dismiss, "click", [this](val) { saveDialog_.call<void>("close"); });

    panel_.call<void>("append", head, top, view, body, chooser, maximum_, evaluation_, statusLine_, bottom,
                      clearDialog_, saveDialog_);
    toolkit::Listen(panel_, "keydown", [this](val event) { Key(event); });
    Document()["body"].call<void>("append", panel_);
}

void CurvePanel::Place(double left, double top, double width)
{
    panel_["style"].set("left", std::to_string(left) + "px");
    panel_["style"].set("top", std::to_string(top) + "px");
    panel_["style"].set("width", std::to_string(std::max(0.0, width)) + "px");
}

void CurvePanel::Open()
{
    const bool was = open_;
    open_ = true;
    staticChanged_ = true;
    panel_.set("hidden", false);
    Refresh();
    if (!was) {
        val options = val::object();
        options.set("block", std::string("nearest"));
        panel_.call<void>("scrollIntoView", options);
    }
    panel_["ownerDocument"].call<val>("getElementById", val("MesskurveTitel")).call<void>("focus");
}

void CurvePanel::Close()
{
    open_ = false;
    panel_.set("hidden", true);
    // Back to where the keys work the simulation.
    form_.ScrollBar2->SetFocus();
}

void CurvePanel::OnIntensityComputed() { Record(form_.ScrollBar2->Position()); }

void CurvePanel::Record(int voltage)
{
    ApparatusSetting setting;
    setting.voltage = voltage;
    setting.incidence = ValueAtPosition(IncidenceSetting, form_.ScrollBar3->Position());
    setting.detector = form_.ScrollBar1->Position();
    setting.surfaceOnly = form_.RadioButton4->Checked();
    const double intensity = form_.Model().Intensity;
    readings_.push_back({setting, intensity});
    if (session_.Record(setting, intensity) == CurveRecorder::Change::Series)
        staticChanged_ = true;
    if (mapShown_)
        FollowMap();
    ScheduleRefresh();
}

void CurvePanel::RecordNow(int voltage)
{
    Record(std::clamp(voltage, VoltageSetting.min, VoltageSetting.max));
    Refresh();
}

void CurvePanel::ScheduleRefresh()
{
    if (refreshTimer_ == 0)
        refreshTimer_ = toolkit::Later(RefreshIntervalMs, [this] {
            refreshTimer_ = 0;
            Refresh();
        });
}

void CurvePanel::Refresh()
{
    if (refreshTimer_ != 0) {
        toolkit::Cancel(refreshTimer_);
        refreshTimer_ = 0;
    }
    // Recording goes on while the panel is hidden; its texts follow on opening.
    if (!open_)
        return;
    // "Reihe": rebuilt only when a name changed, so that an open list stays.
    std::vector<std::string> names = session_.SeriesNames();
    if (names != shownNames_) {
        seriesBox_.set("textContent", std::string());
        for (const std::string& name : names)
            seriesBox_.call<void>("append", Element("option", nullptr, name));
        shownNames_ = std::move(names);
    }
    const auto chosen = session_.ChosenIndex();
    seriesBox_.set("selectedIndex", chosen ? static_cast<int>(*chosen) : -1);

    const auto show = [](val& element, std::string& shown, std::string text) {
        if (text != shown) {
            element.set("textContent", text);
            shown = std::move(text);
        }
    };
    show(maximum_, shownMaximum_, session_.MaximumText());
    show(evaluation_, shownEvaluation_, session_.EvaluationText());
    // What a screen reader hears of the diagram, as on the desktop.
    const plot::PlotContent content = session_.Content();
    std::optional<std::pair<double, double>> range;
    if (content.kind == plot::PlotKind::Cartesian || content.sector)
        range = std::pair{content.xMin, content.xMax};
    std::string description = session_.DiagramDescription(content.title, range);
    if (description != shownDescription_) {
        Attribute(canvas_, "aria-description", description);
        shownDescription_ = std::move(description);
    }
    if (mapShown_) {
        PaintMapNow();
    } else if (DrawDiagram) {
        // A canvas strokes one path of many points faster than as many
        // separate segments (which the desktop's raster engine prefers).
        plot::PlotContent shown = content;
        shown.segmentStrokes = false;
        const double width = canvas_["clientWidth"].as<double>();
        const double height = canvas_["clientHeight"].as<double>();
        // The static layer stays while only the live series grows, until a
        // value rises above its scale.
        double highest = 0;
        for (const plot::PlotCurve& curve : shown.curves)
            for (const plot::Point& p : curve.points)
                if (std::isfinite(p.y))
                    highest = std::max(highest, p.y);
        const bool risen = staticScale_ && !shown.yMax && highest > staticScale_->top;
        if (staticChanged_ || !staticScale_ || risen || width != staticWidth_ || height != staticHeight_) {
            staticScale_ = DrawDiagram(background_, shown, plot::Layer::Static, nullptr).scale;
            staticWidth_ = width;
            staticHeight_ = height;
            staticChanged_ = false;
        }
        DrawDiagram(canvas_, shown, plot::Layer::Live, &*staticScale_);
    }
    UpdateTable();
    if (!session_.Computing())
        SetStatus(session_.CountText());
    UpdateButtons();
}

void CurvePanel::UpdateTable()
{
    if (!tableShown_ || !open_)
        return;
    const Series* chosen = session_.Chosen();
    const std::vector<MeasuredPoint> none;
    const std::vector<MeasuredPoint>& points = chosen ? chosen->measured : none;
    const SettingKind axis = chosen ? chosen->axis : SettingKind::Detector;
    const std::string heads = session_.TableHead(0) + '\n' + session_.TableHead(1);
    if (heads != shownHeads_ || tableBody_.isUndefined()) {
        table_.set("textContent", std::string());
        val head = Element("thead", nullptr);
        val headRow = Element("tr", nullptr);
        headRow.call<void>("append", Element("th", nullptr, session_.TableHead(0)),
                           Element("th", nullptr, session_.TableHead(1)));
        head.call<void>("append", headRow);
        tableBody_ = Element("tbody", nullptr);
        table_.call<void>("append", head, tableBody_);
        shownHeads_ = heads;
        shownRows_.clear();
    }
    // A reading adds or renews one point: only the rows between the equal
    // beginning and the equal end are formatted and replaced. The heads name
    // the axis, so equal points mean equal rows.
    const auto same = [](const MeasuredPoint& a, const MeasuredPoint& b) {
        return a.value == b.value && a.intensity == b.intensity;
    };
    std::size_t front = 0;
    while (front < points.size() && front < shownRows_.size() && same(points[front], shownRows_[front]))
        ++front;
    std::size_t back = 0;
    while (back < points.size() - front && back < shownRows_.size() - front &&
           same(points[points.size() - 1 - back], shownRows_[shownRows_.size() - 1 - back]))
        ++back;
    const val lines = tableBody_["rows"];
    for (std::size_t i = shownRows_.size() - back; i > front; --i)
        lines[i - 1].call<void>("remove");
    const val before = back > 0 ? lines[front] : val::null();
    for (std::size_t i = front; i < points.size() - back; ++i) {
        const CurveTableRow row = CurveSession::TableRow(axis, points[i]);
        val tr = Element("tr", nullptr);
        tr.call<void>("append", Element("td", nullptr, row.value), Element("td", nullptr, row.intensity));
        tableBody_.call<void>("insertBefore", tr, before);
    }
    shownRows_ = points;
}

void CurvePanel::UpdateButtons()
{
    computeButton_.set("disabled", ended_ || session_.Computing() || session_.Chosen() == nullptr);
    mapButton_.set("disabled", ended_);
    cancelButton_.set("disabled", !session_.Computing() && !MapComputing());
    undoButton_.set("disabled", !session_.CanUndo());
    clearButton_.set("disabled", session_.Recorder().PointCount() == 0);
}

void CurvePanel::SetStatus(const std::string& text)
{
    status_ = text;
    statusLine_.set("textContent", text);
}

void CurvePanel::Key(val event)
{
    const std::string key = toolkit::KeyOf(event);
    const bool command = event["ctrlKey"].isTrue() || event["metaKey"].isTrue();
    if (key == "Escape" && !clearDialog_["open"].isTrue() && !saveDialog_["open"].isTrue()) {
        event.call<void>("preventDefault");
        if (session_.Computing() || MapComputing())
            Cancel();
        else
            Close();
    } else if (command && (key == "z" || key == "Z") && !event["shiftKey"].isTrue()) {
        event.call<void>("preventDefault");
        Undo();
    } else if (command && (key == "s" || key == "S")) {
        event.call<void>("preventDefault");  // not the browser's "save page"
        AskSave();
    } else if (key == "Tab" && !toolkit::CommandModifier(event)) {
        // Tab walks the panel's controls, as it walks the window's inside
        // the window; the window's own listener is not asked.
        event.call<void>("stopPropagation");
        const val scope = clearDialog_["open"].isTrue() ? clearDialog_
                          : saveDialog_["open"].isTrue() ? saveDialog_
                                                         : panel_;
        const val found = scope.call<val>(
            "querySelectorAll", val("button:not([disabled]), input:not([disabled]), select:not([disabled])"));
        std::vector<val> stops;
        for (int i = 0; i < found["length"].as<int>(); ++i)
            if (found[i].call<val>("closest", val("[hidden]")).isNull() &&
                (!scope.strictlyEquals(panel_) || found[i].call<val>("closest", val("dialog")).isNull()))
                stops.push_back(found[i]);
        if (stops.empty())
            return;
        const val active = Document()["activeElement"];
        int at = -1;
        for (std::size_t i = 0; i < stops.size(); ++i)
            if (stops[i].strictlyEquals(active))
                at = static_cast<int>(i);
        const int count = static_cast<int>(stops.size());
        const int next = event["shiftKey"].isTrue() ? (at <= 0 ? count - 1 : at - 1) : (at + 1) % count;
        stops[static_cast<std::size_t>(next)].call<void>("focus");
        event.call<void>("preventDefault");
    }
}

void CurvePanel::End()
{
    ended_ = true;
    CancelCurve();
    CancelMap();
    UpdateButtons();
}

void CurvePanel::Compute()
{
    if (ended_ || !session_.StartComputing())
        return;
    progress_.set("max", session_.Stepper().Total());
    progress_.set("value", 0);
    SetStatus(CurveSession::ComputingText(*session_.Chosen()));
    UpdateButtons();
    cancelButton_.call<void>("focus");
    computeTimer_ = toolkit::Later(0, [this] { ComputeSlice(); });
}

void CurvePanel::ComputeSlice()
{
    computeTimer_ = 0;
    if (!session_.Computing())
        return;
    const double start = Now();
    bool finished = false;
    do
        finished = session_.Step(1);
    while (!finished && Now() - start < SliceMs);
    if (finished) {
        progress_.set("value", progress_["max"]);
        staticChanged_ = true;
        Refresh();
        computeButton_.call<void>("focus");
        return;
    }
    progress_.set("value", session_.Stepper().Done());
    computeTimer_ = toolkit::Later(0, [this] { ComputeSlice(); });
}

// "Abbrechen" stops the map first where it runs, as on the desktop.
void CurvePanel::Cancel()
{
    if (MapComputing()) {
        CancelMap();
        Refresh();
        SetStatus(std::string(CurveSession::MapCancelledText));
        return;
    }
    CancelCurve();
}

void CurvePanel::CancelCurve()
{
    if (computeTimer_ != 0) {
        toolkit::Cancel(computeTimer_);
        computeTimer_ = 0;
    }
    if (!session_.Computing())
        return;
    session_.CancelComputing();
    progress_.set("value", 0);
    Refresh();
    SetStatus(std::string(CurveSession::CancelledText));
}

void CurvePanel::AskClear()
{
    if (session_.Recorder().PointCount() == 0)
        return;
    Document().call<val>("getElementById", val("LoeschenText")).set("textContent", session_.ClearQuestion());
    clearDialog_.call<void>("showModal");
    Document().call<val>("getElementById", val("LoeschenNein")).call<void>("focus");
}

void CurvePanel::Restore(const std::function<void(CurveSession&)>& fill)
{
    CancelCurve();
    session_.Reset();
    fill(session_);
    staticChanged_ = true;
    Refresh();
    UpdateButtons();
}

void CurvePanel::Undo()
{
    if (!session_.Undo())
        return;
    staticChanged_ = true;
    Refresh();
}

void CurvePanel::AskSave()
{
    if (session_.Recorder().PointCount() == 0) {
        SetStatus(std::string(CurveSession::NothingToSaveText));
        return;
    }
    // With "Karte" shown, the map: its picture, or its points once all are
    // computed.
    const val radios = saveDialog_.call<val>("querySelectorAll", val("input[name=Format]"));
    const bool pictures = mapShown_ ? static_cast<bool>(MapBlob) : static_cast<bool>(PictureBlob);
    const bool numbers = !mapShown_ || MapComplete();
    int chosen = -1;
    for (int i = 0; i < radios["length"].as<int>(); ++i) {
        const bool picture = i == PngIndex || i == SvgIndex;
        const bool offered = picture ? pictures : numbers;
        radios[i].set("disabled", !offered);
        if (offered && (chosen < 0 || i == savedFormat_))
            chosen = i;
    }
    for (int i = 0; i < radios["length"].as<int>(); ++i)
        radios[i].set("checked", i == chosen);
    saveDialog_.call<void>("showModal");
    if (chosen >= 0)
        radios[chosen].call<void>("focus");
}

void CurvePanel::Save(int format)
{
    if (format < 0 || format > SvgIndex)
        return;
    const CurveFileType& type = *FileTypes[format];
    const bool csv = format != PngIndex && format != SvgIndex;
    val blob = val::undefined();
    if (mapShown_) {
        if (csv) {
            if (!MapComplete()) {
                SetStatus(std::string(CurveSession::MapIncompleteText));
                return;
            }
            const bool german = &type == &CsvGermanFile;
            val parts = val::array();
            parts.call<void>("push", val(map::MapCsv(mapPicture_.grid, map_->values(), german,
                                                     german ? map::CsvHeads::German : map::CsvHeads::English)));
            val options = val::object();
            options.set("type", std::string("text/csv;charset=utf-8"));
            blob = val::global("Blob").new_(parts, options);
        } else if (MapBlob) {
            blob = MapBlob(mapPicture_, format == SvgIndex);
        }
    } else if (csv) {
        val parts = val::array();
        parts.call<void>("push", val(session_.Csv(&type == &CsvGermanFile)));
        val options = val::object();
        options.set("type", std::string("text/csv;charset=utf-8"));
        blob = val::global("Blob").new_(parts, options);
    } else if (PictureBlob) {
        blob = PictureBlob(CurveSession::PictureContent(session_.Content()), format == SvgIndex);
    }
    if (blob.isUndefined() || blob.isNull())
        return;
    const std::string name = "messkurve" + std::string(type.suffix);
    Download(blob, name);
    savedFormat_ = format;
    if (csv && !mapShown_)
        session_.MarkSaved();
    SetStatus(CurveSession::SavedText(name, !csv));
}

void CurvePanel::Download(val blob, const std::string& name)
{
    const val url = val::global("URL").call<val>("createObjectURL", blob);
    val link = Element("a", nullptr);
    link.set("href", url);
    link.set("download", name);
    Document()["body"].call<void>("append", link);
    link.call<void>("click");
    link.call<void>("remove");
    // The download has the data once the click has been handled.
    toolkit::Later(10000, [url] { val::global("URL").call<void>("revokeObjectURL", url); });
}

void CurvePanel::ShowMap(bool on)
{
    mapShown_ = on;
    Attribute(mapButton_, "aria-pressed", on ? "true" : "false");
    mapCanvas_.set("hidden", !on);
    background_.set("hidden", on);
    canvas_.set("hidden", on);
    if (on) {
        FollowMap();
        Refresh();
    } else {
        CancelMap();
        progress_.set("value", 0);
        staticChanged_ = true;
        Refresh();
    }
    UpdateButtons();
}

// The map of the current incidence and mode, the current setting marked:
// a new map where either changed, the old one's slices stopped.
void CurvePanel::FollowMap()
{
    if (ended_)
        return;
    const int incidence = ValueAtPosition(IncidenceSetting, form_.ScrollBar3->Position());
    const bool surfaceOnly = form_.RadioButton4->Checked();
    if (mapFor_ != std::pair{incidence, surfaceOnly}) {
        mapFor_ = std::pair{incidence, surfaceOnly};
        if (mapTimer_ != 0) {
            toolkit::Cancel(mapTimer_);
            mapTimer_ = 0;
        }
        map::MapGrid grid;
        grid.incidence = incidence;
        grid.surfaceOnly = surfaceOnly;
        // The lattice is built in the first slice, after the handler that
        // changed the setting has returned.
        map_.reset();
        mapPicture_.grid = grid;
        mapPicture_.values.assign(grid.points(), std::nan(""));
        mapShownDone_ = 0;
        mapDrawings_.clear();
        progress_.set("max", static_cast<double>(grid.points()));
        progress_.set("value", 0);
        mapTimer_ = toolkit::Later(0, [this] { MapSlice(); });
    }
    mapPicture_.currentVoltage = form_.ScrollBar2->Position();
    mapPicture_.currentDetector = form_.ScrollBar1->Position();
    UpdateButtons();
}

// One slice of the map, then the page has its turn: keys, drawing, the
// scroll bars' handlers.
void CurvePanel::MapSlice()
{
    mapTimer_ = 0;
    if (!map_)
        map_ = std::make_unique<map::MapComputation>(mapPicture_.grid, map::MapComputation::Stepped);
    if (!MapComputing())
        return;
    const bool more = map_->Step(std::chrono::microseconds(static_cast<long long>(SliceMs * 1000)));
    const std::size_t done = map_->done();
    progress_.set("value", static_cast<double>(done));
    const double pause = std::max(MapDrawIntervalMs, mapDrawCost_ * (1 - MapDrawShare) / MapDrawShare);
    if (done != mapShownDone_ && (!more || Now() - mapDrawnAt_ >= pause)) {
        mapPicture_.values = map_->picture();
        mapShownDone_ = done;
        PaintMapNow();
    }
    if (more)
        mapTimer_ = toolkit::Later(0, [this] { MapSlice(); });
    else
        UpdateButtons();
}

// Stops the map's slices; what they computed stays shown.
void CurvePanel::CancelMap()
{
    if (mapTimer_ != 0) {
        toolkit::Cancel(mapTimer_);
        mapTimer_ = 0;
    }
    if (MapComputing() && map_) {
        map_->cancel();
        mapPicture_.values = map_->picture();
        mapShownDone_ = map_->done();
    }
    // The next reading starts the map afresh.
    mapFor_.reset();
    UpdateButtons();
}

void CurvePanel::PaintMapNow()
{
    if (!DrawMap || !open_ || !mapShown_)
        return;
    const double start = Now();
    mapPlot_ = DrawMap(mapCanvas_, mapPicture_);
    mapDrawnAt_ = Now();
    mapDrawCost_ = mapDrawnAt_ - start;
    mapDrawings_.push_back(mapShownDone_);
}

// A click or tap in the cells sets the voltage, then the detector angle,
// through the scroll bars, as the user's own two changes would: their
// handlers run, the readings are recorded and the mark follows.
void CurvePanel::PickOnMap(val event)
{
    if (!mapPlot_)
        return;
    // The box as laid out, against the CSS pixels the map was drawn in: the
    // two differ by any CSS zoom around the panel.
    const val box = mapCanvas_.call<val>("getBoundingClientRect");
    const double width = box["width"].as<double>();
    const double height = box["height"].as<double>();
    if (!(width > 0) || !(height > 0))
        return;
    const draw::Point at{(event["clientX"].as<double>() - box["left"].as<double>()) *
                             mapCanvas_["clientWidth"].as<double>() / width,
                         (event["clientY"].as<double>() - box["top"].as<double>()) *
                             mapCanvas_["clientHeight"].as<double>() / height};
    const auto setting = plot::MapDiagram::settingAt(at, *mapPlot_, mapPicture_.grid);
    if (!setting)
        return;
    form_.ScrollBar2->SetPosition(setting->first);
    form_.ScrollBar1->SetPosition(setting->second);
}

val CurvePanel::MapPointOf(int voltage, int detector) const
{
    if (!mapPlot_)
        return val::null();
    const draw::Point at = plot::MapDiagram::pointOf(voltage, detector, *mapPlot_, mapPicture_.grid);
    val pair = val::array();
    pair.call<void>("push", at.x, at.y);
    return pair;
}

val CurvePanel::Describe() const
{
    val state = val::object();
    state.set("open", open_);
    state.set("maximum", session_.MaximumText());
    state.set("evaluation", session_.EvaluationText());
    state.set("status", status_);
    state.set("computing", session_.Computing());
    state.set("done", session_.Stepper().Done());
    state.set("total", session_.Stepper().Total());
    state.set("unsaved", session_.Unsaved());
    // A refresh still to come may yet change the panel's text and layout.
    state.set("refreshPending", refreshTimer_ != 0);
    val rows = val::array();
    for (const CurveTableRow& row : session_.TableRows()) {
        val r = val::array();
        r.call<void>("push", row.value, row.intensity);
        rows.call<void>("push", r);
    }
    state.set("rows", rows);
    val readings = val::array();
    for (const Reading& reading : readings_) {
        val r = val::object();
        r.set("voltage", reading.setting.voltage);
        r.set("incidence", reading.setting.incidence);
        r.set("detector", reading.setting.detector);
        r.set("surfaceOnly", reading.setting.surfaceOnly);
        r.set("intensity", reading.intensity);
        readings.call<void>("push", r);
    }
    state.set("readings", readings);
    const Series* chosen = session_.Chosen();
    state.set("computedPoints", chosen ? static_cast<int>(chosen->computed.size()) : 0);
    val mapState = val::object();
    mapState.set("shown", mapShown_);
    mapState.set("computing", MapComputing());
    mapState.set("done", map_ ? static_cast<double>(map_->done()) : 0.0);
    mapState.set("total", static_cast<double>(mapPicture_.grid.points()));
    mapState.set("levels", map_ ? map_->completedLevels() : 0);
    mapState.set("drawingMs", mapDrawCost_);
    mapState.set("incidence", mapPicture_.grid.incidence);
    mapState.set("surfaceOnly", mapPicture_.grid.surfaceOnly);
    val drawings = val::array();
    for (const std::size_t done : mapDrawings_)
        drawings.call<void>("push", static_cast<double>(done));
    mapState.set("drawings", drawings);
    if (mapPicture_.currentVoltage && mapPicture_.currentDetector) {
        val current = val::array();
        current.call<void>("push", *mapPicture_.currentVoltage, *mapPicture_.currentDetector);
        mapState.set("current", current);
    } else {
        mapState.set("current", val::null());
    }
    state.set("map", mapState);
    return state;
}

}  // namespace beugung::web
