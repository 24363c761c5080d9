// The settings of the window in the page's address, so that a link carries
// them: #spannung=54&einfall=0&detektor=50.7&kristall=oberflaeche&empfindlichkeit=hoch,
// and &potential=12.9 while the crystal's inner potential is not 0.
// Any subset may be given; what cannot be read, or lies outside its range, is
// left out with a short German note, never applied.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace beugung::link {

enum class Sensitivity { High, Medium, Low };

// A setting as the window's controls hold it: the scroll positions' units
// (volts, degrees of incidence from the normal, tenths of a degree of the
// detector) and the two radio groups.
struct WindowSetting {
    std::optional<int> voltage;
    std::optional<int> incidence;
    std::optional<int> detector;
    std::optional<bool> surfaceOnly;
    std::optional<Sensitivity> sensitivity;
    std::optional<int> innerPotential;  // tenths of a volt

    bool operator==(const WindowSetting&) const = default;
};

struct ReadLink {
    WindowSetting setting;
    // One note a refused entry: „spannung=9999“ ignoriert (erlaubt: ganze Volt von 8 bis 640)
    std::vector<std::string> notes;
};

// The entries of the address's fragment as key and value, already decoded
// (the page's URLSearchParams); a later entry of a key replaces an earlier one.
ReadLink Read(const std::vector<std::pair<std::string, std::string>>& entries);

// The fragment, without "#", for a complete setting; the inner potential
// (tenths of a volt) only when it is not 0.
std::string Fragment(int voltage, int incidence, int detector, bool surfaceOnly, Sensitivity sensitivity,
                     int innerPotential = 0);

}  // namespace beugung::link
