/*
 * Holds the character templates and hands out characters made from them. The constructor makes one
 * inactive player copy from template 0 and keeps it. GetCharacter with a role maps the role to a
 * template index and takes an object from SimplePool, while the overload without a role returns
 * the player copy, a spare or a fresh clone. Failures are logged and come back as null, so callers
 * must check.
 */
#include "game/characters_container.h"

#include <string>

#include "characters/character.h"
#include "core/simple_pool.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hh {

namespace {
// Template order of the roles (not the enumeration's order).
constexpr Role TEMPLATE_ORDER[] = {Role::Human, Role::Kira, Role::Rixa, Role::Fyra,
                                   Role::Vora,  Role::GiantCamera, Role::GiantToilet};
}  // namespace

CharactersContainer::CharactersContainer(engine::Engine& engine, std::vector<const engine::Template*> templates)
    : engine_(engine), templates_(std::move(templates)) {
  // An empty list and a null first element are treated alike: the problem is logged and `player`
  // stays null.
  const engine::Template* playerTemplate = templates_.empty() ? nullptr : templates_[0];
  if (!playerTemplate) {
    engine::Log::Problem("The game has no player character template (characterPrefabs[0])");
    return;
  }
  if (Character* copy = Clone(*playerTemplate)) {
    copy->SetIsPlayer(true);
    copy->gameObject().SetActive(false);
    player = copy;
  }
}

// The position in TEMPLATE_ORDER is the index into templates_, so both must keep the same order:
// Fyra gives 3 and GiantToilet 6.
int CharactersContainer::TemplateIndex(Role role) {
  for (int i = 0; i < static_cast<int>(std::size(TEMPLATE_ORDER)); ++i) {
    if (TEMPLATE_ORDER[i] == role) return i;
  }
  return -1;
}

Character* CharactersContainer::Clone(const engine::Template& prefab) {
  engine::GameObject& object = engine_.Instantiate(prefab);
  Character* character = object.GetComponent<Character>();
  if (!character) {
    engine::Log::Problem(engine::Content::Root().string() + "/templates/" + prefab.name() +
                         ".json: the character template '" + prefab.name() + "' has no Character component");
    // The new object is destroyed so that a faulty template leaves no stray object in the scene;
    // the null pointer is then returned.
    engine_.Destroy(object);
  }
  return character;
}

Character* CharactersContainer::GetCharacter(Role role, bool isPlayer) {
  const int index = TemplateIndex(role);
  if (index < 0) {
    engine::Log::Problem("GetCharacter: role " + std::to_string(static_cast<int>(role)) +
                         " is outside the enumeration (argument \"role\")");
    return nullptr;
  }
  // The list may be shorter than the role table, so the index is checked before use; a short list
  // and a null element both end in the same message.
  const engine::Template* prefab = index < static_cast<int>(templates_.size()) ? templates_[index] : nullptr;
  if (!prefab) {
    engine::Log::Problem(std::string("GetCharacter: no character template for role ") + RoleName(role));
    return nullptr;
  }
  engine::GameObject& object = SimplePool::Spawn(*prefab, engine::Vector3(0), engine::IdentityRotation(), true);
  Character* character = object.GetComponent<Character>();
  if (!character) {
    engine::Log::Problem(engine::Content::Root().string() + "/templates/" + prefab->name() +
                         ".json: the character template '" + prefab->name() + "' has no Character component");
    // This object came from SimplePool, so it goes back there, whereas Clone destroys the one it
    // instantiated.
    SimplePool::Despawn(&object);
    return nullptr;
  }
  character->templateIndex = index;
  character->SetIsPlayer(isPlayer);
  // Detached from any parent; CharacterSpawner then puts it under the level manager.
  object.transform().SetParent(nullptr);
  return character;
}

Character* CharactersContainer::GetCharacter(bool isPlayer) {
  if (isPlayer) return player.Get();
  // Spares are held by handle and may have been destroyed meanwhile; dead ones are dropped until a
  // live one turns up or the stack is empty.
  while (!availableCharacters.empty()) {
    engine::Handle<Character> spare = availableCharacters.top();
    availableCharacters.pop();
    if (Character* character = spare.Get()) return character;
  }
  const engine::Template* prefab = templates_.empty() ? nullptr : templates_[0];
  return prefab ? Clone(*prefab) : nullptr;
}

void CharactersContainer::ReturnCharacter(Character& character) { engine_.Destroy(character.gameObject()); }

}  // namespace hh
