#pragma once
// The checks of a level's side quests, on its loaded scene and navigation mesh: the level lists
// its quests under one side-quest manager, at least three, with a quest that leaves the ending to
// the level at index 0 and quests that end the match after it (an endless quest anywhere else
// could never be won), and every object a listed quest needs is there and can be walked to from
// the player's start: the safe, enough plants, a computer for the computer quest at index 1 (on
// the first levels it plays the level's own), the object points and coin-box points the quests
// place their objects at. The quest templates, the letter data and where the points stand have
// their own checks. Internal to the level checks.

#include "engine/assets/level_checks.h"
#include "engine/assets/level_file.h"
#include "engine/assets/level_validation.h"

namespace engine {

class Scene;

namespace level_checks {

// How far from a target the mesh is looked for to walk up to it.
constexpr float TARGET_REACH = 2.0f;
// The quest list's length the manager's choice needs (indices 0, 1, 2).
constexpr int MIN_QUESTS = 3;
// The coin boxes the coin-box quest places above display level 7.
constexpr int MOST_COIN_BOXES = 3;
// The plant quest's count when the level does not set it.
constexpr int DEFAULT_PLANT_COUNT = 7;

void CheckQuests(const LevelFile& file, const Scene& scene, const ManagerFields& manager, LevelCheckReport& report);

}  // namespace level_checks

}  // namespace engine
