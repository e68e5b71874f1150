#include "characters/fsm/manual_behaviour.h"

#include "characters/character.h"
#include "collectibles/collector.h"
#include "controls/manual_mover.h"
#include "weapons/character_weapon_manager.h"

namespace hh {

ManualBehaviour::ManualBehaviour(Character& character)
    : BaseCharacterBehaviour(character), mover(std::make_unique<ManualMover>(character)) {
  weaponManager = character.WeaponManager();
}

ManualBehaviour::~ManualBehaviour() = default;

void ManualBehaviour::Update() {
  BaseCharacterBehaviour::Update();
  Character* c = character_.Get();
  if (!c) return;
  if (c->CanMove()) mover->Move();
  ReportMovingState(c->CanMove() && mover->isMoving());
  if (CharacterWeaponManager* weapons = weaponManager.Get()) weapons->OnUpdate();
  if (c->collector) c->collector->Collect();
}

// The player's machine tells whether its character stands still, as a computer character's
// does, so a stealth box hides the player too; the player's footsteps are the mover's business.
void ManualBehaviour::ReportMovingState(bool moving) {
  Character& c = character();
  if (moving) {
    OnMoving.Invoke(c);
  } else {
    OnStandingStill.Invoke(c);
  }
}

}  // namespace hh
