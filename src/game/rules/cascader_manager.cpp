/*
 * Builds the component from level data and makes the level's Cascaders attack together on request.
 * The pulse asks the current level for its Cascaders list and drives their animators directly,
 * without consulting the stored time or interval.
 */
#include "game/rules/cascader_manager.h"

#include "characters/character.h"
#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/content_fields.h"
#include "game/level_manager.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("CascaderManager", [](engine::GameObject& object, const engine::Json& fields,
                                                                 engine::LoadContext& context) {
  auto& manager = object.AddComponent<CascaderManager>();
  // A file without this field keeps the default interval from the header.
  manager.atkInterval = context.Float(object, fields, "atkInterval", manager.atkInterval);
  fields::ObjectRef(context, object, fields, "combatFX", manager, &CascaderManager::combatFX);
});
}  // namespace

void CascaderManager::Start() { atkTime = engine::Time::time(); }

void CascaderManager::AttackPulse() {
  const LevelManager* level = LevelManager::Instance();
  if (!level) return;
  for (const auto& handle : level->Cascaders) {
    Character* character = handle.Get();
    engine::Animator* animator = character ? character->aliveAnimator.Get() : nullptr;
    if (!animator) continue;
    // The number is set before the trigger, so the animator already holds it when the attack
    // fires.
    animator->SetInteger("Skill", engine::Random::Range(3, 5));
    animator->SetTrigger("Attack");
  }
}

}  // namespace hh
