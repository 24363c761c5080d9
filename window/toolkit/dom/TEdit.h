// A flat single-line readout: a one-pixel frame, no three-dimensional border.
// What the user types is handed on by Enter or by leaving the field
// (OnAccept); afterwards, and on Esc, the field shows the program's text.
// A tablet opens its number keyboard for it.
#pragma once

#include "TNotifyEvent.h"
#include "TWidget.h"

namespace toolkit {

class TEdit : public TWidget {
public:
    explicit TEdit(TWidget* parent);
    ~TEdit() override;

    void SetText(const std::string& text);
    std::string Text() const { return element_["value"].as<std::string>(); }

    // readonly: still focused and read, no keyboard opens for it.
    void SetReadOnly(bool readOnly);

    // Beside the field, below it in the upper half of the window and above it
    // in the lower half, over whatever lies there; the field's description
    // holds it meanwhile. Gone at the next typing, Esc or after NoteMs.
    void ShowNote(const std::string& note);
    static constexpr int NoteMs = 6000;

    void SetAccessibleDescription(const std::string& description) override;

    bool TabStop() const override { return true; }

    TNotifyEvent OnAccept;

private:
    void Accept();
    void Restore();
    void HideNote();

    std::string shown_;  // what the program last set
    std::string description_;
    emscripten::val note_ = emscripten::val::null();
    int noteTimer_ = 0;
    bool readOnly_ = false;
};

}  // namespace toolkit
