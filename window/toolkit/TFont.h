// A font of the window definition. The family is always the program's own,
// Liberation Sans, compiled into the desktop program and shipped with the
// browser edition, so that texts take the same room everywhere.
#pragma once

namespace toolkit {

struct TFont {
    // Character height without internal leading: Qt's pixel size, CSS's
    // font-size in px.
    int pixels = 11;
    bool bold = false;

    friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace toolkit
