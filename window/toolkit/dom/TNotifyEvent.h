#pragma once

#include <functional>
#include <string>
#include <vector>

namespace toolkit {

// What a handler receives as its sender: a control or the form.
class TObject {
public:
    virtual ~TObject() = default;
};

// An event handler: receives the control that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// The handler trace: names in the order they ran.
using TStringList = std::vector<std::string>;

inline void AddString(TStringList& list, const char* text) { list.emplace_back(text); }

}  // namespace toolkit
