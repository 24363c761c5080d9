// JSON with comments, read so that every value remembers its line: a
// worksheet's errors name the line a teacher has to look at. Comments run
// from "//" to the end of the line or between "/*" and "*/", as in the
// configuration files of many editors; strings may hold both freely.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace beugung::worksheet {

struct ReadError {
    int line = 1;
    std::string message;  // German, without the line
};

struct ReadDocument {
    nlohmann::ordered_json value;
    // The line of each value by its JSON pointer ("/aufgaben/2/toleranz"),
    // and of each key under "<pointer>#" where it differs.
    std::map<std::string, int> lines;

    // The line of `pointer`, or of the nearest enclosing value known.
    int LineOf(std::string pointer) const;
};

std::variant<ReadDocument, ReadError> ReadJsonWithComments(std::string_view text);

}  // namespace beugung::worksheet
