#pragma once
// GameSounds: what the client hears. Every frame the clips the entities it shows queued (cast sounds,
// the death groan, the level-up arpeggio; see Entity::clipsToPlay) are played once and the queues
// emptied, and the music starts once there is a local player and stops when there is none. Without an
// audio device all of it is silent and nothing fails.
#include <vector>

namespace dm {

class Audio;
class Entity;

class GameSounds {
public:
    explicit GameSounds(Audio& audio) : audio_(audio) {}

    // `shown`: the entities this client shows this frame; `localPlayer`: whether one exists.
    void Update(const std::vector<Entity*>& shown, bool localPlayer);
    // Clips played since the start (also counted when silent), for tests and logs.
    int ClipsPlayed() const { return played_; }

    bool musicOn = true;  // the settings' music toggle

private:
    Audio& audio_;
    int played_ = 0;
    bool musicStarted_ = false;
};

}  // namespace dm
