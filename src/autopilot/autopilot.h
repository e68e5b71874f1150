#pragma once
// Plays the player's character through the same controls a person uses: it moves the stick,
// drags the look and presses buttons, and never touches the character directly. Playing to win,
// as a human it runs from monsters it hears (or hides under its stealth box, when it carries
// one), does what the side quest asks, picks up weapons and shoots what it sees; as a monster it
// hunts, and does the quest while no prey is at hand. Wandering, it only walks about.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/autopilot_style.h"
#include "autopilot/quest_objectives.h"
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
  // Plays to win unless `style` is Wander (an idle player has no autopilot at all).
  explicit Autopilot(engine::GameControls& controls, Style style = Style::Play)
      : controls_(&controls), wanders_(style == Style::Wander) {}

  // One decision, made before the frame that reads the controls. Outside a match, or while
  // the player cannot act, the hands are lifted.
  void Tick();

 private:
  struct Intent {
    engine::Vector3 goal{0};
    bool hasGoal = false;
    std::optional<engine::Vector3> aimAt;  // the point to face
    bool tilt = false;                     // look up or down at it too
    bool attack = false;
  };

  struct WeaponPickerView {
    engine::Vector3 position{0};
  };

  Intent Decide(hh::Character& player);
  Intent Hunt(hh::Character& player);
  Intent Survive(hh::Character& player);
  Intent Wander(hh::Character& player);
  // Walks to the quest's nearest objective, or aims at it and strikes once in reach; false when
  // the quest asks for nothing.
  bool PursueQuest(hh::Character& player, Intent& intent);
  bool FleeFrom(hh::Character& player, const hh::Character& threat, Intent& intent);
  const WeaponPickerView* NearestPickup(hh::Character& player);
  // The nearest pickup lying within `within` that the player may take, if any.
  const hh::Collectible* NearestCollectible(hh::Character& player, float within) const;
  // Presses a booster whose free use is still there when the moment fits it.
  void UseBoosters(hh::Character& player);
  void Press(std::string_view control);
  engine::Vector3 WanderGoal(hh::Character& player);
  engine::Vector3 RandomPointNear(const engine::Vector3& position);
  // `goal`, or for a while a detour when the walk has stalled.
  engine::Vector3 WayRound(hh::Character& player, const engine::Vector3& goal);
  void Steer(hh::Character& player, const Intent& intent);
  // Looks up or down towards `pitch` degrees (up is positive), as far as one frame's drag goes.
  void PitchTowards(float pitch);
  engine::Vector3 NextCorner(hh::Character& player, const engine::Vector3& goal);
  void TurnBy(float degrees);
  void TiltBy(float degrees);
  void LiftHands();

  engine::GameControls* controls_;
  bool wanders_ = false;
  engine::Handle<hh::Character> player_;
  float commandedYaw_ = 0;
  float commandedPitch_ = 0;
  float restPitch_ = 0;  // the look the match began with, kept while nothing asks for another
  engine::Vector3 wanderGoal_{0};
  float wanderUntil_ = -1;
  engine::Vector3 progressMark_{0};
  float progressTime_ = 0;
  engine::Vector3 detourGoal_{0};
  float detourUntil_ = -1;
  engine::NavMeshPath path_;
  engine::Vector3 pathGoal_{0};
  float pathTime_ = -1;
  bool attackHeld_ = false;
  std::string pressed_;  // the booster pressed last frame, let go now
  std::vector<WeaponPickerView> pickups_;
  std::vector<hh::WeaponPicker*> pickerScratch_;
  float pickupsTime_ = -1;
  QuestObjectives quest_;
};

// Puts an autopilot on the engine's controls, deciding once a frame for the rest of the run.
void InstallAutopilot(engine::Engine& engine);

}  // namespace autopilot
