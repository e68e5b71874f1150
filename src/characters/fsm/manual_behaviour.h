#pragma once
// The player's only behaviour: the controls move the character, the weapons tick, the collector
// collects.

#include <memory>

#include "characters/fsm/character_behaviour.h"

namespace hh {

class ManualMover;

class ManualBehaviour : public BaseCharacterBehaviour {
 public:
  explicit ManualBehaviour(Character& character);
  ~ManualBehaviour() override;

  void Update() override;

  std::unique_ptr<ManualMover> mover;

 private:
  void ReportMovingState(bool moving);
};

}  // namespace hh
