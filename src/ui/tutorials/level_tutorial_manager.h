#pragma once
// The level manager of a tutorial level: the player always plays the level's tutorial role (a
// Kira with the first weapon, or whatever the level names) and starts the match in first person
// looking straight ahead, so the hints on screen line up with what the player sees.

#include "core/types.h"
#include "game/level_manager.h"

namespace hh {

class LevelTutorialManager : public LevelManager {
 public:
  Role tutorialPlayerRole = Role::Kira;

  void Start() override;
  bool StartLevel() override;
  // Swaps the positions of two transforms (the tutorial's spawn points).
  static void SwapPosition(engine::Transform& a, engine::Transform& b);

 private:
  void ForceRole();
};

}  // namespace hh
