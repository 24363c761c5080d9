// A sine tone on the computer's speakers through Qt Multimedia. The setters
// only store numbers (atomically: the sound output may read them on a thread
// of its own); the samples are made when the output asks for them, by
// TToneGenerator (TToneGenerator.h), a QIODevice that QAudioSink pulls from.
// The window thus never waits for the sound, and without a sound device
// everything but the playing still works: the generator can be read by hand.
#pragma once

#include <atomic>
#include <memory>

class QAudioSink;

namespace toolkit {

class TToneGenerator;

// What the tone should sound like now; written by TTone, read by the generator.
struct TToneTargets {
    std::atomic<double> frequency{220.0};  // Hz, the steady tone's pitch
    std::atomic<bool> on{false};           // fade in, or out to silence
    std::atomic<double> pingFrequency{0};  // Hz, the pitch of the latest ping
    std::atomic<unsigned> pings{0};        // counts the pings asked for
};

class TTone {
public:
    TTone();
    ~TTone();

    TTone(const TTone&) = delete;
    TTone& operator=(const TTone&) = delete;

    // Whether the system has a sound output (none on a server, under
    // QT_QPA_PLATFORM=offscreen in CI, or without a sound server).
    static bool DeviceAvailable();

    // The steady tone glides to `hz` within some 20 ms, without a jump of phase.
    void SetFrequency(double hz);
    // A short second tone at `hz` over the steady one (about 0.15 s).
    void Ping(double hz);
    // Fades the tone in (opening the sound device, if there is one) or out.
    void Start();
    void Stop();
    bool Playing() const { return targets_.on.load(std::memory_order_relaxed); }

    double Frequency() const { return targets_.frequency.load(std::memory_order_relaxed); }
    // The source of the samples, also without a sound device.
    TToneGenerator& Generator() { return *generator_; }

private:
    TToneTargets targets_;
    std::unique_ptr<TToneGenerator> generator_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace toolkit
