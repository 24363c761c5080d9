// What the browser edition does its own way: the pictures are SVG files of
// the site, drawn at build time by the desktop's own painting code; the page
// supplies title bar, fonts and zoom. "Ton" sounds through Web Audio, its
// choice kept in the page's localStorage.
#include "Unit1.h"

#include <emscripten/val.h>

namespace {

using emscripten::val;

constexpr const char* ToneKey = "elektronenbeugung.ton";

// The page's storage, or null where the browser withholds it: reading
// localStorage itself throws in a sandboxed frame, so it is read inside a
// function that catches.
val Storage()
{
    static const val read =
        val::global("Function").new_(val("try { return localStorage || null; } catch (e) { return null; }"));
    return read();
}

}  // namespace

void TForm1::PrepareWindow() {}

void TForm1::CompleteWindow()
{
    Image1->SetPicture("crystal.svg");
    // Where the primary pointer is a finger, the page names the bar's buttons
    // and gestures instead of keys.
    const bool touch = val::global("matchMedia")(std::string("(pointer: coarse)"))["matches"].as<bool>();
    Image2->SetPicture(touch ? "info-touch.svg" : "info.svg");

    // F3 switches the tone, as on the desktop, wherever the focus is; a held
    // key switches once.
    toolkit::Listen(val::global("window"), "keydown", [this](val event) {
        if (toolkit::KeyOf(event) != "F3" || toolkit::CommandModifier(event) || event["shiftKey"].isTrue() ||
            Closed())
            return;
        event.call<void>("preventDefault");  // the browser's "find next"
        if (!event["repeat"].isTrue())
            SetToneOn(!Tone.Enabled());
    });
    // F1 shows the info page, as on the desktop: the same as clicking "Info".
    toolkit::Listen(val::global("window"), "keydown", [this](val event) {
        if (toolkit::KeyOf(event) != "F1" || toolkit::CommandModifier(event) || event["shiftKey"].isTrue() ||
            Closed())
            return;
        event.call<void>("preventDefault");  // the browser's help
        Button4->Click();
    });
    // The two groups of radio buttons, named by their headings.
    RadioButton3->Group().call<void>("setAttribute", val("aria-labelledby"), val("Label8"));
    RadioButton4->Group().call<void>("setAttribute", val("aria-labelledby"), val("Label10"));
    // After "Ende" the page falls silent, the choice kept.
    OnClose = [this](toolkit::TObject*) { Tone.SetEnabled(false); };
    const val storage = Storage();
    if (toolkit::TTone::DeviceAvailable() && !storage.isNull() &&
        storage.call<val>("getItem", val(ToneKey)).strictlyEquals(val("1")))
        Tone.SetEnabled(true);  // sounds from the user's first key or click
}

void TForm1::SetToneOn(bool on)
{
    Tone.SetEnabled(on);
    const val storage = Storage();
    if (!storage.isNull())
        storage.call<void>("setItem", val(ToneKey), val(on ? "1" : "0"));
}
