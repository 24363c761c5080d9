// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TColor.h"
#include "TFont.h"
#include "TNotifyEvent.h"

#include <string>

namespace toolkit {

// A TObject but no TWidget, so the form itself cannot be a control's parent; controls are created
// on what ClientArea() returns.
class TForm : public TObject {
public:
    TForm(int clientWidth, int clientHeight, TColor color);
    ~TForm() override;
    TWidget* ClientArea() const;
    void SetCaption(const std::string& caption);
    void SetFont(TFont font);
    void Close();
    void Announce(const std::string& text);
    TNotifyEvent OnActivate;
};

}  // namespace toolkit
