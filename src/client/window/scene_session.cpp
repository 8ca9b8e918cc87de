/*
 * Runs one scene's world in this process, stepped by its caller. The constructor loads the scene,
 * AddLocalPlayer can then put a character into it, and Step drives both. Failures from either end
 * up in error_; once it holds text, Step does nothing and Finished() is true.
 */
#include "client/window/scene_session.h"

#include "content/object_template.h"
#include "content/scene_definition.h"
#include "world/game_world.h"
#include "world/player/player.h"
#include "world/scene_loader.h"

namespace dm {

SceneSession::SceneSession(const std::string& sceneName, uint64_t seed)
    : random_(seed), objects_(clock_, random_), world_(std::make_unique<GameWorld>(objects_, GameWorld::Roles{true, true})) {
    const auto* scenes = SceneDefinition::dict();
    scene_ = scenes ? scenes->FindByName(sceneName) : nullptr;
    if (!scene_) {
        error_ = "no scene named " + sceneName;
        return;
    }
    error_ = LoadScene(*world_, *scene_);
}

SceneSession::~SceneSession() {
    // The objects go while world_ still exists; by member order alone they would outlive it.
    objects_.Clear();
    world_.reset();
}

Player* SceneSession::AddLocalPlayer(const std::string& className, const std::string& characterName) {
    const auto* templates = ObjectTemplate::dict();
    const ObjectTemplate* made = templates ? templates->FindByName(className) : nullptr;
    if (!made || !scene_) {
        error_ = "no character class named " + className;
        return nullptr;
    }
    const std::vector<Vector3> starts = scene_->StartPositionsFor(className);
    auto* player = dynamic_cast<Player*>(world_->Instantiate(*made, starts.empty() ? Vector3() : starts.front()));
    if (!player) {
        error_ = "the template " + className + " made no player";
        return nullptr;
    }
    player->SetName(characterName);
    // References that lead to no skill are passed over.
    for (const auto& ref : player->skillTemplates)
        if (const ScriptableSkill* skill = ref.Get()) player->skills.Add(Skill(*skill, world_->Now()));
    // A new character enters whole.
    player->SetHealth(player->healthMax());
    player->SetMana(player->manaMax());
    localPlayer_ = player->id();
    return player;
}

Player* SceneSession::localPlayer() {
    // Looked up by id each time, so a player that has since been removed gives null instead of a
    // stale pointer.
    return localPlayer_ == kNoObject ? nullptr : objects_.FindAs<Player>(localPlayer_);
}

void SceneSession::Step(double dt) {
    if (!error_.empty()) return;
    // The clock moves first, so the objects' frame sees the new time.
    clock_.Advance(dt);
    objects_.Frame();
}

}  // namespace dm
