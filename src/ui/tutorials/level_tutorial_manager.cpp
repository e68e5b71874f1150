/*
 * Makes a level run with its tutorial role and sets the hero's starting view. The reader fills the
 * fields at load, Start forces the role, and StartLevel turns the hero once the base class has
 * started the match.
 */
#include "ui/tutorials/level_tutorial_manager.h"

#include "characters/character.h"
#include "engine/assets/component_registry.h"
#include "game/content_fields.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("LevelTutorialManager", [](engine::GameObject& object, const engine::Json& fields,
                                                                      engine::LoadContext& context) {
  auto& manager = object.AddComponent<LevelTutorialManager>();
  ReadLevelManagerFields(manager, object, fields, context);
  manager.tutorialPlayerRole = fields::ReadRoleField(context, object, fields, "tutorialPlayerRole", manager.tutorialPlayerRole);
});
}  // namespace

void LevelTutorialManager::ForceRole() {
  isForcePlayerRole = true;
  playerRole = tutorialPlayerRole;
  // Other roles keep the weapon index they already have.
  if (tutorialPlayerRole == Role::Kira) playerWeaponIndex = 0;
}

void LevelTutorialManager::Start() {
  LevelManager::Start();
  // Follows the base Start so that nothing set there replaces the forced role.
  ForceRole();
}

bool LevelTutorialManager::StartLevel() {
  // When the base class does not start the level, the hero is left untouched.
  if (!LevelManager::StartLevel()) return false;
  if (Character* hero = Player()) {
    hero->SetPerspective(Perspective::FirstPerson);
    hero->transform().SetRotation(engine::IdentityRotation());
  }
  return true;
}

void LevelTutorialManager::SwapPosition(engine::Transform& a, engine::Transform& b) {
  // Kept because the next line overwrites it; rotations are not swapped.
  const engine::Vector3 first = a.position();
  a.SetPosition(b.position());
  b.SetPosition(first);
}

}  // namespace hh
