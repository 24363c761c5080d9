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
    const auto failed = [address = address_](val reason) {
        val::global("console").call<void>("error", val("Bild " + address + " nicht geladen:"), reason);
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

void TImage::Insert(const std::string& text)
{
    val parsed = val::global("DOMParser").new_().call<val>("parseFromString", val(text), val("image/svg+xml"));
    val svg = val::global("document").call<val>("importNode", parsed["documentElement"], true);
    // Block-level: an inline element would sit on the text's baseline.
    svg["style"].set("display", "block");
    svg.call<void>("setAttribute", val("aria-hidden"), val("true"));
    element_.call<void>("replaceChildren", svg);
}

}  // namespace toolkit
