#pragma once
// Who fights whom. Every target search, kill, radar colour, end-of-match celebration and enemy
// revive asks the level's rules object whether two characters are allies. The level scene holds
// one of the variants; the argument order never changes an answer.

#include "engine/core/component.h"

namespace hh {

class Character;

// Nobody is anybody's ally.
class RulesManager : public engine::Component {
 public:
  virtual void Init() {}
  virtual bool IsAlly(const Character& a, const Character& b) const;
};

// Allies are the characters on the same side.
class RulesDoom : public RulesManager {
 public:
  bool IsAlly(const Character& a, const Character& b) const override;
};

// Every computer character is an ally of every other; the player stands alone.
class RulesBattleRoyale : public RulesManager {
 public:
  bool IsAlly(const Character& a, const Character& b) const override;
};

// Carries no rules of its own.
class RulesCS : public engine::Component {};

}  // namespace hh
