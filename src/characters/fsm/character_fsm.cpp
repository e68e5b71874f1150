/*
 * Steps a machine of behaviours and relays their moving and standing events, first to the
 * machine's own listeners, then to the character's. With no behaviours, Update does nothing.
 */
#include "characters/fsm/character_fsm.h"

#include "characters/character.h"

namespace hh {

CharacterFSM::CharacterFSM(Character& character, std::vector<std::unique_ptr<BaseCharacterBehaviour>> behaviours)
    : character_(&character), behaviours_(std::move(behaviours)) {
  if (!behaviours_.empty()) active_ = behaviours_.front().get();
  for (auto& behaviour : behaviours_) {
    // The listeners capture `this`, so the machine must stay at one address; its copy operations
    // are deleted.
    behaviour->OnStandingStill.Subscribe([this](Character& c) {
      OnStandingStill.Invoke(c);
      c.OnStandingStill.Invoke(c);
    });
    behaviour->OnMoving.Subscribe([this](Character& c) {
      OnMoving.Invoke(c);
      c.OnMoving.Invoke(c);
    });
  }
}

Character* CharacterFSM::character() const { return character_.Get(); }

void CharacterFSM::Update() {
  if (!active_) return;
  // Transitions only ever lead to behaviours of this machine.
  active_ = static_cast<BaseCharacterBehaviour*>(active_->GetNextBehaviour());
  active_->Update();
}

}  // namespace hh
