#pragma once
// The companion a player equips in the shop. This is the part that exists now: the pet knows
// its id and its owner and greets the owner when it is put beside them; following the owner
// over the navigation mesh comes with the pets work.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

namespace hh {

class Character;

class PetController : public engine::Component {
 public:
  int id = -1;  // index in the pool storage's pet list

  // Puts the pet beside its owner and fires its Action trigger.
  void Init(Character& owner);
  Character* Owner() const;

 private:
  engine::Handle<Character> owner_;
};

}  // namespace hh
