#include "TWidget.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace toolkit {

using emscripten::val;

namespace {

std::unordered_map<int, std::function<void(val)>>& Reactions()
{
    static std::unordered_map<int, std::function<void(val)>> reactions;
    return reactions;
}

int nextReaction = 1;

struct Listener {
    val target;
    std::string type;
    val function;
};

std::unordered_map<int, Listener>& Listeners()
{
    static std::unordered_map<int, Listener> listeners;
    return listeners;
}

// The module's entry for every forwarded event and timer.
void ToolkitEvent(int reaction, val event)
{
    auto found = Reactions().find(reaction);
    if (found == Reactions().end())
        return;  // its widget has gone
    // A copy: the reaction may remove itself.
    const std::function<void(val)> run = found->second;
    run(event);
}

// The listener: the module's toolkitEvent with the reaction's number bound.
val Forwarder(int reaction)
{
    return val::module_property("toolkitEvent").call<val>("bind", val::null(), reaction);
}

// The same for a timer, which passes no argument: embind wants both.
val TimerForwarder(int reaction)
{
    return val::module_property("toolkitEvent").call<val>("bind", val::null(), reaction, val::undefined());
}

}  // namespace

EMSCRIPTEN_BINDINGS(toolkit)
{
    emscripten::function("toolkitEvent", &ToolkitEvent);
}

std::string CssColor(TColor color)
{
    return "rgb(" + std::to_string(RedOf(color)) + ", " + std::to_string(GreenOf(color)) + ", " +
           std::to_string(BlueOf(color)) + ")";
}

int Listen(val target, const char* type, std::function<void(val)> reaction)
{
    const int id = nextReaction++;
    Reactions()[id] = std::move(reaction);
    val function = Forwarder(id);
    target.call<void>("addEventListener", val(type), function);
    Listeners().emplace(id, Listener{target, type, function});
    return id;
}

void Forget(int listener)
{
    auto found = Listeners().find(listener);
    if (found != Listeners().end()) {
        found->second.target.call<void>("removeEventListener", val(found->second.type), found->second.function);
        Listeners().erase(found);
    }
    Reactions().erase(listener);
}

std::string KeyOf(const val& event)
{
    const val key = event["key"];
    return key.isString() ? key.as<std::string>() : std::string();
}

bool CommandModifier(const val& event)
{
    return event["ctrlKey"].as<bool>() || event["altKey"].as<bool>() || event["metaKey"].as<bool>();
}

namespace {

// An engine without CSS zoom keeps a set zoom as an unknown property.
bool EngineZooms()
{
    const val css = val::global("CSS");
    return !css.isUndefined() && css.call<bool>("supports", val("zoom"), val("2"));
}

double Number(const val& text)
{
    const double value = val::global("parseFloat")(text).as<double>();
    return std::isfinite(value) ? value : 0.0;
}

// The zoom an element's own style sets; 0 for none.
double SetZoom(const val& element) { return Number(element["style"].call<val>("getPropertyValue", val("zoom"))); }

}  // namespace

double ZoomOf(const val& element)
{
    const val own = element["currentCSSZoom"];
    if (own.isNumber())
        return own.as<double>();
    double zoom = 1;
    for (val at = element; EngineZooms() && !at.isNull() && !at.isUndefined(); at = at["parentElement"])
        if (const double set = SetZoom(at); set > 0)
            zoom *= set;
    return zoom;
}

TPointerPosition PointerPosition(const val& element, const val& event)
{
    const val window = val::global("window");
    double zoom = 1;
    double boxScale = 1;  // the zoomed element's box per pixel of its layout: 1 in WebKit, the zoom elsewhere
    for (val at = element; EngineZooms() && !at.isNull() && !at.isUndefined(); at = at["parentElement"]) {
        const double set = SetZoom(at);
        if (set <= 0)
            continue;
        zoom = set;
        const double laidOut = Number(window.call<val>("getComputedStyle", at)["width"]);
        const double boxWidth = at.call<val>("getBoundingClientRect")["width"].as<double>();
        if (laidOut > 0 && boxWidth > 0)
            boxScale = boxWidth / laidOut;
        break;
    }
    // In the page's pixels from the document's origin, then in the zoomed element's.
    const double scrollX = window["scrollX"].as<double>();
    const double scrollY = window["scrollY"].as<double>();
    const val box = element.call<val>("getBoundingClientRect");
    return {(event["clientX"].as<double>() + scrollX) / zoom - (box["left"].as<double>() + scrollX) / boxScale,
            (event["clientY"].as<double>() + scrollY) / zoom - (box["top"].as<double>() + scrollY) / boxScale};
}

void Then(val promise, std::function<void(val)> fulfilled, std::function<void(val)> rejected)
{
    const int yes = nextReaction++;
    const int no = nextReaction++;
    // Whichever comes removes both.
    Reactions()[yes] = [yes, no, fulfilled = std::move(fulfilled)](val value) {
        Reactions().erase(no);
        Reactions().erase(yes);
        fulfilled(value);
    };
    Reactions()[no] = [yes, no, rejected = std::move(rejected)](val reason) {
        Reactions().erase(yes);
        Reactions().erase(no);
        rejected(reason);
    };
    promise.call<val>("then", Forwarder(yes), Forwarder(no));
}

int Later(int milliseconds, std::function<void()> reaction)
{
    const int id = nextReaction++;
    Reactions()[id] = [id, reaction = std::move(reaction)](val) {
        // Once; `reaction` lives on in ToolkitEvent's copy.
        Reactions().erase(id);
        Listeners().erase(id);
        reaction();
    };
    // The timer's own number is kept with the reaction's so that Cancel can clear it.
    const val timer = val::global("setTimeout")(TimerForwarder(id), milliseconds);
    Listeners().emplace(id, Listener{timer, "", val::undefined()});
    return id;
}

// A posted message, unlike setTimeout(0), is not held back to 4 ms once
// such calls nest, and the browser still handles input and draws frames
// between two messages.
int Soon(std::function<void()> reaction)
{
    static const val channel = [] {
        const val made = val::global("MessageChannel").new_();
        const int dispatcher = nextReaction++;
        Reactions()[dispatcher] = [](val message) {
            const auto found = Reactions().find(message["data"].as<int>());
            if (found == Reactions().end())
                return;  // cancelled
            const std::function<void(val)> run = found->second;
            Reactions().erase(found);
            run(val::undefined());
        };
        made["port1"].set("onmessage", Forwarder(dispatcher));
        return made;
    }();
    const int id = nextReaction++;
    Reactions()[id] = [reaction = std::move(reaction)](val) { reaction(); };
    channel["port2"].call<void>("postMessage", id);
    return id;
}

void Cancel(int timer)
{
    auto found = Listeners().find(timer);
    if (found != Listeners().end()) {
        val::global("clearTimeout")(found->second.target);
        Listeners().erase(found);
    }
    Reactions().erase(timer);
}

namespace {
std::vector<TWidget*>& TabOrder();
// The place in the tab order of the control the focus is on or inside; -1 for none.
std::ptrdiff_t FocusedStop();
// Focuses the next showing stop after place `from` (before it, `backward`).
bool FocusStopAfter(std::ptrdiff_t from, bool backward);
}  // namespace

// --- TWidget ---------------------------------------------------------------

TWidget::TWidget(TWidget* parent, const char* tag)
    : element_(val::global("document").call<val>("createElement", val(tag))), parent_(parent)
{
    Style("position", "absolute");
    Style("box-sizing", "border-box");
    Style("margin", "0");
    Style("font", "inherit");
    if (parent_) {
        parent_->children_.emplace_back(this);
        parent_->element_.call<void>("appendChild", element_);
    }
}

TWidget::~TWidget()
{
    for (int listener : listeners_)
        Forget(listener);
    children_.clear();
    element_.call<void>("remove");
}

void TWidget::SetName(std::string_view name)
{
    name_ = std::string(name);
    element_.set("id", name_);
}

void TWidget::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Style("left", std::to_string(left) + "px");
    Style("top", std::to_string(top) + "px");
    Style("width", std::to_string(width) + "px");
    Style("height", std::to_string(height) + "px");
}

void TWidget::SetFont(TFont font)
{
    Style("font-family", "\"Liberation Sans\", sans-serif");
    Style("font-size", std::to_string(font.pixels) + "px");
    Style("font-weight", font.bold ? "bold" : "normal");
    Style("font-style", "normal");
}

void TWidget::SetFocus()
{
    // The browser's own scrolling would centre the control; "nearest" moves
    // the page only as far as needed, and only when the control is out of
    // view (the style's scroll-margin keeps its focus frame in view too).
    val options = val::object();
    options.set("preventScroll", true);
    const val element = FocusElement();
    element.call<void>("focus", options);
    if (!Showing())
        return;
    val where = val::object();
    where.set("block", "nearest");
    where.set("inline", "nearest");
    element.call<void>("scrollIntoView", where);
}

bool TWidget::Focused() const
{
    return val::global("document")["activeElement"].strictlyEquals(FocusElement());
}

bool TWidget::HoldsFocus() const
{
    const val active = val::global("document")["activeElement"];
    return !active.isNull() && element_.call<bool>("contains", active);
}

void TWidget::Show()
{
    hidden_ = false;
    Style("display", "");
}

void TWidget::Hide()
{
    // Found before the element goes: the browser lets the focus fall to the
    // page at its next update.
    const std::ptrdiff_t focused = !hidden_ && HoldsFocus() ? FocusedStop() : -1;
    hidden_ = true;
    Style("display", "none");
    if (focused >= 0)
        FocusStopAfter(focused, false);
}

bool TWidget::Showing() const
{
    for (const TWidget* w = this; w; w = w->parent_)
        if (w->hidden_)
            return false;
    return true;
}

void TWidget::SetTabIndex(int index)
{
    tabIndex_ = index;
    FocusElement().set("tabIndex", index);
}

void TWidget::SetAccessibleName(const std::string& name) { Attribute("aria-label", name); }

void TWidget::SetAccessibleDescription(const std::string& description)
{
    if (description.empty())
        element_.call<void>("removeAttribute", val("aria-description"));
    else
        Attribute("aria-description", description);
}

void TWidget::Style(const char* property, const std::string& value)
{
    element_["style"].call<void>("setProperty", val(property), val(value));
}

void TWidget::Attribute(const char* name, const std::string& value)
{
    element_.call<void>("setAttribute", val(name), val(value));
}

void TWidget::TellSpokenValue(const TSpokenValue& spoken, int min, int max, int position)
{
    // Numbers as the page writes them, the shortest that read back: "50.7".
    const auto number = [](double value) { return val(value).call<std::string>("toString"); };
    Attribute("aria-valuemin", number(spoken.LowestValue(min, max)));
    Attribute("aria-valuemax", number(spoken.HighestValue(min, max)));
    Attribute("aria-valuenow", number(spoken.ValueAt(position)));
    if (spoken.text)
        Attribute("aria-valuetext", spoken.text(position));
    // The control's own position too, for scripts that drive or read it.
    Attribute("data-position", std::to_string(position));
}

void TWidget::On(val target, const char* type, std::function<void(val)> reaction)
{
    listeners_.push_back(Listen(std::move(target), type, std::move(reaction)));
}

// --- Tab order ---------------------------------------------------------------

namespace {

std::vector<TWidget*>& TabOrder()
{
    static std::vector<TWidget*> order;
    return order;
}

void Tab(val event)
{
    if (KeyOf(event) != "Tab" || CommandModifier(event))
        return;
    if (FocusNeighbour(event["shiftKey"].as<bool>()))
        event.call<void>("preventDefault");
    // Otherwise nothing showing takes the focus (the window has closed): the
    // browser's own Tab.
}

std::ptrdiff_t FocusedStop()
{
    const std::vector<TWidget*>& order = TabOrder();
    const auto current = std::find_if(order.begin(), order.end(), [](const TWidget* w) { return w->HoldsFocus(); });
    return current == order.end() ? -1 : current - order.begin();
}

bool FocusStopAfter(std::ptrdiff_t from, bool backward)
{
    const std::vector<TWidget*>& order = TabOrder();
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    if (count == 0)
        return false;
    // From outside the list Tab starts at its first control, Shift+Tab at its last.
    std::ptrdiff_t at = from < 0 ? (backward ? count : -1) : from;
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        at = ((backward ? at - 1 : at + 1) % count + count) % count;
        TWidget* candidate = order[static_cast<std::size_t>(at)];
        if (candidate->Showing() && candidate->TabStop()) {
            candidate->SetFocus();
            return true;
        }
    }
    return false;
}

}  // namespace

bool FocusNeighbour(bool backward) { return FocusStopAfter(FocusedStop(), backward); }

void SetTabOrder(const std::vector<TWidget*>& order)
{
    static bool listening = false;
    TabOrder() = order;
    // The same order for the browser, which takes over when the focus is
    // outside the window (from the address bar into the page).
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->SetTabIndex(int(i) + 1);
    if (!listening) {
        listening = true;
        Listen(val::global("window"), "keydown", &Tab);
    }
}

}  // namespace toolkit
