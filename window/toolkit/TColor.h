// Colour values of the window definition: a named system colour or a number
// whose lowest byte is red, the next green and the next blue (4868132 is
// RGB(36, 72, 74)).
#pragma once

namespace toolkit {

using TColor = int;

// System colours are marked by a value no RGB number reaches. The program
// draws them as black text on a white ground.
inline constexpr TColor clWindowText = -1;
inline constexpr TColor clWindow = -2;
inline constexpr TColor clGray = 0x808080;  // RGB(128, 128, 128)
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;

// The RGB number a colour stands for.
constexpr TColor RgbOf(TColor c)
{
    switch (c) {
    case clWindowText:
        return 0x000000;
    case clWindow:
        return 0xFFFFFF;
    default:
        return c;
    }
}
constexpr int RedOf(TColor c) { return RgbOf(c) & 0xFF; }
constexpr int GreenOf(TColor c) { return (RgbOf(c) >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (RgbOf(c) >> 16) & 0xFF; }

}  // namespace toolkit
