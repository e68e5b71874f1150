#pragma once
// Plays the player's character through the same controls a person uses: it moves the stick,
// drags the look and presses buttons, and never touches the character directly. As a human it
// runs from monsters it hears, picks up weapons and shoots what it sees; as a monster it hunts.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/nav/nav_types.h"

namespace engine {
class Engine;
class GameControls;
}

namespace hh {
class Character;
class Collectible;
class WeaponPicker;
}

namespace autopilot {

class Autopilot {
 public:
  explicit Autopilot(engine::GameControls& controls) : controls_(&controls) {}

  // One decision, made before the frame that reads the controls. Outside a match, or while
  // the player cannot act, the hands are lifted.
  void Tick();

 private:
  struct Intent {
    engine::Vector3 goal{0};
    bool hasGoal = false;
    engine::Handle<hh::Character> aimAt;
    bool attack = false;
  };

  struct WeaponPickerView {
    engine::Vector3 position{0};
  };

  Intent Decide(hh::Character& player);
  Intent Hunt(hh::Character& player);
  Intent Survive(hh::Character& player);
  bool FleeFrom(hh::Character& player, const hh::Character& threat, Intent& intent);
  const WeaponPickerView* NearestPickup(hh::Character& player);
  // The nearest pickup lying within `within` that the player may take, if any.
  const hh::Collectible* NearestCollectible(hh::Character& player, float within) const;
  // Presses a booster whose free use is still there when the moment fits it.
  void UseBoosters(hh::Character& player);
  void Press(std::string_view control);
  engine::Vector3 WanderGoal(hh::Character& player);
  void Steer(hh::Character& player, const Intent& intent);
  engine::Vector3 NextCorner(hh::Character& player, const engine::Vector3& goal);
  void TurnBy(float degrees);
  void LiftHands();

  engine::GameControls* controls_;
  engine::Handle<hh::Character> player_;
  float commandedYaw_ = 0;
  engine::Vector3 wanderGoal_{0};
  float wanderUntil_ = -1;
  engine::NavMeshPath path_;
  engine::Vector3 pathGoal_{0};
  float pathTime_ = -1;
  bool attackHeld_ = false;
  std::string pressed_;  // the booster pressed last frame, let go now
  std::vector<WeaponPickerView> pickups_;
  std::vector<hh::WeaponPicker*> pickerScratch_;
  float pickupsTime_ = -1;
};

// Puts an autopilot on the engine's controls, deciding once a frame for the rest of the run.
void InstallAutopilot(engine::Engine& engine);

}  // namespace autopilot
