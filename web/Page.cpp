#include "Page.h"

#include "CurvePanel.h"
#include "FormLayout.h"
#include "InnerPotentialPage.h"
#include "Refraction.h"
#include "Settings.h"
#include "Unit1.h"
#include "ZoomSteps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace beugung::web {

using emscripten::val;

namespace {

// The bar beside the window (to its right where there is room, else below
// it), in CSS pixels; the window is fitted into what the bar leaves.
constexpr double BarWidth = 176;
constexpr double BarHeight = 44;
constexpr double Gap = 12;  // between the window and the bar, and around it
// The curve panel's narrowest, in its own pixels (at the window's zoom).
constexpr double PanelWidth = 600;
// A viewport narrower than this and taller than wide is a phone held upright.
constexpr double PortraitWidth = 700;
// The window's margin around its panels, in its pixels.
constexpr int Margin = 4;
// A viewport lower than this, with a finger as the pointer, is a phone held
// sideways.
constexpr double PhoneHeight = 500;
// On a phone the window's smallest type (11 px) stays at 12 CSS pixels or
// more: the page scrolls rather than shrinking it below that.
constexpr double ReadableZoom = 1.091;

// Whether the primary pointer is a finger.
bool Coarse() { return val::global("matchMedia")(std::string("(pointer: coarse)"))["matches"].as<bool>(); }

val Document() { return val::global("document"); }

// Whether a viewport of this size is a phone held upright.
bool Upright(double width, double height) { return height > width && width < PortraitWidth; }

// Texts as std::string: embind reads a plain char pointer as Latin-1, not UTF-8.
val Element(const char* tag, const char* id, const char* text)
{
    val element = Document().call<val>("createElement", val(tag));
    if (id)
        element.set("id", std::string(id));
    if (text)
        element.set("textContent", std::string(text));
    return element;
}

std::string Pixels(double value) { return std::to_string(value) + "px"; }

std::string Percent(double factor) { return std::to_string(int(std::lround(factor * 100))) + "\u00A0%"; }

}  // namespace

Page::Page(TForm1& form) : form_(form)
{
    MakeBar();

    // The zoom at the start: ?zoom= as the desktop's --zoom, fitted without it.
    const val wanted = val::global("URLSearchParams").new_(val::global("location")["search"])
                           .call<val>("get", val("zoom"));
    if (!wanted.isNull()) {
        std::string text = wanted.as<std::string>();
        if (text != "fit") {
            const std::string number = !text.empty() && text.back() == '%' ? text.substr(0, text.size() - 1) : text;
            const bool digits = !number.empty() && number.size() <= 3 &&
                                std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int percent = digits ? std::stoi(number) : 0;
            if (percent >= zoom::Smallest * 100 && percent <= zoom::Largest * 100) {
                fitting_ = false;
                zoom_ = percent / 100.0;
            } else {
                Note("\u201Ezoom=" + text + "\u201C ignoriert (erlaubt: " +
                     std::to_string(int(zoom::Smallest * 100)) + " bis " + std::to_string(int(zoom::Largest * 100)) +
                     " oder fit).");
            }
        }
    }
    Layout();
    toolkit::Listen(val::global("window"), "resize", [this](val) { Layout(); });
    toolkit::Listen(val::global("window"), "keydown", [this](val event) { Key(event); });

    // After the start, the link's settings; from then on the address follows.
    const toolkit::TNotifyEvent activate = form_.OnActivate;
    form_.OnActivate = [this, activate](toolkit::TObject* sender) {
        if (activate)
            activate(sender);
        ApplyLink();
        started_ = true;
        // Upright on a phone the info page is wider than the screen: its
        // "Zur Simulation" scrolled into view.
        const val root = Document()["documentElement"];
        if (form_.Panel7->Showing() &&
            Upright(root["clientWidth"].as<double>(), root["clientHeight"].as<double>())) {
            val where = val::object();
            where.set("block", std::string("nearest"));
            where.set("inline", std::string("center"));
            form_.Button6->Element().call<void>("scrollIntoView", where);
        }
    };
    form_.AddReadingListener([this] {
        if (started_ && !applying_)
            WriteLink();
    });
    // A link typed into the address bar of the open page.
    toolkit::Listen(val::global("window"), "hashchange", [this](val) {
        if (started_)
            ApplyLink();
    });
    const toolkit::TNotifyEvent close = form_.OnClose;
    form_.OnClose = [this, close](toolkit::TObject* sender) {
        bar_["style"].set("display", "none");
        if (close)
            close(sender);
    };
}

void Page::MakeBar()
{
    bar_ = Element("div", "Ansicht", nullptr);
    bar_.call<void>("setAttribute", val("role"), val("toolbar"));
    bar_.call<void>("setAttribute", val("aria-label"), val("Ansicht"));
    bar_["classList"].call<void>("add", val("page-bar"));
    const auto button = [this](const char* id, const char* text, const char* name, std::function<void()> act) {
        val b = Element("button", id, text);
        b.set("type", "button");
        if (name)
            b.call<void>("setAttribute", val("aria-label"), val(std::string(name)));
        toolkit::Listen(b, "click", [act = std::move(act)](val) { act(); });
        bar_.call<void>("append", b);
        return b;
    };
    fitButton_ = button("Anpassen", "An Fenster anpassen", nullptr, [this] { ZoomToFit(); });
    // Tab stays inside the window, as on the desktop; the keyboard reaches
    // the bar's two buttons by the browser's access keys (Alt+A, Alt+L).
    fitButton_.set("accessKey", std::string("a"));
    val steps = Element("div", nullptr, nullptr);
    steps["classList"].call<void>("add", val("page-steps"));
    bar_.call<void>("append", steps);
    reduce_ = button("Verkleinern", "\u2212", "Verkleinern", [this] { SetZoom(zoom::Previous(zoom_)); });
    shown_ = Element("span", "Zoomstufe", nullptr);
    enlarge_ = button("Vergroessern", "+", "Vergr\u00F6\u00DFern", [this] { SetZoom(zoom::Next(zoom_)); });
    steps.call<void>("append", reduce_, shown_, enlarge_);
    button("LinkKopieren", "Link kopieren", nullptr, [this] { CopyLink(); }).set("accessKey", std::string("l"));
    // The browser has no context menu of ours: the curve panel's F2 as a button.
    curveButton_ = button("MesskurveOeffnen", "Messkurve", nullptr, [this] {
        if (curvePanel_)
            curvePanel_->Open();
    });
    // Its key, where there is a keyboard to press it on.
    if (!Coarse())
        curveButton_.set("title", std::string("Messkurve (F2)"));
    curveButton_.set("disabled", true);
    // The crystal's inner potential, 0 to 30 V (0: none), as the desktop's
    // menu sets it; the window says it while it is not 0.
    val potential = Element("label", "InneresPotential", "V\u2080 (V) ");
    potential.set("title", std::string("Inneres Potential des Kristalls: 0 = aus, 12,9 = Nickel"));
    innerPotential_ = Element("input", "InneresPotentialWert", nullptr);
    innerPotential_.set("type", std::string("number"));
    innerPotential_.set("min", std::string("0"));
    innerPotential_.set("max", std::string("30"));
    innerPotential_.set("step", std::string("0.1"));
    innerPotential_.set("value", std::string("0"));
    innerPotential_["style"].set("width", std::string("5em"));
    innerPotential_.call<void>("setAttribute", val("aria-label"),
                               val(std::string("Inneres Potential V\u2080 in Volt")));
    toolkit::Listen(innerPotential_, "change", [this](val) {
        const double volts = innerPotential_["valueAsNumber"].as<double>();
        if (!(volts >= 0 && volts <= InnerPotentialMax / 10.0)) {
            innerPotential_.set("value", InnerPotentialText(form_.InnerPotential()));
            return;
        }
        const int tenths = int(std::lround(volts * 10));
        if (tenths != form_.InnerPotential())
            form_.SetInnerPotential(tenths);
    });
    potential.call<void>("append", innerPotential_);
    bar_.call<void>("append", potential);
    // The second info page, for the teacher: a dialog of the page's own.
    val page = Element("dialog", "RaumgitterSeite", nullptr);
    page.call<void>("setAttribute", val("aria-labelledby"), val(std::string("RaumgitterTitel")));
    page["style"].set("max-width", std::string("42em"));
    // Opened at its top, the heading focused (not the button at the end).
    val heading = Element("h2", "RaumgitterTitel", std::string(resources::InnerPotentialPageTitle).c_str());
    heading.call<void>("setAttribute", val("tabindex"), val(std::string("-1")));
    heading.call<void>("setAttribute", val("autofocus"), val(std::string("")));
    page.call<void>("append", heading);
    for (const resources::PageSection& section : resources::InnerPotentialPage) {
        page.call<void>("append", Element("h3", nullptr, std::string(section.heading).c_str()));
        for (std::string_view paragraph : section.paragraphs)
            if (!paragraph.empty())
                page.call<void>("append", Element("p", nullptr, std::string(paragraph).c_str()));
    }
    val closePage = Element("button", "RaumgitterSchliessen", "Schlie\u00DFen");
    closePage.set("type", std::string("button"));
    toolkit::Listen(closePage, "click", [page](val) mutable { page.call<void>("close"); });
    page.call<void>("append", closePage);
    Document()["body"].call<void>("append", page);
    button("RaumgitterInfo", "Raumgitter und V\u2080", nullptr, [page]() mutable { page.call<void>("showModal"); })
        .set("title", std::string(resources::InnerPotentialPageTitle));
    val turn = Element("p", "Drehen", "Quer gehalten passt die Simulation auf den Bildschirm.");
    turn["classList"].call<void>("add", val("page-turn"));
    note_ = Element("p", "Hinweis", nullptr);
    note_.call<void>("setAttribute", val("role"), val("status"));
    bar_.call<void>("append", turn, note_);
    Document()["body"].call<void>("append", bar_);
}

double Page::FitFactor() const
{
    const val root = Document()["documentElement"];
    const double width = root["clientWidth"].as<double>();
    const double height = root["clientHeight"].as<double>();
    double factor;
    if (Upright(width, height) || (height < PhoneHeight && Coarse())) {
        // On a phone: readable, scrolled (upright the control strip within
        // the height of most phones); upright the bar asks to turn.
        factor = ReadableZoom;
    } else {
        const double beside = std::min((width - BarWidth - 2 * Gap) / layout::ClientWidth,
                                       height / layout::ClientHeight);
        const double below = std::min(width / layout::ClientWidth,
                                      (height - BarHeight - 2 * Gap) / layout::ClientHeight);
        factor = std::max(beside, below);
    }
    // A thousandth less rather than a scroll bar for a fraction of a pixel.
    return std::clamp(std::floor(factor * 1000) / 1000, zoom::Smallest, zoom::Largest);
}

void Page::SetCurvePanel(CurvePanel* panel)
{
    curvePanel_ = panel;
    curveButton_.set("disabled", panel == nullptr);
    Layout();
}

void Page::SetZoom(double factor)
{
    fitting_ = false;
    zoom_ = std::clamp(factor, zoom::Smallest, zoom::Largest);
    Layout();
}

void Page::ZoomToFit()
{
    fitting_ = true;
    Layout();
}

void Page::StackMeter(bool stacked)
{
    if (stacked == meterStacked_)
        return;
    meterStacked_ = stacked;
    toolkit::TWidget* meter = form_.Panel4;
    toolkit::TWidget* client = form_.ClientArea();
    if (stacked) {
        meterLeft_ = meter->Left();
        meterTop_ = meter->Top();
        meter->SetBounds(Margin, layout::ClientHeight + Margin, meter->Width(), meter->Height());
        client->SetBounds(0, 0, layout::ClientWidth, layout::ClientHeight + 2 * Margin + meter->Height());
    } else {
        meter->SetBounds(meterLeft_, meterTop_, meter->Width(), meter->Height());
        client->SetBounds(0, 0, layout::ClientWidth, layout::ClientHeight);
    }
}

void Page::Layout()
{
    if (fitting_)
        zoom_ = FitFactor();
    form_.ClientArea()->Element()["style"].set("zoom", std::to_string(zoom_));
    // A finger's target of 24 CSS pixels, in the window's own (TForm.cpp).
    form_.ClientArea()->Element()["style"].call<void>("setProperty", val("--tk-target"), val(Pixels(24 / zoom_)));
    form_.PaintBox2->Invalidate();  // the drawing at the new pixels

    const val root = Document()["documentElement"];
    const double width = root["clientWidth"].as<double>();
    const double height = root["clientHeight"].as<double>();
    const bool upright = Upright(width, height);
    StackMeter(upright);
    const double bottom = form_.ClientArea()->Height() * zoom_;
    const double right = layout::ClientWidth * zoom_;
    const bool beside = width - right >= BarWidth + 2 * Gap;
    bar_["classList"].call<void>("toggle", val("page-beside"), beside);
    bar_["style"].set("left", Pixels(beside ? right + Gap : Gap));
    bar_["style"].set("top", Pixels(beside ? Gap : bottom + Gap));
    bar_["classList"].call<void>("toggle", val("page-upright"), upright);

    // The curve panel at the window's zoom (or its own, once its keys chose
    // one), beside the window under the bar where the page is wide enough
    // for it there, else below the window and the bar, as wide as the window
    // or the page allows: the window keeps its place and size.
    if (curvePanel_) {
        const double panelZoom = panelZoom_.value_or(zoom_);
        const double column = width - right - 2 * Gap;
        if (beside && column >= PanelWidth * panelZoom) {
            const double top = bar_["offsetTop"].as<double>() + bar_["offsetHeight"].as<double>() + Gap;
            curvePanel_->Place(right + Gap, top, column, panelZoom);
        } else {
            double below = bottom;
            if (!beside)
                below = std::max(below, bar_["offsetTop"].as<double>() + bar_["offsetHeight"].as<double>());
            const double panelWidth =
                std::min(std::max(layout::ClientWidth * zoom_, PanelWidth * panelZoom), width - 2 * Gap);
            curvePanel_->Place(Gap, below + Gap, panelWidth, panelZoom);
        }
    }

    fitButton_.call<void>("setAttribute", val("aria-pressed"), val(fitting_ ? "true" : "false"));
    shown_.set("textContent", Percent(zoom_));
    enlarge_.set("disabled", !zoom::CanEnlarge(zoom_));
    reduce_.set("disabled", !zoom::CanReduce(zoom_));
}

void Page::Key(val event)
{
    const bool command = event["ctrlKey"].isTrue() || event["metaKey"].isTrue();
    if (!command || event["altKey"].isTrue() || form_.Closed())
        return;
    const std::string key = toolkit::KeyOf(event);
    // In the curve panel they zoom the panel alone, as in the desktop's
    // curve window, from the zoom it has.
    const val panel = Document().call<val>("querySelector", val(std::string(".curve-panel")));
    if (curvePanel_ && !panel.isNull() && panel.call<bool>("contains", Document()["activeElement"])) {
        const double now = panelZoom_.value_or(zoom_);
        if (key == "+" || key == "=")
            panelZoom_ = zoom::Next(now);
        else if (key == "-")
            panelZoom_ = zoom::Previous(now);
        else if (key == "0")
            panelZoom_ = 1.0;
        else
            return;
        event.call<void>("preventDefault");
        Layout();
        return;
    }
    // The keys stay the window's at the last step, as on the desktop.
    if (key == "+" || key == "=") {
        if (zoom::CanEnlarge(zoom_))
            SetZoom(zoom::Next(zoom_));
    } else if (key == "-") {
        if (zoom::CanReduce(zoom_))
            SetZoom(zoom::Previous(zoom_));
    } else if (key == "0") {
        SetZoom(1.0);
    } else {
        return;
    }
    event.call<void>("preventDefault");  // not the browser's own zoom as well
}

void Page::ApplyLink()
{
    const std::string hash = val::global("location")["hash"].as<std::string>();
    if (hash.size() <= 1)
        return;
    const val entries = val::global("Array").call<val>(
        "from", val::global("URLSearchParams").new_(val(hash.substr(1))));
    std::vector<std::pair<std::string, std::string>> pairs;
    const int count = entries["length"].as<int>();
    for (int i = 0; i < count; ++i)
        pairs.emplace_back(entries[i][0].as<std::string>(), entries[i][1].as<std::string>());
    const link::ReadLink read = link::Read(pairs);
    const link::WindowSetting& s = read.setting;

    // Through the controls, as the user's own changes: each runs its chain.
    // The incidence first, since it chooses the crystal; a crystal named in
    // the link is chosen after it, as the user may.
    applying_ = true;
    if (s.incidence)
        form_.ScrollBar3->SetPosition(IncidenceSetting.positionOffset + IncidenceSetting.positionSign * *s.incidence);
    if (s.surfaceOnly)
        (*s.surfaceOnly ? form_.RadioButton4 : form_.RadioButton5)->SetChecked(true);
    if (s.voltage)
        form_.ScrollBar2->SetPosition(VoltageSetting.positionOffset + VoltageSetting.positionSign * *s.voltage);
    if (s.detector)
        form_.ScrollBar1->SetPosition(DetectorSetting.positionOffset + DetectorSetting.positionSign * *s.detector);
    if (s.sensitivity) {
        toolkit::TRadioButton* const buttons[] = {form_.RadioButton3, form_.RadioButton2, form_.RadioButton1};
        buttons[int(*s.sensitivity)]->SetChecked(true);
    }
    if (s.innerPotential) {
        form_.SetInnerPotential(*s.innerPotential);
        innerPotential_.set("value", InnerPotentialText(*s.innerPotential));
    }
    applying_ = false;

    if (!read.notes.empty()) {
        std::string text = "Link: ";
        for (std::size_t i = 0; i < read.notes.size(); ++i)
            text += (i ? "; " : "") + read.notes[i];
        Note(text + ".");
    }
}

void Page::WriteLink()
{
    const link::Sensitivity sensitivity = form_.RadioButton1->Checked()   ? link::Sensitivity::Low
                                          : form_.RadioButton2->Checked() ? link::Sensitivity::Medium
                                                                          : link::Sensitivity::High;
    const int incidence = (form_.ScrollBar3->Position() - IncidenceSetting.positionOffset) * IncidenceSetting.positionSign;
    const std::string fragment =
        link::Fragment(form_.ScrollBar2->Position(), incidence, form_.ScrollBar1->Position(),
                       form_.RadioButton4->Checked(), sensitivity, form_.InnerPotential());
    val history = val::global("history");
    history.call<void>("replaceState", history["state"], val(""), val("#" + fragment));
}

void Page::CopyLink()
{
    WriteLink();
    const std::string address = val::global("location")["href"].as<std::string>();
    const val clipboard = val::global("navigator")["clipboard"];
    const auto failed = [this, address](val) { Note("Kopieren nicht m\u00F6glich. Der Link: " + address); };
    if (clipboard.isUndefined() || clipboard.isNull()) {
        failed(val::undefined());
        return;
    }
    toolkit::Then(clipboard.call<val>("writeText", val(address)), [this](val) { Note("Link kopiert."); }, failed);
}

void Page::Note(const std::string& text) { note_.set("textContent", text); }

}  // namespace beugung::web
