/*
 * Registers four rules components by name for the scene loader and decides who counts as an ally.
 * The two overrides compare one property taken from both characters, so swapping the arguments
 * gives the same answer.
 */
#include "game/rules/rules_manager.h"

#include "characters/character.h"
#include "core/enum_uti.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace hh {

namespace {
template <class T>
engine::ComponentRegistry::Reader Adds() {
  return [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) { object.AddComponent<T>(); };
}
engine::ComponentReaderRegistration baseReader("RulesManager", Adds<RulesManager>());
engine::ComponentReaderRegistration doomReader("RulesDoom", Adds<RulesDoom>());
engine::ComponentReaderRegistration royaleReader("RulesBattleRoyale", Adds<RulesBattleRoyale>());
engine::ComponentReaderRegistration csReader("RulesCS", Adds<RulesCS>());
}  // namespace

bool RulesManager::IsAlly(const Character&, const Character&) const { return false; }

bool RulesDoom::IsAlly(const Character& a, const Character& b) const {
  return EnumUti::IsHuman(a.role) == EnumUti::IsHuman(b.role);
}

// Two computer characters compare false with false and are allies; the player against a computer
// character compares true with false.
bool RulesBattleRoyale::IsAlly(const Character& a, const Character& b) const { return a.isPlayer == b.isPlayer; }

}  // namespace hh
