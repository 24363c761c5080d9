// Reading the handler trace (toolkit::TStringList) in tests.
#pragma once

#include "TStringList.h"

#include <algorithm>
#include <ostream>
#include <string_view>

// How often `name` ran.
inline long Count(const toolkit::TStringList& trace, std::string_view name)
{
    return long(std::ranges::count(trace, name));
}
inline bool Contains(const toolkit::TStringList& trace, std::string_view name) { return Count(trace, name) > 0; }
// How many entries have `part` in their name.
inline long CountContaining(const toolkit::TStringList& trace, std::string_view part)
{
    return long(std::ranges::count_if(trace, [part](const std::string& name) { return name.find(part) != std::string::npos; }));
}
// Where `name` first ran; the trace's length when never.
inline long IndexOf(const toolkit::TStringList& trace, std::string_view name)
{
    return long(std::ranges::find(trace, name) - trace.begin());
}
