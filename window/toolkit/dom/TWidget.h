// A control of the page: one absolutely positioned element whose id is the
// control's name, inside its parent's element. One CSS pixel is one pixel of
// the window definition. Controls are owned by their parent and created in
// the window definition's order, so that a later sibling lies over an earlier
// one as on the desktop.
//
// The page's events reach a control through Listen: JavaScript only forwards
// them (the listener is the module's toolkitEvent bound to a number that
// stands for the C++ function), so that every reaction is written here.
#pragma once

#include "TColor.h"
#include "TFont.h"
#include "TKeyRules.h"
#include "TNotifyEvent.h"
#include "TSpokenValue.h"

#include <emscripten/val.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// "rgb(r, g, b)" for a colour of the window definition.
std::string CssColor(TColor color);

// Runs `reaction` whenever `target` raises `type`; the returned number
// removes it again through Forget. Listeners of a widget go with the widget.
int Listen(emscripten::val target, const char* type, std::function<void(emscripten::val event)> reaction);
void Forget(int listener);

// The key of a keyboard event, "" for an event without one (a page's own
// script may dispatch any event), and whether Ctrl, Alt or Meta was held.
std::string KeyOf(const emscripten::val& event);
bool CommandModifier(const emscripten::val& event);

// A key of KeyboardEvent.key as the toolkit's key (TKeyRules.h).
inline TKey ToTKey(const std::string& key)
{
    if (key == "ArrowLeft")
        return TKey::Left;
    if (key == "ArrowRight")
        return TKey::Right;
    if (key == "ArrowUp")
        return TKey::Up;
    if (key == "ArrowDown")
        return TKey::Down;
    if (key == "PageUp")
        return TKey::PageUp;
    if (key == "PageDown")
        return TKey::PageDown;
    if (key == "Home")
        return TKey::Home;
    if (key == "End")
        return TKey::End;
    return TKey::Other;
}

// Where a pointer event lies in `element`'s own CSS pixels from its top left
// corner, before the CSS zoom of the nearest ancestor (or the element itself)
// that sets one in its style: the window's zoom (Page.h). Engines disagree on
// the boxes inside a zoomed element: Chromium and Firefox report zoomed
// pixels, WebKit its own unzoomed ones offset from the zoomed origin, while
// every engine gives clientX in the page's pixels. The zoomed element's own
// box against its layout width tells which, so that the answer is the same
// in every engine and at every zoom.
struct TPointerPosition {
    double x = 0, y = 0;
};
TPointerPosition PointerPosition(const emscripten::val& element, const emscripten::val& event);

// The CSS zoom `element` is drawn at: the engine's own currentCSSZoom, or
// where an engine has none (WebKit), the product of the zooms the styles of
// the element and its ancestors set.
double ZoomOf(const emscripten::val& element);

// Runs `fulfilled` with the promise's value or `rejected` with its reason.
void Then(emscripten::val promise, std::function<void(emscripten::val value)> fulfilled,
          std::function<void(emscripten::val reason)> rejected);

// Runs `reaction` once after `milliseconds`, unless cancelled before.
int Later(int milliseconds, std::function<void()> reaction);
// Runs `reaction` once as soon as the browser has handled what waits (input,
// a frame due), unless cancelled before: the next slice of a long
// computation.
int Soon(std::function<void()> reaction);
void Cancel(int timer);

class TWidget : public TObject {
public:
    // `tag`: the element's kind; `parent` takes ownership (nullptr: the
    // caller owns it and places its element).
    TWidget(TWidget* parent, const char* tag);
    ~TWidget() override;

    TWidget(const TWidget&) = delete;
    TWidget& operator=(const TWidget&) = delete;

    void SetName(std::string_view name);
    const std::string& Name() const { return name_; }

    virtual void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void SetFont(TFont font);

    // Gives the control the keyboard focus and scrolls the page, if need be,
    // until the control is inside the visible part of it: a key must never
    // act on a control the user cannot see.
    virtual void SetFocus();
    bool Focused() const;
    // Whether the keyboard focus is on this control or inside it.
    bool HoldsFocus() const;

    void Show();
    // Hiding the control that holds the keyboard focus passes the focus on
    // to the next stop of the tab order, as the desktop does.
    void Hide();
    bool Visible() const { return !hidden_; }
    // Visible together with every parent.
    bool Showing() const;

    virtual void Invalidate() {}

    virtual void SetAccessibleName(const std::string& name);
    virtual void SetAccessibleDescription(const std::string& description);

    // Whether Tab stops here while the control is showing.
    virtual bool TabStop() const { return false; }
    // The element's place in the browser's own Tab order (SetTabOrder gives
    // 1, 2, ...), for the Tab that enters the page from the browser.
    virtual void SetTabIndex(int index);

    TWidget* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<TWidget>>& Children() const { return children_; }
    emscripten::val Element() const { return element_; }
    // The element that takes the keyboard focus.
    virtual emscripten::val FocusElement() const { return element_; }

protected:
    void Style(const char* property, const std::string& value);
    void Attribute(const char* name, const std::string& value);
    // aria-valuenow, -min, -max and -valuetext of the spoken value at
    // `position` of min .. max, and the position itself as data-position.
    void TellSpokenValue(const TSpokenValue& spoken, int min, int max, int position);
    // A listener removed with the widget.
    void On(emscripten::val target, const char* type, std::function<void(emscripten::val)> reaction);

    emscripten::val element_;
    int tabIndex_ = 0;

private:
    TWidget* parent_;
    std::vector<std::unique_ptr<TWidget>> children_;
    std::vector<int> listeners_;
    std::string name_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool hidden_ = false;
};

// Tab walks `order` forward, Shift+Tab backward, wrapping around; a control
// is a stop only while it is showing and TabStop() holds (a radio button
// only while selected).
void SetTabOrder(const std::vector<TWidget*>& order);

// Moves the focus to the next (or, `backward`, the previous) stop of that
// order from the focused control, as Tab does; false when none can take it.
bool FocusNeighbour(bool backward);

}  // namespace toolkit
