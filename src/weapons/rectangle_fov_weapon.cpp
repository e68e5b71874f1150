/*
 * Casts eight rays over a strip ahead of the holder, sorts what each hits first into characters
 * and breakables, and hurts the Kira among them when the attack animation reaches its attack
 * frame. An update may begin a swing and then refreshes the results; the attack frame reads
 * whatever the latest refresh left. The strip's size comes from the role's record, which Init
 * looks up, and without that record an update does nothing. The range test for computer holders
 * works from the strip's size alone and casts no rays.
 */
#include "weapons/rectangle_fov_weapon.h"

#include <cmath>
#include <string>

#include "characters/character.h"
#include "controls/input_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "game/level_manager.h"
#include "weapons/intersection.h"

namespace hh {

namespace {
// The layer a holder's targets stand on besides its own: the human side's for the Kira,
// the unnamed target layer for everyone else.
int ExtraTargetLayer(const Character& holder) { return holder.role == Role::Kira ? 13 : 2; }
}  // namespace

void RectangleFOVWeapon::Start() {
  Weapon::Start();
  if (character) Init();
}

void RectangleFOVWeapon::Renew() {
  CleanUp();
  Init();
}

bool RectangleFOVWeapon::Init() {
  CleanUp();
  Character* holder = character.Get();
  if (!holder) return false;
  dataRole = WeaponDataLibrary::FindRectangleFOVData(holder->role);
  if (!dataRole) {
    engine::Log::Problem(std::string(RoleName(holder->role)) + " should have a RectangleFOVData. Wrong data is applied?");
    return false;
  }
  return true;
}

// Both sides change by how far ScaleRatio is from 1, weighted per axis by attackRectRangeScale. A
// 1 by 4 strip with weights of 1 and a ScaleRatio of 1.5 becomes 1.5 by 6, and the player's gets 2
// more in length, so 8.
engine::Vector2 RectangleFOVWeapon::Size() const {
  const Character* holder = character.Get();
  if (!holder || !dataRole) return {0, 0};
  const engine::Vector2 s = dataRole->size;
  const engine::Vector2 k = dataRole->attackRectRangeScale;
  const float grow = holder->ScaleRatio - 1;
  return {s.x + s.x * k.x * grow, s.y + s.y * k.y * grow + (holder->isPlayer ? 2.0f : 0.0f)};
}

bool RectangleFOVWeapon::CanAttack() {
  Character* holder = character.Get();
  return holder && !holder->isAttacking;
}

// The first test accepts a body close to the view origin in any direction, even behind it: with
// width 1 and size 0.5, a distance of 0.9 passes because 0.4 is below 0.5. Otherwise the body's
// circle must cross the strip in view space, where height is ignored.
bool RectangleFOVWeapon::IsInRange(const engine::Vector3& position, float size) {
  const engine::Transform* view = ViewTransform();
  if (!view) return false;
  const engine::Vector2 s = Size();
  if (engine::Distance(view->position(), position) - size < s.x / 2) return true;
  const engine::Vector3 local = view->InverseTransformPoint(position);
  return Intersection::IsRectangleIntersectWithCircle({-s.x / 2, s.y, s.x / 2, 0}, {local.x, local.z, size});
}

bool RectangleFOVWeapon::ShouldAIAttack() {
  return AnyHuntedInRange([](const Character&, const Character& other) { return other.role == Role::Kira; });
}

void RectangleFOVWeapon::OnUpdate() {
  Character* holder = character.Get();
  // Returning here skips Draw as well, so results keep what the last pass saw.
  if (!holder || !dataRole || holder->CanNotAttack()) return;
  // Only the player holds the fire control; a computer holder's strip looks but never swings.
  if (holder->isPlayer && InputManager::GetFireInput()) BeginAttack(false);
  Draw();
}

void RectangleFOVWeapon::RayPoints(int k, engine::Vector2 size, engine::Vector3& from, engine::Vector3& to) {
  const float w = size.x;
  const float l = size.y;
  if (k == 0) {
    from = {-w / 2, 0, 0};
    to = {-w / 2, 0, l};
    return;
  }
  // With width 2 and length l, ray 1 goes from x -0.71 to (-1, l) at 180 degrees, and ray 7 from x
  // 1 to (0.90, l + 0.43) at about 25.7 degrees.
  const float theta = (180 - static_cast<float>(k - 1) * FAN_STEP) * engine::kDeg2Rad;
  from = {-w / 2 + static_cast<float>(k) * w / FAN_RAYS, 0, 0};
  to = {w / 2 * std::cos(theta), 0, l + w / 2 * std::sin(theta)};
}

void RectangleFOVWeapon::Draw() {
  results.Clear();
  Character* holder = character.Get();
  const engine::Transform* view = ViewTransform();
  if (!holder || !view) return;
  const engine::Vector2 size = Size();
  for (int k = 0; k <= FAN_RAYS; ++k) {
    engine::Vector3 from, to;
    RayPoints(k, size, from, to);
    const engine::Vector3 start = view->TransformPoint(from);
    const engine::Vector3 end = view->TransformPoint(to);
    const engine::Vector3 along = end - start;
    engine::RaycastHit hit;
    // The ray is as long as the gap between its two points, so nothing past the strip's end is
    // hit, and a body standing behind another is hidden from that ray.
    if (engine::Physics::Raycast(start, along, hit, engine::Magnitude(along), holder->fovBlockLayer,
                                 engine::QueryTriggerInteraction::Ignore)) {
      Classify(*hit.gameObject(), hit.point);
    }
  }
}

void RectangleFOVWeapon::Classify(engine::GameObject& object, const engine::Vector3& point) {
  if (!results.MarkClassified(object)) return;
  Character* holder = character.Get();
  const int rootLayer = object.transform().root().gameObject().layer();
  if (rootLayer == holder->gameObject().layer() || rootLayer == ExtraTargetLayer(*holder)) {
    Character* target = weapon_hits::RootCharacter(object);
    if (!target || !weapon_hits::IsLiveTarget(*holder, *target)) return;
    const bool roleMatches = holder->role == Role::Kira ? target->role != Role::Kira : target->role == Role::Kira;
    if (roleMatches) results.Characters.emplace_back(target);
  } else if (object.CompareTag("Breakable")) {
    results.AddBreakable(object, point);
  }
}

void RectangleFOVWeapon::OnAttackFrame() {
  Weapon::OnAttackFrame();
  Character* holder = character.Get();
  if (!holder || results.Empty()) return;
  for (size_t i = 0; i < results.Characters.size(); ++i) {
    Character* victim = results.Characters[i].Get();
    // The results date from an earlier pass, so each victim is resolved and checked again before
    // it is hurt.
    if (!victim || victim->role != Role::Kira || !victim->CanDie) continue;
    weapon_hits::Damage(*victim, KIRA_DAMAGE, holder->gameObject());
    weapon_hits::EmitCombat(*holder, *victim);
  }
}

}  // namespace hh
