// The meter as a sound, for a pupil who cannot see it and for a class that
// listens: a steady tone whose pitch follows the meter's level, and a short
// second tone at the pitch of the peak marker whenever the level reaches the
// marker or climbs above it. A maximum is found by ear as the highest pitch,
// confirmed by the marker's tone.
//
// The pitch rises on a logarithmic scale, two octaves over the meter's range
// (220 Hz, a, at level 0 to 880 Hz, a'', at full scale): the ear hears equal
// steps of the level as equal musical intervals, and two octaves keep both
// ends pleasant on classroom speakers.
//
// The mapping and the marker's rule are plain functions; MeterTone keeps the
// state between two meter updates and hands the pitches to the platform's
// sound, toolkit::TTone (Qt Multimedia on the desktop, Web Audio in the
// browser), which only stores them: the window never waits for the sound.
#pragma once

#include "TTone.h"

#include <cstdint>

namespace tone {

inline constexpr double LowestHz = 220.0;  // level 0
inline constexpr double Octaves = 2.0;     // from level 0 to full scale

// LowestHz · 4^(level / maximum) for Octaves = 2; the level limited to
// 0 .. maximum, as the meter holds it. `maximum` must be positive.
double Frequency(std::int32_t level, std::int32_t maximum);

// Whether the marker's tone sounds when the level goes from `before` to
// `after` while the marker stands at `marker` (its level before this
// update): the level rises above the marker (a new highest level, which the
// marker then takes), or it reaches or crosses the marker's level from
// either side. Staying on the marker, or moving on one side of it, is silent.
bool MarkerPassed(std::int32_t before, std::int32_t after, std::int32_t marker);

}  // namespace tone

class MeterTone {
public:
    // `maximum`: the meter's full-scale level.
    explicit MeterTone(std::int32_t maximum);

    MeterTone(const MeterTone&) = delete;
    MeterTone& operator=(const MeterTone&) = delete;

    // After every meter update: the level the meter now holds and the
    // marker's level before the update. Only numbers are stored when the
    // tone is on; when it is off the level is merely remembered, so that the
    // tone starts at the right pitch.
    void SetLevel(std::int32_t level, std::int32_t marker);

    // Switches the sound. Off by default. Switching on starts at the pitch of
    // the last level, without the marker's tone.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

    // The pitch of the last level in Hz, which the tone plays while on.
    double CurrentFrequency() const { return tone::Frequency(level_, maximum_); }
    // The pitch of the last marker tone in Hz (0 before the first one), and
    // how many marker tones sounded while the tone was on.
    double MarkerFrequency() const { return markerFrequency_; }
    int MarkerTones() const { return markerTones_; }

    toolkit::TTone& Output() { return output_; }

private:
    toolkit::TTone output_;
    std::int32_t maximum_;
    std::int32_t level_ = 0;
    bool enabled_ = false;
    double markerFrequency_ = 0;
    int markerTones_ = 0;
};
