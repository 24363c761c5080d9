// The values the command line accepts, read without regard to the C locale
// (Qt sets it from the environment once a QGuiApplication exists, and a
// German locale would turn "50.7" into 50).
//
// Every setting is held in the units of the window's controls, so that a value
// typed here reaches the model exactly as the same scroll position would: whole
// volts, whole degrees of incidence, tenths of a degree for the detector.
#pragma once

#include "Problem.h"
#include "Settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beugung::cli {

// "detector", "voltage", "incidence": the setting --scan names; nothing for
// anything else.
std::optional<SettingKind> SettingNamed(std::string_view name);

// A whole number such as "54", "-3" or "+7"; nothing unless the whole text is
// one.
std::optional<int> ParseWhole(std::string_view text);

// A decimal number of tenths: "50.7" -> 507, "-3" -> -30, "0.10" -> 1.
// Digits beyond the first decimal must be zeros; "50.75" gives nothing, and
// so do "50.", ".5", "5e1" and "50,7". Exact: no binary fraction on the way.
std::optional<int> ParseTenths(std::string_view text);

// The value of a setting in its held units, within its limits. Throws a
// ProblemError naming `option` otherwise ("--from", say, for a scan's start);
// a comma in a detector angle is taken for a German decimal comma and refused
// as such, never read as two values.
int ParseSettingValue(SettingKind kind, std::string_view text, std::string_view option);

// A list of values of one setting: "44/48/54". The slash separates values of
// every setting; the whole-number settings (voltage, incidence) also take
// commas, "44,48,54", since no decimal comma can be meant there. A value
// without a separator is a list of one. At most MaxListLength values, none
// twice. Throws a ProblemError naming `option` otherwise.
std::vector<int> ParseSettingList(SettingKind kind, std::string_view text, std::string_view option);

// Whether the text holds more than one value of the setting (a separator).
bool IsList(SettingKind kind, std::string_view text);

// A scan step: positive, in the setting's held units, at most its whole span.
int ParseSettingStep(SettingKind kind, std::string_view text);

// A value in held units as the user writes it: 507 -> "50.7".
std::string DisplayValue(SettingKind kind, int value);

// Crystal mode: "surface" only the top layer scatters (2D reflection grating),
// "space" all layers (space lattice), "auto" the window's rule: the surface at
// normal incidence, the space lattice at any other, where the electrons enter
// the crystal.
enum class LatticeMode { Auto, Surface, Space };
// Throws a ProblemError for anything but the three names.
LatticeMode ParseLattice(std::string_view text);
bool SurfaceOnlyAt(LatticeMode mode, int incidence);

// The inner potential in tenths of a volt, "12.9" -> 129, 0 to 30 V. Throws
// a ProblemError otherwise.
int ParseInnerPotential(std::string_view text);

// The picture file --plot names, by its ending: .svg or .png in any case;
// nothing for any other.
enum class PictureFormat { Svg, Png };
std::optional<PictureFormat> PictureFormatOf(std::string_view path);

// Picture size "1200x900": width and height in pixels, each 200 to 6000.
// Throws a ProblemError otherwise.
struct PixelSize {
    int width;
    int height;
};
PixelSize ParseSize(std::string_view text);

}  // namespace beugung::cli
