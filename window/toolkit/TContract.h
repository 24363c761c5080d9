// What every back end of the toolkit offers TForm1, as concepts. A back end
// names its types in a struct TBackEnd (its TBackEnd.h) and asserts there
// that they satisfy these; the shared window sources use nothing else. The
// archetypes in contract/ declare exactly this and nothing more, so that a
// call outside it fails to compile on the desktop as well as in the browser.
//
// Texts are UTF-8 in std::string, lists of them TStringList, on every back
// end alike. Setting a value from code runs the control's event at once,
// before the setter returns, exactly as the user's action does; setting the
// value it has runs nothing.
#pragma once

#include "TCanvas.h"
#include "TColor.h"
#include "TFont.h"
#include "TSpokenValue.h"
#include "TStringList.h"

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace toolkit::contract {

// The basic types: TObject, what a handler receives as its sender; TWidget,
// a control or the form's client area, the parent of controls (polymorphic,
// so that the window may ask which control it has); TNotifyEvent, a handler;
// TPicture, what a TImage shows; and the tab order over widgets.
template <class B>
concept Basics = std::derived_from<typename B::Widget, typename B::Object> &&
                 std::has_virtual_destructor_v<typename B::Object> &&
                 std::same_as<typename B::Notify, std::function<void(typename B::Object*)>> &&
                 std::copyable<typename B::Picture> &&
                 requires(const std::vector<typename B::Widget*>& order) { B::SetTabOrder(order); };

// A handler member of a control, e.g. OnClick.
template <class Member, class B>
concept Handler = std::same_as<Member, typename B::Notify&>;

// Made with `new T(parent)` and owned by its parent.
template <class T, class B>
concept Control = std::derived_from<T, typename B::Widget> && std::constructible_from<T, typename B::Widget*> &&
                  requires(T& c, std::string_view name, const std::string& text, TFont font) {
                      c.SetName(name);  // the DOM element's id, Qt's object name
                      c.SetBounds(0, 0, 1, 1);  // left, top, width, height in the parent's pixels
                      c.SetFont(font);
                      c.SetFocus();
                      c.Show();
                      c.Hide();
                      c.Invalidate();  // draw again
                      c.SetAccessibleName(text);
                      c.SetAccessibleDescription(text);
                  };

template <class T, class B>
concept Form = std::derived_from<T, typename B::Object> && std::constructible_from<T, int, int, TColor> &&
               requires(T& f, const std::string& text, TFont font) {
                   { f.ClientArea() } -> std::same_as<typename B::Widget*>;
                   f.SetCaption(text);
                   f.SetFont(font);  // the default of all controls
                   f.Close();
                   f.Announce(text);  // told to screen readers politely
                   { f.OnActivate } -> Handler<B>;  // the first time the window is active
               };

template <class T, class B>
concept Panel = Control<T, B> && requires(T& c, const T& k, TColor color) {
    c.SetColor(color);
    { k.Color() } -> std::same_as<TColor>;
    c.SetBevelRaised(true);
    c.SetBevelWidth(1);
};

template <class T, class B>
concept Label = Control<T, B> && requires(T& c, const std::string& text, TColor color) {
    c.SetCaption(text);  // sized to the text
    c.SetColors(color, color);  // font, background
};

// A readout the user may type a value into. Enter, or leaving the field with
// a changed text, runs OnAccept, which reads Text(); then the field shows
// again what the program last set, whatever was typed. Esc restores that text
// without running anything.
template <class T, class B>
concept Edit = Control<T, B> && requires(T& c, const T& k, const std::string& text) {
    c.SetText(text);
    { k.Text() } -> std::same_as<std::string>;
    c.SetReadOnly(true);  // shown and focusable alike, takes no typing
    c.ShowNote(text);     // a short note beside the field until the next typing; "" hides it
    { c.OnAccept } -> Handler<B>;
};

template <class T, class B>
concept Button = Control<T, B> && requires(T& c, const std::string& text) {
    c.SetCaption(text);
    c.Click();  // runs OnClick, leaves the focus
    { c.OnClick } -> Handler<B>;
};

template <class T, class B>
concept RadioButton = Control<T, B> && requires(T& c, const T& k, const std::string& text, TColor color) {
    c.SetCaption(text);
    c.SetColors(color, color);
    { k.Checked() } -> std::same_as<bool>;
    c.SetChecked(true);  // selecting clears the group silently, then runs OnClick
    { c.OnClick } -> Handler<B>;
};

template <class T, class B>
concept ScrollBar = Control<T, B> && requires(T& c, const T& k, TSpokenValue spoken) {
    c.SetRange(0, 1);
    { k.Min() } -> std::same_as<int>;
    { k.Max() } -> std::same_as<int>;
    c.SetPosition(0);  // clamped; only a new position runs OnChange
    { k.Position() } -> std::same_as<int>;
    c.SetSmallChange(1);
    { k.SmallChange() } -> std::same_as<int>;
    c.SetLargeChange(1);
    { k.LargeChange() } -> std::same_as<int>;
    c.SetSpokenValue(spoken);
    { c.OnChange } -> Handler<B>;
};

template <class T, class B>
concept ProgressBar = Control<T, B> && requires(T& c, const T& k, TSpokenValue spoken, TColor color) {
    c.SetRange(0, 1);
    { k.Min() } -> std::same_as<int>;
    { k.Max() } -> std::same_as<int>;
    c.SetPosition(0);  // limited to the range
    { k.Position() } -> std::same_as<int>;
    c.SetSpokenValue(spoken);
    c.SetBarColor(color);
    c.SetBackgroundColor(color);
    { k.BarHeight() } -> std::same_as<int>;  // MeterBarHeight of the trough
};

template <class T, class B>
concept Shape = Control<T, B> && requires(T& c, TColor color) { c.SetPenColor(color); };

template <class T, class B>
concept Image = Control<T, B> && requires(T& c, typename B::Picture picture) { c.SetPicture(picture); };

template <class T, class B>
concept PaintBox = Control<T, B> && requires(T& c) {
    { c.OnPaint } -> std::same_as<std::function<void(TCanvas&)>&>;
};

// A sine tone for the speakers; no control.
template <class T>
concept Tone = std::default_initializable<T> && !std::copyable<T> && requires(T& t, const T& k) {
    { T::DeviceAvailable() } -> std::same_as<bool>;
    t.SetFrequency(440.0);  // glides there without a jump of phase
    t.Ping(880.0);          // a short second tone
    t.Start();              // fades in
    t.Stop();               // fades out
    { k.Playing() } -> std::same_as<bool>;
    { k.Frequency() } -> std::same_as<double>;
};

// A whole back end.
template <class B>
concept BackEnd = Basics<B> && Form<typename B::Form, B> && Panel<typename B::Panel, B> &&
                  Label<typename B::Label, B> && Edit<typename B::Edit, B> && Button<typename B::Button, B> &&
                  RadioButton<typename B::RadioButton, B> && ScrollBar<typename B::ScrollBar, B> &&
                  ProgressBar<typename B::ProgressBar, B> && Shape<typename B::Shape, B> &&
                  Image<typename B::Image, B> && PaintBox<typename B::PaintBox, B> && Tone<typename B::Tone>;

}  // namespace toolkit::contract
