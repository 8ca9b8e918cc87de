#pragma once
// The sound a skill makes when its cast finishes, on the clients that see the caster.
namespace dm {

class Entity;
class ScriptableSkill;

// Plays the skill's castSound once on the caster's audio source, when the skill has a sound and the
// caster has a source (players queue their clips for the audio layer; other entities are silent).
void PlayCastSound(const ScriptableSkill& skill, Entity& caster);

}  // namespace dm
