#pragma once
// States and edges of a character's behaviour machine. A behaviour is one state bound to one
// character; its outgoing transitions are kept in priority order.

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class CharacterController;
}

namespace hh {

class Character;
class CharacterWeaponManager;
class Transition;

class CharacterBehaviour {
 public:
  explicit CharacterBehaviour(Character& character);
  virtual ~CharacterBehaviour();
  CharacterBehaviour(const CharacterBehaviour&) = delete;
  CharacterBehaviour& operator=(const CharacterBehaviour&) = delete;

  virtual void Update() = 0;
  virtual void OnStart() {}
  virtual void OnExit() {}

  // The first transition (in list order) whose condition holds: the active behaviour is left
  // and the transition's end entered. With none, this behaviour itself.
  CharacterBehaviour* GetNextBehaviour();
  Transition& AddTransition(std::unique_ptr<Transition> transition);
  const std::vector<std::unique_ptr<Transition>>& transitions() const { return transitions_; }

  Character& character() const;
  bool HasCharacter() const;

 protected:
  engine::Handle<Character> character_;

 private:
  std::vector<std::unique_ptr<Transition>> transitions_;
};

class BaseCharacterBehaviour : public CharacterBehaviour {
 public:
  explicit BaseCharacterBehaviour(Character& character);

  engine::Event<Character&> OnStandingStill;
  engine::Event<Character&> OnMoving;

  void Update() override {}
  virtual void Move();

  void SetMovingState(bool moving);
  void SpawnSmoke(const engine::Vector3& position);
  engine::Vector3 GetMoveDistance(const engine::Vector3& next) const;
  bool isMovingState() const { return isMoving_; }

 protected:
  engine::Handle<engine::CharacterController> characterController;
  engine::Vector3 previousPosition{0};
  float lastProducedSmokeTime = std::numeric_limits<float>::lowest();
  engine::Handle<CharacterWeaponManager> weaponManager;

 private:
  bool isMoving_ = false;
};

class Transition {
 public:
  Transition(CharacterBehaviour& start, CharacterBehaviour& end) : start_(&start), end_(&end) {}
  virtual ~Transition() = default;
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  CharacterBehaviour& Start() const { return *start_; }
  CharacterBehaviour& End() const { return *end_; }
  virtual bool IsConditionFullfilled() = 0;

 private:
  CharacterBehaviour* start_;  // both live in the same machine as the transition
  CharacterBehaviour* end_;
};

class ConditionalTransition : public Transition {
 public:
  using CheckCondition = std::function<bool()>;
  ConditionalTransition(CharacterBehaviour& start, CharacterBehaviour& end, CheckCondition condition)
      : Transition(start, end), conditionMethod(std::move(condition)) {}
  bool IsConditionFullfilled() override { return conditionMethod && conditionMethod(); }

  CheckCondition conditionMethod;
};

}  // namespace hh
