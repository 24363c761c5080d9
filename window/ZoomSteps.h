// The zoom steps and bounds of the window, for the desktop and the browser
// alike: Ctrl+Plus and Ctrl+Minus walk the steps, fitting to the window and a
// zoom chosen at the start may lie between them, within the bounds.
#pragma once

#include <array>

namespace zoom {

// The steps of Ctrl+Plus and Ctrl+Minus, in per cent.
inline constexpr std::array<int, 7> StepsPercent = {100, 125, 150, 175, 200, 250, 300};

// "An Fenster anpassen" and the command line may leave the steps, within these bounds.
inline constexpr double Smallest = 0.25;
inline constexpr double Largest = 4.0;

// Factors that differ by less than this are the same step; a fitted factor
// such as 1.2499999 then still zooms in to 1.5, not to 1.25.
inline constexpr double SameStep = 1e-6;

// The next step above or below `factor`; the last step when there is none.
inline double Next(double factor)
{
    for (int percent : StepsPercent)
        if (percent / 100.0 > factor + SameStep)
            return percent / 100.0;
    return StepsPercent.back() / 100.0;
}

inline double Previous(double factor)
{
    for (auto it = StepsPercent.rbegin(); it != StepsPercent.rend(); ++it)
        if (*it / 100.0 < factor - SameStep)
            return *it / 100.0;
    return StepsPercent.front() / 100.0;
}

// Whether Next enlarges `factor` and Previous reduces it: not at or beyond
// the last step in that direction.
inline bool CanEnlarge(double factor) { return Next(factor) > factor + SameStep; }
inline bool CanReduce(double factor) { return Previous(factor) < factor - SameStep; }

}  // namespace zoom
