#include "CurvePanel.h"

#include "CurveCursor.h"
#include "CurveTexts.h"
#include "CurveZoom.h"
#include "GermanCsv.h"

#include "MapCsv.h"
#include "PageElements.h"
#include "Settings.h"
#include "SpokenText.h"
#include "Unit1.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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
// MapSlice turns this share into a pause after each drawing: cost * (1 - share) / share, which is
// four times the cost at 0.2. Below a cost of 10 ms the result is under 40 ms, and
// MapDrawIntervalMs decides instead.
constexpr double MapDrawShare = 0.2;

// The printed page: at most this many points of the table, in four columns
// below the diagram on one A4 page; the CSV file holds them all.
constexpr std::size_t MostPrintedRows = 96;

// How the printed page stands in for the page when printed; "Drucken …"
// prints it alone (the class curve-printing), the browser's own print after
// the window.
constexpr const char* PrintStyle = R"(
#MesskurveDruck { display: none; }
@media print {
  .curve-panel { display: none !important; }
  #MesskurveDruck:not([hidden]) { display: block; font: 10pt "Liberation Sans", Arial, sans-serif;
    color: rgb(0, 0, 0); }
  #MesskurveDruck .curve-print-diagram svg { display: block; width: 100%; height: auto; max-height: 130mm; }
  #MesskurveDruck p { margin: 1.5mm 0; overflow-wrap: anywhere; }
  #MesskurveDruck .curve-print-heading { font-size: 9pt; white-space: pre-wrap; }
  #MesskurveDruck .curve-print-rows { column-count: 4; column-gap: 6mm; font-size: 8pt; margin-top: 3mm; }
  #MesskurveDruck .curve-print-rows div { display: flex; justify-content: space-between; gap: 2mm;
    break-inside: avoid; }
  #MesskurveDruck .curve-print-rows .head { font-weight: bold; }
  html.curve-printing body > *:not(#MesskurveDruck) { display: none !important; }
  html.curve-printing #MesskurveDruck { break-before: auto !important; }
}
)";

// The page's size while "Drucken …" prints the page alone: A4 upright, in
// place of the landscape page the whole window takes.
constexpr const char* PrintedPageSize = "@page { size: A4 portrait; margin: 15mm; }";

// The formats of "Speichern …", in the desktop's order.
constexpr const CurveFileType* FileTypes[] = {&CsvGermanFile, &CsvFile, &PngFile, &SvgFile};
// These two must name the positions of the picture formats in FileTypes. The same index is the
// radio button's value, the argument of Save and the remembered format, and Save takes SvgIndex as
// its upper bound, so a format added behind it needs that check and the loop in Make changed too.
constexpr int PngIndex = 2;
constexpr int SvgIndex = 3;

// The instrument's own controls: caption, access key and tooltip from its
// table of texts.
void Annotate(val element, const curve_texts::Control& texts)
{
    if (texts.key != 0 && texts.keyInBrowser)
        element.set("accessKey", std::string(1, texts.key));
    if (!texts.tip.empty())
        element.call<void>("setAttribute", val("title"), val(std::string(texts.tip)));
}

val Button(const char* id, const curve_texts::Control& texts)
{
    val button = web::Button(id, std::string(texts.caption));
    Annotate(button, texts);
    return button;
}

// A check box with its label around it.
val CheckBox(const char* id, const curve_texts::Control& texts, val& box)
{
    val label = Element("label", nullptr);
    box = Element("input", id);
    box.set("type", "checkbox");
    Annotate(box, texts);
    label.call<void>("append", box, val(std::string(texts.caption)));
    return label;
}

val Row(const char* className)
{
    val row = Element("div", nullptr);
    row["classList"].call<void>("add", val(className));
    return row;
}

double Now() { return emscripten_get_now(); }

// A CSV file for the browser to save. The text reaches JavaScript through
// a TextDecoder, which drops a leading byte-order mark, so the German CSV's
// mark goes in as bytes of its own.
val CsvBlob(std::string text)
{
    val parts = val::array();
    if (std::string_view(text).substr(0, Utf8ByteOrderMark.size()) == Utf8ByteOrderMark) {
        text.erase(0, Utf8ByteOrderMark.size());
        val mark = val::global("Uint8Array").new_(3);
        for (int i = 0; i < 3; ++i)
            mark.set(i, static_cast<unsigned char>(Utf8ByteOrderMark[static_cast<std::size_t>(i)]));
        parts.call<void>("push", mark);
    }
    parts.call<void>("push", val(text));
    val options = val::object();
    options.set("type", std::string("text/csv;charset=utf-8"));
    return val::global("Blob").new_(parts, options);
}

}  // namespace

CurvePanel::CurvePanel(TForm1& form) : form_(form)
{
    Make();
    // Listening beside the page's own listener (the link in the address):
    // both run after every ComputeIntensity, in the order they came, and
    // neither changes anything of the window.
    form_.AddReadingListener([this] { OnIntensityComputed(); });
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
    panel_.set("hidden", true);

    val head = MakeHead();
    val top = MakeComputeRow();
    val view = MakeViewRow();
    val body = MakeBody();
    val chooser = MakeChooser();
    MakeLines();
    val bottom = MakeFileRow();
    MakeClearDialog();
    MakeSaveDialog();
    MakePrintDialog();

    panel_.call<void>("append", head, top, view, body, chooser, maximum_, evaluation_, cursorLine_, statusLine_, bottom,
                      clearDialog_, saveDialog_, printDialog_);
    toolkit::Listen(panel_, "keydown", [this](val event) { Key(event); });
    toolkit::PageMain().call<void>("append", panel_);

    // The printed page, after the window when the browser prints the page.
    printed_ = Element("section", "MesskurveDruck");
    Attribute(printed_, "data-print-page", "");
    Attribute(printed_, "aria-hidden", "true");
    printed_.set("hidden", true);
    Document()["body"].call<void>("append", printed_);
    val style = Element("style", "MesskurveDruckStil");
    style.set("textContent", std::string(PrintStyle));
    Document()["head"].call<void>("append", style);
    toolkit::Listen(val::global("window"), "beforeprint", [this](val) { BuildPrintedPage(); });

}

// The title and the close button.
val CurvePanel::MakeHead()
{
    val head = Row("curve-head");
    val title = Element("h2", "MesskurveTitel", std::string(curve_texts::Title));
    title.set("tabIndex", -1);
    val close = Button("MesskurveSchliessen", "\u00D7", nullptr);
    Attribute(close, "aria-label", "Messkurve schlie\u00DFen");
    toolkit::Listen(close, "click", [this](val) { Close(); });
    head.call<void>("append", title, close);
    return head;
}

// "Kurve berechnen", its progress and "Abbrechen".
val CurvePanel::MakeComputeRow()
{
    val top = Row("curve-row");
    computeButton_ = Button("KurveBerechnen", curve_texts::Compute);
    progress_ = Element("progress", "Fortschritt");
    Attribute(progress_, "aria-label", std::string(curve_texts::ProgressName));
    progress_.set("max", 1);
    progress_.set("value", 0);
    // "a" is the page's "An Fenster anpassen" (Alt+A): Esc stops instead.
    cancelButton_ = Button("Abbrechen", curve_texts::Cancel);
    top.call<void>("append", computeButton_, progress_, cancelButton_);
    toolkit::Listen(computeButton_, "click", [this](val) { Compute(); });
    toolkit::Listen(cancelButton_, "click", [this](val) { Cancel(); });
    return top;
}

// The view's options, "Ganze Kurve", "Tabelle" and "Karte".
val CurvePanel::MakeViewRow()
{
    val view = Row("curve-row");
    val mean = CheckBox("ZeitlichGemittelt", curve_texts::Mean, meanBox_);
    // "l" is the page's "Link kopieren" (Alt+L).
    val log = CheckBox("Logarithmisch", curve_texts::Logarithmic, logBox_);
    wholeButton_ = Button("GanzeKurve", curve_texts::Whole);
    toolkit::Listen(wholeButton_, "click", [this](val) { SetZoom({}); });
    tableButton_ = Button("Tabelle", curve_texts::Table);
    Attribute(tableButton_, "aria-pressed", "false");
    mapButton_ = Button("Karte", curve_texts::Map);
    Attribute(mapButton_, "aria-pressed", "false");
    view.call<void>("append", mean, log, wholeButton_, tableButton_, mapButton_);
    toolkit::Listen(mapButton_, "click", [this](val) { ShowMap(!mapShown_); });
    toolkit::Listen(meanBox_, "change", [this](val) {
        session_.ShowsMean = meanBox_["checked"].as<bool>();
        staticChanged_ = true;
        Refresh();
    });
    toolkit::Listen(logBox_, "change", [this](val) {
        session_.Logarithmic = logBox_["checked"].as<bool>();
        zoom_ = {};
        staticChanged_ = true;
        Refresh();
    });
    toolkit::Listen(tableButton_, "click", [this](val) {
        tableShown_ = !tableShown_;
        Attribute(tableButton_, "aria-pressed", tableShown_ ? "true" : "false");
        table_.set("hidden", !tableShown_);
        UpdateTable();
    });
    return view;
}

// The diagram's canvases (static, live, map) and the zoom's frame beside the table.
val CurvePanel::MakeBody()
{
    val body = Row("curve-body");
    val diagram = Element("div", nullptr);
    diagram["classList"].call<void>("add", val("curve-diagram"));
    background_ = Element("canvas", "DiagrammHintergrund");
    Attribute(background_, "aria-hidden", "true");
    canvas_ = Element("canvas", "Diagramm");
    Attribute(canvas_, "role", "img");
    Attribute(canvas_, "aria-label", std::string(curve_texts::DiagramName));
    // The cursor: the arrow keys, Home and End in the focused diagram, or
    // the mouse or a finger near a point.
    canvas_.set("tabIndex", 0);
    toolkit::Listen(canvas_, "keydown", [this](val event) { CursorKey(event); });
    toolkit::Listen(canvas_, "pointermove", [this](val event) { PointerMoved(event); });
    toolkit::Listen(canvas_, "pointerdown", [this](val event) { PointerDown(event); });
    toolkit::Listen(canvas_, "pointerup", [this](val event) { PointerUp(event); });
    toolkit::Listen(canvas_, "pointercancel", [this](val event) { touches_.erase(event["pointerId"].as<int>()); });
    // Two fingers pinch the diagram: the page does not take the gesture.
    canvas_["style"].set("touchAction", std::string("none"));
    // The wheel and a touchpad's pinch (a wheel with Ctrl) zoom.
    toolkit::Listen(canvas_, "wheel", [this](val event) { Wheel(event); });
    zoomBox_ = Element("div", "ZoomRahmen");
    zoomBox_["style"].set("cssText", std::string("position: absolute; border: 1px dashed rgb(0, 0, 0); "
                                                 "pointer-events: none; display: none;"));
    mapCanvas_ = Element("canvas", "KartenBild");
    Attribute(mapCanvas_, "role", "img");
    Attribute(mapCanvas_, "aria-label", std::string(CurveSession::MapName));
    Attribute(mapCanvas_, "aria-description", std::string(CurveSession::MapDescription));
    mapCanvas_["style"].set("cursor", std::string("crosshair"));
    mapCanvas_.set("hidden", true);
    toolkit::Listen(mapCanvas_, "click", [this](val event) { PickOnMap(event); });
    diagram.call<void>("append", background_, canvas_, mapCanvas_, zoomBox_);
    table_ = Element("table", "Messtabelle");
    Attribute(table_, "aria-label", std::string(curve_texts::TableName));
    table_.set("hidden", true);
    body.call<void>("append", diagram, table_);
    return body;
}

// "Reihe".
val CurvePanel::MakeChooser()
{
    val chooser = Row("curve-row");
    val label = Element("label", nullptr, std::string(curve_texts::Series.caption));
    seriesBox_ = Element("select", "Reihe");
    Annotate(seriesBox_, curve_texts::Series);
    Attribute(label, "for", "Reihe");
    chooser.call<void>("append", label, seriesBox_);
    toolkit::Listen(seriesBox_, "change", [this](val) {
        const int index = seriesBox_["selectedIndex"].as<int>();
        if (index >= 0)
            session_.Choose(static_cast<std::size_t>(index));
        staticChanged_ = true;
        Refresh();
    });
    return chooser;
}

// The lines under the diagram: Maximum, Auswertung, cursor, status.
void CurvePanel::MakeLines()
{
    maximum_ = Element("p", "Maximum");
    maximum_["classList"].call<void>("add", val("curve-maximum"));
    evaluation_ = Element("p", "Auswertung");
    cursorLine_ = Element("p", "Cursor");
    cursorLine_.set("hidden", true);
    statusLine_ = Element("p", "MesskurveStatus");
    Attribute(statusLine_, "role", "status");
}

// "Löschen", "Rückgängig", "Speichern …" and "Drucken …".
val CurvePanel::MakeFileRow()
{
    val bottom = Row("curve-row");
    clearButton_ = Button("Loeschen", curve_texts::Clear);
    undoButton_ = Button("Rueckgaengig", curve_texts::Undo);
    saveButton_ = Button("Speichern", curve_texts::Save);
    printButton_ = Button("Drucken", curve_texts::Print);
    bottom.call<void>("append", clearButton_, undoButton_, saveButton_, printButton_);
    toolkit::Listen(printButton_, "click", [this](val) { AskPrint(); });
    toolkit::Listen(clearButton_, "click", [this](val) { AskClear(); });
    toolkit::Listen(undoButton_, "click", [this](val) { Undo(); });
    toolkit::Listen(saveButton_, "click", [this](val) { AskSave(); });
    return bottom;
}

void CurvePanel::MakeClearDialog()
{
    // "Löschen" asks first, as on the desktop; "Abbrechen" is the default.
    clearDialog_ = Element("dialog", "LoeschenFrage");
    Attribute(clearDialog_, "role", "alertdialog");
    Attribute(clearDialog_, "aria-labelledby", "LoeschenText");
    Attribute(clearDialog_, "aria-describedby", "LoeschenHinweis");
    val question = Element("p", "LoeschenText");
    val hint = Element("p", "LoeschenHinweis", std::string(CurveSession::ClearHint));
    val yes = Button("LoeschenJa", std::string(curve_texts::Clear.caption), nullptr);
    val no = Button("LoeschenNein", std::string(curve_texts::ClearNo), nullptr);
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
}

void CurvePanel::MakeSaveDialog()
{
    // "Speichern …": the desktop's formats; the browser's download takes the file.
    saveDialog_ = Element("dialog", "SpeichernDialog");
    Attribute(saveDialog_, "aria-labelledby", "SpeichernTitel");
    val saveTitle = Element("h3", "SpeichernTitel", std::string(CurveSession::SaveTitle(CurveSession::SaveSubject::Series)));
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
}

void CurvePanel::MakePrintDialog()
{
    // "Drucken …": name, class, date and the series, as on the desktop.
    printDialog_ = Element("dialog", "DruckDialog");
    Attribute(printDialog_, "aria-labelledby", "DruckTitel");
    val printFields = Element("div", nullptr);
    printFields["classList"].call<void>("add", val("curve-print-fields"));
    const auto field = [&](const char* id, const curve_texts::Control& texts) {
        val label = Element("label", nullptr, std::string(texts.caption) + " ");
        val input = Element("input", id);
        input.set("type", "text");
        Annotate(input, texts);
        label.call<void>("append", input);
        printFields.call<void>("append", label);
    };
    field("DruckName", curve_texts::PrintName);
    field("DruckKlasse", curve_texts::PrintGroup);
    field("DruckDatum", curve_texts::PrintDate);
    val which = Element("fieldset", nullptr);
    which.call<void>("append", Element("legend", nullptr, std::string(curve_texts::PrintWhich)));
    for (const auto& [id, text] : {std::pair{"DruckNurGewaehlte", curve_texts::PrintChosen},
                                   std::pair{"DruckAlle", curve_texts::PrintAlong}}) {
        val choice = Element("label", nullptr);
        val radio = Element("input", id);
        radio.set("type", "radio");
        radio.set("name", "DruckReihen");
        choice.call<void>("append", radio, val(std::string(text)));
        which.call<void>("append", choice);
    }
    val printOk = Button("DruckOk", std::string(curve_texts::PrintOk.caption), nullptr);
    val printNo = Button("DruckAbbrechen", std::string(curve_texts::PrintCancel), nullptr);
    val printAnswers = Row("curve-row");
    printAnswers.call<void>("append", printOk, printNo);
    printDialog_.call<void>("append", Element("h3", "DruckTitel", std::string(curve_texts::PrintTitle)), printFields,
                            which, printAnswers);
    toolkit::Listen(printOk, "click", [this](val) { Print(); });
    toolkit::Listen(printNo, "click", [this](val) { printDialog_.call<void>("close"); });
}

void CurvePanel::Place(double left, double top, double width, double zoom)
{
    // A zoomed element's own lengths are zoomed too: given in its pixels.
    const double ownWidth = std::max(0.0, width) / zoom;
    const bool resized = zoom != placedZoom_ || ownWidth != placedWidth_;
    placedZoom_ = zoom;
    placedWidth_ = ownWidth;
    panel_["style"].call<void>("setProperty", val("zoom"), val(std::to_string(zoom)));
    panel_["style"].set("left", std::to_string(left / zoom) + "px");
    panel_["style"].set("top", std::to_string(top / zoom) + "px");
    panel_["style"].set("width", std::to_string(ownWidth) + "px");
    if (resized && open_) {
        // The canvases' pixels follow their new size now, not at the next reading.
        staticChanged_ = true;
        Refresh();
    }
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
    // Heard as it opens: where the maximum lies and what follows from it.
    std::string heard = "Messkurve";
    for (const std::string& line : {session_.MaximumText(), session_.EvaluationText()})
        if (!line.empty())
            heard += ". " + line;
    form_.Announce(ForTheEar(heard));
}

// Only the display ends here. Recording and slices already scheduled go on, since neither
// ComputeSlice nor MapSlice asks for open_, and the Refresh in Open shows what they reached.
void CurvePanel::Close()
{
    open_ = false;
    panel_.set("hidden", true);
    // Back to where the keys work the simulation.
    form_.ScrollBar2->SetFocus();
}

void CurvePanel::OnIntensityComputed() { Record(form_.CurrentSetting()); }

void CurvePanel::Record(const ApparatusSetting& setting)
{
    const double intensity = form_.Model().Intensity;
#ifdef BEUGUNG_TEST_HOOKS
    readings_.push_back({setting, intensity});
#endif
    if (session_.Record(setting, intensity) == CurveRecorder::Change::Series)
        staticChanged_ = true;
    if (mapShown_)
        FollowMap();
    ScheduleRefresh();
}

void CurvePanel::RecordNow(int voltage)
{
    ApparatusSetting setting = form_.CurrentSetting();
    setting.voltage = std::clamp(voltage, VoltageSetting.min, VoltageSetting.max);
    Record(setting);
    Refresh();
}

// A pending timer is left alone rather than restarted, so a steady drag cannot put the refresh off
// for ever. With readings at 0, 15 and 30 ms, the first sets the timer for 25 ms, the second joins
// it, and the third starts a new one due at 55 ms.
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
    cursor_ = KeptCursor(cursorX_, CursorPoints(session_));
    if (const plot::PlotKind kind = session_.Content().kind; kind != shownKind_) {
        shownKind_ = kind;
        zoom_ = {};
    }
    const plot::PlotContent content = Shown();
    std::string description = session_.DiagramDescription(content);
    if (description != shownDescription_) {
        Attribute(canvas_, "aria-description", description);
        shownDescription_ = std::move(description);
    }
    if (mapShown_) {
        PaintMapNow();
    } else if (DrawDiagram) {
        const plot::PlotContent& shown = content;
        const draw::Size area{canvas_["clientWidth"].as<double>(), canvas_["clientHeight"].as<double>()};
        // The static layer stays while only the live series grows and the
        // axes and scale stay those of the diagram drawn afresh.
        if (staticChanged_ || !staticLayer_.Serves(shown, area)) {
            staticLayer_.Drawn(shown, DrawDiagram(background_, shown, plot::Layer::Static, nullptr), area);
            staticChanged_ = false;
            if (!zoom_.y)
                wholeScale_ = staticLayer_.Placed().scale;
        }
        DrawDiagram(canvas_, shown, plot::Layer::Live, &staticLayer_.Placed().scale);
    }
    wholeButton_.set("disabled", !zoom_.Zoomed());
    const std::string line = CursorLine(content.cursorText);
    cursorLine_.set("textContent", line);
    cursorLine_.set("hidden", line.empty());
    UpdateTable();
    if (!session_.Computing())
        SetStatus(session_.CountText());
    UpdateButtons();
}

plot::PlotContent CurvePanel::Shown() const
{
    plot::PlotContent content = Drawn(session_.Content());
    ApplyZoom(content, zoom_);
    const std::vector<plot::Point> points = CursorPoints(session_);
    if (cursor_ && *cursor_ < points.size()) {
        content.cursor = points[*cursor_];
        content.cursorText = CursorPointText(session_, *cursor_);
        content.cursorColorIndex = session_.Chosen()->colorIndex;
    }
    return content;
}

void CurvePanel::MoveCursor(std::optional<std::size_t> to)
{
    const std::vector<plot::Point> points = CursorPoints(session_);
    if (!to || *to >= points.size() || to == cursor_)
        return;
    cursor_ = to;
    cursorX_ = points[*to].x;
    Refresh();
}

void CurvePanel::CursorKey(val event)
{
    const std::string key = toolkit::KeyOf(event);
    std::optional<CursorMove> move;
    if (key == "ArrowLeft" || key == "ArrowDown")
        move = CursorMove::Previous;
    else if (key == "ArrowRight" || key == "ArrowUp")
        move = CursorMove::Next;
    else if (key == "Home")
        move = CursorMove::First;
    else if (key == "End")
        move = CursorMove::Last;
    if (toolkit::CommandModifier(event))
        return;
    if (key == "+" || key == "=" || key == "-" || key == "0") {
        event.call<void>("preventDefault");
        if (key == "0")
            SetZoom({});
        else
            ZoomBy(key == "-" ? 1 / KeyZoomFactor : KeyZoomFactor, std::nullopt);
        return;
    }
    if (!move)
        return;
    event.call<void>("preventDefault");  // not the page's scrolling
    MoveCursor(MovedCursor(cursor_, CursorPoints(session_).size(), *move));
}

void CurvePanel::SetZoom(const ZoomRanges& ranges)
{
    zoom_ = ranges;
    staticChanged_ = true;
    Refresh();
}

void CurvePanel::ZoomBy(double factor, std::optional<plot::Point> around)
{
    if (!staticLayer_.Valid())
        return;
    SetZoom(ZoomedBy(Drawn(session_.Content()), staticLayer_.Placed(), wholeScale_, zoom_, factor, around));
}

void CurvePanel::Wheel(val event)
{
    const double delta = event["deltaY"].as<double>();
    if (delta == 0 || !staticLayer_.Valid())
        return;
    event.call<void>("preventDefault");  // not the page's scrolling
    const plot::Point at{event["offsetX"].as<double>(), event["offsetY"].as<double>()};
    // A notch is 100 pixels of delta; a pinch comes in small steps.
    ZoomBy(std::pow(WheelZoomFactor, -delta / 100), staticLayer_.Placed().ToValue(at));
}

void CurvePanel::PointerDown(val event)
{
    if (event["pointerType"].as<std::string>() == "touch")
        touches_[event["pointerId"].as<int>()] = plot::Point{event["offsetX"].as<double>(), event["offsetY"].as<double>()};
    PointAt(event);
    if (event["pointerType"].as<std::string>() != "mouse" || event["button"].as<int>() != 0 || !staticLayer_.Valid() ||
        !staticLayer_.Placed().plot.contains({event["offsetX"].as<double>(), event["offsetY"].as<double>()}))
        return;
    boxFrom_ = plot::Point{event["offsetX"].as<double>(), event["offsetY"].as<double>()};
    canvas_.call<void>("setPointerCapture", event["pointerId"]);
}

void CurvePanel::PointerMoved(val event)
{
    const int id = event["pointerId"].as<int>();
    if (touches_.count(id) != 0) {
        const plot::Point to{event["offsetX"].as<double>(), event["offsetY"].as<double>()};
        if (touches_.size() == 2) {
            // The pinch: the diagram grows as the fingers part, about the
            // point between them.
            const auto other = touches_.begin()->first == id ? std::next(touches_.begin()) : touches_.begin();
            const plot::Point from = touches_[id];
            const double before = std::hypot(from.x - other->second.x, from.y - other->second.y);
            const double after = std::hypot(to.x - other->second.x, to.y - other->second.y);
            touches_[id] = to;
            if (before > 0 && after > 0 && staticLayer_.Valid()) {
                const plot::Point middle{(to.x + other->second.x) / 2, (to.y + other->second.y) / 2};
                ZoomBy(after / before, staticLayer_.Placed().ToValue(middle));
            }
            return;
        }
        touches_[id] = to;
    }
    if (!boxFrom_) {
        PointAt(event);
        return;
    }
    const plot::Point to{event["offsetX"].as<double>(), event["offsetY"].as<double>()};
    val style = zoomBox_["style"];
    style.set("left", std::to_string(std::min(boxFrom_->x, to.x)) + "px");
    style.set("top", std::to_string(std::min(boxFrom_->y, to.y)) + "px");
    style.set("width", std::to_string(std::abs(to.x - boxFrom_->x)) + "px");
    style.set("height", std::to_string(std::abs(to.y - boxFrom_->y)) + "px");
    style.set("display", std::string("block"));
}

void CurvePanel::PointerUp(val event)
{
    touches_.erase(event["pointerId"].as<int>());
    if (!boxFrom_)
        return;
    const plot::Point from = *boxFrom_;
    boxFrom_.reset();
    zoomBox_["style"].set("display", std::string("none"));
    const plot::Point to{event["offsetX"].as<double>(), event["offsetY"].as<double>()};
    if (std::abs(to.x - from.x) < SmallestZoomBox || std::abs(to.y - from.y) < SmallestZoomBox)
        return;
    const plot::Placement& placed = staticLayer_.Placed();
    if (const auto ranges = ZoomedTo(Drawn(session_.Content()), placed.ToValue(from), placed.ToValue(to)))
        SetZoom(*ranges);
}

void CurvePanel::PointAt(val event)
{
    if (!staticLayer_.Valid())
        return;
    // A finger covers more than the mouse's tip.
    const bool touch = event["pointerType"].as<std::string>() == "touch";
    const plot::Point at{event["offsetX"].as<double>(), event["offsetY"].as<double>()};
    MoveCursor(PointedAt(staticLayer_.Placed(), CursorPoints(session_), at, touch ? 28 : 14));
}

// A canvas strokes one path of many points faster than as many separate
// segments (which the desktop's raster engine prefers).
plot::PlotContent CurvePanel::Drawn(plot::PlotContent content)
{
    content.segmentStrokes = false;
    return content;
}

void CurvePanel::DrawAfresh(val canvas) const
{
    if (DrawDiagram)
        DrawDiagram(canvas, Shown(), plot::Layer::All, nullptr);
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
    // The body is undefined until the first build. New heads may mean another axis and so other
    // row texts, so the shown rows are forgotten and the comparison below finds nothing to keep.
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
    // With 10, 20, 40 shown and 10, 20, 30, 40 to show, front becomes 2 and back 1: no row is
    // removed and one is inserted before the row of 40. If only the middle one of three points has
    // a new intensity, front and back are both 1 and that single row is replaced.
    std::size_t front = 0;
    while (front < points.size() && front < shownRows_.size() && same(points[front], shownRows_[front]))
        ++front;
    // Counted only over what the equal beginning left, so that no row belongs to both ends. With
    // one point shown and an identical second one added, front is 1 and back stays 0, and the new
    // row goes to the end.
    std::size_t back = 0;
    while (back < points.size() - front && back < shownRows_.size() - front &&
           same(points[points.size() - 1 - back], shownRows_[shownRows_.size() - 1 - back]))
        ++back;
    // A live collection: its indexes shift as rows are removed. The loop therefore runs from the
    // rear, which leaves the indexes still to come valid.
    const val lines = tableBody_["rows"];
    for (std::size_t i = shownRows_.size() - back; i > front; --i)
        lines[i - 1].call<void>("remove");
    // Read after the removal, when index `front` is the first row of the equal end. It is held as
    // an element, so it stays the right anchor while rows are inserted ahead of it; null makes
    // insertBefore append.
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
    const CurveSession::Buttons enabled = session_.Enabled(session_.Computing(), MapComputing());
    computeButton_.set("disabled", ended_ || !enabled.compute);
    mapButton_.set("disabled", ended_);
    cancelButton_.set("disabled", !enabled.cancel);
    undoButton_.set("disabled", !enabled.undo);
    clearButton_.set("disabled", !enabled.clear);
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
    if (key == "Escape" && !clearDialog_["open"].isTrue() && !saveDialog_["open"].isTrue() &&
        !printDialog_["open"].isTrue()) {
        event.call<void>("preventDefault");
        if (CurveSession::OnEscape(session_.Computing(), MapComputing()) == CurveSession::Escape::Cancel)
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
        // the window.
        event.call<void>("stopPropagation");
        const val scope = clearDialog_["open"].isTrue()   ? clearDialog_
                          : saveDialog_["open"].isTrue()  ? saveDialog_
                          : printDialog_["open"].isTrue() ? printDialog_
                                                          : panel_;
        const val found = scope.call<val>(
            "querySelectorAll", val("button:not([disabled]), input:not([disabled]), select:not([disabled])"));
        std::vector<val> stops;
        for (int i = 0; i < found["length"].as<int>(); ++i)
            if (found[i].call<val>("closest", val("[hidden]")).isNull() &&
                (!scope.strictlyEquals(panel_) || found[i].call<val>("closest", val("dialog")).isNull()) &&
                // A group of radio buttons is one stop, its chosen button;
                // the arrow keys choose within it.
                (found[i]["type"].as<std::string>() != "radio" || found[i]["checked"].isTrue()))
                stops.push_back(found[i]);
        if (stops.empty())
            return;
        const val active = Document()["activeElement"];
        int at = -1;
        for (std::size_t i = 0; i < stops.size(); ++i)
            if (stops[i].strictlyEquals(active))
                at = static_cast<int>(i);
        const int count = static_cast<int>(stops.size());
        const bool backward = event["shiftKey"].isTrue();
        // Past the panel's ends the browser's own order goes on, back to the
        // window; a dialog keeps the focus.
        if (scope.strictlyEquals(panel_) && at >= 0 && (backward ? at == 0 : at == count - 1))
            return;
        const int next = backward ? (at <= 0 ? count - 1 : at - 1) : (at + 1) % count;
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
    progress_.set("max", session_.Runner().Total());
    progress_.set("value", 0);
    SetStatus(CurveSession::ComputingText(*session_.Chosen()));
    UpdateButtons();
    cancelButton_.call<void>("focus");
    // On workers where the page can start them, this thread free.
    curveOnWorkers_ = mapWorkers_.TakeCurve(session_, [this] { ComputeArrived(); });
    if (!curveOnWorkers_)
        computeTimer_ = toolkit::Soon([this] { ComputeSlice(); });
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
        ComputeFinished();
        return;
    }
    progress_.set("value", session_.Runner().Done());
    computeTimer_ = toolkit::Soon([this] { ComputeSlice(); });
}

void CurvePanel::ComputeArrived()
{
    if (!curveOnWorkers_)
        return;
    if (!session_.Computing()) {
        curveOnWorkers_ = false;
        ComputeFinished();
        return;
    }
    progress_.set("value", session_.Runner().Done());
    // The workers gave up: the rest in slices here.
    if (!mapWorkers_.CurveBusy()) {
        curveOnWorkers_ = false;
        computeTimer_ = toolkit::Soon([this] { ComputeSlice(); });
    }
}

void CurvePanel::ComputeFinished()
{
    progress_.set("value", progress_["max"]);
    staticChanged_ = true;
    Refresh();
    computeButton_.call<void>("focus");
}

// "Abbrechen" stops the map first where it runs, as on the desktop.
void CurvePanel::Cancel()
{
    if (CurveSession::WhatCancels(MapComputing()) == CurveSession::Cancelled::Map) {
        CancelMap();
        Refresh();
        SetStatus(std::string(CurveSession::MapCancelledText));
        return;
    }
    CancelCurve();
}

void CurvePanel::CancelCurve()
{
    mapWorkers_.ReleaseCurve();
    curveOnWorkers_ = false;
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
    // showModal would focus the first button by itself, and that is the one that deletes; moving
    // the focus afterwards makes Enter keep the points.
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
    Document().call<val>("getElementById", val("SpeichernTitel"))
        .set("textContent", std::string(CurveSession::SaveTitle(CurveSession::SubjectOf(mapShown_, false))));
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
            blob = CsvBlob(map::MapCsv(mapPicture_.grid, map_->values(), german,
                                       german ? map::CsvHeads::German : map::CsvHeads::English));
        } else if (MapBlob) {
            blob = MapBlob(mapPicture_, format == SvgIndex);
        }
    } else if (csv) {
        blob = CsvBlob(session_.Csv(&type == &CsvGermanFile));
    } else if (PictureBlob) {
        blob = PictureBlob(CurveSession::PictureContent(session_.Content()), format == SvgIndex);
    }
    if (blob.isUndefined() || blob.isNull())
        return;
    const CurveSession::SaveSubject subject = CurveSession::SubjectOf(mapShown_, false);
    const std::string name = std::string(CurveSession::SaveName(subject)) + type.suffix;
    Download(blob, name);
    savedFormat_ = format;
    if (CurveSession::SavesSeries(subject, csv))
        session_.MarkSaved();
    SetStatus(CurveSession::SavedText(name, !csv));
}

void CurvePanel::AskPrint()
{
    const CurveSession::PrintRequest& last = session_.LastPrint;
    const auto set = [](const char* id, const std::string& value) {
        Document().call<val>("getElementById", val(id)).set("value", value);
    };
    set("DruckName", last.name);
    set("DruckKlasse", last.group);
    // Today as a German date: "4.1.2027".
    set("DruckDatum", last.date.empty() ? val::global("Date").new_().call<std::string>("toLocaleDateString", val("de-DE"))
                                        : last.date);
    Document().call<val>("getElementById", val(last.allAlongAxis ? "DruckAlle" : "DruckNurGewaehlte")).set("checked", true);
    printDialog_.call<void>("showModal");
    Document().call<val>("getElementById", val("DruckName")).call<void>("focus");
}

void CurvePanel::Print()
{
    const auto get = TypedText;
    CurveSession::PrintRequest request;
    request.name = get("DruckName");
    request.group = get("DruckKlasse");
    request.date = get("DruckDatum");
    request.allAlongAxis = Document().call<val>("getElementById", val("DruckAlle"))["checked"].as<bool>();
    session_.LastPrint = request;
    printDialog_.call<void>("close");
    printButton_.call<void>("focus");
    // The printed page alone and upright, until the browser has printed.
    BuildPrintedPage();
    Document()["documentElement"]["classList"].call<void>("add", val("curve-printing"));
    val size = Element("style", "MesskurveDruckSeite");
    size.set("textContent", std::string(PrintedPageSize));
    Document()["head"].call<void>("append", size);
    val::global("window").call<void>("print");
    // The browser's print dialog has taken the page as it was; the page's
    // own print is the whole window again.
    size.call<void>("remove");
    Document()["documentElement"]["classList"].call<void>("remove", val("curve-printing"));
}

void CurvePanel::BuildPrintedPage()
{
    printed_.set("textContent", std::string());
    const Series* chosen = session_.Chosen();
    printed_.set("hidden", chosen == nullptr);
    if (chosen == nullptr)
        return;
    const CurveSession::PrintRequest& request = session_.LastPrint;
    const auto paragraph = [this](const std::string& text, const char* className) {
        val p = Element("p", nullptr, text);
        if (className)
            p["classList"].call<void>("add", val(className));
        printed_.call<void>("append", p);
    };
    if (const std::string heading = CurveSession::PrintHeading(request); !heading.empty())
        paragraph(heading, "curve-print-heading");
    if (PictureSvg) {
        val diagram = Element("div", nullptr);
        diagram["classList"].call<void>("add", val("curve-print-diagram"));
        diagram.set("innerHTML", PictureSvg(session_.PrintContent(request)));
        printed_.call<void>("append", diagram);
    }
    const std::vector<std::string> lines = session_.PrintLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        paragraph(lines[i], i == 0 ? "curve-maximum" : nullptr);
    val rows = Element("div", nullptr);
    rows["classList"].call<void>("add", val("curve-print-rows"));
    const auto row = [&](const std::string& value, const std::string& intensity, bool head) {
        val line = Element("div", nullptr);
        if (head)
            line["classList"].call<void>("add", val("head"));
        line.call<void>("append", Element("span", nullptr, value), Element("span", nullptr, intensity));
        rows.call<void>("append", line);
    };
    row(session_.TableHead(0), session_.TableHead(1), true);
    const std::vector<CurveTableRow> table = session_.TableRows();
    const std::size_t shown = std::min(table.size(), MostPrintedRows);
    for (std::size_t i = 0; i < shown; ++i)
        row(table[i].value, table[i].intensity, false);
    printed_.call<void>("append", rows);
    if (shown < table.size())
        paragraph(CurveSession::MorePointsText(table.size() - shown), nullptr);
}

val CurvePanel::PrintedSeries()
{
    BuildPrintedPage();
    return printed_;
}

void CurvePanel::Download(val blob, const std::string& name)
{
    // The URL keeps the blob in memory until it is revoked, so each one created here needs the
    // timer below. The lambda holds its own copy of the URL, as this function has returned by
    // then.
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
        // Shown again, the map starts afresh; "Abbrechen" alone holds it.
        session_.ForgetMap();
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
    const ApparatusSetting setting = form_.CurrentSetting();
    const int incidence = setting.incidence;
    const bool surfaceOnly = setting.surfaceOnly;
    if (session_.MapNeededFor(setting)) {
        if (mapTimer_ != 0) {
            toolkit::Cancel(mapTimer_);
            mapTimer_ = 0;
        }
        map::MapGrid grid;
        grid.incidence = incidence;
        grid.surfaceOnly = surfaceOnly;
        grid.innerPotential = setting.innerPotential;
        // The lattice is built in the first slice, after the handler that
        // changed the setting has returned.
        mapWorkers_.Release();
        map_.reset();
        mapPicture_.grid = grid;
        mapPicture_.values.assign(grid.points(), std::nan(""));
        mapShownDone_ = 0;
        mapDrawings_.clear();
        progress_.set("max", static_cast<double>(grid.points()));
        progress_.set("value", 0);
        mapTimer_ = toolkit::Soon([this] { MapSlice(); });
    }
    mapPicture_.currentVoltage = setting.voltage;
    mapPicture_.currentDetector = setting.detector;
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
    // On workers where the page can start them: each column they send back
    // brings MapArrived, and this thread stays free.
    if (map_->done() == 0 && mapWorkers_.Take(*map_, [this] { MapArrived(); }))
        return;
    const bool more = map_->step(std::chrono::microseconds(static_cast<long long>(SliceMs * 1000)));
    MapShow(more);
    if (more)
        mapTimer_ = toolkit::Soon([this] { MapSlice(); });
}

void CurvePanel::MapArrived()
{
    const bool more = !map_->finished();
    MapShow(more);
    // The workers gave up: the rest in slices here.
    if (more && !mapWorkers_.Busy() && mapTimer_ == 0)
        mapTimer_ = toolkit::Soon([this] { MapSlice(); });
}

void CurvePanel::MapShow(bool more)
{
    const std::size_t done = map_->done();
    progress_.set("value", static_cast<double>(done));
    const double pause = std::max(MapDrawIntervalMs, mapDrawCost_ * (1 - MapDrawShare) / MapDrawShare);
    if (done != mapShownDone_ && (!more || Now() - mapDrawnAt_ >= pause)) {
        mapPicture_.values = map_->picture();
        mapShownDone_ = done;
        PaintMapNow();
    }
    if (!more)
        UpdateButtons();
}

// Stops the map's slices; what they computed stays shown.
void CurvePanel::CancelMap()
{
    if (mapTimer_ != 0) {
        toolkit::Cancel(mapTimer_);
        mapTimer_ = 0;
    }
    mapWorkers_.Release();
    if (MapComputing() && map_) {
        map_->cancel();
        mapPicture_.values = map_->picture();
        mapShownDone_ = map_->done();
    }
    UpdateButtons();
}

// Besides drawing, keeps the plot's layout, which PickOnMap and MapPointOf need to convert
// coordinates, and measures the cost that sets MapSlice's next pause. Refresh calls it without
// regard to that pause, so a moved mark shows even when no points were added, and mapDrawings_ can
// hold the same count twice.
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
    // In the CSS pixels the map was drawn in, whatever zoom lies around it.
    const toolkit::TPointerPosition pointer = toolkit::PointerPosition(mapCanvas_, event);
    const draw::Point at{pointer.x, pointer.y};
    const auto setting = plot::MapDiagram::settingAt(at, *mapPlot_, mapPicture_.grid);
    if (!setting)
        return;
    form_.SetVoltageThenDetector(setting->first, setting->second);
}

// Gives the point in the coordinates the map was drawn in, relative to the canvas and not to the
// page. Before the first drawing there is no layout to convert with, and the result is null.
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
    state.set("cursor", cursorLine_["textContent"]);
    const plot::PlotContent shown = Shown();
    state.set("zoomed", zoom_.Zoomed());
    state.set("shownXMin", shown.xMin);
    state.set("shownXMax", shown.xMax);
    state.set("status", status_);
    state.set("computing", session_.Computing());
    state.set("done", session_.Runner().Done());
    state.set("total", session_.Runner().Total());
    state.set("computingOnWorkers", curveOnWorkers_);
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
#ifdef BEUGUNG_TEST_HOOKS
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
#endif
    const Series* chosen = session_.Chosen();
    state.set("computedPoints", chosen ? static_cast<int>(chosen->computed.size()) : 0);
    const plot::PlotContent content = session_.Content();
    state.set("xMin", content.xMin);
    state.set("xMax", content.xMax);
    val mapState = val::object();
    mapState.set("shown", mapShown_);
    mapState.set("computing", MapComputing());
    mapState.set("done", map_ ? static_cast<double>(map_->done()) : 0.0);
    mapState.set("total", static_cast<double>(mapPicture_.grid.points()));
    mapState.set("levels", map_ ? map_->completedLevels() : 0);
    mapState.set("drawingMs", mapDrawCost_);
    mapState.set("workers", mapWorkers_.Count());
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
