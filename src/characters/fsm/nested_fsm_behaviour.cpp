/*
 * Forwards the outer state's calls inward: on entry the outer behaviour goes first, on exit the
 * inner one does, and Update steps the whole inner machine.
 */
#include "characters/fsm/nested_fsm_behaviour.h"

namespace hh {

void NestedFSMBehaviour::OnStart() {
  BaseCharacterBehaviour::OnStart();
  if (BaseCharacterBehaviour* inner = NestedFSM->ActiveBehaviour()) inner->OnStart();
}

void NestedFSMBehaviour::Update() {
  BaseCharacterBehaviour::Update();
  NestedFSM->Update();
}

void NestedFSMBehaviour::OnExit() {
  if (BaseCharacterBehaviour* inner = NestedFSM->ActiveBehaviour()) inner->OnExit();
  BaseCharacterBehaviour::OnExit();
}

}  // namespace hh
