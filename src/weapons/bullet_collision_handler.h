#pragma once
// A projectile: a fireball, a bolt or a thrown object. It explodes once, when it touches scenery
// or a character (or when a monster's shot reaches its target point), and hurts every character
// and breaks every breakable object within its blast. A Vora is immune to blasts; a blast that
// hurts the player carries the player's reduced damage on to every later victim.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Collider;
class GameObject;
class Template;
}  // namespace engine

namespace hh {

class Character;

class BulletCollisionHandler : public engine::Component {
 public:
  static constexpr size_t BLAST_CAPACITY = 8;
  static constexpr float PLAYER_DAMAGE_FACTOR = 0.3f;
  static constexpr float ARC_HEIGHT = 4;

  bool isExploded = false;
  engine::Handle<engine::GameObject> emitter;
  float Damage = 0;
  float DamageRange = 6;
  const engine::Template* hitFX = nullptr;
  std::vector<engine::Handle<Character>> hitCharacters;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Explode();

  // Flies in an arc to `target` over `duration`, turning to `endRotation` on the way.
  void ThrowTo(const engine::Vector3& target, float duration, const engine::Quaternion& endRotation);

 private:
  void Break(engine::GameObject& object);
  void Hurt(Character& victim);
  void DestroySelf();

  std::array<engine::Collider*, BLAST_CAPACITY> hitColliders_{};
  bool flying_ = false;
  float elapsed_ = 0, duration_ = 0;
  engine::Vector3 start_{0}, target_{0};
  engine::Quaternion startRotation_ = engine::IdentityRotation(), endRotation_ = engine::IdentityRotation();
};

}  // namespace hh
