// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TNotifyEvent.h"

#include <string>

namespace toolkit {

// Declares a control whose text is set and read as std::string, with a handler member that callers
// assign.
class TEdit : public TControl {
public:
    explicit TEdit(TWidget* parent);
    void SetText(const std::string& text);
    std::string Text() const;
    void SetReadOnly(bool readOnly);
    void ShowNote(const std::string& note);
    TNotifyEvent OnAccept;
};

}  // namespace toolkit
