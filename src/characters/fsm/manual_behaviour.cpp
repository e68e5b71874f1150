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
  if (CharacterWeaponManager* weapons = weaponManager.Get()) weapons->OnUpdate();
  if (c->collector) c->collector->Collect();
}

}  // namespace hh
