#pragma once
// What a character sees: a close-range sphere plus a fan of rays from its field-of-view object
// (the eye; local +z ahead, +x to the right). Walls on the holder's block mask stop the rays, and
// whatever a ray hits first hides what stands behind it. The range test is the cheap one used on
// the attack frame: distance and angle only, no walls, no invisibility.

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "weapons/weapon_data.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace hh {

class Character;

class FieldOfView {
 public:
  static constexpr float CLOSE_RANGE = 2;
  static constexpr size_t CLOSE_RANGE_CAPACITY = 16;  // colliders past this are not classified in a pass

  FieldOfView(Character& character, engine::GameObject& meshFilter);

  const FOVWeaponData* Parameter() const { return parameter_; }
  void SetParameter(const FOVWeaponData* parameter) { parameter_ = parameter; }
  float FovAngle() const { return parameter_ ? parameter_->FOVAngle : 0; }
  int RayCount() const { return parameter_ ? parameter_->RayCount : 0; }
  float ViewDistance() const;

  // The angle of ray `k` of `count` across a fan of `fov` degrees: 90 is straight ahead, larger
  // turns left; ray 0 is the left edge.
  static float RayAngle(int k, int count, float fov);

  // One detection pass.
  void DrawFieldOfView();
  // The fan has no drawn geometry here (any visible cone is content under the eye), so clearing
  // it only forgets the last pass.
  void DeleteFieldOfView();
  bool IsInRange(const engine::Vector3& position, float size) const;
  bool IsInRangeIgnoreDistance(const engine::Vector3& position, float size) const;

  const std::vector<engine::Handle<Character>>& Characters() const { return characters_; }
  const std::vector<engine::Handle<engine::GameObject>>& BreakableObjectsInView() const { return breakables_; }

 private:
  void Classify(engine::GameObject& object);
  void TryTarget(Character& target);
  engine::Transform* Eye() const;

  engine::Handle<Character> character_;
  engine::Handle<engine::GameObject> meshFilter_;
  const FOVWeaponData* parameter_ = nullptr;
  std::array<engine::Collider*, CLOSE_RANGE_CAPACITY> hitColliders_{};
  std::vector<engine::ObjectId> classified_;
  std::vector<engine::Handle<engine::GameObject>> breakables_;
  std::vector<engine::Handle<Character>> characters_;
};

}  // namespace hh
