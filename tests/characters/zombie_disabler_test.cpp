// The kill zone: only the player dies in it, and its blocker stands on the default layer while
// the count-down and the revive state run.

#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/zombie_disabler.h"
#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "fixtures/physics/office_level.h"
#include "game/game_fixture.h"

namespace {

using engine::Json;
using hh::ZombieDisabler;

// A zone as a level describes it: a trigger volume with a wall on the obstacle layer.
const Json ZONE = Json::parse(R"({
  "name": "KillZone", "position": [10, 1, 0],
  "components": [
    {"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true},
    {"type": "ZombieDisabler", "blocker": "Wall", "blockerMask": ["Obstacle"]}
  ],
  "children": [
    {"name": "Wall", "layer": "Obstacle", "position": [0, 0, 3], "components": [
      {"type": "BoxCollider", "size": [4, 2, 0.5]}
    ]}
  ]
})");

// Boots a whole game up to the lobby, because the zone hooks its actions into the states of the
// running game's state machine.
class ZombieDisablerTest : public ::testing::Test {
 protected:
  ZombieDisablerTest() {
    // EXPECT and not ASSERT: the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(game.booted);
    EXPECT_TRUE(game.RunUntilLobby());
  }

  // A zone built from `description` the way the level loader builds it.
  ZombieDisabler& MakeZone(const Json& description = ZONE) {
    // The description is captured by value because the template keeps the builder, whose life is
    // not tied to this call's argument. Deferred work runs before ok() is read, so that its errors
    // are reported as well.
    auto build = [this, description](engine::GameObject& root) {
      engine::LoadContext context(game.engine, "KillZone");
      context.AddRoot(root);
      engine::FillObject(root, description, context, true);
      context.RunDeferred();
      EXPECT_TRUE(context.ok()) << context.ErrorText();
    };
    engine::GameObject& object = game.engine.Instantiate(game.engine.templates().Register("KillZone", build));
    // The trigger box is 4 wide and 4 deep, so around this centre it covers x from 8 to 12 and z
    // from -2 to 2. The walking test depends on these bounds.
    object.transform().SetPosition({10, 1, 0});
    return *object.GetComponent<ZombieDisabler>();
  }

  // A bare character standing at `feet`, tagged as every character's root is.
  hh::Character& MakeCharacter(bool player, engine::Vector3 feet) {
    hh::Character& c = physics_fixture::AddCharacter(game.engine, feet).AddComponent<hh::Character>();
    c.isPlayer = player;
    return c;
  }

  // Compares addresses and never follows the action pointer, so it can be asked about an action
  // that has been destroyed in the meantime.
  static bool Holds(const hh::FSMState* state, const hh::FSMAction* action) {
    for (const auto& a : state->GetActions()) {
      if (a.get() == action) return true;
    }
    return false;
  }

  testing_support::GameFixture game;
};

TEST_F(ZombieDisablerTest, BlockerSitsOnTheDefaultLayerOnlyWhileItsStatesRun) {
  ZombieDisabler& zone = MakeZone();
  hh::GameFSM& states = *game.game().GameStateController;
  ASSERT_NE(zone.preStartAction, nullptr);
  ASSERT_NE(zone.reviveAction, nullptr);
  EXPECT_TRUE(Holds(states.prepareStartGameState, zone.preStartAction.get()));
  EXPECT_TRUE(Holds(states.reviveGameState, zone.reviveAction.get()));

  engine::GameObject& wall = zone.blocker->gameObject();
  EXPECT_EQ(wall.layer(), engine::Layers::Obstacle);
  // The handlers are called directly, without driving the game through its states. The casts give
  // both pointers the common base type that the braced list needs.
  for (hh::FSMAction* handler : {static_cast<hh::FSMAction*>(zone.preStartAction.get()),
                                 static_cast<hh::FSMAction*>(zone.reviveAction.get())}) {
    handler->OnEnter();
    EXPECT_EQ(wall.layer(), engine::Layers::Default);
    handler->OnExit();
    EXPECT_EQ(wall.layer(), engine::Layers::Obstacle);
  }
}

TEST_F(ZombieDisablerTest, DestroyedZoneTakesItsHandlersOutOfTheStates) {
  ZombieDisabler& zone = MakeZone();
  // The addresses are taken while the zone still exists; after Destroy neither the reference nor
  // its members may be used.
  const hh::FSMAction* preStart = zone.preStartAction.get();
  const hh::FSMAction* revive = zone.reviveAction.get();
  game.engine.Destroy(zone.gameObject());
  // Gives the engine a frame to carry out the destruction before the states are looked at.
  game.Frames(1);
  hh::GameFSM& states = *game.game().GameStateController;
  EXPECT_FALSE(Holds(states.prepareStartGameState, preStart));
  EXPECT_FALSE(Holds(states.reviveGameState, revive));
}

TEST_F(ZombieDisablerTest, OnlyThePlayerDiesWalkingIntoTheZone) {
  MakeZone();
  hh::Character& player = MakeCharacter(true, {6, 0, -1});
  hh::Character& bot = MakeCharacter(false, {6, 0, 1});
  int deaths = 0;
  // Starts out as the bot, so that the null expected at the end must have come from the event and
  // cannot be a value left from the beginning.
  hh::Character* killer = &bot;
  const auto token = hh::Character::OnDie.Subscribe([&](hh::Character& victim, hh::Character* by) {
    EXPECT_EQ(&victim, &player);
    killer = by;
    ++deaths;
  });
  // 60 steps of 4/60 move a walker 4 units, from x = 6 to the zone's centre at 10. It crosses the
  // near face at 8 about halfway. The lanes at z = -1 and z = 1 both lie inside the box.
  for (int i = 0; i < 60; ++i) {
    for (hh::Character* c : {&player, &bot}) {
      // A dead character is no longer moved, so the player stops where it died while the bot walks
      // on.
      if (c->IsAlive) c->characterController->Move({4.0f / 60, 0, 0});
    }
    game.Frames(1);
  }
  // The event is shared and the listener refers to locals of this test, so it must not stay
  // subscribed.
  hh::Character::OnDie.Unsubscribe(token);
  EXPECT_GT(bot.transform().position().x, 8.5f) << "the bot walked into the zone";
  EXPECT_FALSE(player.IsAlive);
  EXPECT_TRUE(bot.IsAlive);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(killer, nullptr);
}

TEST_F(ZombieDisablerTest, MaskOfSeveralLayersIsReportedAndTheHighestServes) {
  Json description = ZONE;
  // Entry 1 of the components is the ZombieDisabler; entry 0 is its trigger box.
  description["components"][1]["blockerMask"] = Json::array({"Wall", "Obstacle"});
  // Has to exist before the zone is built, since the message is logged during loading. The faulty
  // mask does not fail the load: MakeZone still expects the context to be ok.
  engine::LogCapture log;
  ZombieDisabler& zone = MakeZone(description);
  EXPECT_TRUE(log.Contains("field 'blockerMask': should name exactly one layer"));
  zone.preStartAction->OnEnter();
  zone.preStartAction->OnExit();
  // Leaving the state puts the wall on the layer worked out from the mask, and of the two named
  // layers Obstacle has the higher bit.
  EXPECT_EQ(zone.blocker->gameObject().layer(), engine::Layers::Obstacle);
}

TEST(ZombieDisablerMaskTest, LayerOfAMaskIsItsHighestBit) {
  // An empty mask gives 0, the same answer as a mask with only bit 0 set, so the result alone
  // cannot tell the two apart.
  EXPECT_EQ(ZombieDisabler::LayerOfMask(0), 0);
  EXPECT_EQ(ZombieDisabler::LayerOfMask(1), 0);
  EXPECT_EQ(ZombieDisabler::LayerOfMask(1u << 18), 18);
  EXPECT_EQ(ZombieDisabler::LayerOfMask(1u << 31), 31);
  // Bits 18 and 0 are both set; the higher one decides and the lower is ignored.
  EXPECT_EQ(ZombieDisabler::LayerOfMask((1u << 18) | 1u), 18);
}

}  // namespace
