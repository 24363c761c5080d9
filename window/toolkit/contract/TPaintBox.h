// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TCanvas.h"
#include "TNotifyEvent.h"

#include <functional>

namespace toolkit {

class TPaintBox : public TControl {
public:
    explicit TPaintBox(TWidget* parent);
    std::function<void(TCanvas&)> OnPaint;
};

}  // namespace toolkit
