#pragma once
// A headless world for weapon tests: the characters' world (physics, navigation, the shipped
// templates and data, a floor) plus the level's manager (whose character list the attack frame scans), the event hub and
// the prefab storage. Characters come from the real role templates and are armed with the real
// weapon templates, exactly as the combat director arms them.

#include <string>

#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/character_world.h"
#include "core/event_broker.h"
#include "core/prefab_storage.h"
#include "core/types.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/level_manager.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/weapon.h"
#include "weapons/weapon_user.h"

namespace weapon_test {

class WeaponWorld : public character_test::CharacterWorld {
 public:
  // What the characters' eyes are blocked by and see: scenery, characters, breakables.
  static constexpr int SIGHT = (1 << engine::Layers::Wall) | (1 << engine::Layers::Door) |
                               (1 << engine::Layers::Player) | (1 << engine::Layers::BreakableObject);
  static constexpr float EYE_HEIGHT = 1.3f;

  WeaponWorld() {
    engine::Random::InitState(7);
    engine::GameObject& hub = engine.CreateGameObject("Hub");
    hub.AddComponent<hh::EventBroker>();
    hub.AddComponent<hh::PrefabStorage>();
    level = &hub.AddComponent<hh::LevelManager>();
    engine.Step(FRAME);
  }

  // A character of `role` at `feet` facing +z, renewed and given its role, in the level's list.
  hh::Character& Make(hh::Role role, engine::Vector3 feet = {0, 0, 0}, bool player = false) {
    const engine::Template* t = engine.templates().Find(hh::RoleName(role));
    EXPECT_NE(t, nullptr) << "no template for " << hh::RoleName(role);
    engine::GameObject& object = engine.Instantiate(*t, feet, engine::IdentityRotation());
    hh::Character& c = *object.GetComponent<hh::Character>();
    Frames(1);  // the character finds its weapon manager when it starts
    c.SetIsPlayer(player);
    c.Renew(true);
    c.SetRole(role);
    c.fovBlockLayer = SIGHT;
    // Eyes above a human's head would look over it: the fan runs at chest height here.
    if (engine::GameObject* fov = c.fovMeshFilter.Get(); fov && fov->transform().position().y > EYE_HEIGHT) {
      fov->transform().SetPosition(feet + engine::Vector3(0, EYE_HEIGHT, 0));
    }
    level->characters.emplace_back(c);
    if (player) level->player = c;
    return c;
  }

  // Arms `character` with the weapon template `name` and lets the weapon start.
  template <class W = hh::Weapon>
  W& Arm(hh::Character& character, const std::string& name) {
    const engine::Template* t = engine.templates().Find(name);
    EXPECT_NE(t, nullptr) << "no weapon template " << name;
    hh::WeaponUser* user = character.WeaponManager()->EquipWeapon(*t);
    EXPECT_NE(user, nullptr);
    Frames(1);
    W* weapon = user->gameObject().GetComponent<W>();
    EXPECT_NE(weapon, nullptr) << name << " has no weapon of the asked kind";
    return *weapon;
  }

  engine::GameObject& Wall(engine::Vector3 center, engine::Vector3 size) {
    engine::GameObject& wall = engine.CreateGameObject("Wall");
    wall.SetLayer(engine::Layers::Wall);
    wall.transform().SetPosition(center);
    wall.AddComponent<engine::BoxCollider>().SetSize(size);
    return wall;
  }

  engine::GameObject& Breakable(engine::Vector3 center) {
    engine::GameObject& crate = engine.CreateGameObject("Crate");
    crate.SetLayer(engine::Layers::BreakableObject);
    crate.tag = "Breakable";
    crate.transform().SetPosition(center);
    crate.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
    return crate;
  }

  hh::LevelManager* level = nullptr;
};

}  // namespace weapon_test
