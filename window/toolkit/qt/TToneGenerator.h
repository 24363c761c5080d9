// The samples of TTone: a QIODevice that makes, whenever it is read, as many
// sample frames as asked for, in the format of the sound output.
//
// The steady tone is a sine whose pitch glides exponentially (time constant
// GlideSeconds) to the frequency asked for; its phase runs on from sample to
// sample, so a new pitch never starts with a jump, which would click. Its
// loudness ramps linearly over FadeSeconds when it is switched on or off, for
// the same reason; it begins at the pitch asked for. A ping is a sine at its own pitch under a sin² envelope of
// PingSeconds, added to the steady tone.
//
// Frequency() and Gain() describe the last sample made; like the samples
// they belong to the thread that reads the device.
#pragma once

#include "TTone.h"
#include "TToneShape.h"

#include <QAudioFormat>
#include <QIODevice>

namespace toolkit {

class TToneGenerator : public QIODevice, public TToneShape {
public:
    // 48 kHz, one channel, 16-bit: what it makes without a sound device.
    static QAudioFormat DefaultFormat();

    TToneGenerator(const TToneTargets& targets, const QAudioFormat& format);

    const QAudioFormat& Format() const { return format_; }
    double Frequency() const { return frequency_; }
    double Gain() const { return gain_; }

    // An endless stream.
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    const TToneTargets& targets_;
    QAudioFormat format_;
    double rate_;
    double glide_;     // the share of the way to the target pitch taken per sample
    double fadeStep_;  // gain per sample while fading
    qint64 pingLength_;

    double frequency_;
    double phase_ = 0;  // in turns, 0 <= phase < 1
    double gain_ = 0;
    unsigned pingsSeen_ = 0;
    double pingFrequency_ = 0;
    double pingPhase_ = 0;
    qint64 pingAt_ = 0;  // frames of the current ping made; pingLength_ when none sounds
};

}  // namespace toolkit
