#pragma once
// A behaviour that holds a whole machine: the outer machine switches between wandering (this)
// and engaging. The inner machine keeps its state while the outer one is elsewhere, so coming
// back resumes where it left off.

#include <memory>

#include "characters/fsm/character_fsm.h"

namespace hh {

class NestedFSMBehaviour : public BaseCharacterBehaviour {
 public:
  NestedFSMBehaviour(Character& character, std::unique_ptr<CharacterFSM> nested)
      : BaseCharacterBehaviour(character), NestedFSM(std::move(nested)) {}

  void OnStart() override;
  void Update() override;
  void OnExit() override;

  std::unique_ptr<CharacterFSM> NestedFSM;
};

}  // namespace hh
