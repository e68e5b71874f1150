#pragma once
// The health bar over a computer character: its fill is the character's current share of
// health, and with HideFullHealthBar it only shows while the character is hurt but alive.
// Drawn as a camera-facing bar (CooldownSprite) over the billboard of its fill.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Billboard;
}

namespace hh {

class Character;
class CooldownSprite;
class Health;

class WorldspaceHealthBar : public engine::Component {
 public:
  engine::Handle<Character> character;             // the character above this object when not set
  engine::Handle<Health> health;                   // the character's when not set
  engine::Handle<engine::Billboard> HealthBarImage;  // the fill; the one on this object when not set
  engine::Handle<engine::GameObject> HealthBarPivot;
  bool HideFullHealthBar = true;

  float fillAmount() const { return fillAmount_; }

  void Start() override;
  void Update() override;

 private:
  engine::Handle<CooldownSprite> bar_;  // draws the fill
  float fillAmount_ = 1;
};

}  // namespace hh
