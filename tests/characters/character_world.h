#pragma once
// A headless world for character tests: an engine with physics and navigation, the shipped
// content's templates and data, and a floor to stand on. Characters come from the real role
// templates, so a test exercises what a match spawns.

#include <string>

#include <gtest/gtest.h>

#include "characters/character.h"
#include "core/types.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace character_test {

class CharacterWorld {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;

  CharacterWorld() {
    engine::InstallPhysics(engine);
    engine::InstallNavigation(engine);
    engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine::RegisterContentTemplates(engine);
    engine::GameObject& floor = engine.CreateGameObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    auto& box = floor.AddComponent<engine::BoxCollider>();
    box.SetSize({60, 1, 60});
    box.SetWalkable(true);
  }

  // A character of `role` made from its template, standing at `feet`; null when the template is
  // missing.
  hh::Character* Spawn(hh::Role role, engine::Vector3 feet = {0, 0, 0}) {
    const engine::Template* t = engine.templates().Find(hh::RoleName(role));
    if (!t) return nullptr;
    engine::GameObject& object = engine.Instantiate(*t, feet, engine::IdentityRotation());
    return object.GetComponent<hh::Character>();
  }

  // A character ready to play, as the level hands it out: renewed, then given its role.
  hh::Character& Ready(hh::Role role, bool player = false, engine::Vector3 feet = {0, 0, 0}) {
    hh::Character* c = Spawn(role, feet);
    EXPECT_NE(c, nullptr) << "no template for " << hh::RoleName(role);
    c->SetIsPlayer(player);
    c->Renew(true);
    c->SetRole(role);
    return *c;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(FRAME);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }
  float Now() const { return engine::Time::time(); }

  engine::Engine engine;
};

}  // namespace character_test
