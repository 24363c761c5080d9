/*
 * Runs a text input that keeps two texts apart: what the program last set, in shown_, and what the
 * element holds now. Enter and blur both lead to Accept, which hands on only a differing text and
 * then puts the program's text back. A note is an element of its own in the outermost widget;
 * while it is up, it takes the place of the field's accessible description.
 */
#include "TEdit.h"

#include <algorithm>

namespace toolkit {

using emscripten::val;

TEdit::TEdit(TWidget* parent) : TWidget(parent, "input")
{
    element_.set("type", "text");
    element_.set("spellcheck", false);
    element_.set("autocomplete", "off");
    element_.call<void>("setAttribute", val("inputmode"), val("decimal"));
    element_.set("tabIndex", 0);
    element_["classList"].call<void>("add", val("tk-edit"));
    On(element_, "keydown", [this](val event) {
        const std::string key = KeyOf(event);
        if (key == "Enter" && !CommandModifier(event)) {
            Accept();
        } else if (key == "Escape" && (Text() != shown_ || !note_.isNull())) {
            // Escape is consumed only when there is a text or note to undo; otherwise it travels
            // on to outer listeners.
            Restore();
            HideNote();
            event.call<void>("preventDefault");
            event.call<void>("stopPropagation");
        }
    });
    On(element_, "blur", [this](val) { Accept(); });
    On(element_, "input", [this](val) { HideNote(); });
}

TEdit::~TEdit()
{
    if (noteTimer_)
        Cancel(noteTimer_);
    // The note hangs in the outermost widget, not under this element, so it has to be removed
    // separately.
    if (!note_.isNull())
        note_.call<void>("remove");
}

void TEdit::SetText(const std::string& text)
{
    shown_ = text;
    element_.set("value", text);
    // The start of the number in view, not its end.
    element_.set("scrollLeft", 0);
}

void TEdit::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    element_.set("readOnly", readOnly);
    // Nothing to type: no number keyboard either.
    if (readOnly)
        element_.call<void>("removeAttribute", val("inputmode"));
    else
        element_.call<void>("setAttribute", val("inputmode"), val("decimal"));
}

void TEdit::Accept()
{
    if (readOnly_ || Text() == shown_)
        return;
    if (OnAccept)
        OnAccept(this);
    // Writes whatever shown_ holds after the handler, which may have called SetText. Assigning
    // value from script fires no input event, so a note the handler showed stays.
    Restore();
}

void TEdit::Restore()
{
    if (Text() == shown_)
        return;
    element_.set("value", shown_);
    element_.set("scrollLeft", 0);
}

void TEdit::SetAccessibleDescription(const std::string& description)
{
    description_ = description;
    if (note_.isNull())
        TWidget::SetAccessibleDescription(description);
}

void TEdit::ShowNote(const std::string& note)
{
    HideNote();
    if (note.empty())
        return;
    // Placed in the form's client area, which the panels would clip it to.
    const TWidget* area = this;
    int left = 0, top = 0;
    for (; area->Parent() != nullptr; area = area->Parent()) {
        left += area->Left();
        top += area->Top();
    }
    note_ = val::global("document").call<val>("createElement", val("div"));
    note_.call<void>("setAttribute", val("id"), val(Name() + "Note"));
    note_["classList"].call<void>("add", val("tk-note"));
    note_.set("textContent", note);
    for (const char* property : {"fontFamily", "fontSize", "fontWeight"})
        note_["style"].set(property, element_["style"][property]);
    area->Element().call<void>("append", note_);
    // Measured after the append, because a detached element reports a size of zero.
    const int height = note_["offsetHeight"].as<int>();
    const int width = note_["offsetWidth"].as<int>();
    const int gap = 4;  // clear of the focus frame
    // In an area 400 high, a field at top 300 with height 20 has its middle at 310, not under 200,
    // so an 18-pixel note goes above, at 300 - 4 - 18 = 278.
    const bool below = top + Height() / 2 < area->Height() / 2;
    note_["style"].set("top", std::to_string(below ? top + Height() + gap : top - gap - height) + "px");
    note_["style"].set("left", std::to_string(std::max(0, std::min(left, area->Width() - width))) + "px");
    TWidget::SetAccessibleDescription(note);
    noteTimer_ = Later(NoteMs, [this] {
        // Cleared first, so that HideNote does not cancel a timer that has already fired.
        noteTimer_ = 0;
        HideNote();
    });
}

void TEdit::HideNote()
{
    if (noteTimer_) {
        Cancel(noteTimer_);
        noteTimer_ = 0;
    }
    if (note_.isNull())
        return;
    note_.call<void>("remove");
    note_ = val::null();
    TWidget::SetAccessibleDescription(description_);
}

}  // namespace toolkit
