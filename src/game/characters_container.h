#pragma once
// The character templates of the game and the pool a match takes its characters from. One per
// game, owned by the game manager. Characters are not reused across levels: a level gives its
// characters back at tear-down and they are destroyed.

#include <stack>
#include <vector>

#include "core/types.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
class Template;
}  // namespace engine

namespace hh {

class Character;

class CharactersContainer {
 public:
  // `templates` in the order Human, Kira, Rixa, Fyra, Vora, GiantCamera, GiantToilet; element 0
  // is the player's. A missing element is null.
  CharactersContainer(engine::Engine& engine, std::vector<const engine::Template*> templates);

  // The template index of a role; -1 for a value outside the enumeration.
  static int TemplateIndex(Role role);

  // A character of `role` from the object pool, active, detached, with its template index and
  // player flag set. Null (with a log line) when the role is outside the enumeration or its
  // template is missing.
  Character* GetCharacter(Role role, bool isPlayer);
  // The inactive player copy, or a spare copy of template 0.
  Character* GetCharacter(bool isPlayer);
  void ReturnCharacter(Character& character);

  engine::Handle<Character> player;
  std::stack<engine::Handle<Character>> availableCharacters;
  std::vector<int> monsterExclude;

 private:
  Character* Clone(const engine::Template& prefab);

  engine::Engine& engine_;
  std::vector<const engine::Template*> templates_;
};

}  // namespace hh
