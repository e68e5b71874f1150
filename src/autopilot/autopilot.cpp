#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "characters/ai/ai_world.h"
#include "characters/ai/engage_transition.h"
#include "characters/character.h"
#include "collectibles/booster_buttons.h"
#include "collectibles/collectible.h"
#include "controls/player_controller.h"
#include "controls/camera_config.h"
#include "core/enum_uti.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/control_settings.h"
#include "engine/input/game_controls.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/layers.h"
#include "game/level_manager.h"
#include "weapons/weapon_spawner.h"

namespace autopilot {
namespace {

constexpr float MAX_TURN_PER_FRAME = 10;  // degrees
constexpr float FLEE_DISTANCE = 12;
constexpr float WANDER_RADIUS = 15;
constexpr float WANDER_SECONDS = 8;
constexpr float REPATH_SECONDS = 0.5f;
constexpr float CORNER_REACHED = 0.6f;
constexpr float MELEE_REACH = 2.5f;
constexpr float CLOSE_DANGER = 6;          // nearer than this a gunner runs instead of aiming
constexpr float PICKUP_LOOK_SECONDS = 1;   // how often the pickups lying about are looked up
constexpr float PICKUP_TAKEN = 0.3f;       // a pickup this close is being taken
constexpr float COLLECTIBLE_DETOUR = 14;   // a power-up or a coin this near is worth the walk
constexpr float HUNTER_DETOUR = 8;         // a monster only stoops for what is close
constexpr float FREEZE_WHEN_NEAR = 7;      // an enemy this close: time to freeze everyone
constexpr float SPEED_WHEN_HEARD = 1;      // hearing radii: a monster heard coming

float YawTowards(const engine::Vector3& from, const engine::Vector3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

float DistanceTo(const hh::Character& a, const hh::Character& b) {
  return engine::Distance(a.transform().position(), b.transform().position());
}

bool IsEnemy(const hh::Character& player, const hh::Character& other) {
  return hh::IsLiveTarget(player, other) && hh::ai::AreOnOtherSides(player, other);
}

bool CanSee(const hh::Character& player, const hh::Character& target) {
  static const int blockers = engine::LayerMask::GetMask({"Wall", "Door", "Default"});
  return !hh::IsShotBlocked(player, target, blockers);
}

using Accept = bool (*)(const hh::Character& player, const hh::Character& other);
bool Anyone(const hh::Character&, const hh::Character&) { return true; }

// The nearest enemy within `within` that `accept` takes.
hh::Character* NearestEnemy(hh::Character& player, float within, Accept accept = Anyone) {
  hh::Character* nearest = nullptr;
  float best = within;
  for (const engine::Handle<hh::Character>& slot : hh::ai::LevelCharacters()) {
    hh::Character* other = slot.Get();
    if (!other || !IsEnemy(player, *other)) continue;
    const float distance = DistanceTo(player, *other);
    if (distance < best && accept(player, *other)) {
      best = distance;
      nearest = other;
    }
  }
  return nearest;
}

}  // namespace

void Autopilot::Tick() {
  hh::Character* player = hh::ai::LevelPlayer();
  if (!pressed_.empty()) controls_->ReleaseInjected(std::exchange(pressed_, {}));
  if (!player || !player->IsAlive || !player->CanMove()) {
    LiftHands();
    player_.Reset();
    return;
  }
  // A new match or a rebuilt mover starts from the body's own heading.
  const float bodyYaw = player->transform().eulerAngles().y;
  if (player_.Get() != player || std::abs(engine::DeltaAngle(commandedYaw_, bodyYaw)) > 45) {
    player_ = player;
    commandedYaw_ = bodyYaw;
  }
  Steer(*player, Decide(*player));
  UseBoosters(*player);
}

Autopilot::Intent Autopilot::Decide(hh::Character& player) {
  return hh::EnumUti::IsHuman(player.role) ? Survive(player) : Hunt(player);
}

Autopilot::Intent Autopilot::Hunt(hh::Character& player) {
  Intent intent;
  hh::Character* prey = NearestEnemy(player, std::numeric_limits<float>::max());
  const bool preyClose = prey && DistanceTo(player, *prey) < MELEE_REACH * 2;
  if (const hh::Collectible* treat = preyClose ? nullptr : NearestCollectible(player, HUNTER_DETOUR)) {
    intent.goal = treat->transform().position();
    intent.hasGoal = true;
    return intent;
  }
  if (!prey) {
    intent.goal = WanderGoal(player);
    intent.hasGoal = true;
    return intent;
  }
  intent.goal = prey->transform().position();
  intent.hasGoal = true;
  if (DistanceTo(player, *prey) < MELEE_REACH * 2) intent.aimAt = prey;
  intent.attack = DistanceTo(player, *prey) < MELEE_REACH;
  return intent;
}

Autopilot::Intent Autopilot::Survive(hh::Character& player) {
  Intent intent;
  hh::ai::GunReading gun;
  const bool loaded = hh::ai::ReadEquippedGun(player, gun) && gun.bullets > 0;
  if (loaded) {
    hh::Character* target = NearestEnemy(player, gun.range, CanSee);
    if (target && DistanceTo(player, *target) > CLOSE_DANGER) {
      intent.aimAt = target;
      intent.attack = true;
      return intent;
    }
  }
  if (hh::Character* threat = NearestEnemy(player, player.HearingRadius())) {
    if (FleeFrom(player, *threat, intent)) return intent;
  }
  if (loaded) {
    if (hh::Character* prey = NearestEnemy(player, std::numeric_limits<float>::max())) {
      intent.goal = prey->transform().position();
      intent.hasGoal = true;
      return intent;
    }
  }
  if (const hh::Collectible* pickup = NearestCollectible(player, COLLECTIBLE_DETOUR)) {
    intent.goal = pickup->transform().position();
    intent.hasGoal = true;
    return intent;
  }
  if (const WeaponPickerView* pickup = NearestPickup(player)) {
    intent.goal = pickup->position;
    intent.hasGoal = true;
    return intent;
  }
  intent.goal = WanderGoal(player);
  intent.hasGoal = true;
  return intent;
}

bool Autopilot::FleeFrom(hh::Character& player, const hh::Character& threat, Intent& intent) {
  const engine::Vector3 away = engine::Normalized(player.transform().position() - threat.transform().position());
  engine::NavMeshHit hit;
  if (!engine::NavMesh::SamplePosition(player.transform().position() + away * FLEE_DISTANCE, hit, FLEE_DISTANCE,
                                       engine::NavMesh::AllAreas)) {
    return false;
  }
  intent.goal = hit.position;
  intent.hasGoal = true;
  return true;
}

const Autopilot::WeaponPickerView* Autopilot::NearestPickup(hh::Character& player) {
  const float now = engine::Time::time();
  if (now - pickupsTime_ > PICKUP_LOOK_SECONDS || now < pickupsTime_) {
    pickupsTime_ = now;
    pickups_.clear();
    pickerScratch_.clear();
    player.gameObject().engine().FindObjectsOfType(pickerScratch_);
    for (const hh::WeaponPicker* picker : pickerScratch_) {
      if (picker->weaponTemplate) pickups_.push_back({picker->transform().position()});
    }
  }
  const WeaponPickerView* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const WeaponPickerView& pickup : pickups_) {
    const float distance = engine::Distance(player.transform().position(), pickup.position);
    if (distance > PICKUP_TAKEN && distance < best) {
      best = distance;
      nearest = &pickup;
    }
  }
  return nearest;
}

const hh::Collectible* Autopilot::NearestCollectible(hh::Character& player, float within) const {
  const hh::LevelManager* level = hh::LevelManager::Instance();
  if (!level) return nullptr;
  const hh::Collectible* nearest = nullptr;
  float best = within;
  for (const auto& handle : level->collectibles) {
    const hh::Collectible* item = handle.Get();
    if (!item || !item->IsAlive()) continue;
    const float distance = engine::Distance(player.transform().position(), item->transform().position());
    if (distance < best) {
      best = distance;
      nearest = item;
    }
  }
  return nearest;
}

// Only free uses: a paid one would put an advert up in the middle of a scripted run.
void Autopilot::UseBoosters(hh::Character& player) {
  const hh::PlayerController* controls = hh::PlayerController::Instance();
  if (!controls || !controls->IsShown()) return;
  auto ready = [&](std::string_view control) {
    const hh::BoosterButton* booster = controls->Booster(control);
    return booster && booster->gameObject().activeInHierarchy() && booster->IsFreeUseLeft();
  };
  const hh::Character* near = NearestEnemy(player, FREEZE_WHEN_NEAR);
  const hh::Character* heard = NearestEnemy(player, player.HearingRadius() * SPEED_WHEN_HEARD);
  hh::ai::GunReading gun;
  const bool lowOnBullets = hh::ai::ReadEquippedGun(player, gun) && gun.bullets * 3 < gun.capacity;
  if (near && ready(engine::control::FREEZE)) return Press(engine::control::FREEZE);
  if (heard && hh::EnumUti::IsHuman(player.role) && ready(engine::control::SPEED)) return Press(engine::control::SPEED);
  if (ready(engine::control::VISION)) return Press(engine::control::VISION);
  if (lowOnBullets && ready(engine::control::BUFF_MAGAZINE)) Press(engine::control::BUFF_MAGAZINE);
}

void Autopilot::Press(std::string_view control) {
  controls_->PressInjected(control);
  pressed_ = std::string(control);
}

engine::Vector3 Autopilot::WanderGoal(hh::Character& player) {
  const float now = engine::Time::time();
  const bool arrived = engine::Distance(player.transform().position(), wanderGoal_) < 1.5f;
  if (now < wanderUntil_ && !arrived) return wanderGoal_;
  const engine::Vector2 offset = engine::Random::insideUnitCircle() * WANDER_RADIUS;
  engine::NavMeshHit hit;
  const engine::Vector3 around = player.transform().position() + engine::Vector3(offset.x, 0, offset.y);
  wanderGoal_ = engine::NavMesh::SamplePosition(around, hit, WANDER_RADIUS, engine::NavMesh::AllAreas)
                    ? hit.position
                    : player.transform().position();
  wanderUntil_ = now + WANDER_SECONDS;
  return wanderGoal_;
}

void Autopilot::Steer(hh::Character& player, const Intent& intent) {
  const engine::Vector3 position = player.transform().position();
  const hh::Character* aim = intent.aimAt.Get();
  const bool walking = intent.hasGoal && !aim;
  const engine::Vector3 facing = aim ? aim->transform().position() : walking ? NextCorner(player, intent.goal) : position;
  if (engine::SqrMagnitude(facing - position) > 0.01f) {
    TurnBy(std::clamp(engine::DeltaAngle(commandedYaw_, YawTowards(position, facing)), -MAX_TURN_PER_FRAME,
                      MAX_TURN_PER_FRAME));
  }
  const float offCourse = std::abs(engine::DeltaAngle(player.transform().eulerAngles().y, commandedYaw_));
  controls_->SetInjectedMove(walking ? engine::Vector2(0, offCourse < 45 ? 1.0f : 0.3f) : engine::Vector2(0));

  if (intent.attack == attackHeld_) return;
  attackHeld_ = intent.attack;
  if (attackHeld_) {
    controls_->PressInjected(engine::control::ATTACK);
  } else {
    controls_->ReleaseInjected(engine::control::ATTACK);
  }
}

engine::Vector3 Autopilot::NextCorner(hh::Character& player, const engine::Vector3& goal) {
  const float now = engine::Time::time();
  const engine::Vector3 position = player.transform().position();
  if (now - pathTime_ > REPATH_SECONDS || engine::Distance(goal, pathGoal_) > 2) {
    engine::NavMesh::CalculatePath(position, goal, engine::NavMesh::AllAreas, path_);
    pathGoal_ = goal;
    pathTime_ = now;
  }
  for (const engine::Vector3& corner : path_.corners) {
    engine::Vector3 flat = corner - position;
    flat.y = 0;
    if (engine::SqrMagnitude(flat) > CORNER_REACHED * CORNER_REACHED) return corner;
  }
  return goal;
}

// The mover turns by the look drag times its sensitivity, the drag read in percent of the
// screen's width: so many pixels make so many degrees.
void Autopilot::TurnBy(float degrees) {
  if (degrees == 0) return;
  const float sensitivity = hh::CameraConfig::Active().SensitivityX();
  const float pixels = degrees / sensitivity * static_cast<float>(engine::Input::screenWidth()) / 100.0f;
  controls_->AddInjectedLook({pixels, 0});
  commandedYaw_ = std::fmod(commandedYaw_ + degrees, 360.0f);
}

void Autopilot::LiftHands() {
  controls_->SetInjectedMove(std::nullopt);
  if (attackHeld_) controls_->ReleaseInjected(engine::control::ATTACK);
  attackHeld_ = false;
}

namespace {

class AutopilotDriver final : public engine::Component {
 public:
  void Drive(engine::GameControls& controls) { pilot_.emplace(controls); }
  void Update() override {
    if (pilot_) pilot_->Tick();
  }

 private:
  std::optional<Autopilot> pilot_;
};

}  // namespace

void InstallAutopilot(engine::Engine& engine) {
  engine::InputSystem* input = engine.GetSystem<engine::InputSystem>();
  if (!input) return;
  engine::GameObject& holder = engine.CreateGameObject("Autopilot");
  engine.DontDestroyOnLoad(holder);
  holder.AddComponent<AutopilotDriver>().Drive(input->controls());
}

}  // namespace autopilot
