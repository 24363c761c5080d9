// How the meter's tone sounds, the same in both back ends: how fast its pitch
// glides to a new one, how it fades in and out so that nothing clicks, how
// long the marker's ping lasts, and how loud both are (of full scale).
#pragma once

namespace toolkit {

struct TToneShape {
    static constexpr double GlideSeconds = 0.02;
    static constexpr double FadeSeconds = 0.01;
    static constexpr double PingSeconds = 0.15;
    static constexpr double SteadyVolume = 0.3;
    static constexpr double PingVolume = 0.25;
};

}  // namespace toolkit
