// The screen points of the apparatus drawing's two figures at the window's
// start angles (incidence 0, detector 50.7 degrees), in pixels of PaintBox2,
// as designed: 0-5 the box, 6-8 the arrowhead, 9 the mouth and 10 the pivot
// on the crystal, between which the beam runs. The desktop's pixel tests and
// the browser edition's (through the window definition's JSON) check the same
// points.
#pragma once

#include "TCanvas.h"

#include <array>

namespace figures {

using Points = std::array<toolkit::TPoint, 11>;

inline constexpr Points GunAtStart = {{{436, 61}, {432, 61}, {432, 21}, {448, 21}, {448, 61}, {444, 61},
                                       {436, 239}, {440, 249}, {444, 239}, {440, 56}, {440, 449}}};
inline constexpr Points DetectorAtStart = {{{738, 200}, {734, 196}, {743, 188}, {756, 203}, {747, 211}, {743, 206},
                                            {592, 319}, {603, 316}, {597, 325}, {744, 200}, {440, 449}}};

}  // namespace figures
