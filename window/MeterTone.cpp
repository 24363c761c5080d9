/*
 * Turns meter levels into a steady pitch and adds a short marker tone, remembering the last level
 * even while the sound is off.
 */
#include "MeterTone.h"

#include <algorithm>
#include <cmath>

namespace tone {

double Frequency(std::int32_t level, std::int32_t maximum)
{
    // With a maximum of 200, level 50 gives 0.25, hence 220 · 2^0.5, about 311 Hz.
    const double fraction = double(std::clamp(level, std::int32_t(0), maximum)) / double(maximum);
    return LowestHz * std::exp2(Octaves * fraction);
}

bool MarkerPassed(std::int32_t before, std::int32_t after, std::int32_t marker)
{
    if (after > marker)
        return true;  // a new highest level
    // Of the upward moves only landing exactly on the marker is left here.
    return (before < marker && after >= marker) || (before > marker && after <= marker);
}

}  // namespace tone

MeterTone::MeterTone(std::int32_t maximum) : maximum_(maximum) {}

void MeterTone::SetLevel(std::int32_t level, std::int32_t marker)
{
    const std::int32_t before = level_;
    level_ = level;
    if (!enabled_)
        return;
    output_.SetFrequency(CurrentFrequency());
    if (tone::MarkerPassed(before, level, marker)) {
        // A climb above the marker pings at the new level, a fall through it at the marker's.
        markerFrequency_ = tone::Frequency(std::max(level, marker), maximum_);
        ++markerTones_;
        output_.Ping(markerFrequency_);
    }
}

void MeterTone::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on) {
        output_.SetFrequency(CurrentFrequency());
        output_.Start();
    } else {
        output_.Stop();
    }
}
