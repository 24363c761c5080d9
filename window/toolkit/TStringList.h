// Texts of the toolkit, the same type on every back end: UTF-8 in
// std::string, a list of them in a std::vector.
#pragma once

#include <string>
#include <vector>

namespace toolkit {

using TStringList = std::vector<std::string>;

inline void AddString(TStringList& list, const char* text) { list.emplace_back(text); }

}  // namespace toolkit
