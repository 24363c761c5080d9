// The meter's bar for both back ends: how many pixels of the trough a level
// fills, rounded to the nearest pixel.
#pragma once

#include <cmath>

namespace toolkit {

inline int MeterBarHeight(int position, int min, int max, int troughHeight)
{
    if (max == min || troughHeight <= 0)
        return 0;
    const double fraction = double(position - min) / double(max - min);
    return static_cast<int>(std::lround(fraction * troughHeight));
}

}  // namespace toolkit
