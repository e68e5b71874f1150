#pragma once
// The name floating over a character: green for the player, blue for the player's allies, red
// for enemies, hidden while the character is dead. The text turns to the camera by itself.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Billboard;
}

namespace hh {

class Character;

class CharacterNameTag : public engine::Component {
 public:
  static inline const engine::Vector4 PLAYER_COLOR{0, 1, 0, 1};
  static inline const engine::Vector4 ALLY_COLOR{0.1647f, 0.5529f, 1, 1};
  static inline const engine::Vector4 ENEMY_COLOR{1, 0, 0, 1};

  engine::Handle<Character> character;           // the character above this object when not set
  engine::Handle<engine::Billboard> nameTag;     // the text; the one on this object when not set
  engine::Handle<engine::GameObject> nameTagPivot;  // where the tag hangs; the billboard turns itself
  bool IsShow = true;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Handle<Character> subscribed_;
  engine::EventToken renewToken_;
};

}  // namespace hh
