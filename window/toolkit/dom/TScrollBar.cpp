/*
 * Draws a horizontal scroll bar from four page elements (two arrows and a trough holding the
 * thumb) and lets keys, wheel and pointer move it. Each input works out a target and hands it to
 * SetPosition, which limits it, refreshes the spoken value and layout, and raises OnChange only on
 * a real change. A press starts a gesture kept in pressed_, pointerId_ and pointerX_; Move and the
 * repeat timer work on that state until Release clears it. The thumb's place is computed from the
 * position when needed, so drawing and hit testing agree.
 */
#include "TScrollBar.h"

#include "TKeyRules.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

using emscripten::val;

namespace {

// The desktop's pace of a held arrow: a pause, then steps.
constexpr int RepeatDelay = 500;     // ms
constexpr int RepeatInterval = 50;   // ms

// The desktop's wheel: a notch (120 in the wheel's own units) scrolls three lines.
constexpr double WheelLines = 3;
constexpr double NotchUnits = 120;
// Where the browser gives no notches, a notch is this many CSS pixels or
// lines of its delta.
constexpr double NotchPixels = 100;
constexpr double NotchLines = 3;

// Parts are hidden from screen readers because the element around them carries the slider role and
// speaks for the whole bar.
val NewPart(const char* className)
{
    val part = val::global("document").call<val>("createElement", val("div"));
    part["classList"].call<void>("add", val(className));
    part.call<void>("setAttribute", val("aria-hidden"), val("true"));
    return part;
}

}  // namespace

TScrollBar::TScrollBar(TWidget* parent)
    : TWidget(parent, "div"), less_(NewPart("tk-arrow")), more_(NewPart("tk-arrow")), trough_(NewPart("tk-trough")),
      thumb_(NewPart("tk-thumb"))
{
    element_["classList"].call<void>("add", val("tk-scroll"));
    less_["classList"].call<void>("add", val("tk-less"));
    more_["classList"].call<void>("add", val("tk-more"));
    Attribute("role", "slider");
    Attribute("aria-orientation", "horizontal");
    element_.set("tabIndex", 0);
    trough_.call<void>("append", thumb_);
    element_.call<void>("append", less_, trough_, more_);
    // Called with the present limits to write the first spoken values and part sizes.
    SetRange(min_, max_);
    On(element_, "keydown", [this](val event) { Key(event); });
    On(element_, "wheel", [this](val event) { Wheel(event); });
    On(element_, "pointerdown", [this](val event) { Press(event); });
    On(element_, "pointermove", [this](val event) { Move(event); });
    On(element_, "pointerup", [this](val event) { Release(event); });
    On(element_, "pointercancel", [this](val event) { Release(event); });
    // Losing the capture without a pointerup ends the gesture too, so a held arrow cannot go on
    // repeating.
    On(element_, "lostpointercapture", [this](val event) { Release(event); });
}

// The pending timer calls back into this object, so it has to go first.
TScrollBar::~TScrollBar() { StopRepeating(); }

void TScrollBar::SetBounds(int left, int top, int width, int height)
{
    TWidget::SetBounds(left, top, width, height);
    Layout();
}

// A max below min is raised to min: 5, 2 becomes 5 to 5. A position left outside goes through
// SetPosition and so raises OnChange; one still inside is refreshed here, since SetPosition would
// return early.
void TScrollBar::SetRange(int min, int max)
{
    min_ = min;
    max_ = std::max(min, max);
    const int clamped = std::clamp(position_, min_, max_);
    if (clamped != position_) {
        SetPosition(clamped);
    } else {
        Tell();
        Layout();
    }
}

void TScrollBar::SetPosition(int position)
{
    const int clamped = std::clamp(position, min_, max_);
    if (clamped == position_)
        return;
    position_ = clamped;
    Tell();
    Layout();
    // Last, so that the handler finds position and page already up to date.
    if (OnChange)
        OnChange(this);
}

void TScrollBar::SetSpokenValue(TSpokenValue spoken)
{
    spoken_ = std::move(spoken);
    Tell();
}

void TScrollBar::Tell()
{
    TellSpokenValue(spoken_, min_, max_, position_);
    Attribute("data-min", std::to_string(min_));
    Attribute("data-max", std::to_string(max_));
}

// Square arrows while there is room, else half the bar each: 200 by 16 gives arrows of 16 and a
// trough of 168, 20 by 16 gives arrows of 10 and no trough.
int TScrollBar::ArrowLength() const { return std::min(Height(), Width() / 2); }

int TScrollBar::TroughLength() const { return std::max(0, Width() - 2 * ArrowLength()); }

// Measured from the trough's left edge; callers working in the bar's coordinates add
// ArrowLength(). Position 25 of 0 to 100 with 150 pixels free gives 37.5, rounded to 38. An empty
// range would divide by zero, hence the early 0.
double TScrollBar::ThumbLeft() const
{
    const int free = std::max(0, TroughLength() - ThumbLength);
    if (max_ == min_)
        return 0;
    return std::round(double(position_ - min_) / double(max_ - min_) * free);
}

void TScrollBar::Layout()
{
    const std::string arrow = std::to_string(ArrowLength()) + "px";
    less_["style"].set("width", arrow);
    more_["style"].set("width", arrow);
    trough_["style"].set("left", arrow);
    trough_["style"].set("width", std::to_string(TroughLength()) + "px");
    thumb_["style"].set("width", std::to_string(std::min(ThumbLength, TroughLength())) + "px");
    thumb_["style"].set("left", std::to_string(int(ThumbLeft())) + "px");
}

void TScrollBar::Key(val event)
{
    if (CommandModifier(event))
        return;
    // Toward Min is left, up and Page Up.
    const std::optional<int> target =
        ScrollTarget(ToTKey(KeyOf(event)), position_, min_, max_, smallChange_, largeChange_);
    // A key without a target is not prevented and keeps its effect in the page.
    if (!target)
        return;
    event.call<void>("preventDefault");  // the page does not scroll
    SetPosition(*target);
}

void TScrollBar::Wheel(val event)
{
    const double dx = event["deltaX"].isNumber() ? event["deltaX"].as<double>() : 0;
    const double dy = event["deltaY"].isNumber() ? event["deltaY"].as<double>() : 0;
    const bool horizontal = std::abs(dx) > std::abs(dy);
    // A vertical turn with a sideways one besides is a touchpad's diagonal
    // swipe: left to the page, as on the desktop.
    if ((!horizontal && dx != 0) || (dx == 0 && dy == 0))
        return;
    // Notches toward Max (down and right); the legacy wheelDelta counts 120
    // a notch whatever the system's scroll distance, upward positive.
    const val legacy = event[horizontal ? "wheelDeltaX" : "wheelDeltaY"];
    double notches;
    if (legacy.isNumber() && legacy.as<double>() != 0)
        notches = -legacy.as<double>() / NotchUnits;
    else {
        const int mode = event["deltaMode"].isNumber() ? event["deltaMode"].as<int>() : 0;
        const double delta = horizontal ? dx : dy;
        // Mode 0 counts pixels and mode 1 lines; in other modes a unit counts as a whole notch.
        notches = mode == 0 ? delta / NotchPixels : mode == 1 ? delta / NotchLines : delta;
    }
    int step;
    if (event["ctrlKey"].isTrue() || event["shiftKey"].isTrue()) {
        // With Ctrl or Shift an event makes one large step, however far the wheel turned.
        step = notches > 0 ? largeChange_ : -largeChange_;
        wheelSteps_ = 0;
    } else {
        // A turn back drops what was gathered the other way.
        if ((wheelSteps_ > 0 && notches < 0) || (wheelSteps_ < 0 && notches > 0))
            wheelSteps_ = 0;
        // Small turns add up: with a small change of 1, 20 pixels make 0.6, which moves nothing;
        // the next 20 make 1.2, which moves 1 and keeps 0.2.
        wheelSteps_ += notches * WheelLines * smallChange_;
        step = int(wheelSteps_);  // toward zero; the rest waits for the next turn
        wheelSteps_ -= step;
    }
    // At the end it turns toward, the wheel is the page's again.
    if ((notches > 0 && position_ == max_) || (notches < 0 && position_ == min_)) {
        wheelSteps_ = 0;
        return;
    }
    // Prevented even when the step is still 0, or the page would scroll while fractions gather.
    event.call<void>("preventDefault");
    if (step != 0)
        SetPosition(position_ + step);
}

double TScrollBar::PointerX(val event) const { return PointerPosition(element_, event).x; }

// Only x is looked at, from the bar's left edge; a part owns its left boundary but not its right
// one.
TScrollBar::Part TScrollBar::PartAt(double x) const
{
    const int arrow = ArrowLength();
    if (x < arrow)
        return Part::Less;
    if (x >= Width() - arrow)
        return Part::More;
    const double thumb = arrow + ThumbLeft();
    if (x >= thumb && x < thumb + std::min(ThumbLength, TroughLength()))
        return Part::Thumb;
    return Part::Trough;
}

void TScrollBar::Press(val event)
{
    // A second pointer or another button does not disturb a gesture under way.
    if (pressed_ != Part::None || event["button"].as<int>() != 0)
        return;
    event.call<void>("preventDefault");
    SetFocus();
    pointerId_ = event["pointerId"].as<int>();
    // With the capture, moves and the release arrive here even after the pointer has left the bar.
    element_.call<void>("setPointerCapture", pointerId_);
    pointerX_ = PointerX(event);
    pressed_ = PartAt(pointerX_);
    if (pressed_ == Part::Thumb) {
        // Where in the thumb it was gripped, so that it does not jump to the pointer: a thumb at
        // 54 pressed at 58 gives 4.
        grabOffset_ = pointerX_ - (ArrowLength() + ThumbLeft());
        return;
    }
    if (Step())
        timer_ = Later(RepeatDelay, [this] { Repeat(); });
}

// Makes one step for the held part and returns whether the position moved; false ends the
// repeating, as at either end of the range.
bool TScrollBar::Step()
{
    const int before = position_;
    switch (pressed_) {
    case Part::Less:
        SetPosition(position_ - smallChange_);
        break;
    case Part::More:
        SetPosition(position_ + smallChange_);
        break;
    case Part::Trough: {
        // Toward the pointer until the thumb has reached it.
        const double thumb = ArrowLength() + ThumbLeft();
        // A pointer over the thumb matches neither case, so nothing moves and the repeating stops
        // there.
        if (pointerX_ < thumb)
            SetPosition(position_ - largeChange_);
        else if (pointerX_ >= thumb + ThumbLength)
            SetPosition(position_ + largeChange_);
        break;
    }
    default:
        break;
    }
    return position_ != before;
}

void TScrollBar::Repeat()
{
    // The timer has fired, so its number is forgotten before a new one may be set; StopRepeating
    // would otherwise cancel a spent one.
    timer_ = 0;
    if (pressed_ == Part::None || pressed_ == Part::Thumb)
        return;
    // A held arrow steps only while the pointer is on it.
    if ((pressed_ == Part::Less || pressed_ == Part::More) && PartAt(pointerX_) != pressed_) {
        // Keeps waiting without stepping, so that the arrow resumes when Move brings the pointer
        // back.
        timer_ = Later(RepeatInterval, [this] { Repeat(); });
        return;
    }
    if (Step())
        timer_ = Later(RepeatInterval, [this] { Repeat(); });
}

void TScrollBar::Move(val event)
{
    if (pressed_ == Part::None || event["pointerId"].as<int>() != pointerId_)
        return;
    pointerX_ = PointerX(event);
    if (pressed_ != Part::Thumb)
        return;
    // At least 1, as it is a divisor below.
    const int free = std::max(1, TroughLength() - ThumbLength);
    const double left = pointerX_ - grabOffset_ - ArrowLength();
    // The reverse of ThumbLeft: 48 of 150 free pixels in a range of 0 to 100 gives 32. Dragging
    // beyond the trough stays at min or max.
    SetPosition(min_ + int(std::lround(std::clamp(left / free, 0.0, 1.0) * (max_ - min_))));
}

void TScrollBar::Release(val event)
{
    if (pressed_ == Part::None || event["pointerId"].as<int>() != pointerId_)
        return;
    // Cleared before the capture is released: that raises lostpointercapture, whose call of
    // Release must find nothing left to do.
    pressed_ = Part::None;
    StopRepeating();
    // The capture may already be gone, as after lostpointercapture, and releasing for a pointer no
    // longer active throws.
    if (element_.call<bool>("hasPointerCapture", pointerId_))
        element_.call<void>("releasePointerCapture", pointerId_);
    pointerId_ = -1;
}

void TScrollBar::StopRepeating()
{
    if (timer_) {
        Cancel(timer_);
        timer_ = 0;
    }
}

}  // namespace toolkit
