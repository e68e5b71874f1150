#pragma once
// The player's hands: on every tick of its living character, a short ray from above the
// character along the camera rig's forward opens the door it meets, clears the tutorial sign it
// meets (three seconds later), or gives the loose object it meets a light push.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hh {

class Character;

class CharacterInteractor : public engine::Component {
 public:
  static constexpr float RAY_HEIGHT = 2.25f;
  static constexpr float RAY_LENGTH = 3.0f;
  static constexpr float PUSH_FORCE = 4.0f;
  static constexpr float TUTORIAL_HIDE_DELAY = 3.0f;

  engine::Handle<Character> character;  // the one on this object when not set

  void Start() override;
  void OnDestroy() override;

  void Interact();

 private:
  engine::Handle<Character> subscribed_;
  engine::EventToken token_;
};

}  // namespace hh
