/*
 * Once a frame, reads the state of the match, settles on one Intent (where to walk, what to face,
 * whether to strike) and turns it into stick, look and button input. Tick drives this: it lets go
 * of last frame's booster, finds the player, has Decide fill the Intent through Wander, Hunt or
 * Survive, and hands it to Steer. Steer passes a walk through WayRound, which gets it unstuck, and
 * NextCorner, which follows the nav mesh. Boosters come last and are pressed for one tick.
 * Headings are tracked as commanded angles, because the input only takes relative drags; Tick sets
 * them again from the body when the two drift apart.
 */
#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "characters/ai/ai_world.h"
#include "characters/ai/engage_transition.h"
#include "characters/character.h"
#include "collectibles/booster_buttons.h"
#include "collectibles/collectible.h"
#include "collectibles/collector.h"
#include "controls/player_controller.h"
#include "controls/camera_config.h"
#include "controls/perspective_camera.h"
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
#include "engine/physics/physics.h"
#include "game/level_manager.h"
#include "weapons/weapon_spawner.h"

namespace autopilot {
namespace {

// Limits turning and tilting alike; a half turn therefore takes 18 frames.
constexpr float MAX_TURN_PER_FRAME = 10;  // degrees
// Both how far off the escape point is set and how far around it the nav mesh is searched.
constexpr float FLEE_DISTANCE = 12;
constexpr float WANDER_RADIUS = 15;
constexpr float WANDER_SECONDS = 8;
constexpr float REPATH_SECONDS = 0.5f;
constexpr float CORNER_REACHED = 0.6f;
constexpr float MELEE_REACH = 2.5f;
constexpr float LONG_SHOT = 12;           // farther off, a gunner walks nearer before it shoots
constexpr float CLOSE_DANGER = 6;          // nearer than this a gunner runs instead of aiming
constexpr float PICKUP_LOOK_SECONDS = 1;   // how often the pickups lying about are looked up
constexpr float PICKUP_TAKEN = 0.3f;       // a pickup this close is being taken
constexpr float COLLECTIBLE_DETOUR = 14;   // a power-up or a coin this near is worth the walk
constexpr float HUNTER_DETOUR = 8;         // a monster only stoops for what is close
constexpr float FREEZE_WHEN_NEAR = 7;      // an enemy this close: time to freeze everyone
constexpr float SPEED_WHEN_HEARD = 1;      // hearing radii: a monster heard coming
constexpr float BREAK_SHOT_DISTANCE = 6;   // a gun breaks a quest's target from this near
constexpr float FACING_TOLERANCE = 5;      // degrees off the target a strike still lands
constexpr float PROGRESS_DISTANCE = 1;     // a walk that gets this far in
constexpr float STUCK_SECONDS = 3;         // this long is getting somewhere
constexpr float DETOUR_SECONDS = 2;
constexpr float WAIT_BESIDE = 3;           // how near an objective taken too early is waited beside

// Yaw 0 looks along +z and 90 along +x, hence x before z in atan2: from the origin to (1, 0, 0)
// gives 90.
float YawTowards(const engine::Vector3& from, const engine::Vector3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

float DistanceTo(const hh::Character& a, const hh::Character& b) {
  return engine::Distance(a.transform().position(), b.transform().position());
}

bool IsEnemy(const hh::Character& player, const hh::Character& other) {
  return hh::IsLiveTarget(player, other) && hh::ai::AreOnOtherSides(player, other);
}

// The player's look up (positive) or down, in degrees: where its eye points.
float EyePitch(const hh::Character& player) {
  const hh::PerspectiveCamera* eye = player.perspectiveCamera.Get();
  const engine::Vector3 forward = eye ? eye->GetCameraTransform().forward() : player.transform().forward();
  // Rounding can leave forward.y a hair beyond 1, where asin would give NaN; the clamp prevents
  // that.
  return glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
}

engine::Vector3 EyePosition(const hh::Character& player) {
  const hh::PerspectiveCamera* eye = player.perspectiveCamera.Get();
  return eye ? eye->GetCameraTransform().position() : player.transform().position();
}

// The height is taken from the eye but the distance from the body, on the flat. An eye at height
// 1.6 and a point at height 0.6, 1 away, give -45 degrees.
float PitchTo(const hh::Character& player, const engine::Vector3& point) {
  engine::Vector3 flat = point - player.transform().position();
  flat.y = 0;
  return glm::degrees(std::atan2(point.y - EyePosition(player).y, std::sqrt(engine::SqrMagnitude(flat))));
}

// Measures where the body and eye really point, not the commanded angles, so a strike waits until
// the turn has actually happened.
bool IsFacing(const hh::Character& player, const engine::Vector3& point) {
  const float yawOff = engine::DeltaAngle(player.transform().eulerAngles().y, YawTowards(player.transform().position(), point));
  return std::abs(yawOff) < FACING_TOLERANCE && std::abs(EyePitch(player) - PitchTo(player, point)) < FACING_TOLERANCE;
}

// What the player's eye meets first on the way to `point` (null for nothing), as its gun's ray
// would: walls, furniture, breakables and characters all stop it.
const engine::GameObject* FirstInTheWay(const hh::Character& player, const engine::Vector3& point) {
  const engine::Vector3 from = EyePosition(player);
  engine::RaycastHit hit;
  // The ray ends at the point, so whatever stands behind it does not count.
  if (!engine::Physics::Raycast(from, engine::Normalized(point - from), hit, engine::Distance(from, point),
                                player.fovBlockLayer)) {
    return nullptr;
  }
  return hit.gameObject();
}

// Nothing but the target itself stands between the player's eye and `point`.
bool InClearView(const hh::Character& player, const engine::Vector3& point) {
  const engine::GameObject* first = FirstInTheWay(player, point);
  // Goes by layer, not by object: an empty ray or a first hit on the breakable layer counts as
  // clear.
  return !first || first->layer() == engine::Layers::BreakableObject;
}

bool CarriesStealthBox(hh::Character& player) {
  return player.collector && player.collector->GetResource(hh::CollectibleType::Stealth) > 0;
}

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
  engine::Vector3 flat = a - b;
  flat.y = 0;
  return std::sqrt(engine::SqrMagnitude(flat));
}

// The level ray of the player's gun would meet `target` first: no wall, and nobody else
// (a friend standing in front of it) in between.
bool InLineOfFire(const hh::Character& player, const hh::Character& target) {
  // Lifting the aim to eye height keeps the ray level. It runs one unit past the target's centre
  // line, so that it does not end right on it.
  engine::Vector3 body = target.transform().position();
  body.y = EyePosition(player).y;
  const engine::GameObject* first = FirstInTheWay(player, body + engine::Normalized(body - EyePosition(player)));
  // The collider hit may sit on a child of the character, hence the search up through the parents.
  // Unlike in InClearView, a ray that meets nothing is a failure here.
  return first && first->GetComponentInParent<hh::Character>() == &target;
}

using Accept = bool (*)(const hh::Character& player, const hh::Character& other);
bool Anyone(const hh::Character&, const hh::Character&) { return true; }
// A monster held where it stands (frozen) is no reason to run.
bool CanMove(const hh::Character&, const hh::Character& other) { return other.CanMove(); }

// The nearest enemy within `within` that `accept` takes.
hh::Character* NearestEnemy(hh::Character& player, float within, Accept accept = Anyone) {
  // best starts at the limit and the comparison is strict, so an enemy exactly `within` away is
  // not taken. An enemy that accept turns down leaves best alone and so does not hide a farther
  // one that would do.
  hh::Character* nearest = nullptr;
  float best = within;
  for (const engine::Handle<hh::Character>& slot : hh::ai::LevelCharacters()) {
    hh::Character* other = slot.Get();
    if (!other || !IsEnemy(player, *other)) continue;
    const float distance = DistanceTo(player, *other);
    // Distance is tested first, so a costly accept such as the raycast of InLineOfFire runs only
    // for enemies nearer than the best so far.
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
  // Done before the early return below, so a booster is let go even if the player died or was
  // frozen since the press. The exchange empties pressed_, which keeps it from being released
  // twice.
  if (!pressed_.empty()) controls_->ReleaseInjected(std::exchange(pressed_, {}));
  if (!player || !player->IsAlive || !player->CanMove()) {
    LiftHands();
    // Forgetting the player makes the next active tick take its heading and pitch afresh.
    player_.Reset();
    return;
  }
  // A new match or a rebuilt mover starts from the body's own heading.
  const float bodyYaw = player->transform().eulerAngles().y;
  // commandedYaw_ is a sum of the drags sent, so it goes wrong when something else turns the body.
  // With 90 commanded and the body at 30, the gap of 60 makes the body's heading the new start; a
  // smaller lag is left for the mover to catch up.
  if (player_.Get() != player || std::abs(engine::DeltaAngle(commandedYaw_, bodyYaw)) > 45) {
    player_ = player;
    commandedYaw_ = bodyYaw;
    commandedPitch_ = restPitch_ = EyePitch(*player);
  }
  Steer(*player, Decide(*player));
  if (!wanders_) UseBoosters(*player);
}

// The role is read anew each tick, so a player whose role changes switches behaviour on the next
// one.
Autopilot::Intent Autopilot::Decide(hh::Character& player) {
  if (wanders_) return Wander(player);
  return hh::EnumUti::IsHuman(player.role) ? Survive(player) : Hunt(player);
}

Autopilot::Intent Autopilot::Wander(hh::Character& player) {
  Intent intent;
  intent.goal = WanderGoal(player);
  intent.hasGoal = true;
  return intent;
}

Autopilot::Intent Autopilot::Hunt(hh::Character& player) {
  Intent intent;
  // Has no limit of distance or sight: the nearest living enemy in the level counts as prey, even
  // behind walls.
  hh::Character* prey = NearestEnemy(player, std::numeric_limits<float>::max());
  // Prey nearer than 5, twice the melee reach, puts both collectibles and the quest aside.
  const bool preyClose = prey && DistanceTo(player, *prey) < MELEE_REACH * 2;
  if (const hh::Collectible* treat = preyClose ? nullptr : NearestCollectible(player, HUNTER_DETOUR)) {
    intent.goal = treat->transform().position();
    intent.hasGoal = true;
    return intent;
  }
  if (!preyClose && PursueQuest(player, intent)) return intent;
  if (!prey) {
    intent.goal = WanderGoal(player);
    intent.hasGoal = true;
    return intent;
  }
  intent.goal = prey->transform().position();
  intent.hasGoal = true;
  if (preyClose) intent.aimAt = prey->transform().position();
  intent.attack = DistanceTo(player, *prey) < MELEE_REACH;
  return intent;
}

// Tries its choices by urgency and returns with the first that applies: shoot, hide or flee, do
// the quest, walk towards an enemy with a loaded gun, fetch a collectible, fetch a weapon, wander.
// Moving a block changes what the player gives up for what.
Autopilot::Intent Autopilot::Survive(hh::Character& player) {
  Intent intent;
  hh::ai::GunReading gun;
  const bool loaded = hh::ai::ReadEquippedGun(player, gun) && gun.bullets > 0;
  if (loaded) {
    hh::Character* target = NearestEnemy(player, std::min(gun.range, LONG_SHOT), InLineOfFire);
    // An enemy in the line of fire between 6 and 12 away is shot at from a standstill, if the gun
    // carries that far. At 6 or nearer the shot is dropped and the code falls through to the
    // threat check.
    if (target && DistanceTo(player, *target) > CLOSE_DANGER) {
      intent.aimAt = target->transform().position();
      intent.attack = true;
      return intent;
    }
  }
  if (hh::Character* threat = NearestEnemy(player, player.HearingRadius(), CanMove)) {
    // Standing still pulls the box down over the head: nothing sees or hears what is under it.
    if (CarriesStealthBox(player)) return intent;
    // Fleeing fails when there is no walkable ground to run to; the player then carries on with
    // the choices below.
    if (FleeFrom(player, *threat, intent)) return intent;
  }
  if (PursueQuest(player, intent)) return intent;
  // Comes before the pickups, so with bullets in the gun and an enemy alive the player walks
  // towards that enemy instead of collecting things.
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

// True means the intent is filled and the caller should use it as it is; false leaves it
// untouched.
bool Autopilot::PursueQuest(hh::Character& player, Intent& intent) {
  const QuestObjective* objective = quest_.Nearest(player.transform().position());
  if (!objective) return false;
  const float distance = FlatDistance(player.transform().position(), objective->position);
  intent.goal = objective->position;
  // An objective that is too early and needs no breaking is waited for: within 3 of it the goal is
  // switched off and the player stands; farther away it still walks up.
  intent.hasGoal = !(objective->early && !objective->breakIt && distance < WAIT_BESIDE);
  if (!objective->breakIt) return true;
  hh::ai::GunReading gun;
  const bool loaded = hh::ai::ReadEquippedGun(player, gun) && gun.bullets > 0;
  // A loaded gun with range 10 gives a reach of 6, one with range 4 a reach of 4; without bullets
  // it is the melee reach of 2.5.
  const float reach = loaded ? std::min(gun.range, BREAK_SHOT_DISTANCE) : MELEE_REACH;
  // Too far off or blocked, the goal set above stays in force and the player keeps walking.
  if (distance > reach || !InClearView(player, objective->position)) return true;
  // Setting aimAt makes Steer stop and turn. The attack waits until yaw and pitch are both within
  // 5 degrees, so the first frames may only turn; a target that is too early is aimed at but not
  // struck.
  intent.aimAt = objective->position;
  intent.tilt = true;
  intent.attack = !objective->early && IsFacing(player, objective->position);
  return true;
}

// Picks the point 12 units straight away from the threat and snaps it to the nav mesh: with the
// player at the origin and the threat at (3, 0, 0), the search is around (-12, 0, 0).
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
  // The search through the engine's objects is repeated only after more than a second. A clock
  // that has gone backwards also forces a new look, or the old list would be kept until time
  // caught up.
  if (now - pickupsTime_ > PICKUP_LOOK_SECONDS || now < pickupsTime_) {
    pickupsTime_ = now;
    pickups_.clear();
    pickerScratch_.clear();
    player.gameObject().engine().FindObjectsOfType(pickerScratch_);
    for (const hh::WeaponPicker* picker : pickerScratch_) {
      // Only positions are kept, so a picker that disappears before the next look leaves no
      // dangling pointer in use.
      if (picker->weaponTemplate) pickups_.push_back({picker->transform().position()});
    }
  }
  const WeaponPickerView* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const WeaponPickerView& pickup : pickups_) {
    const float distance = engine::Distance(player.transform().position(), pickup.position);
    // A pickup underfoot may stay in the list until the next look; skipping it stops the player
    // from standing on the spot for it.
    if (distance > PICKUP_TAKEN && distance < best) {
      best = distance;
      // Points into pickups_, so the result holds only until the next refresh of the list.
      nearest = &pickup;
    }
  }
  return nearest;
}

// Reads the level's own list on each call, so it needs no cache like NearestPickup. Dead handles
// and items no longer alive are passed over, and without a level the answer is null.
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
  // A button that is missing, hidden or out of free uses is not ready.
  auto ready = [&](std::string_view control) {
    const hh::BoosterButton* booster = controls->Booster(control);
    return booster && booster->gameObject().activeInHierarchy() && booster->IsFreeUseLeft();
  };
  const hh::Character* near = NearestEnemy(player, FREEZE_WHEN_NEAR);
  const hh::Character* heard = NearestEnemy(player, player.HearingRadius() * SPEED_WHEN_HEARD);
  hh::ai::GunReading gun;
  // Fewer than a third of the bullets left: with a capacity of 30, 9 is low and 10 is not.
  const bool lowOnBullets = hh::ai::ReadEquippedGun(player, gun) && gun.bullets * 3 < gun.capacity;
  // The first booster that fits ends the call, because pressed_ remembers just one name to
  // release. The order is therefore the priority; vision waits for no special moment and goes as
  // soon as it is ready.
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
  // Keeps the goal until the player is within 1.5 of it or 8 seconds have passed. If
  // RandomPointNear could only give the player's own position, that counts as arrived and the next
  // call tries again.
  if (now < wanderUntil_ && !arrived) return wanderGoal_;
  wanderGoal_ = RandomPointNear(player.transform().position());
  wanderUntil_ = now + WANDER_SECONDS;
  return wanderGoal_;
}

engine::Vector3 Autopilot::RandomPointNear(const engine::Vector3& position) {
  // The circle's y becomes the world's z, so the offset lies flat on the ground.
  const engine::Vector2 offset = engine::Random::insideUnitCircle() * WANDER_RADIUS;
  engine::NavMeshHit hit;
  const engine::Vector3 around = position + engine::Vector3(offset.x, 0, offset.y);
  // With no walkable ground in range, the starting position itself is the answer, so callers need
  // no failure case.
  return engine::NavMesh::SamplePosition(around, hit, WANDER_RADIUS, engine::NavMesh::AllAreas) ? hit.position : position;
}

// A walk that has not got anywhere for a while is blocked by something the map does not know
// (a character standing in a doorway): a few seconds towards somewhere else, then on again.
engine::Vector3 Autopilot::WayRound(hh::Character& player, const engine::Vector3& goal) {
  const float now = engine::Time::time();
  const engine::Vector3 position = player.transform().position();
  // A detour under way wins over whatever goal is passed in, until its time is up.
  if (now < detourUntil_) return detourGoal_;
  // Getting more than 1 away from the mark counts as progress and sets a new mark. A progressTime_
  // ahead of the clock does the same.
  if (engine::Distance(position, progressMark_) > PROGRESS_DISTANCE || now < progressTime_) {
    progressMark_ = position;
    progressTime_ = now;
    return goal;
  }
  if (now - progressTime_ < STUCK_SECONDS) return goal;
  detourGoal_ = RandomPointNear(position);
  detourUntil_ = now + DETOUR_SECONDS;
  // Puts the start of the next count at the end of the detour. Stalled since second 10, a walk
  // turns aside at 13 and heads for its goal again at 15; if it is still near the old mark, the
  // next detour comes at 18 at the earliest.
  progressTime_ = detourUntil_;
  return detourGoal_;
}

void Autopilot::Steer(hh::Character& player, const Intent& intent) {
  const engine::Vector3 position = player.transform().position();
  // An aim point outranks a goal: with both set, the player stands and turns.
  const bool walking = intent.hasGoal && !intent.aimAt;
  if (!walking) progressTime_ = engine::Time::time();  // standing on purpose is no lack of progress
  const engine::Vector3 facing =
      intent.aimAt ? *intent.aimAt : walking ? NextCorner(player, WayRound(player, intent.goal)) : position;
  // On top of the point there is no meaningful direction, so nothing turns. An intent with neither
  // aim nor goal faces its own position and lands here too.
  if (engine::SqrMagnitude(facing - position) > 0.01f) {
    TurnBy(std::clamp(engine::DeltaAngle(commandedYaw_, YawTowards(position, facing)), -MAX_TURN_PER_FRAME,
                      MAX_TURN_PER_FRAME));
  }
  // tilt must only be set together with aimAt, which is dereferenced here without a test.
  PitchTowards(intent.tilt ? PitchTo(player, *intent.aimAt) : restPitch_);
  const float offCourse = std::abs(engine::DeltaAngle(player.transform().eulerAngles().y, commandedYaw_));
  // While the body is 45 degrees or more off the commanded heading it walks at 0.3 of full stick,
  // so it does not stray far before it has come round.
  controls_->SetInjectedMove(walking ? engine::Vector2(0, offCourse < 45 ? 1.0f : 0.3f) : engine::Vector2(0));

  // The button is touched only when the wish changes, so an attack that lasts is one long press.
  // Anything added below this return would run only on those frames.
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
  // Plans again after half a second, or at once when the goal has moved more than 2, as it does
  // when a detour starts.
  if (now - pathTime_ > REPATH_SECONDS || engine::Distance(goal, pathGoal_) > 2) {
    engine::NavMesh::CalculatePath(position, goal, engine::NavMesh::AllAreas, path_);
    pathGoal_ = goal;
    pathTime_ = now;
  }
  // Takes the first corner more than 0.6 away on the flat, which skips the path's start under the
  // player's feet. With no such corner it heads straight for the goal.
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
  // With sensitivity 2 and a screen 1000 pixels wide, 10 degrees come to 10 / 2 * 1000 / 100 = 50
  // pixels.
  const float pixels = degrees / sensitivity * static_cast<float>(engine::Input::screenWidth()) / 100.0f;
  controls_->AddInjectedLook({pixels, 0});
  // fmod keeps the sum small but lets it be negative; its readers compare it through DeltaAngle,
  // which takes care of the wrap.
  commandedYaw_ = std::fmod(commandedYaw_ + degrees, 360.0f);
}

void Autopilot::PitchTowards(float pitch) {
  const hh::CameraConfig& config = hh::CameraConfig::Active();
  // Without the clamp to the camera's limits, commandedPitch_ would count on past the point where
  // the camera stops and no longer match the eye.
  const float wanted = std::clamp(pitch, config.MinimumY(), config.MaximumY());
  TiltBy(std::clamp(wanted - commandedPitch_, -MAX_TURN_PER_FRAME, MAX_TURN_PER_FRAME));
}

// As for turning, but the drag up and down is read in percent of the screen's height.
void Autopilot::TiltBy(float degrees) {
  if (std::abs(degrees) < 0.01f) return;
  const float sensitivity = hh::CameraConfig::Active().SensitivityY();
  // With sensitivity 2 and a height of 800, 5 degrees make 20 pixels. The sum below needs no
  // wrapping, since PitchTowards keeps it within the camera's limits.
  const float pixels = degrees / sensitivity * static_cast<float>(engine::Input::screenHeight()) / 100.0f;
  controls_->AddInjectedLook({0, pixels});
  commandedPitch_ += degrees;
}

// Leaves boosters out, because Tick has already released them when it calls this.
void Autopilot::LiftHands() {
  controls_->SetInjectedMove(std::nullopt);
  if (attackHeld_) controls_->ReleaseInjected(engine::control::ATTACK);
  attackHeld_ = false;
}

namespace {

// Ties the pilot to the engine's frame. The pilot sits in an optional because the component is
// created before it is given its controls; until Drive is called, Update does nothing.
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
  // Keeps the holder through scene loads, so one installation lasts over several matches. The
  // pilot holds a plain pointer to the controls, which must therefore outlive it.
  engine.DontDestroyOnLoad(holder);
  holder.AddComponent<AutopilotDriver>().Drive(input->controls());
}

}  // namespace autopilot
