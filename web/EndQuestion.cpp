/*
 * Holds back the window's closing while series are unsaved. The close query installed in the
 * constructor refuses and shows a modal dialog; its answers arrive later as click events, so
 * saving or discarding sets answered_ and calls Close() again, which then passes the query. Once
 * the window does close, the panel is ended, the journal is dropped if nothing is unsaved, and the
 * ended page gets a button that opens the panel as long as points were recorded.
 */
#include "EndQuestion.h"

#include "BrowserJournal.h"
#include "CurvePanel.h"
#include "CurveTexts.h"
#include "PageElements.h"
#include "Unit1.h"

#include <memory>
#include <string>

namespace beugung::web {

using emscripten::val;

EndQuestion::EndQuestion(TForm1& form, CurvePanel& panel, BrowserRecovery& recovery)
    : form_(form), panel_(panel), recovery_(recovery)
{
    form_.OnCloseQuery = [this] { return MayEnd(); };
    // The handler installed before this one is copied and run first, so that what others hung on
    // the closing still happens.
    const toolkit::TNotifyEvent before = form_.OnClose;
    form_.OnClose = [this, before](toolkit::TObject* sender) {
        if (before)
            before(sender);
        Ended();
    };
}

void EndQuestion::Make()
{
    dialog_ = Element("dialog", "EndeFrage");
    Attribute(dialog_, "role", "alertdialog");
    Attribute(dialog_, "aria-labelledby", "EndeText");
    Attribute(dialog_, "aria-describedby", "EndeHinweis");
    val save = Button("EndeSpeichern", std::string(curve_texts::QuitSave.caption));
    val discard = Button("EndeVerwerfen", std::string(curve_texts::QuitDiscard.caption));
    val cancel = Button("EndeAbbrechen", std::string(curve_texts::QuitCancel));
    val answers = Element("div", nullptr);
    answers["classList"].call<void>("add", val("curve-row"));
    answers.call<void>("append", save, discard, cancel);
    dialog_.call<void>("append", Element("p", "EndeText", std::string(curve_texts::QuitQuestion)),
                       Element("p", "EndeHinweis"), answers);
    Document()["body"].call<void>("append", dialog_);

    toolkit::Listen(save, "click", [this](val) {
        dialog_.call<void>("close");
        panel_.Open();  // the formats' dialog lies in the panel
        // Leaves its dialog open if there is something to ask; the lines below rely on finding it
        // open already.
        panel_.AskSaving();
        // The end follows once the series are in a CSV file; a picture, or
        // the save dialog's "Abbrechen", keeps the simulation.
        const val saving = Document().call<val>("getElementById", val("SpeichernDialog"));
        if (saving.isNull() || !saving["open"].as<bool>())
            return;
        // The handler has to remove itself but its number is known only once Listen has returned,
        // so both share it through this pointer.
        auto listener = std::make_shared<int>(0);
        *listener = toolkit::Listen(saving, "close", [this, listener](val) {
            // Removed after the event, not from within the running handler. Without the removal a
            // later closing of the save dialog would run this handler again and could end the
            // simulation unasked.
            toolkit::Later(0, [listener] { toolkit::Forget(*listener); });
            if (panel_.Session().Unsaved())
                return;
            // Set before Close(), which asks MayEnd() again: with it still false, discarded series
            // that still count as unsaved would bring the question back.
            answered_ = true;
            form_.Close();
        });
    });
    toolkit::Listen(discard, "click", [this](val) {
        dialog_.call<void>("close");
        recovery_.Discard();
        answered_ = true;
        form_.Close();
    });
    toolkit::Listen(cancel, "click", [this](val) { dialog_.call<void>("close"); });
}

bool EndQuestion::MayEnd()
{
    if (answered_ || !panel_.Session().Unsaved())
        return true;
    // Built at the first refusal and then reused, so the listeners are attached once.
    if (dialog_.isUndefined())
        Make();
    // Written at each showing, since the series may have changed since the last one.
    Document().call<val>("getElementById", val("EndeHinweis")).set("textContent", panel_.Session().QuitDetail());
    dialog_.call<void>("showModal");
    // After showModal, because a button in a closed dialog cannot take the focus.
    Document().call<val>("getElementById", val("EndeSpeichern")).call<void>("focus");
    return false;
}

void EndQuestion::Ended()
{
    panel_.End();
    // Nothing left unsaved: the journal has served.
    if (!panel_.Session().Unsaved())
        recovery_.Discard();
    // Without points there is nothing to look at, so the ended page gets no button.
    if (panel_.Session().Recorder().PointCount() == 0)
        return;
    // The series stay within reach on the ended page.
    const val ended = Document().call<val>("getElementById", val("Beendet"));
    if (ended.isNull())
        return;
    val open = Button("EndeMesskurve", "Messkurve");
    open.set("title", std::string("Messkurve (F2): die Messreihen ansehen und speichern"));
    toolkit::Listen(open, "click", [this](val) {
        panel_.Open();
        // It stays where the window's layout put it, below the ended page.
        Document().call<val>("getElementById", val("Messkurve")).call<void>("scrollIntoView");
    });
    val line = Element("p", nullptr, "Die Messreihen bleiben bis zum Verlassen der Seite erreichbar: ");
    line.call<void>("append", open);
    ended.call<void>("append", line);
}

}  // namespace beugung::web
