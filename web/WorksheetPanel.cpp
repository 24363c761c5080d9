/*
 * Builds the worksheet panel out of DOM elements and keeps it in step with one current run, which
 * holds the tasks, answers and verdicts. Clicks, a repeating timer and the window's reading
 * listener feed the run with answers or a snapshot of the lab; a change is then stored and the
 * texts are redrawn from the run. Sheets from the address or a picked file arrive later as a DOM
 * event and replace the run once they parse. Elements have to exist before a run is shown, and a
 * run has to be set before anything is drawn or checked. The report is built anew for each print.
 */
#include "WorksheetPanel.h"

#include "CurvePanel.h"
#include "PageElements.h"
#include "RecordedLab.h"
#include "TWidget.h"
#include "Unit1.h"
#include "WorksheetTexts.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace beugung::web {

namespace texts = worksheet::texts;
using emscripten::val;

namespace {

// Where each worksheet's progress lies in the browser's local storage.
constexpr std::string_view StoragePrefix = "beugung-aufgaben-";
// How often the open panel looks for a curve computed in the background or
// a map shown, as the desktop's window does.
constexpr int WatchIntervalMs = 300;
// CSS pixels of the page, at the window's zoom.
constexpr double Gap = 12;
// Place multiplies this by the zoom: at zoom 1.5 the panel is at least 540 pixels wide on the
// screen.
constexpr double MinimumWidth = 360;

// The desktop's captions without the letter marks of its keys.
std::string Plain(std::string_view caption)
{
    std::string text;
    for (char c : caption)
        if (c != '&')
            text += c;
    return text;
}

val CaptionButton(const char* id, std::string_view caption)
{
    val button = Element("button", id, Plain(caption));
    // A button without a type counts as a submit button inside a form; this one then does nothing
    // but call its listeners.
    button.set("type", "button");
    return button;
}

// A text into the page only when it changed: a screen reader hears a live
// line again when it is set.
void SetText(val element, const std::string& text)
{
    if (element["textContent"].as<std::string>() != text)
        element.set("textContent", text);
    // Empty text hides the element, so callers clear a line by passing an empty string and need no
    // separate call to hide it.
    element.set("hidden", text.empty());
}

// Gives a null val where storage cannot be used, so callers test isNull() before reading or
// writing. It is asked for afresh at every use and not cached.
val Storage()
{
    // Local storage may be refused (a private window, a locked-down
    // browser): the progress is then kept while the page is open.
    try {
        // Merely reading the property can throw in a browser that refuses storage, which is why
        // this line is inside the try as well.
        val storage = val::global("localStorage");
        return storage.isNull() || storage.isUndefined() ? val::null() : storage;
    } catch (...) {
        return val::null();
    }
}

}  // namespace

// The order matters: Make creates the elements Show writes to, and Show sets run_, which the other
// methods dereference without a test. LoadFromAddress comes last because its result arrives as an
// event on panel_; until then, or if it fails, the built-in sheet stays.
WorksheetPanel::WorksheetPanel(TForm1& form, CurvePanel& curves) : form_(form), curves_(curves)
{
    Make();
    // The listener captures this, so the panel has to live as long as the form may call it. While
    // the panel is closed a reading is not passed on to the run.
    form_.AddReadingListener([this] {
        if (open_)
            Observe();
    });
    Show(shelf_.Take(worksheet::BuiltInWorksheet()));
    LoadFromAddress();
}

// Creates the elements detached, wires their listeners and attaches the finished panel to the body
// at the end. The listeners capture this and look up run_ when they fire, so they stay valid when
// Show replaces the run. To be called once: a second call would put duplicate ids into the page.
void WorksheetPanel::Make()
{
    panel_ = Element("section", "Aufgaben");
    panel_["classList"].call<void>("add", val("worksheet-panel"));
    panel_.call<void>("setAttribute", val("aria-labelledby"), val("AufgabenTitel"));
    panel_.set("hidden", true);
    val head = Element("div", nullptr);
    head["classList"].call<void>("add", val("curve-head"));
    val title = Element("h2", "AufgabenTitel", std::string(texts::WindowTitle));
    // Tab index -1 lets a script focus the heading, as Open does, without making it a stop for the
    // Tab key.
    title.set("tabIndex", -1);
    val close = CaptionButton("AufgabenSchliessen", "\u00D7");
    close.call<void>("setAttribute", val("aria-label"), val(std::string(texts::ClosePanel)));
    toolkit::Listen(close, "click", [this](val) { Close(); });
    head.call<void>("append", title, close);

    sheetTitle_ = Element("p", "AufgabenBlatt");
    sheetTitle_["classList"].call<void>("add", val("worksheet-sheet"));
    progress_ = Element("p", "AufgabenFortschritt");
    heading_ = Element("h3", "AufgabenUeberschrift");
    text_ = Element("p", "AufgabenText");
    work_ = Element("p", "AufgabenStand");
    answerRow_ = Element("div", nullptr);
    answerRow_["classList"].call<void>("add", val("curve-row"));
    val label = Element("label", nullptr, Plain(texts::AnswerLabel));
    label.set("htmlFor", std::string("AufgabenAntwort"));
    answer_ = Element("input", "AufgabenAntwort");
    answer_.set("type", std::string("text"));
    answer_.set("autocomplete", std::string("off"));
    unit_ = Element("span", "AufgabenEinheit");
    answerRow_.call<void>("append", label, answer_, unit_);
    // Enter in the answer field does the same as the check button; the browser's own reaction to
    // the key is suppressed.
    toolkit::Listen(answer_, "keydown", [this](val event) {
        if (event["key"].as<std::string>() == "Enter") {
            event.call<void>("preventDefault");
            Check();
        }
    });
    choices_ = Element("fieldset", "AufgabenAuswahl");
    val checkRow = Element("div", nullptr);
    checkRow["classList"].call<void>("add", val("curve-row"));
    val check = CaptionButton("AufgabenPruefen", texts::Check);
    toolkit::Listen(check, "click", [this](val) { Check(); });
    checkRow.call<void>("append", check);
    // Verdict and hint are read out together when they change; the focus
    // stays in the answer field.
    val judged = Element("div", "AufgabenBewertung");
    judged.call<void>("setAttribute", val("role"), val("status"));
    verdict_ = Element("p", "AufgabenUrteil");
    verdict_["classList"].call<void>("add", val("curve-maximum"));
    hint_ = Element("p", "AufgabenHinweis");
    judged.call<void>("append", verdict_, hint_);

    val navigation = Element("div", nullptr);
    navigation["classList"].call<void>("add", val("curve-row"));
    back_ = CaptionButton("AufgabenZurueck", texts::Back);
    next_ = CaptionButton("AufgabenWeiter", texts::Forward);
    // Previous reports whether the run moved. Only then is the new position stored and the task
    // redrawn, so a click without effect leaves a half-typed answer alone.
    toolkit::Listen(back_, "click", [this](val) {
        if (run_->Previous()) {
            Keep();
            ShowTask();
        }
    });
    toolkit::Listen(next_, "click", [this](val) {
        if (run_->Next()) {
            Keep();
            ShowTask();
        }
    });
    val open = CaptionButton("AufgabenOeffnen", texts::Open);
    file_ = Element("input", "AufgabenDatei");
    file_.set("type", std::string("file"));
    file_.set("accept", std::string(".json,application/json,text/plain"));
    file_.set("hidden", true);
    // The file input itself stays hidden; the visible button passes its click on, and the browser
    // opens its file picker.
    toolkit::Listen(open, "click", [this](val) { file_.call<void>("click"); });
    toolkit::Listen(file_, "change", [this](val) { Pick(); });
    reportButton_ = CaptionButton("AufgabenProtokoll", texts::ReportButton);
    toolkit::Listen(reportButton_, "click", [this](val) { AskReport(); });
    val restart = CaptionButton("AufgabenNeu", texts::Restart);
    toolkit::Listen(restart, "click", [this](val) { AskRestart(); });
    navigation.call<void>("append", back_, next_, reportButton_, open, restart, file_);
    statusLine_ = Element("p", "AufgabenMeldung");
    // An alert is announced at once, whereas the verdict's "status" role waits for a pause in the
    // speech.
    statusLine_.call<void>("setAttribute", val("role"), val("alert"));
    statusLine_.set("hidden", true);

    // "Neu beginnen" asks first, "Abbrechen" the default, as on the desktop.
    restartDialog_ = Element("dialog", "NeuBeginnenFrage");
    restartDialog_.call<void>("setAttribute", val("role"), val("alertdialog"));
    restartDialog_.call<void>("setAttribute", val("aria-labelledby"), val("NeuBeginnenText"));
    val question = Element("p", "NeuBeginnenText", std::string(texts::RestartQuestion));
    val yes = CaptionButton("NeuBeginnenJa", texts::RestartYes);
    val no = CaptionButton("NeuBeginnenNein", texts::Cancel);
    val answers = Element("div", nullptr);
    answers["classList"].call<void>("add", val("curve-row"));
    answers.call<void>("append", yes, no);
    restartDialog_.call<void>("append", question, answers);
    // The dialog closes first, then the emptied progress overwrites the stored one, so a reload
    // does not bring the old answers back.
    toolkit::Listen(yes, "click", [this](val) {
        restartDialog_.call<void>("close");
        run_->Restart();
        Keep();
        ShowTask();
    });
    toolkit::Listen(no, "click", [this](val) { restartDialog_.call<void>("close"); });

    // "Protokoll …": name, class and date, then the print.
    reportDialog_ = Element("dialog", "ProtokollDialog");
    reportDialog_.call<void>("setAttribute", val("aria-labelledby"), val("ProtokollTitel"));
    reportDialog_.call<void>("append", Element("h3", "ProtokollTitel", std::string(texts::ReportDialogTitle)));
    // AskReport fills these three fields by id and PrintReport reads them by the same ids, so a
    // renamed id has to change in all three places.
    for (const auto& [id, caption] : {std::pair{"ProtokollName", texts::ReportNameLabel},
                                      std::pair{"ProtokollKlasse", texts::ReportGroupLabel},
                                      std::pair{"ProtokollDatum", texts::ReportDateLabel}}) {
        val label = Element("label", nullptr, Plain(caption) + " ");
        val input = Element("input", id);
        input.set("type", std::string("text"));
        // The input lies inside its label, which ties the two together without htmlFor.
        label.call<void>("append", input);
        val row = Element("div", nullptr);
        row["classList"].call<void>("add", val("curve-row"));
        row.call<void>("append", label);
        reportDialog_.call<void>("append", row);
    }
    val print = CaptionButton("ProtokollDrucken", texts::ReportPrint);
    val dismiss = CaptionButton("ProtokollAbbrechen", texts::Cancel);
    val reportAnswers = Element("div", nullptr);
    reportAnswers["classList"].call<void>("add", val("curve-row"));
    reportAnswers.call<void>("append", print, dismiss);
    reportDialog_.call<void>("append", reportAnswers);
    toolkit::Listen(print, "click", [this](val) { PrintReport(); });
    toolkit::Listen(dismiss, "click", [this](val) { reportDialog_.call<void>("close"); });
    report_ = Element("section", "Protokoll");
    report_.call<void>("setAttribute", val("aria-hidden"), val("true"));
    // The report hangs directly under the body and not in the panel, so hiding or zooming the
    // panel does not touch it.
    Document()["body"].call<void>("append", report_);

    panel_.call<void>("append", head, sheetTitle_, progress_, heading_, text_, work_, answerRow_);
    panel_.call<void>("append", choices_, checkRow, judged, navigation, statusLine_, restartDialog_, reportDialog_);
    // Keys pressed in the two dialogs bubble up to here, since both are children of the panel.
    // With one of them open Escape is left to the browser, which closes that dialog while the
    // panel stays.
    toolkit::Listen(panel_, "keydown", [this](val event) {
        if (event["key"].as<std::string>() == "Escape" && !restartDialog_["open"].as<bool>() &&
            !reportDialog_["open"].as<bool>()) {
            event.call<void>("preventDefault");
            event.call<void>("stopPropagation");
            Close();
        }
    });
    toolkit::Listen(panel_, "aufgaben-text", [this](val event) { Arrived(event); });
    // Placed afresh as soon as the window, the bar or the curve panel
    // changes size (the curve panel opening below the window among them).
    toolkit::Listen(panel_, "aufgaben-place", [this](val) {
        if (open_)
            Place();
    });
    // The observer is written in JavaScript and reports back through an event on the panel, so no
    // C++ callback has to be handed to it. It watches the elements found at this moment; one added
    // to the page later is not observed, though the timer's call of Place still takes it into
    // account.
    static const val observe = val::global("Function").new_(
        val("panel"),
        val("const observer = new ResizeObserver(() => panel.dispatchEvent(new Event('aufgaben-place')));"
            "for (const selector of ['.tk-form', '.page-bar', '.curve-panel']) {"
            "  const element = document.querySelector(selector);"
            "  if (element) observer.observe(element);"
            "}"));
    observe(panel_);
    Document()["body"].call<void>("append", panel_);
}

// open_ has to be set before Watch, which returns at once otherwise, and the panel has to be
// visible before the heading can take the focus. Calling it while open restarts the timer and does
// not start a second one.
void WorksheetPanel::Open()
{
    open_ = true;
    panel_.set("hidden", false);
    Watch();
    const val title = Document().call<val>("getElementById", val("AufgabenTitel"));
    title.call<void>("focus");
    title.call<void>("scrollIntoView", val("nearest"));
}

// Does one round of placing and observing, then arms a one-shot timer that calls it again.
// Cancelling a pending timer first keeps it to one chain, however often Watch is called; closing
// the panel ends the chain.
void WorksheetPanel::Watch()
{
    if (watchTimer_ != 0)
        toolkit::Cancel(watchTimer_);
    watchTimer_ = 0;
    if (!open_)
        return;
    Place();
    Observe();
    watchTimer_ = toolkit::Later(WatchIntervalMs, [this] {
        // This timer has already fired, so its id is forgotten before Watch could cancel it. Zero
        // stands for "no timer pending".
        watchTimer_ = 0;
        Watch();
    });
}

// Below whatever else the page shows (the window, the bar, the curve panel
// where it lies below the window), at the window's left edge and zoom and as
// wide: opening it moves nothing, and the page grows below.
void WorksheetPanel::Place()
{
    const val window = form_.ClientArea()->Element();
    // The window's zoom is read from its inline style; where none is set the factor is 1.
    const double zoom = window["style"]["zoom"].isString() && !window["style"]["zoom"].as<std::string>().empty()
                            ? std::stod(window["style"]["zoom"].as<std::string>())
                            : 1.0;
    // Bounding rectangles are relative to the visible part of the page. Adding the scroll offset
    // gives a position on the page that does not change as the user scrolls.
    const double scrolled = val::global("window")["scrollY"].as<double>();
    double bottom = 0;
    for (const char* selector : {".tk-form", ".page-bar", ".curve-panel:not([hidden])"}) {
        // An element the page lacks is skipped, and a hidden curve panel does not match its
        // selector, so neither pushes the panel down.
        const val element = Document().call<val>("querySelector", val(selector));
        if (!element.isNull())
            bottom = std::max(bottom, element.call<val>("getBoundingClientRect")["bottom"].as<double>() + scrolled);
    }
    const double left = window.call<val>("getBoundingClientRect")["left"].as<double>();
    const double width = std::max(window.call<val>("getBoundingClientRect")["width"].as<double>(), MinimumWidth * zoom);
    // The panel gets the same zoom, which also scales its own left, top and width; each is
    // therefore divided by it. With zoom 1.5 and a bottom edge at 600, top becomes (600 + 12) /
    // 1.5 = 408px, shown at 612.
    panel_["style"].call<void>("setProperty", val("zoom"), val(std::to_string(zoom)));
    panel_["style"].set("left", std::to_string(left / zoom) + "px");
    panel_["style"].set("top", std::to_string((bottom + Gap) / zoom) + "px");
    panel_["style"].set("width", std::to_string(width / zoom) + "px");
}

// Hides the panel and stops the timer; run_ and the typed answer stay as they are for the next
// Open.
void WorksheetPanel::Close()
{
    open_ = false;
    panel_.set("hidden", true);
    if (watchTimer_ != 0) {
        toolkit::Cancel(watchTimer_);
        watchTimer_ = 0;
    }
}

// Puts together a fresh snapshot at every call, so the run judges what the window and the curve
// panel show now. The map counts as shown only if the curve panel is open and its session wants
// the map.
worksheet::LabState WorksheetPanel::Lab() const
{
    worksheet::LabState lab;
    lab.setting = form_.CurrentSetting();
    lab.series = worksheet::LabSeriesOf(curves_.Session().Recorder().AllSeries());
    // The map follows the window's incidence and crystal mode.
    lab.mapShown = curves_.IsOpen() && curves_.Session().MapWanted();
    lab.mapSetting = lab.setting;
    return lab;
}

// Makes `run` the current one and takes ownership of it. Unlike Keep it neither writes to the
// browser's storage nor calls OnChanged; callers who want the page told do that themselves, as
// OpenText does.
void WorksheetPanel::Show(std::unique_ptr<worksheet::WorksheetRun> run)
{
    // On the first call, from the constructor, there is no earlier run to put back.
    if (run_)
        shelf_.Keep(*run_);
    run_ = std::move(run);
    const val storage = Storage();
    if (!storage.isNull()) {
        // The key belongs to the new sheet, so run_ has to be replaced before this line. It must
        // be formed exactly as in Keep, or saved progress is not found again.
        const val saved = storage.call<val>("getItem", val(std::string(StoragePrefix) + run_->Sheet().Key()));
        // getItem gives null for a sheet never stored; the run then stays as the shelf handed it
        // out.
        if (saved.isString())
            run_->Restore(saved.as<std::string>());
    }
    SetText(sheetTitle_, run_->Sheet().title);
    sheetTitle_.set("title", run_->Sheet().introduction);
    ShowTask();
}

// Progress that the run rejects returns false with nothing stored or redrawn. Accepted progress
// goes through Keep, so OnChanged is called before this returns; a caller has to expect that.
bool WorksheetPanel::Restore(const std::string& saved)
{
    if (!run_->Restore(saved))
        return false;
    Keep();
    ShowTask();
    return true;
}

// Rebuilds the answer controls for the current task and then the texts. It overwrites what is
// typed or chosen with the run's stored answer, so it belongs after a change of task or of the
// whole progress; for everything else Refresh is enough.
void WorksheetPanel::ShowTask()
{
    const worksheet::Task& task = run_->CurrentTask();
    const worksheet::TaskProgress& progress = run_->Progress(run_->Current());
    SetText(text_, task.text);
    const bool value = task.kind == worksheet::TaskKind::Value;
    answerRow_.set("hidden", !value);
    answer_.set("value", value ? progress.answer : std::string());
    // The unit is dereferenced for value tasks alone, so each such task has to carry one.
    SetText(unit_, value ? std::string(task.unit->symbol) : std::string());
    // The previous task's choices are removed first; otherwise they would pile up with every
    // change of task.
    choices_.set("innerHTML", std::string());
    choices_.set("hidden", task.kind != worksheet::TaskKind::Choice);
    if (task.kind == worksheet::TaskKind::Choice) {
        for (std::size_t i = 0; i < task.choices.size(); ++i) {
            val label = Element("label", nullptr);
            val box = Element("input", nullptr);
            box.set("type", std::string("radio"));
            // The shared name makes the browser allow one choice at a time.
            box.set("name", std::string("AufgabenWahl"));
            // Choices are numbered from 1 and the number is the answer: the second one has the
            // value "2" and is ticked again when the stored answer is "2".
            box.set("value", std::to_string(i + 1));
            box.set("checked", progress.answer == std::to_string(i + 1));
            label.call<void>("append", box, val(task.choices[i]));
            choices_.call<void>("append", label);
        }
    }
    back_.set("disabled", run_->Current() == 0);
    // Counting from 0, the third of three tasks has Current() 2, and 2 + 1 >= 3 disables the
    // button.
    next_.set("disabled", run_->Current() + 1 >= run_->Sheet().tasks.size());
    Refresh();
}

// Redraws the texts that follow from the run and the lab, and leaves the answer field and the
// choices alone. That lets the timer call it while someone is typing.
void WorksheetPanel::Refresh()
{
    const worksheet::Task& task = run_->CurrentTask();
    const worksheet::TaskProgress& progress = run_->Progress(run_->Current());
    SetText(progress_, run_->ProgressText());
    SetText(heading_, texts::TaskHeading(run_->Current(), run_->Sheet().tasks.size(), task.title, progress.solved));
    SetText(work_, worksheet::WorkLine(task, Lab()));
    // A task without a verdict gives empty text, which hides the line.
    SetText(verdict_, progress.verdict ? progress.verdict->text : std::string());
    const std::string hint = run_->HintShown();
    SetText(hint_, hint.empty() ? std::string() : texts::HintLine(hint));
}

// Stores the progress only when the run reports a change, so an idle panel does not write to
// storage at every tick. The texts are refreshed either way, because the work line depends on the
// lab as well.
void WorksheetPanel::Observe()
{
    if (run_->Observe(Lab()))
        Keep();
    Refresh();
}

// Collects the answer according to the kind of task and lets the run judge it together with the
// lab. A kind with neither field nor choices passes an empty answer. Refresh, not ShowTask,
// follows, so the controls are not rebuilt and the focus stays where it was.
void WorksheetPanel::Check()
{
    const worksheet::Task& task = run_->CurrentTask();
    std::string answer;
    if (task.kind == worksheet::TaskKind::Value) {
        answer = answer_["value"].as<std::string>();
    } else if (task.kind == worksheet::TaskKind::Choice) {
        // With nothing chosen the query gives null and the answer stays empty; the run still gets
        // to judge it.
        const val chosen = choices_.call<val>("querySelector", val("input:checked"));
        if (!chosen.isNull())
            answer = chosen["value"].as<std::string>();
    }
    run_->Check(answer, Lab(), model_);
    Keep();
    Refresh();
}

// Without any progress there is nothing to lose, so no question is asked. The restart itself
// happens in the listener of the dialog's yes button.
void WorksheetPanel::AskRestart()
{
    if (!run_->Started())
        return;
    restartDialog_.call<void>("showModal");
    // showModal would put the focus on the first button, which is the one that restarts. Moving it
    // afterwards makes Enter cancel.
    Document().call<val>("getElementById", val("NeuBeginnenNein")).call<void>("focus");
}

// To be called after every change to the run: it updates the shelf, then the browser's storage,
// then tells OnChanged. A failure to store does not keep the callback from being called.
void WorksheetPanel::Keep()
{
    shelf_.Keep(*run_);
    const val storage = Storage();
    if (!storage.isNull()) {
        try {
            // Writing can throw even though the storage object was available, for instance when
            // its quota is used up.
            storage.call<void>("setItem", val(std::string(StoragePrefix) + run_->Sheet().Key()), val(run_->Save()));
        } catch (...) {
            // Storage full or refused: the progress stays in the page.
        }
    }
    if (OnChanged)
        OnChanged(*run_);
}

// Parses before touching anything, so a faulty text leaves the current run in place. The error
// line is both shown and returned; an empty return means the sheet is now the current one.
std::string WorksheetPanel::OpenText(const std::string& file, const std::string& text)
{
    auto parsed = worksheet::ParseWorksheet(text);
    if (auto* error = std::get_if<worksheet::SheetError>(&parsed)) {
        SetStatus(file + ", " + error->Text());
        return status_;
    }
    Show(shelf_.Take(std::get<worksheet::Worksheet>(std::move(parsed))));
    // Clears an error left by an earlier attempt. OnChanged is called here because Show does not
    // do it.
    SetStatus({});
    if (OnChanged)
        OnChanged(*run_);
    return {};
}

// Keeps a copy in status_, which OpenText returns and Describe reports, so neither has to read it
// back from the page.
void WorksheetPanel::SetStatus(const std::string& text)
{
    status_ = text;
    SetText(statusLine_, text);
}

// A worksheet's text arrives as the event "aufgaben-text" on the panel
// (fetched from ?aufgaben=… or read from a picked file), with the file's
// name and its text, null where it could not be read.
void WorksheetPanel::Arrived(val event)
{
    const val detail = event["detail"];
    const std::string file = detail["file"].as<std::string>();
    // Null marks a file that could not be fetched or read, as distinct from an empty one, whose
    // text still goes to the parser.
    if (!detail["text"].isString()) {
        SetStatus(texts::CannotRead(file));
        return;
    }
    OpenText(file, detail["text"].as<std::string>());
}

// Returns before the text is there: the fetch reports through the event that Arrived handles.
// Without the parameter, get gives null and the built-in sheet stays.
void WorksheetPanel::LoadFromAddress()
{
    const val parameters = val::global("URLSearchParams").new_(val::global("location")["search"]);
    const val wanted = parameters.call<val>("get", val("aufgaben"));
    if (!wanted.isString())
        return;
    // An answer with an error status and a failed connection both end as null. "no-cache" makes
    // the browser ask the server whether its copy is still current, so a changed sheet shows up on
    // reload.
    static const val fetchInto = val::global("Function").new_(
        val("panel"), val("file"),
        val("const tell = text => panel.dispatchEvent(new CustomEvent('aufgaben-text', {detail: {file, text}}));"
            "fetch(new URL(file, location.href), {cache: 'no-cache'})"
            ".then(r => r.ok ? r.text() : null, () => null).then(tell, () => tell(null));"));
    // The name as the teacher wrote it, without a folder.
    std::string file = wanted.as<std::string>();
    fetchInto(panel_, val(file));
}

void WorksheetPanel::Pick()
{
    // The input is emptied once the file is taken from it; otherwise picking the same file again,
    // say after correcting it, would raise no change event. The file object stays readable after
    // that.
    static const val readInto = val::global("Function").new_(
        val("panel"), val("input"),
        val("const picked = input.files[0]; input.value = '';"
            "if (!picked) return;"
            "const tell = text => panel.dispatchEvent(new CustomEvent('aufgaben-text',"
            " {detail: {file: picked.name, text}}));"
            "picked.text().then(tell, () => tell(null));"));
    readInto(panel_, file_);
}

// Fills the fields from author_, which PrintReport alone updates. What was typed before a cancel
// is therefore gone at the next opening, while printed details come back.
void WorksheetPanel::AskReport()
{
    const auto set = [](const char* id, const std::string& value) {
        Document().call<val>("getElementById", val(id)).set("value", value);
    };
    set("ProtokollName", author_.name);
    set("ProtokollKlasse", author_.group);
    // Today as a German date, "4.1.2027", until the pupil types another.
    set("ProtokollDatum", author_.date.empty()
                              ? val::global("Date").new_().call<std::string>("toLocaleDateString", val("de-DE"))
                              : author_.date);
    reportDialog_.call<void>("showModal");
    Document().call<val>("getElementById", val("ProtokollName")).call<void>("focus");
}

// Reads author_ and the current run, so PrintReport has to store the typed details first.
void WorksheetPanel::BuildReport()
{
    // Setting the text to empty removes all children, so the previous report does not stay in
    // front of the new one.
    report_.set("textContent", std::string());
    const worksheet::Report report = worksheet::ReportOf(*run_, author_);
    // Skips empty texts so that a blank detail leaves no empty paragraph on the page.
    const auto add = [this](const char* tag, const std::string& text, const char* className = nullptr) {
        if (text.empty())
            return;
        val element = Element(tag, nullptr, text);
        if (className)
            element["classList"].call<void>("add", val(className));
        report_.call<void>("append", element);
    };
    add("h2", report.title);
    for (const std::string& line : report.author)
        add("p", line, "report-author");
    add("p", report.progress);
    for (const worksheet::ReportTask& task : report.tasks) {
        val block = Element("div", nullptr);
        block["classList"].call<void>("add", val("report-task"));
        for (const auto& [tag, text, className] :
             {std::tuple{"h3", task.heading, ""}, std::tuple{"p", task.text, ""}, std::tuple{"p", task.answer, ""},
              std::tuple{"p", task.verdict, "report-verdict"}}) {
            if (text.empty())
                continue;
            val element = Element(tag, nullptr, text);
            // classList.add throws on an empty string, so the rows marked with "" must not reach
            // it.
            if (*className)
                element["classList"].call<void>("add", val(className));
            block.call<void>("append", element);
        }
        report_.call<void>("append", block);
    }
    // The chosen series of "Messkurve" on a page of its own, as the curve
    // panel prints it.
    const val series = curves_.PrintedSeries();
    // A hidden series page means there is nothing to print, and the report ends after the tasks.
    if (!series["hidden"].as<bool>()) {
        add("h2", std::string(texts::ReportSeries), "report-series");
        val copy = series.call<val>("cloneNode", val(true));
        // The copy gives up its id so that the id still belongs to the original alone.
        copy.call<void>("removeAttribute", val("id"));
        copy.call<void>("removeAttribute", val("hidden"));
        copy.call<void>("removeAttribute", val("data-print-page"));
        copy["classList"].call<void>("add", val("report-series-page"));
        report_.call<void>("append", copy);
    }
}

// The typed details go into author_ before BuildReport reads them, and the dialog is closed before
// printing. The class and the page style are set just around the print call and removed after it,
// so other printing from this page keeps its own format.
void WorksheetPanel::PrintReport()
{
    author_ = {TypedText("ProtokollName"), TypedText("ProtokollKlasse"), TypedText("ProtokollDatum")};
    reportDialog_.call<void>("close");
    reportButton_.call<void>("focus");
    BuildReport();
    // The Protokoll alone and upright, until the browser has printed.
    const val root = Document()["documentElement"];
    root["classList"].call<void>("add", val("report-printing"));
    // An @page rule cannot be tied to a class on the root element, so the paper format comes as a
    // style element of its own that is removed again.
    val size = Element("style", "ProtokollSeite");
    size.set("textContent", std::string("@page { size: A4 portrait; margin: 15mm 15mm 15mm 20mm; }"));
    Document()["head"].call<void>("append", size);
    val::global("window").call<void>("print");
    root["classList"].call<void>("remove", val("report-printing"));
    size.call<void>("remove");
}

// Reads the run and not the browser's storage, so "saved" is filled even where storage is refused.
// "current" counts from 0.
val WorksheetPanel::Describe() const
{
    val state = val::object();
    state.set("open", open_);
    state.set("sheet", run_->Sheet().title);
    state.set("current", static_cast<int>(run_->Current()));
    state.set("total", run_->Total());
    state.set("solved", run_->Solved());
    state.set("status", status_);
    state.set("saved", run_->Save());
    return state;
}

}  // namespace beugung::web

