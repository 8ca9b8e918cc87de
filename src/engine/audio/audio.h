#pragma once
// Sound for the client: effects and looping music through SDL2_mixer, with master, music and effects
// volumes. The clips are made in code when the Audio starts (synth.h). Without an audio device (a server,
// a test with SDL_AUDIODRIVER=dummy or a machine without sound) everything still works and is silent:
// playing reports false, volumes are kept, nothing is logged as an error.
//
// SDL_mixer is one per process: make one Audio and pass it to who plays sounds.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace dm {

struct AudioOptions {
    int frequency = 44100;
    int channels = 2;
    int bufferSamples = 1024;
    int mixChannels = 16;  // effects that can sound at once
};

class Audio {
public:
    explicit Audio(AudioOptions options = {});
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool HasDevice() const { return open_; }
    // The rate and channels the device was opened with (the requested ones when there is none).
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }

    // Plays a clip once on a free channel. False when silent, when the clip is unknown or all channels are busy.
    bool Play(std::string_view clip);
    // Plays a clip as music, looping until stopped; replaces the music that played before.
    bool PlayMusic(std::string_view clip);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    bool MusicPlaying() const;  // started and not stopped, paused or not
    bool MusicPaused() const;

    // Volumes in [0, 1]; values outside are clamped. Effects sound at master x effects, music at
    // master x music.
    void SetMasterVolume(float v);
    void SetMusicVolume(float v);
    void SetEffectsVolume(float v);
    float MasterVolume() const { return master_; }
    float MusicVolume() const { return music_; }
    float EffectsVolume() const { return effects_; }

    std::vector<std::string> ClipNames() const;
    // The synthesised clip, or null for an unknown name.
    const Waveform* Clip(std::string_view name) const;

private:
    struct Loaded {
        Waveform wave;
        std::vector<int16_t> pcm;  // what the chunk plays from; must outlive it
        std::vector<uint8_t> wav;  // what the music streams from; must outlive it
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };

    void Synthesize();
    void ApplyVolumes();

    bool open_ = false;
    bool sdlAudio_ = false;
    int frequency_, channels_;
    float master_ = 1, music_ = 1, effects_ = 1;
    std::map<std::string, Loaded, std::less<>> clips_;
    Mix_Music* currentMusic_ = nullptr;
};

}  // namespace dm
