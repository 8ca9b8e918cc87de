/*
 * Checks the synthesized sound clips and the two converters that turn a wave into 16-bit PCM and
 * into WAV bytes. All five clips pass through the same parameterized tests for length, loudness,
 * quiet edges and repeatability; the character tests then compare parts of one wave with each
 * other rather than with a stored recording. Peak, Energy and CrossingRate measure half-open
 * sample ranges, while U32 and U16 read header fields back from the encoded bytes.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace dm {
namespace {

constexpr int kRate = 22050;

float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

double Energy(const std::vector<float>& s, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += double(s[i]) * s[i];
    return e;
}

// Sign changes per second in [from, to): a rough measure of pitch.
double CrossingRate(const Waveform& w, size_t from, size_t to) {
    int crossings = 0;
    // Starting at from + 1 keeps the pair i - 1, i inside the range. Zero counts as positive. A
    // plain tone changes sign twice per cycle, so 440 Hz reads as about 880: fit for comparing,
    // not a frequency.
    for (size_t i = from + 1; i < to; ++i)
        if ((w.samples[i - 1] < 0) != (w.samples[i] < 0)) ++crossings;
    return crossings / (double(to - from) / w.sampleRate);
}

struct ClipCase {
    const char* name;
    std::function<Waveform(int)> make;
    double minSeconds, maxSeconds;
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, IsAudibleWithinLimitsAndStartsAndEndsWithoutAClick) {
    const Waveform w = GetParam().make(kRate);
    EXPECT_EQ(w.sampleRate, kRate);
    ASSERT_FALSE(w.samples.empty());
    EXPECT_GE(w.Seconds(), GetParam().minSeconds);
    EXPECT_LE(w.Seconds(), GetParam().maxSeconds);
    const size_t n = w.samples.size();
    const float peak = Peak(w.samples, 0, n);
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 1.0f);
    // The root mean square: one full-scale sample among 4410 silent ones (0.2 s) would pass the
    // peak check but gives only 0.015 here.
    EXPECT_GT(std::sqrt(Energy(w.samples, 0, n) / n), 0.05);  // not a lone spike in silence
    EXPECT_LT(std::abs(w.samples.front()), 0.05f);
    EXPECT_LT(Peak(w.samples, n - kRate / 500, n), 0.05f);  // the last 2 ms
}

TEST_P(ClipTest, TheSameRateGivesTheSameSamples) {
    // Two separate calls must agree exactly, so any noise in a clip has to start from the same
    // state each time.
    EXPECT_EQ(GetParam().make(kRate).samples, GetParam().make(kRate).samples);
}

TEST_P(ClipTest, AnotherRateGivesTheSameDuration) {
    const Waveform a = GetParam().make(kRate), b = GetParam().make(2 * kRate);
    EXPECT_NEAR(a.Seconds(), b.Seconds(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipTest,
                         ::testing::Values(ClipCase{"cast", SynthesizeCast, 0.2, 1.0},
                                           ClipCase{"hit", SynthesizeHit, 0.05, 0.3},
                                           ClipCase{"death", SynthesizeDeath, 0.6, 2.0},
                                           ClipCase{"levelup", SynthesizeLevelUp, 0.4, 1.5},
                                           ClipCase{"music", SynthesizeMusicPhrase, 3.0, 10.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SynthCharacterTest, TheCastRisesAndTheDeathFalls) {
    const Waveform cast = SynthesizeCast(kRate);
    const size_t c = cast.samples.size();
    EXPECT_GT(CrossingRate(cast, 2 * c / 3, c), 1.5 * CrossingRate(cast, 0, c / 3));
    const Waveform death = SynthesizeDeath(kRate);
    const size_t d = death.samples.size();
    // Compared on the tone alone: the noise under it crosses zero at every pitch.
    EXPECT_LT(CrossingRate(death, d / 2, 3 * d / 4), CrossingRate(death, 0, d / 6));
}

TEST(SynthCharacterTest, TheHitIsLoudestAtOnce) {
    const Waveform hit = SynthesizeHit(kRate);
    const size_t n = hit.samples.size();
    EXPECT_GT(Energy(hit.samples, 0, n / 4), 0.6 * Energy(hit.samples, 0, n));
}

TEST(SynthCharacterTest, TheLevelUpClimbsThroughItsNotes) {
    const Waveform up = SynthesizeLevelUp(kRate);
    // One note lasts 0.09 s, or 1984 samples. Only the middle half of each is measured, away from
    // the changes between notes: note 1 covers samples 2480 to 3472.
    const size_t step = size_t(0.09 * kRate);
    double previous = 0;
    for (int note = 0; note < 4; ++note) {
        const size_t from = note * step + step / 4;
        const double rate = CrossingRate(up, from, from + step / 2);
        EXPECT_GT(rate, previous) << "note " << note;
        previous = rate;
    }
}

TEST(SynthCharacterTest, TheMusicPhraseIsAWholeNumberOfBeatsAndLoopsWithoutAJump) {
    const Waveform m = SynthesizeMusicPhrase(kRate);
    // At 96 beats a minute a beat lasts 0.625 s, so 5 s would be 8 beats and 6 s a failing 9.6.
    const double beats = m.Seconds() / (60.0 / 96);
    EXPECT_NEAR(beats, std::round(beats), 1e-3);
    EXPECT_LT(std::abs(m.samples.back() - m.samples.front()), 0.02f);
}

TEST(PcmTest, SamplesAreScaledClampedAndCopiedToEveryChannel) {
    Waveform w;
    // The scale is 32767 on both sides, so -1 gives -32767, and 0.5 gives 16383.5, which rounds to
    // 16384. Each sample appears twice in a row, once per channel.
    w.samples = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};
    const auto pcm = ToPcm16(w, 2);
    const std::vector<int16_t> expected = {0,     0,     32767, 32767, -32767, -32767,
                                           16384, 16384, 32767, 32767, -32767, -32767};
    EXPECT_EQ(pcm, expected);
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Little-endian. Each byte is widened before its shift, as a high byte of 128 or more would
    // overflow a signed int.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

TEST(WavTest, TheHeaderDescribesSixteenBitPcmOfTheWave) {
    Waveform w;
    w.sampleRate = 8000;
    w.samples = {0.25f, -0.25f, 0.0f};
    const auto wav = EncodeWav(w, 2);
    // A 44-byte header, then 3 frames of 2 channels at 2 bytes: 56 in all. Fatal, because the
    // reads below index into these bytes.
    ASSERT_EQ(wav.size(), 44u + 3 * 2 * 2);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U16(wav, 20), 1);      // PCM
    EXPECT_EQ(U16(wav, 22), 2);      // channels
    EXPECT_EQ(U32(wav, 24), 8000u);  // rate
    EXPECT_EQ(U32(wav, 28), 8000u * 4);
    EXPECT_EQ(U16(wav, 32), 4);   // bytes per frame
    EXPECT_EQ(U16(wav, 34), 16);  // bits
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(U32(wav, 40), 12u);
    // 0.25 * 32767 is 8191.75, rounded to 8192. The next frame starts 4 bytes later, at 48.
    EXPECT_EQ(int16_t(U16(wav, 44)), 8192);
    EXPECT_EQ(int16_t(U16(wav, 48)), -8192);
}

}  // namespace
}  // namespace dm
