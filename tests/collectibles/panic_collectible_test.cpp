// The rainbow pickup on an open floor: it runs from a character close by (one that carries a
// detection-range reduction scares it less, or not at all), wanders when nobody is near, and
// stands still once taken until it respawns.

#include <gtest/gtest.h>

#include <cmath>

#include "characters/character.h"
#include "collectibles/collector.h"
#include "collectibles/panic_collectible.h"
#include "collectible_world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_test_levels.h"

namespace {

using engine::Vector3;
using hh::Role;

class PanicTest : public ::testing::Test {
 protected:
  PanicTest() {
    nav_test::NavGeometry floor;
    nav_test::AddBox(floor, {0, -0.25f, 0}, {40, 0.5f, 40}, true);
    engine::InstallNavigation(world.engine).AddNavMesh(nav_test::Bake(floor));
    const engine::Template* rainbow = world.engine.templates().Find("collectible_rainbow");
    EXPECT_NE(rainbow, nullptr);
    panic = world.engine.Instantiate(*rainbow, {0, 0, 0}, engine::IdentityRotation()).GetComponent<hh::PanicCollectible>();
    world.Frames(1);
    panic->Respawn();
  }
  // Frames of the match: the in-game state updates every living collectible.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (panic->IsAlive()) panic->OnUpdate();
      world.Frames(1);
    }
  }
  Vector3 At() const { return panic->transform().position(); }

  collectible_test::CollectibleWorld world;
  hh::PanicCollectible* panic = nullptr;
};

TEST_F(PanicTest, ItRunsAwayFromACharacterCloseBy) {
  hh::Character& human = world.Make(Role::Human, {3, 0, 0});
  ASSERT_NE(panic->agent.Get(), nullptr) << "the pickup runs on an agent of its own";
  const float before = engine::Distance(At(), human.transform().position());
  Run(1.5f);
  EXPECT_GT(engine::Distance(At(), human.transform().position()), before + 1);
  const Vector3 away = engine::Normalized(At() - human.transform().position());
  const Vector3 run = panic->RunningDirection(human.transform().position());
  EXPECT_GE(glm::dot(run, away), -1e-4f) << "never towards the character";
}

TEST_F(PanicTest, ADetectionRangeReductionShrinksHowCloseACharacterScaresIt) {
  struct Case {
    float distance, reduction;
    bool scared;
  };
  const Case cases[] = {{5, 0, true}, {5, 4, true}, {5, 6, false}, {5, 10, false}, {12, 0, false}};
  for (const Case& c : cases) {
    hh::Character& human = world.Make(Role::Human, {c.distance, 0, 0});
    if (c.reduction > 0) {
      human.collector->AddResource({hh::CollectibleType::ReduceDetectRange, c.reduction, hh::CollectibleResource::NEVER_EXPIRES, 1});
    }
    EXPECT_EQ(panic->NearestThreat() == &human, c.scared) << c.distance << " units, reduction " << c.reduction;
    human.Die(nullptr);
  }
}

// A new destination every second: it keeps walking, leg after leg, with nobody after it.
TEST_F(PanicTest, WithNobodyNearItWandersOff) {
  float walked = 0;
  for (int frame = 0; frame < 3 * 60; ++frame) {
    const Vector3 before = At();
    Run(1.0f / 60);
    walked += engine::Distance(At(), before);
  }
  EXPECT_TRUE(panic->agent->hasPath());
  EXPECT_GT(walked, 4);
}

TEST_F(PanicTest, TakenItStandsStillUntilItRespawns) {
  hh::Character& player = world.Make(Role::Human, {3, 0, 0}, true);
  panic->GetCollected(player.collector.get());
  EXPECT_FALSE(panic->agent->enabled());
  panic->Respawn();
  EXPECT_TRUE(panic->agent->enabled());
  EXPECT_TRUE(panic->agent->isOnNavMesh());
}

}  // namespace
