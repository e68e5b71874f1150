#pragma once
// The soft round shadow under a character in the air (jumping, falling, thrown): while the
// character is off the ground, the shadow picture drops straight down onto whatever is below
// (floors, closets and walls, within 10 units) and lies along that surface, so the player can
// see where the character will land. It sits on a picture object under the character.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"

namespace engine {
class Billboard;
}

namespace hh {

class Character;

class ShadowManager : public engine::Component {
 public:
  static constexpr float RAY_LENGTH = 10;
  static constexpr float LIFT = 0.1f;

  engine::Handle<Character> character;
  engine::Handle<engine::Billboard> sprite;
  engine::Vector4 defaultColor{0, 0, 0, 0.4f};
  engine::RaycastHit hit;  // the last surface found

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void EnableShadow();
  void DisableShadow();

 private:
  bool Grounded() const;

  engine::EventToken renewToken_{};
};

}  // namespace hh
