#pragma once
// The box a stealth pickup hands out: carried over the character's head, pulled down over it
// while the character stands still (a hidden character cannot be killed or heard, see the
// stealth processor), sent away when the stealth ends. Boxes come from the object pool, built
// from PrefabStorage's StealthBox template.
//
// Content fields: stealthPosition, normalPosition (local positions under the wearer's eye),
// scaleOnStealth, scaleOnNormal, navMeshObstacle (object path; enabled while hiding).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace engine {
class NavMeshObstacle;
}

namespace hh {

class Character;

class StealthBox : public engine::Component {
 public:
  static constexpr float APPEAR_MOVE_SECONDS = 0.3f;
  static constexpr float APPEAR_SCALE_SECONDS = 0.5f;
  static constexpr float MODE_SECONDS = 0.3f;
  static constexpr float DESPAWN_RISE = 5;
  static constexpr float DESPAWN_RISE_SECONDS = 0.5f;
  static constexpr float DESPAWN_SHRINK_SECONDS = 1;

  engine::Vector3 stealthPosition{0, -1.1f, 0.3f};
  engine::Vector3 normalPosition{0, 0.6f, 0};
  float scaleOnStealth = 1.38f;
  float scaleOnNormal = 1.08f;
  engine::Handle<engine::NavMeshObstacle> navMeshObstacle;
  bool isInStealthMode = false;
  engine::Handle<Character> User;

  // A box from the pool on `character`; null when the storage has no box template.
  static StealthBox* Equip(Character& character);

  void EnterStealthMode();
  void DisableStealthMode();
  void Despawn();
  void LateUpdate() override;

 private:
  // Where the box sits for the wearer: the player's own box a little higher, out of its eyes.
  engine::Vector3 PoseFor(const engine::Vector3& base, float playerLift) const;
  void MoveTo(const engine::Vector3& local, float scale, float seconds, engine::Ease ease);
};

}  // namespace hh
