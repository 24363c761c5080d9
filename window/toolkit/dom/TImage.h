// Shows a picture once at its top-left corner, at its own size, clipped to
// the control. The picture is an SVG file of the site, fetched from there and
// put into the page itself: an SVG shown through <img> could not use the
// page's web fonts. A picture whose file holds its text (<desc>) gives that
// text to screen readers; a file that cannot be fetched leaves a note.
#pragma once

#include "TWidget.h"

#include <memory>
#include <string>

namespace toolkit {

using TPicture = std::string;  // the file's address, relative to the page

class TImage : public TWidget {
public:
    explicit TImage(TWidget* parent) : TWidget(parent, "div")
    {
        Attribute("role", "img");
        Style("overflow", "hidden");
    }

    void SetPicture(TPicture address);

private:
    void Insert(const std::string& file);
    // A note in the picture's place that it could not be fetched: `reason`
    // the HTTP status, or the fetch's error.
    void ShowMissing(emscripten::val reason);

    TPicture address_;
    // What an arriving file checks: that the control is still there and this
    // file is still the one asked for.
    std::shared_ptr<int> request_ = std::make_shared<int>(0);
};

}  // namespace toolkit
