#include "weapons/character_weapon_manager.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("CharacterWeaponManager",
                                           [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) {
                                             object.AddComponent<CharacterWeaponManager>();
                                           });
}  // namespace

}  // namespace hh
