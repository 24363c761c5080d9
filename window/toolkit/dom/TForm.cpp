#include "TForm.h"

#include "TBackEnd.h"

#include "TAnnouncePace.h"
#include "TButton.h"

namespace toolkit {

using emscripten::val;

namespace {

// How the controls look where a per-control style cannot say it: the parts of
// the scroll bar and the radio button, the pressed and focused states. The
// colours follow the desktop's style: light grey controls with a darker frame;
// the keyboard focus as the desktop's frame, a yellow band outside a thin
// black line, plain from the back of a classroom.
constexpr const char* StyleSheet = R"css(
.tk-button { background: linear-gradient(rgb(250, 250, 250), rgb(228, 228, 228)); color: rgb(0, 0, 0);
  border: 1px solid rgb(140, 140, 140); border-radius: 2px; padding: 0; white-space: pre; overflow: hidden;
  line-height: normal; cursor: default; }
.tk-button:active { background: rgb(208, 208, 208); }
.tk-edit { border: 1px solid rgb(0, 0, 0); background: rgb(255, 255, 255); color: rgb(0, 0, 0);
  padding: 0 1px; outline-offset: 1px; }
.tk-note { position: absolute; z-index: 10; white-space: nowrap; background: rgb(255, 255, 225);
  color: rgb(0, 0, 0); border: 1px solid rgb(0, 0, 0); padding: 1px 3px; pointer-events: none; }
.tk-radio { white-space: pre; line-height: normal; user-select: none; cursor: default; }
.tk-radio .tk-indicator { position: absolute; left: 1px; top: 50%; width: 13px; height: 13px;
  margin-top: -7px; box-sizing: border-box; border-radius: 50%; border: 1px solid rgb(118, 118, 118);
  background: rgb(255, 255, 255); }
.tk-radio[aria-checked="true"] .tk-indicator::after { content: ""; position: absolute; left: 3px; top: 3px;
  width: 5px; height: 5px; border-radius: 50%; background: rgb(0, 0, 0); }
.tk-radio .tk-caption { position: absolute; left: 20px; top: 50%; transform: translateY(-50%); }
.tk-scroll { background: rgb(228, 228, 228); touch-action: none; user-select: none; overflow: hidden; }
.tk-scroll .tk-arrow, .tk-scroll .tk-trough { position: absolute; top: 0; bottom: 0; box-sizing: border-box; }
.tk-scroll .tk-arrow { background: rgb(240, 240, 240); border: 1px solid rgb(160, 160, 160); }
.tk-scroll .tk-less { left: 0; }
.tk-scroll .tk-more { right: 0; }
.tk-scroll .tk-arrow::after { content: ""; position: absolute; left: 50%; top: 50%; width: 0; height: 0;
  border-top: 3px solid transparent; border-bottom: 3px solid transparent; margin-top: -3px; }
.tk-scroll .tk-less::after { border-right: 3px solid rgb(60, 60, 60); margin-left: -2px; }
.tk-scroll .tk-more::after { border-left: 3px solid rgb(60, 60, 60); margin-left: -1px; }
.tk-scroll .tk-thumb { position: absolute; top: 0; bottom: 0; box-sizing: border-box;
  background: rgb(250, 250, 250); border: 1px solid rgb(160, 160, 160); border-radius: 2px; }
/* As the desktop's frame, whatever moved the focus there: a click, a tap,
   a key or a handler. */
.tk-button:focus, .tk-edit:focus, .tk-radio:focus, .tk-scroll:focus,
.tk-ended button:focus-visible { outline: 2px solid rgb(255, 214, 0); outline-offset: 1px;
  box-shadow: 0 0 0 1px rgb(0, 0, 0); }
/* Scrolled into view with its frame. */
.tk-button, .tk-edit, .tk-radio, .tk-scroll { scroll-margin: 4px; }
/* Printed, the main landmark makes no box: as a block it lets the window's
   text for screen readers, clipped out of sight, run onto a second page. */
@media print { main { display: contents; } }
.tk-readable { position: absolute; left: 0; top: 0; width: 1px; height: 1px; overflow: hidden;
  clip-path: inset(50%); white-space: nowrap; }
.tk-missing { margin: 0; padding: 16px; font-size: 16px; line-height: 1.4; color: rgb(0, 0, 0);
  background: rgb(255, 255, 255); white-space: normal; }
.tk-ended { position: absolute; left: 24px; top: 24px; max-width: 36em; padding: 16px 24px;
  background: rgb(60, 0, 60); color: rgb(255, 255, 255); font-family: "Liberation Sans", sans-serif;
  font-size: 16px; line-height: 1.4; }
.tk-ended h1 { font-size: 20px; margin: 0 0 8px 0; }
.tk-ended p { margin: 0 0 12px 0; }
.tk-ended button { font: inherit; font-weight: bold; padding: 4px 16px; }
/* Where the primary pointer is a finger, every control takes presses in at
   least --tk-target around its middle (the page sets 24 CSS pixels at its
   zoom), through an invisible area: what is drawn stays as designed. */
.tk-form { --tk-target: 24px; }
@media (pointer: coarse) {
  .tk-scroll, .tk-button { overflow: visible; }
  .tk-button > .tk-button-caption { position: absolute; left: 0; top: 0; right: 0; bottom: 0; overflow: hidden;
    display: grid; place-items: center; white-space: pre; }
  .tk-scroll::before, .tk-button::before, .tk-radio::before { content: ""; position: absolute;
    left: min(0px, calc(50% - var(--tk-target) / 2)); right: min(0px, calc(50% - var(--tk-target) / 2));
    top: min(0px, calc(50% - var(--tk-target) / 2)); bottom: min(0px, calc(50% - var(--tk-target) / 2)); }
}
)css";

void InstallStyleSheet()
{
    // One style element serves every form of the program; it stays in the page when a form is
    // destroyed.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    val document = val::global("document");
    val style = document.call<val>("createElement", val("style"));
    style.set("textContent", StyleSheet);
    document["head"].call<void>("append", style);
}

}  // namespace

TForm::TForm(int clientWidth, int clientHeight, TColor color) : client_(std::make_unique<TWidget>(nullptr, "div"))
{
    InstallStyleSheet();
    val body = val::global("document")["body"];
    // Beyond the client area the page shows the form's colour.
    body["style"].set("margin", "0");
    body["style"].set("backgroundColor", CssColor(color));
    client_->SetBounds(0, 0, clientWidth, clientHeight);
    client_->Element()["style"].set("backgroundColor", CssColor(color));
    client_->Element()["style"].set("overflow", "hidden");
    client_->Element()["classList"].call<void>("add", val("tk-form"));
    // The page's heading, for those who find their way by headings; the
    // window itself shows its caption nowhere.
    heading_ = val::global("document").call<val>("createElement", val("h1"));
    heading_["classList"].call<void>("add", val("tk-readable"));
    PageMain().call<void>("append", heading_, client_->Element());
    // A press on what takes no focus (the drawing, a picture, a label, a
    // panel's ground) leaves the focus where it is, as on the desktop; the
    // browser would drop it to the page.
    pressListener_ = Listen(client_->Element(), "mousedown", [](val event) {
        const val target = event["target"];
        if (target["closest"].isUndefined() ||
            target.call<val>("closest", val("button, input, [tabindex]")).isNull())
            event.call<void>("preventDefault");
    });

    // The browser's own Tab, from the page's bar into the window, moves the
    // page only when the control is wholly out of view: as SetFocus does,
    // the page follows until all of it is in view.
    enterListener_ = Listen(client_->Element(), "focusin", [this](val event) {
        const val from = event["relatedTarget"];
        if (!from.isNull() && client_->Element().call<bool>("contains", from))
            return;
        val where = val::object();
        where.set("block", "nearest");
        where.set("inline", "nearest");
        event["target"].call<void>("scrollIntoView", where);
    });

    // Read, not seen: clipped to nothing, as a hidden element would not be
    // read at all.
    liveRegion_ = val::global("document").call<val>("createElement", val("div"));
    liveRegion_.call<void>("setAttribute", val("id"), val("Ansage"));
    liveRegion_.call<void>("setAttribute", val("aria-live"), val("polite"));
    liveRegion_.call<void>("setAttribute", val("aria-atomic"), val("true"));
    liveRegion_["style"].set("cssText", "position:absolute;width:1px;height:1px;overflow:hidden;"
                                        "clip:rect(0 0 0 0);white-space:nowrap;left:0;top:0");
    PageMain().call<void>("append", liveRegion_);
}

void TForm::Announce(const std::string& text)
{
    // Stored before the timer is looked at: if A is waiting and B and C arrive, C replaces both
    // and is the only one spoken.
    pending_ = text;
    if (announceTimer_)
        return;  // the newest text goes when the timer fires
    // This clock never runs backwards, so setting the system time cannot stretch or skip a wait.
    const double now = val::global("performance").call<double>("now");
    const int delay = TAnnouncePace::DelayMs(lastSaidMs_ < 0 ? -1 : (long long)lastSaidMs_, (long long)now);
    if (delay == 0) {
        SayPending();
        return;
    }
    announceTimer_ = Later(delay, [this] {
        // Zero means that no timer is pending. Left set, it would make each later Announce()
        // return early, and nothing more would be spoken.
        announceTimer_ = 0;
        SayPending();
    });
}

void TForm::SayPending()
{
    lastSaidMs_ = val::global("performance").call<double>("now");
    // A region that keeps its text says nothing: the same reading again (69 V
    // and 70 V both give 0,001) differs by a no-break space at its end,
    // which no voice reads.
    std::string said = pending_;
    if (liveRegion_["textContent"].as<std::string>() == said)
        said += "\u00A0";
    liveRegion_.set("textContent", said);
}

TForm::~TForm()
{
    if (announceTimer_)
        Cancel(announceTimer_);
    if (!liveRegion_.isUndefined())
        liveRegion_.call<void>("remove");
    Forget(pressListener_);
    Forget(enterListener_);
    if (focusListener_)
        Forget(focusListener_);
    if (visibilityListener_)
        Forget(visibilityListener_);
}

void TForm::SetCaption(const std::string& caption)
{
    val::global("document").set("title", caption);
    heading_.set("textContent", caption);
}

void TForm::Show()
{
    client_->Show();
    // A second Show() while the form still waits for the focus must not register the listeners
    // again.
    if (activated_ || focusListener_)
        return;
    focusListener_ = Listen(val::global("window"), "focus", [this](val) { CheckActivation(); });
    visibilityListener_ = Listen(val::global("document"), "visibilitychange", [this](val) { CheckActivation(); });
    // The page may have the focus already, and then no event would come. OnActivate can therefore
    // run inside Show() and has to be set before it.
    CheckActivation();
}

void TForm::CheckActivation()
{
    // Shown is enough: a page loaded in the front tab is the active window
    // even while the focus is still in the browser's address bar (Firefox,
    // WebKit), where document.hasFocus() stays false until a click.
    val document = val::global("document");
    if (activated_ || closed_ || document["visibilityState"].as<std::string>() != "visible")
        return;
    activated_ = true;
    Forget(focusListener_);
    Forget(visibilityListener_);
    focusListener_ = visibilityListener_ = 0;
    if (OnActivate)
        OnActivate(this);
}

void TForm::Close()
{
    if (closed_ || (OnCloseQuery && !OnCloseQuery()))
        return;
    closed_ = true;
    client_->Hide();
    val document = val::global("document");
    ended_ = std::make_unique<TWidget>(nullptr, "section");
    val page = ended_->Element();
    page["classList"].call<void>("add", val("tk-ended"));
    page.call<void>("setAttribute", val("id"), val("Beendet"));
    page.call<void>("setAttribute", val("role"), val("alert"));
    val heading = document.call<val>("createElement", val("h1"));
    heading.set("textContent", "Die Simulation ist beendet.");
    val text = document.call<val>("createElement", val("p"));
    text.set("textContent", "Um sie neu zu starten, die Seite neu laden oder hier klicken:");
    page.call<void>("append", heading, text);
    auto* again = new TButton(ended_.get());
    again->SetName("NeuStarten");
    again->SetCaption("Neu starten");
    // Inside the text's flow, not placed like a control of the window.
    again->Element()["style"].set("position", "static");
    again->Element()["classList"].call<void>("remove", val("tk-button"));
    again->OnClick = [](TObject*) { val::global("location").call<void>("reload"); };
    PageMain().call<void>("append", page);
    again->SetFocus();
    if (OnClose)
        OnClose(this);
}

}  // namespace toolkit
