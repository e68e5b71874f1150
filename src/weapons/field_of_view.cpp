/*
 * Finds what a character sees and answers range questions for its weapon. A detection pass empties
 * the lists, gathers colliders close to the eye, then casts a fan of rays; both sources go through
 * Classify, which sorts each object once into characters or breakables. The lists stay as they are
 * until the next pass or clearing. The range tests use only the eye, the holder and the parameter,
 * so they need no pass before them.
 */
#include "weapons/field_of_view.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "controls/perspective_camera.h"
#include "core/enum_uti.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "weapons/weapon_hits.h"

namespace hh {

namespace {
// The angle of `direction` in the eye's local frame, atan2(z, x) in [0, 360).
float LocalAngle(const engine::Transform& eye, const engine::Vector3& direction) {
  // Straight ahead (0, 0, 1) gives 90, right gives 0 and left 180. Straight behind comes out as
  // -90 and is wrapped to 270. Height is ignored.
  const engine::Vector3 local = eye.InverseTransformDirection(direction);
  float degrees = std::atan2(local.z, local.x) * engine::kRad2Deg;
  if (degrees < 0) degrees += 360;
  return degrees;
}
}  // namespace

FieldOfView::FieldOfView(Character& character, engine::GameObject& meshFilter)
    : character_(character), meshFilter_(meshFilter) {}

engine::Transform* FieldOfView::Eye() const {
  engine::GameObject* eye = meshFilter_.Get();
  return eye ? &eye->transform() : nullptr;
}

float FieldOfView::ViewDistance() const {
  const Character* holder = character_.Get();
  if (!parameter_ || !holder) return 0;
  // This equals FOVRange * ScaleRatio: a range of 5 at scale 1.2 gives 6. A player's camera at
  // local height 5 then adds 3, for 9.
  float distance = parameter_->FOVRange + parameter_->FOVRange * (holder->ScaleRatio - 1);
  // A player whose camera sits higher sees farther.
  if (holder->isPlayer) {
    if (PerspectiveCamera* camera = holder->perspectiveCamera.Get()) distance += 0.6f * camera->transform().localPosition().y;
  }
  return distance;
}

float FieldOfView::RayAngle(int k, int count, float fov) {
  // A single ray would divide by zero below, so it takes the left edge. With 7 rays over 60
  // degrees the step is 10, and the angles run from 120 down to 60.
  if (count <= 1) return 90 + fov / 2;
  return 90 + fov / 2 - static_cast<float>(k) * fov / static_cast<float>(count - 1);
}

void FieldOfView::DeleteFieldOfView() {
  classified_.clear();
  breakables_.clear();
  characters_.clear();
  // A pass classifies at most the close-range colliders and one object per ray: room for that
  // is made once, so later passes never grow the lists.
  const size_t most = CLOSE_RANGE_CAPACITY + static_cast<size_t>(std::max(RayCount(), 0));
  // With 24 rays this is room for 16 + 24 = 40 entries. Clearing a vector keeps its capacity, so
  // repeating the call costs no allocation.
  classified_.reserve(most);
  breakables_.reserve(most);
  characters_.reserve(most);
}

void FieldOfView::DrawFieldOfView() {
  DeleteFieldOfView();
  Character* holder = character_.Get();
  engine::Transform* eye = Eye();
  if (!holder || !eye || !parameter_) return;
  const engine::Vector3 origin = eye->position();
  const int mask = holder->fovBlockLayer;
  // The sphere has no angle or wall test, so a target within CLOSE_RANGE is noticed even behind
  // the holder. The mask serves the rays as well, so only objects on its layers can be found.
  const int near = engine::Physics::OverlapSphereNonAlloc(origin, CLOSE_RANGE, hitColliders_, mask,
                                                          engine::QueryTriggerInteraction::Ignore);
  for (int i = 0; i < near; ++i) Classify(hitColliders_[static_cast<size_t>(i)]->gameObject());
  const float fov = FovAngle();
  const int rays = RayCount();
  const float distance = ViewDistance();
  const engine::Quaternion rotation = eye->rotation();
  for (int k = 0; k < rays; ++k) {
    const float angle = RayAngle(k, rays, fov) * engine::kDeg2Rad;
    const engine::Vector3 direction = rotation * engine::Vector3(std::cos(angle), 0, std::sin(angle));
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, direction, hit, distance, mask, engine::QueryTriggerInteraction::Ignore)) {
      Classify(*hit.gameObject());
    }
  }
}

void FieldOfView::Classify(engine::GameObject& object) {
  const engine::ObjectId id = object.GetInstanceId();
  // A wide object is often hit by several neighbouring rays, and only its first hit counts.
  if (std::find(classified_.begin(), classified_.end(), id) != classified_.end()) return;
  classified_.push_back(id);
  engine::GameObject& root = object.transform().root().gameObject();
  if (root.CompareTag("Player")) {
    if (Character* target = root.GetComponent<Character>()) TryTarget(*target);
  } else if (object.CompareTag("Breakable")) {
    breakables_.emplace_back(object);
  }
}

void FieldOfView::TryTarget(Character& target) {
  Character* holder = character_.Get();
  if (!holder || !weapon_hits::IsLiveTarget(*holder, target)) return;
  // Equal answers mean both are human or neither is, and a holder does not target its own side.
  if (EnumUti::IsHuman(holder->role) == EnumUti::IsHuman(target.role)) return;
  characters_.emplace_back(target);
}

bool FieldOfView::IsInRange(const engine::Vector3& position, float size) const {
  const Character* holder = character_.Get();
  engine::Transform* eye = Eye();
  if (!holder || !eye) return false;
  engine::Vector3 origin = eye->position();
  origin.y = position.y;
  const float reach = engine::Distance(position, origin) - size;
  if (reach > ViewDistance()) return false;
  // Within the holder's own size the angle no longer matters, so a target pressed against its back
  // is still in range.
  if (reach <= holder->Size()) return true;
  return IsInRangeIgnoreDistance(position, size);
}

bool FieldOfView::IsInRangeIgnoreDistance(const engine::Vector3& position, float size) const {
  engine::Transform* eye = Eye();
  if (!eye) return false;
  const engine::Vector3 origin = eye->position();
  const engine::Vector3 right = eye->right();
  const float half = FovAngle() / 2;
  // The target's two flanks are tested, so a partial overlap counts. With a 60 degree fan, a
  // target of size 0.5 centred at 55 degrees and 4 units away has its left flank at about 61,
  // inside the edge at 60.
  const float leftAngle = LocalAngle(*eye, position - right * size - origin);
  const float rightAngle = LocalAngle(*eye, position + right * size - origin);
  return !(leftAngle < 90 - half || rightAngle > 90 + half);
}

}  // namespace hh
