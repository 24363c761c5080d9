// The contract's archetypes: every toolkit type with exactly the members of
// TContract.h and nothing more, declared only. The desktop build compiles
// the shared window sources against these, never links them: a call beyond
// the contract fails there as it would in the browser. TBackEnd.h asserts
// that they satisfy the concepts.
#pragma once

#include "TFont.h"
#include "TStringList.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class TObject {
public:
    virtual ~TObject();
};

class TWidget : public TObject {
public:
    ~TWidget() override;

protected:
    TWidget();
};

using TNotifyEvent = std::function<void(TObject* sender)>;

void SetTabOrder(const std::vector<TWidget*>& order);

// What every control has.
class TControl : public TWidget {
public:
    explicit TControl(TWidget* parent);
    void SetName(std::string_view name);
    void SetBounds(int left, int top, int width, int height);
    void SetFont(TFont font);
    void SetFocus();
    void Show();
    void Hide();
    void Invalidate();
    void SetAccessibleName(const std::string& text);
    void SetAccessibleDescription(const std::string& text);
};

}  // namespace toolkit
