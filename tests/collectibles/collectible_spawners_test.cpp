// How the five spawners lay their items out on a fixture level's flat floor: how many, how far
// apart, on the mesh; and that asking twice gives the same items.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "collectibles/collectible.h"
#include "collectibles/collectible_container.h"
#include "collectibles/collectible_parameter.h"
#include "collectibles/collectible_spawners.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "game/game_fixture.h"

namespace {

using engine::Vector3;

// Lays items out with each kind of spawner and measures where they end up. The constructor waits
// for the lobby, registers a test coin kind and a template that makes it, and puts a pool over
// that one template into the game, so the spawners draw their items from there. A test then
// creates a spawner with Spawner, sets its shape, and asks for the items through Positions. The
// shape has to be set before that first request, because asking again returns the same items.
class CollectibleSpawnerTest : public ::testing::Test {
 protected:
  CollectibleSpawnerTest() {
    EXPECT_TRUE(f.RunUntilLobby());
    auto coin = std::make_unique<hh::CollectibleParameter>();
    coin->name = "TestCoin";
    coin->containedResourses = {{hh::CollectibleType::Gold, 1, -1, 0}};
    // The library takes ownership of the kind and returns a pointer to it, which the fixture keeps
    // for its spawners.
    kind = hh::CollectibleParameterLibrary::Add(std::move(coin));
    // A local copy lets the lambda capture the pointer by value instead of capturing the fixture.
    const hh::CollectibleParameter* k = kind;
    const engine::Template& coinTemplate = f.engine.templates().Register("test_coin", [k](engine::GameObject& root) {
      root.AddComponent<hh::Collectible>().parameter = k;
      engine::GameObject& model = root.engine().CreateGameObject("Model", &root.transform());
      root.GetComponent<hh::Collectible>()->model = &model;
    });
    // Replaces the pool the game came with, so it must happen before any test asks a spawner for
    // items.
    f.game().collectiblePool = std::make_unique<hh::CollectibleContainer>(f.engine, std::vector{&coinTemplate});
  }

  template <class T>
  T& Spawner(Vector3 at) {
    engine::GameObject& object = f.engine.CreateGameObject("Spawner");
    object.transform().SetPosition(at);
    T& spawner = object.AddComponent<T>();
    spawner.collectibleParameter = kind;
    return spawner;
  }
  // An empty slot is reported and then skipped, so the returned list can be shorter than the
  // spawner's own. Size checks in the tests therefore count items that really exist.
  static std::vector<Vector3> Positions(hh::ICollectibleSpawner& spawner) {
    std::vector<Vector3> at;
    for (const auto& item : spawner.GetCollectible()) {
      EXPECT_TRUE(item) << "an empty slot on a flat floor";
      if (item) at.push_back(item->transform().position());
    }
    return at;
  }
  // The radius of 0.1 is the tolerance: a point further than that from the mesh does not count as
  // on it.
  static bool OnMesh(const Vector3& p) {
    engine::NavMeshHit hit;
    return engine::NavMesh::SamplePosition(p, hit, 0.1f);
  }
  // Both points are taken by value, so flattening them leaves the caller's positions untouched.
  // Ignoring height lets items be compared with points at height zero.
  static float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return engine::Distance(a, b);
  }

  testing_support::GameFixture f;
  const hh::CollectibleParameter* kind = nullptr;
};

// No amount is set here, so five comes from the spawner's own defaults. With both ends included
// there are four gaps over eight units, which gives 8 / 4 = 2.
TEST_F(CollectibleSpawnerTest, ALineOfFiveOverEightUnitsPlacesItemsTwoApartBothEndsIncluded) {
  auto& line = Spawner<hh::LineSpawner>({0, 0, 0});
  engine::GameObject& start = f.engine.CreateGameObject("Start");
  engine::GameObject& end = f.engine.CreateGameObject("End");
  start.transform().SetPosition({-4, 0, 5});
  end.transform().SetPosition({4, 0, 5});
  line.startPoint = &start;
  line.endPoint = &end;
  const std::vector<Vector3> at = Positions(line);
  ASSERT_EQ(at.size(), 5u);
  EXPECT_NEAR(FlatDistance(at.front(), {-4, 0, 5}), 0, 0.05f);
  EXPECT_NEAR(FlatDistance(at.back(), {4, 0, 5}), 0, 0.05f);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(FlatDistance(at[i - 1], at[i]), 2, 0.05f);
  for (const Vector3& p : at) EXPECT_TRUE(OnMesh(p));
}

// The amount divides the full turn and not the allowed arc: 360 / 4 = 90, so the angles are 0, 90,
// 180 and 270. The limit of 180 is inclusive and drops only the last, leaving three items. With
// radius 3 around (10, 10) they lie at x 13, then z 13, then x 7.
TEST_F(CollectibleSpawnerTest, ARingOfFourUpToHalfATurnPlacesItemsAtZeroNinetyAndOneEighty) {
  auto& ring = Spawner<hh::CircleOutlineSpawner>({10, 0, 10});
  ring.amount = 4;
  ring.radius = 3;
  ring.maxAngle = 180;
  const std::vector<Vector3> at = Positions(ring);
  ASSERT_EQ(at.size(), 3u);
  const Vector3 expected[] = {{13, 0, 10}, {10, 0, 13}, {7, 0, 10}};
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(FlatDistance(at[i], expected[i]), 0, 0.05f) << i;
  EXPECT_EQ(ring.GetCollectible()[0]->gameObject().name, "Spawner 0") << "ring items are named after the spawner";
}

TEST_F(CollectibleSpawnerTest, ScatteredItemsStayInsideTheirCircleOrRectangle) {
  auto& circle = Spawner<hh::CircleSpawner>({-20, 0, -20});
  circle.amount = 12;
  circle.radius = 4;
  for (const Vector3& p : Positions(circle)) {
    // Radius 4 plus 0.05 of tolerance for snapping to the mesh.
    EXPECT_LE(FlatDistance(p, {-20, 0, -20}), 4.05f);
    EXPECT_TRUE(OnMesh(p));
  }
  auto& area = Spawner<hh::RectangleSpawner>({20, 0, -20});
  area.amount = 12;
  area.size = {6, 0, 2};
  // A quarter turn swaps the sides: 6 by 2 becomes 2 along x and 6 along z. The half sizes are
  // then 1 and 3, hence the limits 1.05 and 3.05 below. An unturned rectangle would reach 3 along
  // x and could break the first limit.
  area.transform().SetEulerAngles({0, 90, 0});  // the rectangle turns with the spawner
  for (const Vector3& p : Positions(area)) {
    EXPECT_LE(std::abs(p.x - 20), 1.05f);
    EXPECT_LE(std::abs(p.z + 20), 3.05f);
  }
  // The bounds alone would also hold for too few items, so the full count is checked separately.
  EXPECT_EQ(area.GetCollectible().size(), 12u);
}

TEST_F(CollectibleSpawnerTest, AskingTwiceGivesTheSameItemsAndSpawningAgainReusesThePool) {
  // Placed 3 units above the floor to show that the item's height comes from the mesh and not from
  // the spawner.
  auto& direct = Spawner<hh::DirectSpawner>({5, 3, 5});
  const auto first = direct.GetCollectible();
  ASSERT_EQ(first.size(), 1u);
  hh::Collectible* item = first[0].Get();
  EXPECT_NEAR(item->transform().position().y, 0, 0.1f) << "snapped down to the floor";
  // A direct item carries its kind's name, unlike ring items, which carry the spawner's name and
  // an index.
  EXPECT_EQ(item->gameObject().name, "TestCoin");
  EXPECT_EQ(direct.GetCollectible()[0].Get(), item);
  // The old item must be returned before a new one is drawn; otherwise the pool would hand out a
  // different object and the pointer comparison would fail.
  direct.Spawn();
  EXPECT_EQ(direct.GetCollectible()[0].Get(), item) << "the item went back to the pool and came out again";
}

TEST_F(CollectibleSpawnerTest, TheManagerGathersEverySpawnerBelowItInOrder) {
  engine::GameObject& root = f.engine.CreateGameObject("Pickups");
  for (Vector3 at : {Vector3(1, 0, 1), Vector3(2, 0, 2)}) {
    engine::GameObject& child = f.engine.CreateGameObject("Direct", &root.transform());
    // The two positions differ so that the order of the gathered items can be told from where they
    // lie.
    child.transform().SetPosition(at);
    child.AddComponent<hh::DirectSpawner>().collectibleParameter = kind;
  }
  // Added after its children, and given no list by hand: the manager finds the spawners below it
  // in the hierarchy.
  auto& manager = root.AddComponent<hh::CollectibleSpawnerManager>();
  const auto all = manager.GetCollectibles();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_LT(FlatDistance(all[0]->transform().position(), {1, 0, 1}), 0.1f);
  EXPECT_LT(FlatDistance(all[1]->transform().position(), {2, 0, 2}), 0.1f);
}

}  // namespace
