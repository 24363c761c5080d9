// Archetype of the contract (TNotifyEvent.h).
#pragma once

namespace toolkit {

// Neither copied nor moved, since the deleted copy operations leave no implicit move; without a
// parent, its holder ends it.
class TTone {
public:
    TTone();
    ~TTone();
    TTone(const TTone&) = delete;
    TTone& operator=(const TTone&) = delete;
    static bool DeviceAvailable();
    void SetFrequency(double hz);
    void Ping(double hz);
    void Start();
    void Stop();
    bool Playing() const;
    double Frequency() const;
};

}  // namespace toolkit
