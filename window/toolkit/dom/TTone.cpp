/*
 * Plays one steady sine oscillator behind a gain node, glides its pitch and lays short pings over
 * it. Start records in on_ that a tone is wanted, then either makes the context and calls Begin,
 * or leaves a key and a pointer listener that do both later. oscillator_ is non-null only between
 * Begin and Stop, and the other methods branch on that. The context outlives Stop, so the next
 * Start reuses it.
 */
#include "TTone.h"

#include "TWidget.h"

namespace toolkit {

using emscripten::val;

namespace {

val AudioContextClass()
{
    val type = val::global("AudioContext");
    return type.isUndefined() ? val::global("webkitAudioContext") : type;
}

// Whether the user has acted on the page yet (sticky activation), which
// lets an AudioContext start; where the browser cannot tell, it may.
bool UserHasActed()
{
    const val activation = val::global("navigator")["userActivation"];
    return activation.isUndefined() || activation["hasBeenActive"].isTrue();
}

}  // namespace

TTone::TTone() : context_(val::null()), oscillator_(val::null()), gain_(val::null()) {}

TTone::~TTone()
{
    // Stop comes first because it forgets the waiting listeners, whose reaction holds this
    // object's pointer.
    Stop();
    if (!context_.isNull())
        context_.call<val>("close");
}

bool TTone::DeviceAvailable() { return !AudioContextClass().isUndefined(); }

double TTone::Now() const { return context_["currentTime"].as<double>(); }

void TTone::SetFrequency(double hz)
{
    frequency_ = hz;
    if (!oscillator_.isNull())
        oscillator_["frequency"].call<void>("setTargetAtTime", hz, Now(), GlideSeconds);
}

void TTone::Ping(double hz)
{
    // A non-null oscillator also means there is a context, which Now needs; without a tone the
    // ping is neither played nor counted.
    if (oscillator_.isNull())
        return;
    ++pings_;
    const double now = Now();
    val ping = context_.call<val>("createOscillator");
    ping["frequency"].set("value", hz);
    val envelope = context_.call<val>("createGain");
    val level = envelope["gain"];
    // Pins the level at zero now, as the point from which the first ramp rises; the peak comes a
    // third of the way through.
    level.call<void>("setValueAtTime", 0, now);
    level.call<void>("linearRampToValueAtTime", PingVolume, now + PingSeconds / 3);
    level.call<void>("linearRampToValueAtTime", 0, now + PingSeconds);
    ping.call<void>("connect", envelope);
    envelope.call<void>("connect", context_["destination"]);
    ping.call<void>("start", now);
    ping.call<void>("stop", now + PingSeconds);  // then both nodes go
}

void TTone::Start()
{
    on_ = true;
    if (context_.isNull()) {
        if (!UserHasActed()) {
            WaitForTheUser();
            return;
        }
        MakeContext();
    }
    Begin();
}

void TTone::Stop()
{
    on_ = false;
    if (keyListener_) {
        Forget(keyListener_);
        Forget(pointerListener_);
        keyListener_ = pointerListener_ = 0;
    }
    if (oscillator_.isNull())
        return;
    const double now = Now();
    gain_["gain"].call<void>("setTargetAtTime", 0, now, FadeSeconds / 3);
    // The fade's time constant is FadeSeconds / 3, so about 5% of the level is left after
    // FadeSeconds; by this stop, 30 time constants on, nothing audible is cut.
    oscillator_.call<void>("stop", now + 10 * FadeSeconds);
    // Dropped at once, so a Start during the fade builds a fresh pair while the old one dies away.
    oscillator_ = gain_ = val::null();
}

void TTone::MakeContext()
{
    if (!DeviceAvailable())
        return;
    context_ = AudioContextClass().new_();
}

void TTone::WaitForTheUser()
{
    if (keyListener_)
        return;
    const auto acted = [this](val) {
        // Forget erases the stored reaction, but ToolkitEvent is running a copy, so the captured
        // pointer stays valid here.
        Forget(keyListener_);
        Forget(pointerListener_);
        keyListener_ = pointerListener_ = 0;
        if (on_ && context_.isNull()) {
            MakeContext();
            Begin();
        }
    };
    keyListener_ = Listen(val::global("window"), "keydown", acted);
    pointerListener_ = Listen(val::global("window"), "pointerdown", acted);
}

void TTone::Begin()
{
    // Covers a browser without Web Audio, and a second Start while the tone plays.
    if (context_.isNull() || !oscillator_.isNull())
        return;
    // A context made before the user acted waits to be resumed.
    if (context_["state"].as<std::string>() == "suspended")
        context_.call<val>("resume");
    const double now = Now();
    oscillator_ = context_.call<val>("createOscillator");
    oscillator_.set("type", "sine");
    oscillator_["frequency"].call<void>("setValueAtTime", frequency_, now);
    gain_ = context_.call<val>("createGain");
    gain_["gain"].call<void>("setValueAtTime", 0, now);
    gain_["gain"].call<void>("setTargetAtTime", SteadyVolume, now, FadeSeconds / 3);
    oscillator_.call<void>("connect", gain_);
    gain_.call<void>("connect", context_["destination"]);
    oscillator_.call<void>("start", now);
}

val TTone::Describe() const
{
    val state = val::object();
    state.set("playing", on_);
    state.set("frequency", frequency_);
    state.set("pings", pings_);
    state.set("context", context_.isNull() ? val("") : context_["state"]);
    state.set("oscillator", !oscillator_.isNull());
    state.set("oscillatorFrequency", oscillator_.isNull() ? val(0) : oscillator_["frequency"]["value"]);
    return state;
}

}  // namespace toolkit
