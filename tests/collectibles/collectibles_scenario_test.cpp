// Collectibles in a real match on the first shipped level: the level lays its spawners' items out,
// the player walks into a speed pickup and a coin and is paid and sped up for exactly the
// pickup's time; a broken object's key is a real collectible; a key found before is not found
// again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collectibles/collectible.h"
#include "collectibles/collectible_container.h"
#include "collectibles/collectible_parameter.h"
#include "collectibles/collectible_spawners.h"
#include "collectibles/collector.h"
#include "core/prefab_storage.h"
#include "services/analytics.h"
#include "engine/input/input_injector.h"
#include "engine/nav/nav_mesh.h"
#include "game/match_fixture.h"
#include "weapons/weapon.h"

namespace {

using hh::CollectibleType;

// Plays through pickups in a match on shipped content and checks what reaches the player, the
// profile and the level. Tests either read what the level laid out by the lobby, or start a match
// and add items themselves through Drop or a spawned key. The frames that follow let the player's
// own collector find an item; no test here calls it directly. Gold and keys are compared with
// counts taken before the pickup, so the profile's starting values do not matter.
class CollectiblesScenario : public ::testing::Test {
 protected:
  CollectiblesScenario() : f([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; }) {}

  // Does what the level does for its own items: draws one from the game's pool, positions it along
  // the player's facing, shows it and lists it with the level. The kind is dereferenced unchecked,
  // so its name must exist in the library.
  hh::Collectible& Drop(const char* kind, float ahead) {
    const hh::CollectibleParameter* parameter = hh::CollectibleParameterLibrary::Find(kind);
    hh::Collectible* item = f.game().collectiblePool->GetCollectible(*parameter, true);
    const engine::Transform& body = f.player().transform();
    item->transform().SetPosition(body.position() + body.forward() * ahead);
    item->Respawn();
    f.level().collectibles.emplace_back(item);
    return *item;
  }
  int Gold() { return f.game().GetProfile().GetGold(); }

  testing_support::MatchFixture f;
};

TEST_F(CollectiblesScenario, TheLevelLaysItsSpawnersItemsOutForTheMatch) {
  // The lobby is enough, since the items are laid out before a match begins.
  ASSERT_TRUE(f.RunUntilLobby());
  EXPECT_GE(f.level().collectibles.size(), 15u);
  int gold = 0;
  for (const auto& item : f.level().collectibles) {
    ASSERT_TRUE(item);
    gold += item->Parameters()->IsTypeCollectible(CollectibleType::Gold) ? 1 : 0;
  }
  // Both counts are lower limits, so a level that gains more pickups still passes.
  EXPECT_GE(gold, 12);
}

TEST_F(CollectiblesScenario, ThePlayerTakesSpeedAndGoldAndTheSpeedEndsOnTime) {
  f.StartMatch(hh::Role::Human);
  ASSERT_EQ(f.state(), hh::GameState::IN_GAME);
  const int goldBefore = Gold();
  const float baseSpeed = f.player().Speed();
  // One pass takes only the nearest item, so at 0.6 against 1.2 the speed goes before the coin.
  hh::Collectible& speed = Drop("CollectibleSpeed", 0.6f);
  hh::Collectible& coin = Drop("CollectibleGold", 1.2f);
  f.Frames(1);  // the speed is in reach at once
  EXPECT_FALSE(speed.IsAlive());
  // Read just after the frame that took the pickup, as the starting point for timing its end.
  const float pickedAt = engine::Time::time();
  const float lasts = speed.Parameters()->containedResourses.front().effectiveTime;
  EXPECT_GT(f.player().Speed(), baseSpeed);
  engine::InputInjector hands(f.engine);
  hands.SetJoystick({0, 1});
  // Stops when the coin is taken. The limit of 60 frames keeps a missed coin from looping forever
  // and leaves the failure to the check below.
  for (int i = 0; i < 60 && coin.IsAlive(); ++i) f.Frames(1);
  hands.ReleaseJoystick();
  EXPECT_FALSE(coin.IsAlive());
  // A shipped coin is worth two gold. The comparison is exact, so the walk must not pass through
  // any other gold.
  EXPECT_EQ(Gold(), goldBefore + 2);
  while (engine::Time::time() < pickedAt + lasts - 0.1f) f.Frames(1);
  // Checked about 0.1 s before the end; the next 0.2 s then carry the clock just past it. Together
  // they show that the bonus neither stops early nor lingers.
  EXPECT_GT(f.player().Speed(), baseSpeed);
  f.Seconds(0.2f);
  EXPECT_FLOAT_EQ(f.player().Speed(), baseSpeed);
}

TEST_F(CollectiblesScenario, ABrokenThingsKeyIsACollectibleThePlayerCanTake) {
  f.StartMatch(hh::Role::Human);
  const size_t before = f.level().collectibles.size();
  const int keys = f.game().GetProfile().GetKey();
  // The key is listed with the level during this call, since the size is checked before another
  // frame runs.
  hh::Weapon::SpawnKey(f.player().transform().position());
  ASSERT_EQ(f.level().collectibles.size(), before + 1);
  hh::Collectible* key = f.level().collectibles.back().Get();
  ASSERT_TRUE(key && key->Parameters()->IsKeyCollectible());
  f.Seconds(0.6f);  // it hops out to the mesh
  engine::NavMeshHit hit;
  EXPECT_TRUE(engine::NavMesh::SamplePosition(key->transform().position(), hit, 0.5f));
  // The key is brought to the player and not the other way round, so the test does not depend on
  // where the hop ended.
  key->transform().SetPosition(f.player().transform().position());
  f.Frames(2);
  EXPECT_FALSE(key->IsAlive());
  EXPECT_EQ(f.game().GetProfile().GetKey(), keys + 1);
  EXPECT_TRUE(f.game().dataLevel.isKeyCollected);
  const std::vector<std::string>& sent = hh::Analytics::SentEvents();
  // Searched for anywhere in the list, because a match may send other events as well.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "collect_key_first_lvl_1"), sent.end());
}

TEST_F(CollectiblesScenario, AKeyFoundBeforeStartsTaken) {
  ASSERT_TRUE(f.RunUntilLobby());
  // Has to be set before the environment is set up, which is when the flag is applied to the key.
  f.game().dataLevel.isKeyCollected = true;
  hh::CollectibleSpawnerManager* spawners = f.level().collectibleSpawnerManager.Get();
  ASSERT_NE(spawners, nullptr);
  engine::GameObject& spot = f.engine.CreateGameObject("KeySpot", &spawners->transform());
  auto& direct = spot.AddComponent<hh::DirectSpawner>();
  direct.collectibleParameter = hh::CollectibleParameterLibrary::Find("CollectibleKey");
  // The new spawner is also entered in the manager's list by hand, so that the set-up below
  // includes it.
  spawners->collectibleSpawners.emplace_back(&direct);
  f.level().SetUpLevelEnvironment();
  ASSERT_EQ(direct.GetCollectible().size(), 1u);
  // The key item exists, as the size check shows, but starts in the taken state instead of being
  // left out.
  EXPECT_FALSE(direct.GetCollectible()[0]->IsAlive());
}

}  // namespace
