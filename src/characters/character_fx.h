#pragma once
// A looping effect that hangs around a computer character while it lives (a monster's aura):
// it starts again whenever the character is renewed and stops when the character dies. The
// player's own effect never plays.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
}

namespace hh {

class Character;

class CharacterFX : public engine::Component {
 public:
  engine::Handle<Character> m_character;                // the character above this object when not set
  engine::Handle<engine::ParticleSystem> m_particleSystem;  // the one on this object when not set

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<Character> subscribed_;
  engine::EventToken renewToken_;
  engine::EventToken dieToken_;
};

}  // namespace hh
