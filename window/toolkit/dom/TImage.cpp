#include "TImage.h"

#include <utility>

namespace toolkit {

using emscripten::val;

void TImage::SetPicture(TPicture address)
{
    address_ = std::move(address);
    const int request = ++*request_;
    const std::weak_ptr<int> current = request_;
    // Still wanted: the control exists and has asked for nothing since.
    const auto wanted = [current, request] {
        const std::shared_ptr<int> now = current.lock();
        return now && *now == request;
    };
    // Said in the picture's place too, not only to the console.
    const auto failed = [this, wanted, address = address_](val reason) {
        val::global("console").call<void>("error", val("Bild " + address + " nicht geladen:"), reason);
        if (wanted())
            ShowMissing(reason);
    };
    Then(val::global("fetch")(address_), [this, wanted, failed](val response) {
        if (!wanted())
            return;
        if (!response["ok"].as<bool>()) {
            failed(response["status"]);
            return;
        }
        Then(response.call<val>("text"), [this, wanted](val text) {
            if (wanted())
                Insert(text.as<std::string>());
        }, failed);
    }, failed);
}

void TImage::ShowMissing(val reason)
{
    std::string cause = "keine Verbindung zum Server";
    if (reason.isNumber())
        cause = reason.as<int>() == 404 ? "die Datei fehlt auf dem Server (404)"
                                        : "der Server meldet Fehler " + std::to_string(reason.as<int>());
    val note = val::global("document").call<val>("createElement", val("p"));
    note["classList"].call<void>("add", val("tk-missing"));
    note.call<void>("setAttribute", val("role"), val("alert"));
    note.set("textContent", "Das Bild \u201E" + address_ + "\u201C konnte nicht geladen werden: " + cause +
                                ". Bitte die Seite neu laden.");
    element_.call<void>("replaceChildren", note);
}

void TImage::Insert(const std::string& file)
{
    val parsed = val::global("DOMParser").new_().call<val>("parseFromString", val(file), val("image/svg+xml"));
    val svg = val::global("document").call<val>("importNode", parsed["documentElement"], true);
    // Block-level: an inline element would sit on the text's baseline.
    svg["style"].set("display", "block");
    svg.call<void>("setAttribute", val("aria-hidden"), val("true"));
    element_.call<void>("replaceChildren", svg);
    // A picture of text (the info page) carries its text in <desc>, one line
    // of the picture a line: screen readers read that, line by line, in
    // place of the picture, as the desktop gives them the page's text.
    const val description = svg.call<val>("querySelector", val(":scope > desc"));
    const std::string text = description.isNull() ? std::string() : description["textContent"].as<std::string>();
    if (text.find_first_not_of(" \n") == std::string::npos)
        return;
    val document = val::global("document");
    val readable = document.call<val>("createElement", val("div"));
    readable["classList"].call<void>("add", val("tk-readable"));
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        if (end > from) {
            val line = document.call<val>("createElement", val("p"));
            line.set("textContent", text.substr(from, end - from));
            readable.call<void>("append", line);
        }
        from = end + 1;
    }
    element_.call<void>("append", readable);
    Attribute("role", "document");
}

}  // namespace toolkit
