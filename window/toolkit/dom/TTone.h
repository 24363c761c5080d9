// A sine tone through the page's Web Audio: an OscillatorNode whose pitch
// glides to the frequency asked for (AudioParam.setTargetAtTime, time constant
// GlideSeconds, so that the phase runs on), behind a GainNode that fades it in
// and out over some FadeSeconds; a ping is a second, short oscillator at its
// own pitch under a rising and falling envelope of PingSeconds.
//
// Browsers let a page make sound only after the user has acted on it: the
// AudioContext is made on the user's first key or click, at once when Start
// runs inside one (as for the key that switches the tone), else at the next.
// Everything is C++ through emscripten's val; the page only forwards the
// events (TWidget.h).
#pragma once

#include "TToneShape.h"

#include <emscripten/val.h>

namespace toolkit {

class TTone : public TToneShape {
public:
    TTone();
    ~TTone();

    TTone(const TTone&) = delete;
    TTone& operator=(const TTone&) = delete;

    // Whether the browser has Web Audio.
    static bool DeviceAvailable();

    void SetFrequency(double hz);
    void Ping(double hz);
    void Start();
    void Stop();
    bool Playing() const { return on_; }
    double Frequency() const { return frequency_; }

    // For the page's tests: {playing, frequency, pings, context (its state,
    // "" before there is one), oscillator (whether one sounds),
    // oscillatorFrequency (the value its frequency parameter has reached)}.
    emscripten::val Describe() const;

private:
    void MakeContext();
    void WaitForTheUser();
    void Begin();
    double Now() const;

    emscripten::val context_;
    emscripten::val oscillator_;
    emscripten::val gain_;
    int keyListener_ = 0, pointerListener_ = 0;
    bool on_ = false;
    double frequency_ = 220.0;
    int pings_ = 0;
};

}  // namespace toolkit
