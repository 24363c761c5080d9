#include "TTone.h"

#include "TToneGenerator.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace toolkit {

// --- TToneGenerator ----------------------------------------------------------

QAudioFormat TToneGenerator::DefaultFormat()
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

TToneGenerator::TToneGenerator(const TToneTargets& targets, const QAudioFormat& format)
    : targets_(targets),
      format_(format),
      rate_(format.sampleRate()),
      glide_(1.0 - std::exp(-1.0 / (rate_ * GlideSeconds))),
      fadeStep_(1.0 / (rate_ * FadeSeconds)),
      pingLength_(qint64(rate_ * PingSeconds)),
      frequency_(targets.frequency.load()),
      pingsSeen_(targets.pings.load()),
      pingAt_(pingLength_)
{
    // Unbuffered: QIODevice's own buffer would make samples ahead, at a
    // pitch the meter may already have left.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 TToneGenerator::bytesAvailable() const
{
    // Always a second's worth more.
    return QIODevice::bytesAvailable() + format_.bytesForDuration(1000000);
}

qint64 TToneGenerator::writeData(const char*, qint64) { return -1; }

qint64 TToneGenerator::readData(char* data, qint64 maxSize)
{
    const int frameBytes = format_.bytesPerFrame();
    const int sampleBytes = format_.bytesPerSample();
    const int channels = format_.channelCount();
    if (frameBytes <= 0)
        return -1;
    const qint64 frames = maxSize / frameBytes;

    // The targets once per read: a read covers a few milliseconds.
    const double target = targets_.frequency.load(std::memory_order_relaxed);
    const double gainTarget = targets_.on.load(std::memory_order_relaxed) ? 1.0 : 0.0;
    const unsigned pings = targets_.pings.load(std::memory_order_acquire);
    if (pings != pingsSeen_) {
        pingsSeen_ = pings;
        pingFrequency_ = targets_.pingFrequency.load(std::memory_order_relaxed);
        pingPhase_ = 0;
        pingAt_ = 0;
    }

    constexpr double Turn = 2 * std::numbers::pi;
    char* out = data;
    for (qint64 i = 0; i < frames; ++i) {
        // In silence there is nothing to glide: the tone begins at its pitch.
        if (gain_ == 0)
            frequency_ = target;
        frequency_ += (target - frequency_) * glide_;
        gain_ = gain_ < gainTarget ? std::min(gain_ + fadeStep_, gainTarget) : std::max(gain_ - fadeStep_, gainTarget);
        double value = SteadyVolume * gain_ * std::sin(Turn * phase_);
        phase_ += frequency_ / rate_;
        phase_ -= std::floor(phase_);
        if (pingAt_ < pingLength_) {
            const double envelope = std::sin(std::numbers::pi * double(pingAt_) / double(pingLength_));
            value += PingVolume * gain_ * envelope * envelope * std::sin(Turn * pingPhase_);
            pingPhase_ += pingFrequency_ / rate_;
            pingPhase_ -= std::floor(pingPhase_);
            ++pingAt_;
        }

        for (int c = 0; c < channels; ++c, out += sampleBytes) {
            switch (format_.sampleFormat()) {
            case QAudioFormat::UInt8: {
                const auto s = static_cast<quint8>(std::lround(128.0 + 127.0 * value));
                std::memcpy(out, &s, sizeof s);
                break;
            }
            case QAudioFormat::Int16: {
                const auto s = static_cast<qint16>(std::lround(32767.0 * value));
                std::memcpy(out, &s, sizeof s);
                break;
            }
            case QAudioFormat::Int32: {
                const auto s = static_cast<qint32>(std::lround(2147483647.0 * value));
                std::memcpy(out, &s, sizeof s);
                break;
            }
            default: {
                const auto s = static_cast<float>(value);
                std::memcpy(out, &s, sizeof s);
                break;
            }
            }
        }
    }
    return frames * frameBytes;
}

// --- TTone --------------------------------------------------------------------

namespace {

// The output's buffer: short, so that the pitch answers a scroll bar at once.
constexpr qint64 BufferMicroseconds = 60000;
// After Stop, the sink closes once the fade has been played.
constexpr int CloseAfterMilliseconds = 300;

QAudioFormat FormatFor(const QAudioDevice& device)
{
    const QAudioFormat wanted = TToneGenerator::DefaultFormat();
    if (device.isNull() || device.isFormatSupported(wanted))
        return wanted;
    return device.preferredFormat();
}

}  // namespace

TTone::TTone()
    : generator_(std::make_unique<TToneGenerator>(targets_, FormatFor(QMediaDevices::defaultAudioOutput())))
{
}

TTone::~TTone()
{
    // The sink stops reading before its source goes.
    if (sink_)
        sink_->stop();
    sink_.reset();
}

bool TTone::DeviceAvailable() { return !QMediaDevices::defaultAudioOutput().isNull(); }

void TTone::SetFrequency(double hz) { targets_.frequency.store(hz, std::memory_order_relaxed); }

void TTone::Ping(double hz)
{
    targets_.pingFrequency.store(hz, std::memory_order_relaxed);
    targets_.pings.fetch_add(1, std::memory_order_release);
}

void TTone::Start()
{
    targets_.on.store(true, std::memory_order_relaxed);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    if (!sink_) {
        sink_ = std::make_unique<QAudioSink>(device, generator_->Format());
        sink_->setBufferSize(generator_->Format().bytesForDuration(BufferMicroseconds));
    }
    if (sink_->state() == QAudio::StoppedState)
        sink_->start(generator_.get());
}

void TTone::Stop()
{
    targets_.on.store(false, std::memory_order_relaxed);
    if (!sink_)
        return;
    // The generator fades to silence within the next read; the device is let
    // go once that has been heard, unless the tone was switched on again.
    QTimer::singleShot(CloseAfterMilliseconds, generator_.get(), [this] {
        if (!Playing() && sink_)
            sink_->stop();
    });
}

}  // namespace toolkit
