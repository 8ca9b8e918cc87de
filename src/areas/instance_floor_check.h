#pragma once
// The content check of dungeon floors: copies of a dungeon lie every (depth + visibility range) along z
// from the placed template, so the walkable surface under a placed dungeon must be repeated along z with
// exactly that step, and often enough for the highest instance key. A shorter step lays the copies'
// floors over each other; any other step leaves copies without a floor.
namespace dm {

void RegisterInstanceFloorCheck();

}  // namespace dm
