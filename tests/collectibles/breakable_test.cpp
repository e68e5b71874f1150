// Breaking scenery in a match on the first shipped level: the pieces are real bodies that burst
// apart, come to rest, shrink away and stop being bodies; the drops hop to points around the
// object, the first straight behind it; a chest keeps its pieces; enabling the object again puts
// it back together. A fire put out scatters its gold the same way. The quest key is taken only
// when the player takes it.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "collectibles/breakable_object.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_drops.h"
#include "collectibles/collectible_parameter.h"
#include "collectibles/fire.h"
#include "collectibles/quest_key.h"
#include "core/event_broker.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "game/match_fixture.h"

namespace {

using engine::Vector3;

// Breaks scenery and puts out fires in a running match, then reads back the bodies, drops and
// events that result. The constructor starts the match first, because the test spot is the
// player's own starting position, and records that spot before it sends the player away. Tests put
// their object at the spot and note the length of the level's collectible list before they trigger
// anything, since DropsSince returns whatever was appended after that length. Landing supplies the
// position a drop is compared with. Frames and Seconds move the match on between the trigger and
// the checks.
class BreakableTest : public ::testing::Test {
 protected:
  BreakableTest() : f([](hh::BootOptions& o) { o.contentDir = HH_SOURCE_CONTENT_DIR; }) {
    f.StartMatch(hh::Role::Human);
    spot = OpenSpot();
    f.player().SetPosition(spot + Vector3(0, 0, 30));  // out of the way
    f.player().CanDie = false;
  }

  // Where the player stands: on the mesh, clear of the furniture.
  Vector3 OpenSpot() { return f.player().transform().position(); }

  // Where a drop aimed at `degrees` lands: the mesh point nearest its aim.
  Vector3 Landing(float degrees) const {
    // A function that returns a value cannot use ASSERT_TRUE, so a failed search is recorded as a
    // test failure and the position in the hit is still returned.
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(hh::CollectibleDrops::AimPoint(spot, degrees), hit,
                                                hh::CollectibleDrops::SEARCH_RADIUS));
    return hit.position;
  }

  hh::BreakableObject& Computer() {
    // The template pointer is dereferenced unchecked, so the shipped content must hold
    // "quest_computer".
    engine::GameObject& o = f.engine.Instantiate(*f.engine.templates().Find("quest_computer"), spot, engine::IdentityRotation());
    // The frame has to run before the object is handed out: the first test expects the obstacle to
    // be carved into the mesh already.
    f.Frames(1);
    return *o.GetComponent<hh::BreakableObject>();
  }

  // The level's collectibles added since `before`.
  std::vector<hh::Collectible*> DropsSince(size_t before) {
    std::vector<hh::Collectible*> drops;
    // Relies on new collectibles being appended and nothing before the old length being removed. A
    // handle may give null, which is why a caller checks the pointers before it uses them.
    for (size_t i = before; i < f.level().collectibles.size(); ++i) drops.push_back(f.level().collectibles[i].Get());
    return drops;
  }

  testing_support::MatchFixture f;
  Vector3 spot{0};
};

TEST_F(BreakableTest, ThePiecesBurstApartComeToRestShrinkAwayAndStopBeingBodies) {
  hh::BreakableObject& computer = Computer();
  // Later tests index piece 1 directly, so the count matters beyond this test.
  ASSERT_EQ(computer.rigidbodies.size(), 3u);
  EXPECT_TRUE(computer.navMeshObstacle->isCarved());
  computer.Break(spot + Vector3(0.3f, 1, 0));
  EXPECT_TRUE(computer.IsBroken());
  EXPECT_FALSE(computer.collider->enabled());
  EXPECT_FALSE(computer.navMeshObstacle->enabled());
  // The speed is read a few frames after the break, while the pieces are still flying. The limit
  // of 0.5 parts thrown from settled: above it here, below it at the next check.
  f.Frames(3);
  for (const auto& piece : computer.rigidbodies) {
    EXPECT_FALSE(piece->isKinematic());
    EXPECT_EQ(piece->gameObject().layer(), engine::Layers::BrokenPieces);
    EXPECT_GT(engine::Magnitude(piece->velocity()), 0.5f) << piece->name() << " is thrown";
  }
  f.Seconds(2.8f);
  for (const auto& piece : computer.rigidbodies) {
    EXPECT_LT(engine::Magnitude(piece->velocity()), 0.5f) << piece->name() << " has settled";
    EXPECT_GT(piece->transform().position().y, spot.y - 0.5f) << piece->name() << " rests on the floor";
  }
  // Adds up to about 4.6 s since the break. Scale zero and a kinematic body together show that a
  // piece has both vanished and left the simulation.
  f.Seconds(1.8f);
  for (const auto& piece : computer.rigidbodies) {
    EXPECT_NEAR(piece->transform().localScale().x, 0, 1e-4f);
    EXPECT_TRUE(piece->isKinematic());
  }
}

TEST_F(BreakableTest, ItBreaksOnceAndEnablingItAgainPutsItBackTogether) {
  hh::BreakableObject& computer = Computer();
  int breaks = 0;
  computer.OnBreak.Subscribe([&](hh::BreakableObject&) { ++breaks; });
  // Taken before the break, as the pose that the piece must come back to after it has flown off
  // and shrunk.
  const Vector3 screen = computer.rigidbodies[1]->transform().position();
  computer.Break(spot);
  // The second call meets an object that is already broken. The count is read with no frame in
  // between, so the event has to be raised inside Break itself.
  computer.Break(spot);
  EXPECT_EQ(breaks, 1);
  // Longer than the 4.6 s after which the pieces are gone, so putting the object back must restore
  // scale and kinematic state as well as position.
  f.Seconds(5);
  // The object is still active after breaking, so it is switched off first to make the next call a
  // real enabling.
  computer.gameObject().SetActive(false);
  computer.gameObject().SetActive(true);
  f.Frames(1);
  EXPECT_FALSE(computer.IsBroken());
  EXPECT_TRUE(computer.navMeshObstacle->enabled());
  EXPECT_LT(engine::Distance(computer.rigidbodies[1]->transform().position(), screen), 1e-3f);
  EXPECT_NEAR(computer.rigidbodies[1]->transform().localScale().x, 1, 1e-4f);
  EXPECT_TRUE(computer.rigidbodies[1]->isKinematic());
}

TEST_F(BreakableTest, SevenDropsTurnFiftyOneDegreesApartTheFirstStraightBehind) {
  hh::BreakableObject& computer = Computer();
  const hh::CollectibleParameter* gold = hh::CollectibleParameterLibrary::Find("CollectibleGold");
  // The list holds one entry per drop, so seven equal entries ask for seven coins.
  computer.collectibleParameters.assign(7, gold);
  const size_t before = f.level().collectibles.size();
  computer.Break(spot);
  // Gives the hops time to finish, since the checks below compare resting places and not points in
  // flight.
  f.Seconds(1.1f);
  const std::vector<hh::Collectible*> drops = DropsSince(before);
  ASSERT_EQ(drops.size(), 7u);
  const float behind = hh::CollectibleDrops::BackwardAngle(computer.transform());
  for (size_t i = 0; i < drops.size(); ++i) {
    ASSERT_NE(drops[i], nullptr);
    EXPECT_TRUE(drops[i]->IsAlive());
    // Seven drops share a circle in whole degrees: 360 / 7 is 51.4, used as 51. The offsets run 0,
    // 51, 102 and so on to 306, which leaves 54 degrees between the last drop and the first.
    const Vector3 expected = Landing(behind + 51.0f * static_cast<float>(i));
    EXPECT_LT(engine::Distance(drops[i]->transform().position(), expected), 0.05f) << "drop " << i;
  }
}

// The chest is assembled by hand from a box, one loose lid and a marker for the burst, so its
// fields must be filled before the first frame runs.
TEST_F(BreakableTest, AChestThrowsItsPiecesAndKeepsThem) {
  engine::GameObject& o = f.engine.CreateGameObject("Chest");
  o.transform().SetPosition(spot);
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.SetCenter({0, 0.35f, 0});
  box.SetSize({1, 0.7f, 0.7f});
  engine::GameObject& lid = f.engine.CreateGameObject("Lid", &o.transform());
  lid.transform().SetLocalPosition({0, 0.6f, 0});
  auto& body = lid.AddComponent<engine::Rigidbody>();
  // The lid starts kinematic so that it stays in place on the chest until the break.
  body.SetIsKinematic(true);
  lid.AddComponent<engine::BoxCollider>().SetSize({1, 0.2f, 0.7f});
  engine::GameObject& blast = f.engine.CreateGameObject("Blast", &o.transform());
  hh::Chest& chest = o.AddComponent<hh::Chest>();
  chest.collider = &box;
  chest.rigidbodies = {engine::Handle<engine::Rigidbody>(&body)};
  chest.breakingPosition = &blast;
  f.Frames(1);
  // The point passed in is over 4 units from the chest. The marker must nevertheless still be at
  // the chest afterwards, where a computer would take the point it is given.
  chest.Break(spot + Vector3(3, 0, 3));
  EXPECT_LT(engine::Distance(blast.transform().position(), spot), 1e-4f) << "a chest bursts from its own point";
  f.Seconds(5);
  // After the same 5 s a computer's pieces have shrunk to nothing; the lid must still have its
  // full size.
  EXPECT_NEAR(lid.transform().localScale().x, 1, 1e-4f);
}

TEST_F(BreakableTest, AFireWithFourPiecesOfGoldScattersThemAQuarterTurnApart) {
  engine::GameObject& o = f.engine.CreateGameObject("Fire");
  o.transform().SetPosition(spot);
  // Turned by 30 degrees so that "behind" does not fall on a world axis, and the angles have to
  // follow the object's own facing.
  o.transform().SetRotation(engine::Euler(0, 30, 0));
  hh::Fire& fire = o.AddComponent<hh::Fire>();
  fire.goldParameter = hh::CollectibleParameterLibrary::Find("CollectibleGold");
  fire.goldAmount = 4;
  const size_t before = f.level().collectibles.size();
  fire.StopFire();
  f.Seconds(1.1f);
  const std::vector<hh::Collectible*> drops = DropsSince(before);
  ASSERT_EQ(drops.size(), 4u);
  const float behind = hh::CollectibleDrops::BackwardAngle(o.transform());
  for (size_t i = 0; i < 4; ++i) {
    // Four coins divide the circle evenly, 360 / 4 = 90, so they land at 0, 90, 180 and 270
    // degrees from straight behind.
    const Vector3 expected = Landing(behind + 90.0f * static_cast<float>(i));
    EXPECT_LT(engine::Distance(drops[i]->transform().position(), expected), 0.05f) << "gold " << i;
  }
}

TEST_F(BreakableTest, TheQuestKeyIsTakenOnlyWhenThePlayerTakesIt) {
  const engine::Template* card = f.engine.templates().Find("quest_key_card");
  int taken = 0;
  // Subscribed before the first card exists, so an event raised while a card is created, hidden or
  // destroyed would be counted too.
  hh::EventBroker::Instance()->OnKeyCollected.AddListener([&](hh::Collectible&) { ++taken; });
  engine::GameObject& putAway = f.engine.Instantiate(*card, spot, engine::IdentityRotation());
  f.Frames(1);
  putAway.SetActive(false);
  f.engine.Destroy(putAway);
  f.Frames(1);
  EXPECT_EQ(taken, 0) << "put away or torn down is not taken";
  engine::GameObject& lying = f.engine.Instantiate(*card, spot, engine::IdentityRotation());
  f.Frames(1);
  // Until now the player stood 30 units away. Moving onto the card is the one thing that differs
  // from the first card's life.
  f.player().SetPosition(spot);
  f.Frames(3);
  // Exactly one after three frames: standing on the card does not collect it again.
  EXPECT_EQ(taken, 1);
  EXPECT_TRUE(lying.GetComponent<hh::QuestKey>()->IsTaken());
}

}  // namespace
