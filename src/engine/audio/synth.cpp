/*
 * Computes short mono sounds sample by sample and packs them as 16-bit PCM or as a WAV image in
 * memory. Each generator starts from a silent buffer, writes or mixes tones and noise into it
 * under a fading curve, and normalises last, so layers can be summed without regard to their total
 * level. Pitches that glide are built by accumulating phase, while fixed notes take it directly
 * from the time.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace dm {

namespace {

constexpr double kTau = 6.283185307179586;

// Attack to full level, decay to `sustain`, hold, then release to silence at the end of `length`.
struct Envelope {
    double attack = 0.01, decay = 0.05, sustain = 0.7, release = 0.1;

    // With the defaults, t = 0.035 is halfway through the decay and gives 0.85. A zero attack or
    // decay is never divided by, since its branch cannot be entered.
    double At(double t, double length) const {
        if (t < 0 || t >= length) return 0;
        double level;
        if (t < attack) {
            level = t / attack;
        } else if (t < attack + decay) {
            level = 1 - (1 - sustain) * (t - attack) / decay;
        } else {
            level = sustain;
        }
        const double untilEnd = length - t;
        // Multiplies whatever level was reached, so a note too short for its attack and decay
        // still ends in silence. With sustain 0.6 and release 0.15, 0.075 s before the end gives
        // 0.3.
        if (untilEnd < release) level *= untilEnd / release;
        return level;
    }
};

double Triangle(double phase) {
    // Keeps just the fraction of the cycle: 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    const double p = phase - std::floor(phase);
    return 4 * std::abs(p - 0.5) - 1;
}

// Twelve notes double the frequency: 69 is 440 Hz, 81 is 880 Hz and 45 is 110 Hz.
double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Waveform Silence(int rate, double seconds) {
    Waveform w;
    w.sampleRate = rate;
    w.samples.assign(size_t(std::max(0.0, seconds) * rate), 0.0f);
    return w;
}

// Scales the loudest sample to `peak`.
void Normalize(Waveform& w, float peak = 0.8f) {
    float loudest = 0;
    for (float s : w.samples) loudest = std::max(loudest, std::abs(s));
    // An empty or silent buffer has no peak to scale from; dividing would spoil it.
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& s : w.samples) s *= gain;
}

// Adds a note: a tone with a few harmonics under an envelope, starting at `start` seconds.
void AddNote(Waveform& w, double start, double length, double hz, double gain, const Envelope& env,
             double brightness = 0.3) {
    const int rate = w.sampleRate;
    const size_t first = size_t(start * rate);
    const size_t count = size_t(length * rate);
    // The part of a note that runs past the buffer is dropped; the buffer never grows.
    for (size_t i = 0; i < count && first + i < w.samples.size(); ++i) {
        const double t = double(i) / rate;
        const double phase = hz * t;
        const double tone =
            std::sin(kTau * phase) + brightness * Triangle(2 * phase) + brightness * 0.5 * std::sin(kTau * 3 * phase);
        // Adds to what is there, so overlapping notes mix.
        w.samples[first + i] += float(gain * env.At(t, length) * tone);
    }
}

}  // namespace

Waveform SynthesizeCast(int rate) {
    constexpr double kLength = 0.45;
    Waveform w = Silence(rate, kLength);
    const Envelope env{0.03, 0.1, 0.6, 0.15};
    double phase = 0, shimmer = 0;
    for (size_t i = 0; i < w.samples.size(); ++i) {
        const double t = double(i) / rate;
        const double sweep = t / kLength;
        const double hz = 320 + 900 * sweep * sweep;  // rises faster towards the end
        const double vibrato = 1 + 0.02 * std::sin(kTau * 9 * t);
        // The pitch changes with each sample, so the phase is summed in small steps. Computing it
        // as hz * t would reapply the new pitch to all the time already passed and bend the sweep.
        phase += hz * vibrato / rate;
        shimmer += 2.01 * hz / rate;  // slightly off the octave: a beating sparkle
        const double s = std::sin(kTau * phase) + 0.35 * std::sin(kTau * shimmer);
        w.samples[i] = float(env.At(t, kLength) * s);
    }
    Normalize(w);
    return w;
}

Waveform SynthesizeHit(int rate) {
    constexpr double kLength = 0.16;
    Waveform w = Silence(rate, kLength);
    // A constant seed starts the noise from the same state on each call.
    Random noise(0x417);
    double phase = 0, lowpass = 0;
    for (size_t i = 0; i < w.samples.size(); ++i) {
        const double t = double(i) / rate;
        // Ramps over the first 2 ms and the last 10 ms keep the clip from starting or ending with
        // a click.
        const double fade = std::min(1.0, t / 0.002) * std::min(1.0, (kLength - t) / 0.01);
        const double hz = 150 - 70 * t / kLength;  // the thud sags a little
        phase += hz / rate;
        const double thud = std::sin(kTau * phase) * std::exp(-t * 30);
        // A one-pole low-pass: each sample moves 35 % of the way to the new noise value, which
        // dulls the hiss. The step is per sample, so the tone of the noise shifts with the rate.
        lowpass += 0.35 * (noise.Range(-1.0f, 1.0f) - lowpass);
        const double crack = lowpass * std::exp(-t * 60);
        w.samples[i] = float(fade * (thud + 0.8 * crack));
    }
    Normalize(w, 0.9f);
    return w;
}

Waveform SynthesizeDeath(int rate) {
    constexpr double kLength = 1.1;
    Waveform w = Silence(rate, kLength);
    const Envelope env{0.02, 0.3, 0.55, 0.4};
    Random noise(0xDEAD);
    double phase = 0, lowpass = 0;
    for (size_t i = 0; i < w.samples.size(); ++i) {
        const double t = double(i) / rate;
        const double hz = 70 + 330 * std::exp(-t * 2.5);  // falls from 400 Hz towards 70 Hz
        phase += hz / rate;
        // The smaller step of 5 % leaves a much darker rumble than in the hit.
        lowpass += 0.05 * (noise.Range(-1.0f, 1.0f) - lowpass);
        const double groan = 0.7 * Triangle(phase) + 0.3 * std::sin(kTau * 0.5 * phase);
        w.samples[i] = float(env.At(t, kLength) * (groan + 0.6 * lowpass));
    }
    Normalize(w);
    return w;
}

Waveform SynthesizeLevelUp(int rate) {
    constexpr int kNotes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    constexpr double kStep = 0.09, kLast = 0.45;
    Waveform w = Silence(rate, kStep * 3 + kLast);
    const Envelope env{0.005, 0.05, 0.6, 0.06};
    for (int n = 0; n < 4; ++n) {
        // The first three notes last 0.144 s but start 0.09 s apart, so each rings into the next.
        // The last starts at 0.27 s and fills the buffer to 0.72 s.
        const double length = n == 3 ? kLast : kStep * 1.6;
        AddNote(w, kStep * n, std::min(length, w.Seconds() - kStep * n), MidiToHz(kNotes[n]), 1.0, env, 0.4);
    }
    Normalize(w);
    return w;
}

Waveform SynthesizeMusicPhrase(int rate) {
    constexpr double kBeat = 60.0 / 96;
    // A beat is 0.625 s, so the phrase lasts 5 s. Bass and melody both end at 4.9375 s, and the
    // loop therefore restarts from silence.
    Waveform w = Silence(rate, kBeat * 8);
    // A minor pentatonic melody over a slow bass: A, F, C, G.
    constexpr int kBass[] = {45, 41, 48, 43};
    constexpr int kMelody[] = {69, 72, 74, 76, 74, 72, 67, 69};
    const Envelope bassEnv{0.02, 0.3, 0.6, 0.3};
    const Envelope leadEnv{0.01, 0.12, 0.45, 0.2};
    for (int bar = 0; bar < 4; ++bar)
        AddNote(w, bar * 2 * kBeat, 2 * kBeat * 0.95, MidiToHz(kBass[bar]), 0.6, bassEnv, 0.15);
    for (int beat = 0; beat < 8; ++beat)
        AddNote(w, beat * kBeat, kBeat * 0.9, MidiToHz(kMelody[beat]), 0.35, leadEnv, 0.5);
    Normalize(w, 0.6f);
    return w;
}

std::vector<int16_t> ToPcm16(const Waveform& wave, int channels) {
    channels = std::max(1, channels);
    std::vector<int16_t> pcm;
    pcm.reserve(wave.samples.size() * size_t(channels));
    for (float s : wave.samples) {
        // Clamping comes first, as a louder sample would overflow 16 bits. The scale is symmetric:
        // -1 becomes -32767.
        const auto v = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        // Repeats the sample for each channel, giving interleaved frames with the same sound on
        // all of them.
        for (int c = 0; c < channels; ++c) pcm.push_back(v);
    }
    return pcm;
}

std::vector<uint8_t> EncodeWav(const Waveform& wave, int channels) {
    // The header needs the same channel count that ToPcm16 uses for the samples, so the minimum of
    // 1 is applied here too.
    channels = std::max(1, channels);
    const std::vector<int16_t> pcm = ToPcm16(wave, channels);
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto text = [&](const char* tag) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
    };
    // Shifting out the low byte first gives little-endian output on any host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 44 of header less 8 is 36, plus the
    // samples.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(uint16_t(channels));
    u32(uint32_t(wave.sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 176400. The next field is the size of one frame,
    // 4 bytes in stereo.
    u32(uint32_t(wave.sampleRate) * uint32_t(channels) * 2);
    u16(uint16_t(channels * 2));
    u16(16);
    text("data");
    u32(dataBytes);
    for (int16_t s : pcm) u16(uint16_t(s));
    return out;
}

}  // namespace dm
