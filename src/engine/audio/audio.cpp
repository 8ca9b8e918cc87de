/*
 * Opens the mixer if it can, synthesises the clips at the resulting rate, and plays them by name.
 * The constructor fixes the order: device, clips, volumes. `open_` decides whether calls reach the
 * mixer; it is set only there, so an Audio that starts silent stays silent. The clip map owns the
 * sample memory that the mixer plays from, which dictates the order of the teardown.
 */
#include "engine/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"

#if DROSSMOOR_HAVE_SDL_MIXER
#include <SDL_mixer.h>
#endif

namespace dm {

namespace {

// Counts each living Audio, silent ones included; the constructor that finds it at zero may open
// the mixer.
std::atomic<int> liveAudio{0};

#if DROSSMOOR_HAVE_SDL_MIXER
int MixerVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
#endif

}  // namespace

Audio::Audio(AudioOptions options) : frequency_(options.frequency), channels_(options.channels) {
#if DROSSMOOR_HAVE_SDL_MIXER
    if (liveAudio++ > 0) {
        log::Warning("audio: a second Audio stays silent; the mixer is already in use");
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info("audio: no audio ({}), playing silently", SDL_GetError());
    } else {
        // Set before the device is tried, so the destructor also balances SDL_InitSubSystem when
        // Mix_OpenAudio fails.
        sdlAudio_ = true;
        if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, options.channels, options.bufferSamples) != 0) {
            log::Info("audio: no audio device ({}), playing silently", Mix_GetError());
        } else {
            open_ = true;
            Uint16 format = 0;
            // The device may differ from the request. The clips must be made with these values,
            // because raw chunks are played without conversion.
            Mix_QuerySpec(&frequency_, &format, &channels_);
            Mix_AllocateChannels(options.mixChannels);
        }
    }
#else
    ++liveAudio;
    log::Info("audio: built without SDL2_mixer, playing silently");
#endif
    Synthesize();
    ApplyVolumes();
}

Audio::~Audio() {
#if DROSSMOOR_HAVE_SDL_MIXER
    if (open_) {
        // Playback stops before the chunks and music are freed, and those go before the mixer
        // closes. The sample buffers live longer still: `clips_` is destroyed after this body.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : clips_) {
            if (clip.chunk) Mix_FreeChunk(clip.chunk);
            if (clip.music) Mix_FreeMusic(clip.music);
        }
        Mix_CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
#endif
    --liveAudio;
}

void Audio::Synthesize() {
    // The generators divide by the rate, so a zero or negative requested frequency must not reach
    // them.
    const int rate = frequency_ > 0 ? frequency_ : 44100;
    clips_[clips::kCast].wave = SynthesizeCast(rate);
    clips_[clips::kHit].wave = SynthesizeHit(rate);
    clips_[clips::kDeath].wave = SynthesizeDeath(rate);
    clips_[clips::kLevelUp].wave = SynthesizeLevelUp(rate);
    clips_[clips::kMusic].wave = SynthesizeMusicPhrase(rate);
#if DROSSMOOR_HAVE_SDL_MIXER
    // The waveforms above exist even without a device, so Clip and ClipNames still answer.
    if (!open_) return;
    for (auto& [name, clip] : clips_) {
        clip.pcm = ToPcm16(clip.wave, channels_);
        // The mixer keeps a pointer to `pcm` and makes no copy, so the vector must not be resized
        // or replaced while the chunk exists. The length is in bytes, two per sample. The music
        // clip gets a chunk too, so Play can sound it once.
        clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pcm.data()), Uint32(clip.pcm.size() * 2));
        if (!clip.chunk) log::Warning("audio: clip {} not loaded: {}", name, Mix_GetError());
    }
    // Music streams from a WAV file kept in memory.
    Loaded& music = clips_[clips::kMusic];
    music.wav = EncodeWav(music.wave, channels_);
    // The final 1 lets the mixer close the stream object; the bytes themselves stay in
    // `music.wav`.
    music.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(music.wav.data(), int(music.wav.size())), 1);
    if (!music.music) log::Warning("audio: music {} not loaded: {}", clips::kMusic, Mix_GetError());
#endif
}

bool Audio::Play(std::string_view clip) {
#if DROSSMOOR_HAVE_SDL_MIXER
    auto it = clips_.find(clip);
    if (!open_ || it == clips_.end() || !it->second.chunk) return false;
    // Channel -1 picks a free one and 0 means no repeats. The result is the channel number, or -1
    // on failure, so channel 0 counts as success.
    return Mix_PlayChannel(-1, it->second.chunk, 0) >= 0;
#else
    (void)clip;
    return false;
#endif
}

bool Audio::PlayMusic(std::string_view clip) {
#if DROSSMOOR_HAVE_SDL_MIXER
    auto it = clips_.find(clip);
    if (!open_ || it == clips_.end() || !it->second.music) return false;
    // Here -1 repeats without end. An unknown clip has already returned above, leaving the current
    // music alone.
    if (Mix_PlayMusic(it->second.music, -1) != 0) {
        log::Warning("audio: music {} does not play: {}", clip, Mix_GetError());
        return false;
    }
    currentMusic_ = it->second.music;
    ApplyVolumes();
    return true;
#else
    (void)clip;
    return false;
#endif
}

void Audio::StopMusic() {
#if DROSSMOOR_HAVE_SDL_MIXER
    if (open_) Mix_HaltMusic();
#endif
    currentMusic_ = nullptr;
}

void Audio::PauseMusic() {
#if DROSSMOOR_HAVE_SDL_MIXER
    if (open_) Mix_PauseMusic();
#endif
}

void Audio::ResumeMusic() {
#if DROSSMOOR_HAVE_SDL_MIXER
    if (open_) Mix_ResumeMusic();
#endif
}

bool Audio::MusicPlaying() const {
#if DROSSMOOR_HAVE_SDL_MIXER
    return open_ && currentMusic_ && Mix_PlayingMusic() != 0;
#else
    return false;
#endif
}

bool Audio::MusicPaused() const {
#if DROSSMOOR_HAVE_SDL_MIXER
    // The mixer can still report a pause after the music was halted, so MusicPlaying is asked
    // first.
    return MusicPlaying() && Mix_PausedMusic() != 0;
#else
    return false;
#endif
}

void Audio::SetMasterVolume(float v) {
    // NaN would pass through clamp unchanged, so a value that is not finite keeps the old volume.
    master_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : master_;
    ApplyVolumes();
}

void Audio::SetMusicVolume(float v) {
    music_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : music_;
    ApplyVolumes();
}

void Audio::SetEffectsVolume(float v) {
    effects_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : effects_;
    ApplyVolumes();
}

void Audio::ApplyVolumes() {
#if DROSSMOOR_HAVE_SDL_MIXER
    if (!open_) return;
    // Channel -1 sets all allocated channels, so this has to follow Mix_AllocateChannels. Master
    // 0.5 and effects 0.5 give 0.25, which is 32 of the mixer's 128.
    Mix_Volume(-1, MixerVolume(master_ * effects_));
    Mix_VolumeMusic(MixerVolume(master_ * music_));
#endif
}

std::vector<std::string> Audio::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

// The pointer stays valid as long as the Audio: map nodes do not move, and no method removes a
// clip.
const Waveform* Audio::Clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second.wave;
}

}  // namespace dm
