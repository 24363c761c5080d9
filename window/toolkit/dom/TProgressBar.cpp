/*
 * Draws a level as a bar growing from the bottom of a trough and reports the same level to screen
 * readers. The setters limit the level to the range; then Tell() writes the spoken side and
 * Layout() the bar's height. That height depends on level, range and control height alike, so a
 * change to one of them has to end in Layout().
 */
#include "TProgressBar.h"

#include "TMeterScale.h"

#include <algorithm>

namespace toolkit {

using emscripten::val;

TProgressBar::TProgressBar(TWidget* parent)
    : TWidget(parent, "div"), trough_(val::global("document").call<val>("createElement", val("div"))),
      bar_(val::global("document").call<val>("createElement", val("div")))
{
    Attribute("role", "progressbar");
    Style("background-color", "rgb(64, 64, 64)");
    for (val part : {trough_, bar_})
        part["style"].set("position", "absolute");
    const std::string frame = std::to_string(Frame) + "px";
    // The trough leaves Frame pixels of the element uncovered on each side; the element's own
    // colour showing there is the frame.
    trough_["style"].set("inset", frame);
    trough_["style"].set("overflow", "hidden");
    bar_["style"].set("left", "0");
    bar_["style"].set("right", "0");
    bar_["style"].set("bottom", "0");
    trough_.call<void>("append", bar_);
    element_.call<void>("append", trough_);
    SetBarColor(clRed);
    SetBackgroundColor(clGray);
    SetRange(min_, max_);
}

void TProgressBar::SetBounds(int left, int top, int width, int height)
{
    TWidget::SetBounds(left, top, width, height);
    Layout();
}

void TProgressBar::SetRange(int min, int max)
{
    min_ = min;
    // A maximum below the minimum is raised to it, since std::clamp needs ordered limits:
    // SetRange(10, 5) gives 10 .. 10 and moves the level to 10.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
    Tell();
    Layout();
}

void TProgressBar::SetPosition(int position)
{
    const int limited = std::clamp(position, min_, max_);
    if (limited == position_)
        return;
    position_ = limited;
    Tell();
    Layout();
}

void TProgressBar::SetSpokenValue(TSpokenValue spoken)
{
    spoken_ = std::move(spoken);
    Tell();
}

void TProgressBar::Tell()
{
    TellSpokenValue(spoken_, min_, max_, position_);
}

void TProgressBar::SetBarColor(TColor color) { bar_["style"].set("backgroundColor", CssColor(color)); }

void TProgressBar::SetBackgroundColor(TColor color) { trough_["style"].set("backgroundColor", CssColor(color)); }

int TProgressBar::BarHeight() const
{
    // A control 102 pixels high leaves 100 for the bar.
    return MeterBarHeight(position_, min_, max_, Height() - 2 * Frame);
}

void TProgressBar::Layout()
{
    bar_["style"].set("height", std::to_string(BarHeight()) + "px");
}

}  // namespace toolkit
