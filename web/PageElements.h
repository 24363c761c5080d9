// The page's elements as the browser edition's parts make them: the
// document, an element with its id and text, an attribute, a button.
#pragma once

#include <emscripten/val.h>

#include <string>

namespace beugung::web {

inline emscripten::val Document() { return emscripten::val::global("document"); }

// Texts as std::string: embind reads a plain char pointer as Latin-1, not UTF-8.
inline emscripten::val Element(const char* tag, const char* id, const std::string& text = {})
{
    emscripten::val element = Document().call<emscripten::val>("createElement", emscripten::val(tag));
    if (id)
        element.set("id", std::string(id));
    if (!text.empty())
        element.set("textContent", text);
    return element;
}

inline void Attribute(emscripten::val element, const char* name, const std::string& value)
{
    element.call<void>("setAttribute", emscripten::val(name), emscripten::val(value));
}

// A button with the desktop's caption; `key` the letter the desktop
// underlines, reached with the browser's access key (Alt+letter in Chromium).
inline emscripten::val Button(const char* id, const std::string& text, const char* key = nullptr)
{
    emscripten::val button = Element("button", id, text);
    button.set("type", "button");
    if (key)
        button.set("accessKey", std::string(key));
    return button;
}

}  // namespace beugung::web

namespace beugung::web {

// What was typed into the field `id`, without spaces around it.
inline std::string TypedText(const char* id)
{
    const std::string value =
        Document().call<emscripten::val>("getElementById", emscripten::val(id))["value"].as<std::string>();
    const auto first = value.find_first_not_of(' ');
    const auto last = value.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

}  // namespace beugung::web
