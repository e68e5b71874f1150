#pragma once
// A character's behaviour machine: behaviours as states, their transitions as edges, stepped
// once per game tick from the character's DoRoleAction. The factories build the machine each
// kind of character runs.

#include <memory>
#include <vector>

#include "characters/fsm/character_behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hh {

class CharacterFSM {
 public:
  // The first behaviour is the initial state (active without an OnStart).
  CharacterFSM(Character& character, std::vector<std::unique_ptr<BaseCharacterBehaviour>> behaviours);
  CharacterFSM(const CharacterFSM&) = delete;
  CharacterFSM& operator=(const CharacterFSM&) = delete;

  engine::Event<Character&> OnStandingStill;
  engine::Event<Character&> OnMoving;

  // One tick: take at most one transition, then update the (possibly new) active behaviour.
  void Update();

  Character* character() const;
  BaseCharacterBehaviour* ActiveBehaviour() const { return active_; }
  const std::vector<std::unique_ptr<BaseCharacterBehaviour>>& Behaviours() const { return behaviours_; }

  static std::unique_ptr<CharacterFSM> GetFSMForPlayer(Character& character);
  static std::unique_ptr<CharacterFSM> GetFSMForGunner(Character& character);
  static std::unique_ptr<CharacterFSM> GetFSMForMeelee(Character& character);
  static std::unique_ptr<CharacterFSM> GetFSMForEvil(Character& character);
  static std::unique_ptr<CharacterFSM> GetFSMForRangeEvil(Character& character);

 private:
  engine::Handle<Character> character_;
  std::vector<std::unique_ptr<BaseCharacterBehaviour>> behaviours_;
  BaseCharacterBehaviour* active_ = nullptr;
};

}  // namespace hh
