// "Ton", the meter as a sound: the pitch for a level, the marker's rule, the
// samples the desktop's generator makes (read by hand, as no sound card is
// needed for that), and the tone in the real window.
#include "WindowFixture.h"

#include "MeterTone.h"
#include "TToneGenerator.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// --- The pitch for a level and the marker's rule ------------------------------

TEST(ToneMapping, TwoOctavesFromA3ToA5OnALogarithmicScale)
{
    constexpr std::int32_t top = beugung::MeterMaximum;
    EXPECT_DOUBLE_EQ(tone::Frequency(0, top), 220.0);
    EXPECT_DOUBLE_EQ(tone::Frequency(top, top), 880.0);
    EXPECT_DOUBLE_EQ(tone::Frequency(top / 2, top), 440.0) << "half the scale is one octave";
    EXPECT_DOUBLE_EQ(tone::Frequency(top, top) / tone::Frequency(0, top), 4.0);
    // Outside the meter's range the pitch stays at the ends, as the bar does.
    EXPECT_DOUBLE_EQ(tone::Frequency(-5, top), 220.0);
    EXPECT_DOUBLE_EQ(tone::Frequency(top + 300, top), 880.0);
    // Every level higher than the last, and equal steps of the level equal
    // intervals: the ratio of neighbours is the 440th root of 4 throughout.
    const double step = std::pow(4.0, 1.0 / top);
    for (std::int32_t level = 0; level < top; ++level) {
        const double lower = tone::Frequency(level, top), upper = tone::Frequency(level + 1, top);
        ASSERT_GT(upper, lower) << level;
        ASSERT_NEAR(upper / lower, step, 1e-12) << level;
    }
    // Another full scale spans the same two octaves.
    EXPECT_DOUBLE_EQ(tone::Frequency(50, 100), 440.0);
}

TEST(ToneMapping, TheMarkersToneSoundsWhenTheLevelReachesOrPassesIt)
{
    struct Case {
        std::int32_t before, after, marker;
        bool sounds;
        const char* what;
    } const cases[] = {
        {100, 120, 110, true, "a new highest level, rising past the marker"},
        {110, 111, 110, true, "a new highest level, leaving the marker upwards"},
        {0, 188, 0, true, "the first reading above an empty marker"},
        {90, 110, 110, true, "reaching the marker from below"},
        {130, 110, 110, true, "reaching the marker from above"},
        {130, 90, 110, true, "crossing the marker downwards"},
        {110, 110, 110, false, "staying on the marker"},
        {110, 60, 110, false, "leaving the marker downwards"},
        {20, 60, 110, false, "rising below the marker"},
        {60, 20, 110, false, "falling below the marker"},
        {0, 0, 0, false, "nothing at all"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tone::MarkerPassed(c.before, c.after, c.marker), c.sounds) << c.what;
}

TEST(ToneMapping, TheToneFollowsTheLevelOnlyWhileOn)
{
    MeterTone tone(440);
    EXPECT_FALSE(tone.Enabled());
    EXPECT_FALSE(tone.Output().Playing());
    tone.SetLevel(220, 0);  // off: remembered, nothing sounds
    EXPECT_EQ(tone.MarkerTones(), 0);
    EXPECT_DOUBLE_EQ(tone.CurrentFrequency(), 440.0);

    tone.SetEnabled(true);  // starts at the last level, without the marker's tone
    EXPECT_TRUE(tone.Output().Playing());
    EXPECT_DOUBLE_EQ(tone.Output().Frequency(), 440.0);
    EXPECT_EQ(tone.MarkerTones(), 0);

    tone.SetLevel(330, 220);  // above the marker at 220
    EXPECT_DOUBLE_EQ(tone.Output().Frequency(), tone::Frequency(330, 440));
    EXPECT_EQ(tone.MarkerTones(), 1);
    EXPECT_DOUBLE_EQ(tone.MarkerFrequency(), tone::Frequency(330, 440));
    tone.SetLevel(100, 330);  // falling away: no marker tone
    EXPECT_EQ(tone.MarkerTones(), 1);
    tone.SetLevel(330, 330);  // back on the marker
    EXPECT_EQ(tone.MarkerTones(), 2);
    EXPECT_DOUBLE_EQ(tone.MarkerFrequency(), tone::Frequency(330, 440));

    tone.SetEnabled(false);
    EXPECT_FALSE(tone.Output().Playing());
    tone.SetLevel(440, 330);  // off again: silent, the output keeps its last pitch
    EXPECT_EQ(tone.MarkerTones(), 2);
    EXPECT_DOUBLE_EQ(tone.Output().Frequency(), tone::Frequency(330, 440));
    EXPECT_DOUBLE_EQ(tone.CurrentFrequency(), 880.0);
}

// --- The samples ---------------------------------------------------------------

// `seconds` of samples from the generator, the first channel, -1 .. 1.
std::vector<double> Read(toolkit::TToneGenerator& generator, double seconds)
{
    const QAudioFormat& format = generator.Format();
    const qint64 frames = qint64(seconds * format.sampleRate());
    QByteArray bytes = generator.read(frames * format.bytesPerFrame());
    EXPECT_EQ(bytes.size(), frames * format.bytesPerFrame());
    std::vector<double> samples;
    for (qint64 at = 0; at + format.bytesPerFrame() <= bytes.size(); at += format.bytesPerFrame())
        samples.push_back(format.normalizedSampleValue(bytes.constData() + at));
    return samples;
}

// The frequency of a steady sine from its rising zero crossings, each placed
// between its two samples by linear interpolation.
double MeasuredFrequency(const std::vector<double>& samples, int sampleRate)
{
    std::vector<double> crossings;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            crossings.push_back(double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
    if (crossings.size() < 2)
        return 0;
    return double(crossings.size() - 1) * sampleRate / (crossings.back() - crossings.front());
}

// The amplitude of the component at `hz` in samples [from, to): twice the
// magnitude of the mean of the samples turned by the frequency. Exact for a
// sine of `hz` when the span holds whole periods of every component.
double Amplitude(const std::vector<double>& samples, std::size_t from, std::size_t to, double hz, int sampleRate)
{
    double re = 0, im = 0;
    for (std::size_t n = from; n < to; ++n) {
        const double angle = 2 * std::numbers::pi * hz * double(n - from) / sampleRate;
        re += samples[n] * std::cos(angle);
        im -= samples[n] * std::sin(angle);
    }
    return 2 * std::hypot(re, im) / double(to - from);
}

double Peak(const std::vector<double>& samples, std::size_t from, std::size_t to)
{
    double peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// The largest difference between neighbouring samples: a sine of amplitude A
// at f Hz changes by at most 2πfA/rate per sample; a jump of phase or
// loudness, which clicks, by far more.
double LargestStep(const std::vector<double>& samples)
{
    double largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

class ToneSamples : public ::testing::Test {
protected:
    toolkit::TTone tone;
    toolkit::TToneGenerator& generator = tone.Generator();
    const int rate = generator.Format().sampleRate();
    const double volume = toolkit::TToneGenerator::SteadyVolume;
    // One sample of quantisation on top of the sine's own change.
    double AllowedStep(double hz) const { return 2 * std::numbers::pi * hz * volume / rate + 2.0 / 32767; }
};

TEST_F(ToneSamples, SilentUntilStartedThenFadingInToASineOfThePitchAsked)
{
    tone.SetFrequency(440);
    EXPECT_EQ(Peak(Read(generator, 0.05), 0, SIZE_MAX), 0.0) << "silence before Start";

    tone.Start();
    const std::vector<double> start = Read(generator, 0.3);
    const auto fade = std::size_t(toolkit::TToneGenerator::FadeSeconds * rate);
    EXPECT_LT(Peak(start, 0, fade / 4), volume / 3) << "no sudden onset";
    EXPECT_NEAR(Peak(start, fade, start.size()), volume, 0.002) << "full loudness after the fade";
    EXPECT_LE(LargestStep(start), AllowedStep(440));
    EXPECT_NEAR(MeasuredFrequency(start, rate), 440.0, 0.05);
    EXPECT_EQ(generator.Frequency(), 440.0) << "begun at its pitch, nothing to glide";
}

TEST_F(ToneSamples, ANewPitchGlidesWithoutAJumpOfPhase)
{
    tone.SetFrequency(300);
    tone.Start();
    Read(generator, 0.1);
    double before = 300;
    for (double hz : {620.0, 250.0, 880.0, 221.0}) {
        tone.SetFrequency(hz);
        const std::vector<double> samples = Read(generator, 0.4);
        EXPECT_LE(LargestStep(samples), AllowedStep(std::max(hz, before))) << hz;
        before = hz;
        // Settled after ten time constants of the glide.
        const std::vector<double> settled(samples.begin() + std::ptrdiff_t(rate * 0.2), samples.end());
        EXPECT_NEAR(MeasuredFrequency(settled, rate), hz, hz * 1e-4) << hz;
        EXPECT_NEAR(Peak(settled, 0, settled.size()), volume, 0.002) << hz;
    }
}

TEST_F(ToneSamples, APingSoundsBrieflyOverTheToneAndTheStopFadesToSilence)
{
    tone.SetFrequency(440);
    tone.Start();
    Read(generator, 0.1);
    tone.Ping(660);
    const std::vector<double> samples = Read(generator, 0.3);
    // The ping's middle third, 50 ms, and the 50 ms after it: whole periods
    // of both tones.
    const auto ping = std::size_t(toolkit::TToneGenerator::PingSeconds * rate);
    const std::size_t span = ping / 3;
    // The mean of sin² over the middle third of its hump: 1/2 + 3√3/(4π).
    const double envelope = 0.5 + 3 * std::sqrt(3.0) / (4 * std::numbers::pi);
    EXPECT_NEAR(Amplitude(samples, span, 2 * span, 660, rate), toolkit::TToneGenerator::PingVolume * envelope, 0.002)
        << "the ping at its pitch";
    EXPECT_NEAR(Amplitude(samples, span, 2 * span, 440, rate), volume, 0.002) << "under it the steady tone";
    EXPECT_LT(Amplitude(samples, ping, ping + span, 660, rate), 0.001) << "the ping is over";
    EXPECT_NEAR(Amplitude(samples, ping, ping + span, 440, rate), volume, 0.002);
    EXPECT_NEAR(Peak(samples, ping, samples.size()), volume, 0.002) << "the steady tone alone after it";
    EXPECT_LE(LargestStep(samples), AllowedStep(440) + AllowedStep(660));

    tone.Stop();
    EXPECT_FALSE(tone.Playing());
    const std::vector<double> stop = Read(generator, 0.1);
    const auto fade = std::size_t(toolkit::TToneGenerator::FadeSeconds * rate);
    EXPECT_GT(Peak(stop, 0, fade / 4), volume / 2) << "no sudden end";
    EXPECT_EQ(Peak(stop, fade + 1, stop.size()), 0.0) << "silent after the fade";
    EXPECT_LE(LargestStep(stop), AllowedStep(440));
}

// --- In the window ------------------------------------------------------------

// The window's choices go to a folder of the test's own, not into the home.
class ToneWindow : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        form.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    static QVariant Remembered()
    {
        return QSettings(QSettings::UserScope, QCoreApplication::applicationName()).value("Ton");
    }

    QTemporaryDir settingsFolder;
};

TEST_F(ToneWindow, TheMenusEntryIsOffAndSaysWhenThereIsNoSoundDevice)
{
    ASSERT_NE(form->ToneAction, nullptr);
    EXPECT_TRUE(form->ContextMenu->actions().contains(form->ToneAction));
    EXPECT_EQ(form->ToneAction->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_TRUE(form->ToneAction->isCheckable());
    EXPECT_FALSE(form->ToneAction->isChecked());
    EXPECT_FALSE(form->Tone.Enabled());
    if (toolkit::TTone::DeviceAvailable()) {
        EXPECT_TRUE(form->ToneAction->isEnabled());
        EXPECT_EQ(form->ToneAction->text(), "Ton");
    } else {
        EXPECT_FALSE(form->ToneAction->isEnabled());
        EXPECT_EQ(form->ToneAction->text(), "Ton (kein Audiogerät)");
        EXPECT_EQ(form->ToneAction->statusTip(), "Kein Audiogerät gefunden");
        // F3 then does nothing at all.
        form->Button6->click();
        TakeTrace();
        const QString readout = form->Edit2->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        EXPECT_FALSE(form->Tone.Enabled());
        EXPECT_TRUE(TakeTrace().empty());
        EXPECT_EQ(form->Edit2->text(), readout);
        EXPECT_FALSE(Remembered().isValid());
    }
}

TEST_F(ToneWindow, ThePitchRisesAsTheDetectorApproachesTheMaximumAt54Volts)
{
    form->Button6->click();
    ASSERT_EQ(form->ScrollBar2->Position(), 54);
    form->SetToneOn(true);
    ASSERT_TRUE(form->Tone.Enabled());
    EXPECT_TRUE(form->ToneAction->isChecked());
    EXPECT_EQ(Remembered(), QVariant(true));
    EXPECT_EQ(form->Tone.MarkerTones(), 0);

    // From the minimum at 49.0° up the main maximum's flank to 50.7°: levels
    // 1, 38, 122, 168 and 188, the marker standing at 188 from the start.
    toolkit::TToneGenerator& generator = form->Tone.Output().Generator();
    const int rate = generator.Format().sampleRate();
    Read(generator, 0.1);
    double previous = 0, previousMeasured = 0;
    for (int position : {490, 495, 500, 503, 507}) {
        SCOPED_TRACE(position);
        TakeTrace();
        form->ScrollBar1->SetPosition(position);
        // The chain as without the tone.
        EXPECT_EQ(TakeTrace(), (toolkit::TStringList{"ScrollBar1Change", "DrawApparatus", "ComputeIntensity"}));
        EXPECT_EQ(form->Edit2->text(), Expected(true, 90, position, 54));
        const double hz = form->Tone.CurrentFrequency();
        EXPECT_DOUBLE_EQ(hz, tone::Frequency(form->ProgressBar1->Position(), form->ProgressBar1->Max()));
        EXPECT_DOUBLE_EQ(form->Tone.Output().Frequency(), hz);
        EXPECT_GT(hz, previous);
        // What the speakers would play, once the glide has settled.
        const std::vector<double> samples = Read(generator, 0.4);
        const double measured =
            MeasuredFrequency(std::vector<double>(samples.begin() + std::ptrdiff_t(rate * 0.2), samples.end()), rate);
        EXPECT_NEAR(measured, hz, hz * 1e-4);
        EXPECT_GT(measured, previousMeasured);
        previous = hz;
        previousMeasured = measured;
    }
    // Only the last step reached the marker.
    EXPECT_EQ(form->ProgressBar1->Position(), 188);
    EXPECT_EQ(form->Tone.MarkerTones(), 1);
    EXPECT_DOUBLE_EQ(form->Tone.MarkerFrequency(), tone::Frequency(188, 440));

    form->SetToneOn(false);
    EXPECT_FALSE(form->Tone.Enabled());
    EXPECT_FALSE(form->ToneAction->isChecked());
    EXPECT_EQ(Remembered(), QVariant(false));
}

TEST_F(ToneWindow, WithTheToneOnEveryReadoutAndMarkerStaysAsWithout)
{
    // The same actions on a second window without the tone.
    TForm1Desktop silent(true);
    silent.resize(1100, 800);
    form->SetToneOn(true);
    for (TForm1Desktop* w : {form.get(), &silent}) {
        if (w == &silent) {
            silent.show();
            silent.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&silent));
        }
        w->Trace.clear();
        w->ScrollBar2->SetPosition(44);
        w->RadioButton2->click();
        w->ScrollBar1->SetPosition(600);
        w->Button3->click();
        w->ScrollBar3->SetPosition(60);
    }
    EXPECT_TRUE(form->Tone.Enabled());
    EXPECT_FALSE(silent.Tone.Enabled());
    EXPECT_EQ(form->Trace, silent.Trace);
    EXPECT_EQ(form->Edit2->text(), silent.Edit2->text());
    EXPECT_EQ(form->ProgressBar1->Position(), silent.ProgressBar1->Position());
    EXPECT_EQ(form->PeakLevel, silent.PeakLevel);
    EXPECT_EQ(form->Panel3->geometry(), silent.Panel3->geometry());
}

}  // namespace
