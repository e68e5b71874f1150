// The hazards on an open floor: a puddle's footprint trail, a pair of teleport holes, a fire
// catching and being put out, the rocking chair.

#include <gtest/gtest.h>

#include <cmath>

#include "characters/character.h"
#include "collectibles/fire.h"
#include "collectibles/puddle.h"
#include "collectibles/teleportation_hole.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene_view/mesh_renderer.h"
#include "engine/scene_view/particle_system.h"
#include "weapons/weapon_world.h"

namespace {

using engine::Vector3;
using hh::Character;

// Test world that puts hazards together by hand. Each helper creates a game object, places it,
// adds the components that hazard works with, fills in the references between them and returns the
// hazard, so a test can go on to change its fields. Stepping the world then drives the hazard as
// in play.
class HazardWorld : public weapon_test::WeaponWorld {
 public:
  hh::Puddle& PuddleAt(Vector3 at) {
    engine::GameObject& o = engine.CreateGameObject("Puddle");
    o.transform().SetPosition(at);
    auto& sprite = o.AddComponent<engine::MeshRenderer>();
    sprite.primitive = engine::Primitive::Cylinder;
    sprite.size = {2.6f, 0.01f, 1.8f};
    sprite.offset = {0, 0.01f, 0};
    hh::Puddle& puddle = o.AddComponent<hh::Puddle>();
    // The prints are made from this template, and ShownPrints finds them again by the same name,
    // so the two strings have to agree.
    puddle.footprint = engine.templates().Find("footprint");
    puddle.puddleSprite = &sprite;
    return puddle;
  }
  hh::TeleportationHole& HoleAt(Vector3 at, Vector3 landing) {
    engine::GameObject& o = engine.CreateGameObject("Hole");
    o.transform().SetPosition(at);
    auto& area = o.AddComponent<engine::BoxCollider>();
    area.SetIsTrigger(true);
    // A box one unit high with its centre at 0.5 stands on the ground, and reaches 0.8 to each
    // side. A landing two units away is therefore outside it, while one at {0, 0, 0} is inside.
    area.SetCenter({0, 0.5f, 0});
    area.SetSize({1.6f, 1, 1.6f});
    // The landing is a child of the hole, so its position is relative: a hole at {6, 0, 0} with
    // landing {0, 0, 2} drops characters at {6, 0, 2}.
    engine::GameObject& land = engine.CreateGameObject("Landing", &o.transform());
    land.transform().SetLocalPosition(landing);
    auto& hole = o.AddComponent<hh::TeleportationHole>();
    hole.portalCollider = &area;
    hole.positionAfterTeleportation = &land;
    return hole;
  }
  // Both ways: a character in either lands beside the other.
  void Connect(hh::TeleportationHole& a, hh::TeleportationHole& b) {
    a.connectedHole = &b;
    b.connectedHole = &a;
  }
  std::vector<engine::GameObject*> ShownPrints() {
    std::vector<engine::GameObject*> shown;
    for (const auto& owned : engine.objects()) {
      // An inactive print is left out, so the size of the list is the number of prints on show at
      // this moment.
      if (owned->name == "footprint" && owned->activeInHierarchy()) shown.push_back(owned.get());
    }
    return shown;
  }
};

// --- Puddle -------------------------------------------------------------------------------------

TEST(Puddle, NoPrintsInsideThenOneEveryFifthOfASecondForEightSecondsAlternatingFeet) {
  HazardWorld world;
  world.PuddleAt({0, 0, 0});
  Character& c = world.Make(hh::Role::Human, {0, 0, 0});
  // Without its own movement the character stays where SetPosition puts it, so the distances
  // between prints depend on the feet alone.
  c.SetCanMove(false);
  world.Seconds(1);
  EXPECT_TRUE(world.ShownPrints().empty()) << "inside the puddle it prints nothing";
  c.SetPosition({5, 0, 0});
  world.Frames(1);
  ASSERT_EQ(world.ShownPrints().size(), 1u);
  const Vector3 first = world.ShownPrints()[0]->transform().position();
  EXPECT_NEAR(first.x, 5 + c.transform().right().x * hh::Puddle::FOOT_SPACING, 1e-3f) << "the right foot first";
  world.Seconds(0.2f);
  ASSERT_EQ(world.ShownPrints().size(), 2u);
  EXPECT_NEAR(engine::Distance(world.ShownPrints()[0]->transform().position(), world.ShownPrints()[1]->transform().position()),
              2 * hh::Puddle::FOOT_SPACING, 1e-3f) << "then the left, standing still";
  // Now 2.1 seconds out of the puddle: eleven prints have been laid, at 0, 0.2 and so on up to 2.0
  // seconds, and the first has outlived its two seconds, which leaves ten.
  world.Seconds(1.9f);
  EXPECT_EQ(world.ShownPrints().size(), 10u) << "each print fades after two seconds";
  // This reaches 7.9 seconds after leaving, just short of the eight, and the next step reaches
  // 8.1. The 2.1 seconds after that outlast the final print.
  world.Seconds(5.8f);
  EXPECT_TRUE(c.gameObject().GetComponent<hh::FootprintTrail>()->IsPrinting());
  world.Seconds(0.2f);
  EXPECT_FALSE(c.gameObject().GetComponent<hh::FootprintTrail>()->IsPrinting()) << "eight seconds after leaving";
  world.Seconds(2.1f);
  EXPECT_TRUE(world.ShownPrints().empty());
}

TEST(Puddle, APrintFadesOutOverItsLife) {
  HazardWorld world;
  world.PuddleAt({0, 0, 0});
  Character& c = world.Make(hh::Role::Human, {0, 0, 0});
  c.SetCanMove(false);
  world.Frames(3);
  c.SetPosition({5, 0, 0});
  world.Frames(1);
  // The same print is followed through its life. After one of its two seconds the alpha must lie
  // strictly between its starting value and zero.
  const engine::MeshRenderer* look = world.ShownPrints()[0]->GetComponent<engine::MeshRenderer>();
  const float start = look->look.color.w;
  world.Seconds(1);
  EXPECT_LT(look->look.color.w, start);
  EXPECT_GT(look->look.color.w, 0);
}

TEST(Puddle, TwoPuddlesInARowLeaveOneTrailStartedAgainByTheSecond) {
  HazardWorld world;
  world.PuddleAt({0, 0, 0});
  world.PuddleAt({6, 0, 0});
  Character& c = world.Make(hh::Role::Human, {0, 0, 0});
  c.SetCanMove(false);
  world.Frames(3);
  c.SetPosition({3, 0, 0});
  world.Seconds(5);
  c.SetPosition({6, 0, 0});
  world.Frames(3);
  c.SetPosition({9, 0, 0});
  // By now 12.5 seconds have passed since the first puddle was left, but only 7.5 since the
  // second. Printing can still be going on only if the second puddle started the eight seconds
  // again, and the single component shows that it reused the trail already there.
  world.Seconds(7.5f);
  std::vector<hh::FootprintTrail*> trails;
  c.gameObject().GetComponents(trails);
  ASSERT_EQ(trails.size(), 1u);
  EXPECT_TRUE(trails[0]->IsPrinting()) << "the second puddle's eight seconds are not over";
}

// --- Teleport holes -----------------------------------------------------------------------------

class TeleportTest : public ::testing::Test {
 protected:
  TeleportTest() : a(world.HoleAt({-6, 0, 0}, {0, 0, 2})), b(world.HoleAt({6, 0, 0}, {0, 0, 2})) { world.Connect(a, b); }
  // Has to stay declared before a and b: members are initialised in declaration order, and both
  // references come from holes built in this world.
  HazardWorld world;
  hh::TeleportationHole& a;
  hh::TeleportationHole& b;
};

TEST_F(TeleportTest, AComputerCharacterShrinksIntoOneHoleAndGrowsOutBesideTheOther) {
  Character& c = world.Make(hh::Role::Human, {-6, 0, 0});
  world.Frames(1);
  ASSERT_TRUE(hh::TeleportationHole::IsTeleporting(c));
  EXPECT_FALSE(c.CanMove());
  EXPECT_FALSE(c.CanDie);
  // Near the middle of the trip the character is almost gone. At 1.05 seconds it has landed at
  // full size, with the abilities taken from it at the start given back.
  world.Seconds(0.45f);
  EXPECT_LT(c.transform().localScale().x, 0.05f);
  world.Seconds(0.6f);
  EXPECT_FALSE(hh::TeleportationHole::IsTeleporting(c));
  EXPECT_LT(engine::Distance(c.transform().position(), {6, 0, 2}), 0.05f);
  EXPECT_NEAR(c.transform().localScale().x, 1, 1e-4f);
  EXPECT_TRUE(c.CanDie);
  EXPECT_TRUE(c.CanMove());
}

TEST_F(TeleportTest, AMonsterThroughTheHolesMayKillAgainOnceItHasLanded) {
  Character& monster = world.Make(hh::Role::Kira, {-6, 0, 0});
  // Checked before the trip as well, so that the last expectation shows the ability coming back
  // and not merely being there.
  ASSERT_TRUE(monster.CanKill());
  world.Frames(1);
  ASSERT_TRUE(hh::TeleportationHole::IsTeleporting(monster));
  EXPECT_FALSE(monster.CanKill());
  world.Seconds(1.1f);
  ASSERT_FALSE(hh::TeleportationHole::IsTeleporting(monster));
  EXPECT_TRUE(monster.CanKill());
}

TEST_F(TeleportTest, ThePlayerKeepsItsSize) {
  Character& player = world.Make(hh::Role::Human, {-6, 0, 0}, true);
  world.Frames(1);
  ASSERT_TRUE(hh::TeleportationHole::IsTeleporting(player));
  // The size is tested after each frame, because a look at the end alone would miss a player that
  // shrank and grew again on the way.
  for (int i = 0; i < 60; ++i) {
    world.Frames(1);
    ASSERT_NEAR(player.transform().localScale().x, 1, 1e-4f);
  }
  EXPECT_LT(engine::Distance(player.transform().position(), {6, 0, 2}), 0.05f);
}

TEST_F(TeleportTest, ACharacterOnItsWayIsNotSentAgainUntilItHasLanded) {
  Character& c = world.Make(hh::Role::Human, {-6, 0, 0});
  world.Frames(1);
  // Both holes are called directly while the trip is under way. The record of travellers is shared
  // by all holes, so it must still hold one entry, and the character must end beside b as first
  // planned.
  b.Teleport(c, a.Center());
  a.Teleport(c, b.Center());
  EXPECT_EQ(hh::TeleportationHole::TeleportingObjects.size(), 1u);
  world.Seconds(1.1f);
  EXPECT_LT(engine::Distance(c.transform().position(), {6, 0, 2}), 0.05f) << "one trip only";
}

TEST_F(TeleportTest, OneStillStandingInAHoleWhenItLandsIsSentBack) {
  hh::TeleportationHole& into = world.HoleAt({0, 0, 12}, {0, 0, 0});  // lands in its own area
  // This pair lies on the z axis, away from the fixture's own holes at x -6 and 6, so those take
  // no part in the trip.
  hh::TeleportationHole& from = world.HoleAt({0, 0, -12}, {0, 0, 2});
  world.Connect(from, into);
  Character& c = world.Make(hh::Role::Human, {0, 0, -12});
  world.Frames(1);
  ASSERT_TRUE(hh::TeleportationHole::IsTeleporting(c));
  // Counts the frames waited, so a trip that does not end makes the test fail after 120 frames
  // instead of hanging. The loop stops on the frame of landing, before the second hole can send
  // the character back.
  int frames = 0;
  while (hh::TeleportationHole::IsTeleporting(c) && frames++ < 120) world.Frames(1);
  EXPECT_LT(engine::Distance(c.transform().position(), {0, 0, 12}), 0.05f) << "landed in the second hole";
  world.Frames(1);
  EXPECT_TRUE(hh::TeleportationHole::IsTeleporting(c)) << "and is sent back at once";
  world.Seconds(1.1f);
  EXPECT_LT(engine::Distance(c.transform().position(), {0, 0, -10}), 0.05f) << "beside the first hole";
}

TEST_F(TeleportTest, AHoleWithoutAPartnerDoesNothing) {
  a.connectedHole.Reset();
  Character& c = world.Make(hh::Role::Human, {-6, 0, 0});
  world.Frames(2);
  EXPECT_FALSE(hh::TeleportationHole::IsTeleporting(c));
}

// --- Fire ---------------------------------------------------------------------------------------

class FireTest : public ::testing::Test {
 protected:
  FireTest() {
    engine::GameObject& o = world.engine.CreateGameObject("Fire");
    engine::GameObject& flames = world.engine.CreateGameObject("Flames", &o.transform());
    particles = &flames.AddComponent<engine::ParticleSystem>();
    // A looping system does not run out by itself, so whether it is emitting depends on the fire.
    particles->loop = true;
    fire = &o.AddComponent<hh::Fire>();
    fire->particleSystem = particles;
    world.Frames(1);
  }
  HazardWorld world;
  engine::ParticleSystem* particles = nullptr;
  hh::Fire* fire = nullptr;
};

TEST_F(FireTest, AFireWhoseClockWasNeverSetNeverCatches) {
  // With certain chance, bad luck cannot be the reason that the fire stays out.
  fire->chanceToBurstIntoFlames = 1;
  world.Seconds(5);
  EXPECT_FALSE(fire->IsBurning());
  EXPECT_FALSE(particles->isEmitting());
}

TEST_F(FireTest, ItTriesEveryCheckIntervalWithItsChance) {
  // Setting the time of the last check starts the fire's clock.
  fire->lastCheckTime = world.Now();
  fire->chanceToBurstIntoFlames = 0;
  world.Seconds(4.1f);
  EXPECT_FALSE(fire->IsBurning());
  // The clock was set 4.1 seconds ago, so it can be within 2.1 seconds of now only if failed tries
  // moved it forward.
  EXPECT_NEAR(fire->lastCheckTime, world.Now(), 2.1f) << "it kept trying";
  fire->chanceToBurstIntoFlames = 1;
  world.Seconds(2.1f);
  EXPECT_TRUE(fire->IsBurning());
  EXPECT_TRUE(particles->isEmitting());
  EXPECT_GT(fire->StartTime(), 0);
}

TEST_F(FireTest, PuttingItOutTakesItsTimeOfBurningThenItStaysOut) {
  fire->SetIsBeingExtinguished(true);
  EXPECT_TRUE(fire->IsBeingExtinguished());
  world.Seconds(2);
  EXPECT_FLOAT_EQ(fire->timeToExtinguish, 1) << "only a burning fire counts down";
  // Dating the last check two seconds back makes the next one due on the coming frame, and with
  // certain chance the fire catches there.
  fire->lastCheckTime = world.Now() - 2;
  fire->chanceToBurstIntoFlames = 1;
  world.Frames(1);
  ASSERT_TRUE(fire->IsBurning());
  // The fire needs one second of putting out: at 0.9 it still burns, and at 1.05 it is out.
  world.Seconds(0.9f);
  EXPECT_TRUE(fire->IsBurning());
  world.Seconds(0.15f);
  EXPECT_TRUE(fire->IsExtinguished());
  EXPECT_FALSE(fire->IsBurning());
  EXPECT_FALSE(fire->IsBeingExtinguished());
  EXPECT_FALSE(particles->isEmitting());
  // A check is overdue again and the chance is still 1, so only the extinguished state can hold
  // the fire back.
  fire->lastCheckTime = world.Now() - 5;
  world.Frames(1);
  EXPECT_FALSE(fire->IsBurning()) << "an extinguished fire does not catch again";
}

TEST_F(FireTest, ItCannotBeSetToBurnOutWithNoTimeLeft) {
  fire->timeToExtinguish = 0;
  fire->SetIsBeingExtinguished(true);
  EXPECT_FALSE(fire->IsBeingExtinguished());
}

// --- Rocking chair ------------------------------------------------------------------------------

TEST(ChairOscillation, RocksTenDegreesEitherWayAboutItsOwnXAxis) {
  HazardWorld world;
  engine::GameObject& chair = world.engine.CreateGameObject("Chair");
  // The chair starts turned, and its tilt is measured from that pose, so the rocking has to be
  // added to the rotation it was placed with and not replace it.
  chair.transform().SetLocalRotation(engine::Euler(0, 90, 0));
  chair.AddComponent<hh::ChairOscillation>();
  float widest = 0;
  // One full swing takes 2π / 1.5, about 4.2 seconds, so 300 frames are long enough to pass the
  // widest tilt on both sides.
  for (int i = 0; i < 300; ++i) {
    world.Frames(1);
    const float tilt = engine::AngleBetween(chair.transform().localRotation(), engine::Euler(0, 90, 0));
    widest = std::max(widest, tilt);
    // AngleBetween has no sign, so the expected swing loses its own too.
    const float expected = std::abs(10 * std::sin(1.5f * world.Now()));
    ASSERT_NEAR(tilt, expected, 0.3f) << "frame " << i;
  }
  EXPECT_GT(widest, 9.5f);
}

}  // namespace
