#pragma once
// The game's own sounds, made from tones and noise with envelopes when the program starts: no sound
// files are shipped. Each function returns mono samples in [-1, 1] at the given rate; the same rate
// always gives the same samples.
#include <cstdint>
#include <string>
#include <vector>

namespace dm {

struct Waveform {
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1 to 1
    double Seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};

// Names of the clips the Audio layer makes at start.
namespace clips {
inline constexpr const char* kCast = "cast";        // a rising shimmer, a spell being cast
inline constexpr const char* kHit = "hit";          // a short thud with a crack of noise
inline constexpr const char* kDeath = "death";      // a long falling groan
inline constexpr const char* kLevelUp = "levelup";  // a bright rising arpeggio
inline constexpr const char* kMusic = "music";      // a calm phrase that loops without a seam
}  // namespace clips

Waveform SynthesizeCast(int sampleRate);
Waveform SynthesizeHit(int sampleRate);
Waveform SynthesizeDeath(int sampleRate);
Waveform SynthesizeLevelUp(int sampleRate);
// Eight beats at 96 beats per minute; every note has died away before the end, so it loops cleanly.
Waveform SynthesizeMusicPhrase(int sampleRate);

// Interleaved signed 16-bit samples with the mono signal copied to every channel.
std::vector<int16_t> ToPcm16(const Waveform& wave, int channels);
// A complete RIFF/WAVE file of 16-bit PCM, which the mixer streams music from.
std::vector<uint8_t> EncodeWav(const Waveform& wave, int channels);

}  // namespace dm
