// Taking a collectible: the nearest one within reach, once per pass; the kinds only the player
// may take; the respawn; and the pool that keeps them.

#include <gtest/gtest.h>

#include "collectible_world.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace {

using collectible_test::CollectibleWorld;
using hh::CollectibleType;

// Checks how pickups leave the world and return to it, on three levels: a character's collector
// that takes them, the collectible with its respawn timer, and the pool that stores them. Each
// test works in its own world, where Place draws an item from the pool, positions it and shows it.
// Collecting is triggered by calling Collect directly, so a test decides how many passes are made.
// The last test needs no world, as it only parses kinds from JSON.
class CollectibleTest : public ::testing::Test {
 protected:
  CollectibleWorld world;
};

TEST_F(CollectibleTest, ACollectorTakesTheNearestInReachOncePerPass) {
  hh::Character& human = world.Make(hh::Role::Human);
  hh::Collectible& near = world.Place("CollectibleSpeed", {0.8f, 0, 0});
  // Twice as far as the first and on the other side, yet still within reach, so the order of
  // taking depends on distance and not on direction.
  hh::Collectible& far = world.Place("CollectibleShield", {-1.6f, 0, 0});
  hh::Collectible& outOfReach = world.Place("CollectibleInvisible", {6, 0, 0});
  world.Frames(1);
  human.collector->Collect();
  EXPECT_FALSE(near.IsAlive());
  EXPECT_TRUE(far.IsAlive());
  EXPECT_GT(human.collector->GetResource(CollectibleType::Speed), 0);
  human.collector->Collect();
  EXPECT_FALSE(far.IsAlive());
  // Both pickups in reach are gone by now. This pass finds nothing, and the one 6 units away must
  // survive it.
  human.collector->Collect();
  EXPECT_TRUE(outOfReach.IsAlive());
}

TEST_F(CollectibleTest, OnlyThePlayerTakesAKindMeantForThePlayer) {
  hh::Character& human = world.Make(hh::Role::Human);
  hh::Collectible& coin = world.Place("CollectibleGold", {0.5f, 0, 0});
  world.Frames(1);
  human.collector->Collect();
  EXPECT_TRUE(coin.IsAlive()) << "gold is the player's";
  hh::Character& player = world.Make(hh::Role::Human, {0, 0, 10}, true);
  // The same coin at the same offset of 0.5 from the new character, so being the player is what
  // makes the difference.
  coin.transform().SetPosition({0.5f, 0, 10});
  world.Frames(1);
  player.collector->Collect();
  EXPECT_FALSE(coin.IsAlive());
}

TEST_F(CollectibleTest, ATakenKindThatRespawnsComesBackAfterItsTimeUnlessPutAway) {
  hh::Collectible& speed = world.Place("CollectibleSpeed", {0, 0, 0});
  const float respawn = speed.Parameters()->respawnTime;
  // Taken with no collector at all, which still marks the item as taken and starts its respawn.
  speed.GetCollected(nullptr);
  // The two waits bracket the respawn time: 0.2 s before it the item is still gone, and 0.2 s
  // after it the item is back.
  world.Seconds(respawn - 0.2f);
  EXPECT_FALSE(speed.IsAlive());
  world.Seconds(0.4f);
  EXPECT_TRUE(speed.IsAlive());

  speed.GetCollected(nullptr);
  // Returned to the pool while the respawn is pending. The wait runs a full second past the due
  // time, so a timer that was left running would show up.
  world.pool->ReturnCollectible(speed);
  world.Seconds(respawn + 1);
  EXPECT_FALSE(speed.gameObject().activeSelf());
  EXPECT_FALSE(speed.IsAlive());
}

TEST_F(CollectibleTest, ThePoolGivesBackWhatItTookAndSaysWhichKindItCannotMake) {
  const hh::CollectibleParameter& speed = CollectibleWorld::Kind("CollectibleSpeed");
  const int waiting = world.pool->AvailableCount(speed);
  hh::Collectible* item = world.pool->GetCollectible(speed, true);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(world.pool->AvailableCount(speed), waiting - 1);
  world.pool->ReturnCollectible(*item);
  // Returning the same item again must change nothing. Were it queued twice, two later requests
  // could receive one object.
  world.pool->ReturnCollectible(*item);
  EXPECT_EQ(world.pool->AvailableCount(speed), waiting) << "never queued twice";
  EXPECT_EQ(world.pool->GetCollectible(speed, false), item);

  hh::CollectibleParameter unknown;
  unknown.name = "NoSuchKind";
  // Kinds are matched by their resources, so the unusual amount of 99 keeps this one apart from
  // the gold the pool can make.
  unknown.containedResourses = {{CollectibleType::Gold, 99, -1, 0}};
  // The capture must exist before the request so that it sees the message.
  engine::LogCapture log;
  EXPECT_EQ(world.pool->GetCollectible(unknown, true), nullptr);
  EXPECT_TRUE(log.Contains("NoSuchKind"));
}

TEST_F(CollectibleTest, KindsAreEqualByTheirTimingAndResourcesNotByWhoMayTakeThem) {
  hh::CollectibleParameter a = CollectibleWorld::Kind("CollectibleSpeed");
  hh::CollectibleParameter b = a;
  b.isOnlyPlayer = !a.isOnlyPlayer;
  EXPECT_EQ(a, b);
  b.containedResourses[0].effectiveTime += 1;  // no part of a resource's identity either
  EXPECT_EQ(a, b);
  // The changes to b pile up. The two before this one left the kinds equal, so the inequality is
  // due to the respawn time alone.
  b.respawnTime += 1;
  EXPECT_NE(a, b);
}

TEST(CollectibleKindsTest, ABadKindFileNamesTheFieldAndGivesNoKind) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Each case has one wrong field: an unknown type, values below their range, a string for a flag,
  // and an object where a list belongs. The second column is the field the error has to name.
  const Case cases[] = {
      {R"({"containedResourses": [{"collectibleType": "Gems"}]})", "collectibleType"},
      {R"({"containedResourses": [{"collectibleType": "Gold", "maxStack": -1}]})", "maxStack"},
      {R"({"containedResourses": [{"collectibleType": "Gold", "effectiveTime": 0}]})", "effectiveTime"},
      {R"({"respawnTime": 0})", "respawnTime"},
      {R"({"canRespawn": "yes"})", "canRespawn"},
      {R"({"containedResourses": {"collectibleType": "Gold"}})", "containedResourses"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(hh::CollectibleParameterFromJson(engine::Json::parse(c.json), "Bad.json", "Bad", errors), nullptr) << c.json;
    // An assertion and not an expectation, because front() on an empty vector below would be
    // undefined.
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_NE(errors.front().find("Bad.json"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(c.field), std::string::npos) << errors.front();
  }
}

}  // namespace
