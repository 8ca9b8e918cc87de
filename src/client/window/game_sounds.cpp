/*
 * Plays and empties the clip queues of the shown entities, then compares whether music is wanted
 * with musicStarted_, so that the music is started or stopped only on a change and not every
 * frame.
 */
#include "client/window/game_sounds.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "world/entity.h"

namespace dm {

void GameSounds::Update(const std::vector<Entity*>& shown, bool localPlayer) {
    for (Entity* entity : shown) {
        for (const std::string& clip : entity->clipsToPlay) {
            audio_.Play(clip);
            ++played_;
        }
        entity->clipsToPlay.clear();
    }
    const bool wanted = localPlayer && musicOn;
    if (wanted && !musicStarted_) {
        log::Info("Starting music");
        // Paused music is resumed instead of being started anew.
        if (audio_.MusicPaused())
            audio_.ResumeMusic();
        else
            audio_.PlayMusic(clips::kMusic);
        musicStarted_ = true;
    } else if (!wanted && musicStarted_) {
        log::Info("Stopping music");
        audio_.StopMusic();
        musicStarted_ = false;
    }
}

}  // namespace dm
