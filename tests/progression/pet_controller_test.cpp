// The pet that trots after the player.

#include "characters/pet_controller.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "progression/cosmetics_world.h"

using namespace hh;
using economy_test::CosmeticsWorld;

namespace {

// Sets up a human character wearing pet 0 and keeps a pointer to the pet that results. Owner and
// pet belong to the world, so neither pointer may be used after it is reset.
class PetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::InitState(7);
    world = std::make_unique<CosmeticsWorld>();
    // The pet is put on before the character is made, so that it is there when the character gets
    // dressed; the frames that follow let it appear.
    world->Wear(TypeEquipment::PET, 0);
    owner = &world->Ready(Role::Human, true);
    world->Frames(2);
    pet = owner->petController.Get();
    ASSERT_NE(pet, nullptr);
  }
  void TearDown() override {
    world.reset();
    engine::Prefs::Close();
  }

  std::unique_ptr<CosmeticsWorld> world;
  Character* owner = nullptr;
  PetController* pet = nullptr;
};

TEST_F(PetTest, ThePetRunsFasterTheFartherItLagsUpToTwenty) {
  // The pace is the larger of the owner's speed and 8 x distance / 6, capped at twenty. At 30
  // units the formula gives 40, held at 20; at 6 it gives 8, so the owner's 12 wins. At distance
  // zero the pet stops, whatever the owner's speed.
  const struct {
    float ownerSpeed, distance, expected;
  } cases[] = {
      {5, 12, 16},   // 8 x 12 / 6: the pet's own pace is above a slow owner's
      {5, 30, 20},   // never beyond twenty
      {12, 6, 12},   // a fast owner sets the pace
      {5, 0, 0},     // at the owner's side it stands
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    owner->roleSpeed = c.ownerSpeed;
    EXPECT_FLOAT_EQ(pet->ChaseSpeed(c.distance), c.expected);
  }
}

TEST_F(PetTest, TheFollowSpotIsBehindTheOwnerAndChangesAtMostEveryTwoSeconds) {
  owner->transform().SetRotation(engine::Euler(0, 90, 0));  // facing +x: behind is -x
  // Makes the next call choose a new spot, so the two-second wait is measured from a known start.
  pet->offsetTimeCounter = 0;
  const engine::Vector3 first = pet->GetFollowOffset(0.1f);
  EXPECT_NEAR(engine::Magnitude(first), pet->radiusBehindOwner, 1e-4f);
  EXPECT_LE(first.x, 1e-4f);  // within a quarter turn of straight behind
  // Together with the first call this stays within the two seconds, so the very same spot must
  // come back.
  for (float t = 0; t < 1.9f; t += 0.1f) EXPECT_EQ(pet->GetFollowOffset(0.1f), first);
  int changes = 0;
  engine::Vector3 last = first;
  for (float t = 0; t < 20; t += 0.1f) {
    const engine::Vector3 now = pet->GetFollowOffset(0.1f);
    changes += now != last;
    last = now;
    EXPECT_LE(now.x, 1e-4f);
  }
  // Twenty seconds at no less than two seconds a spot allows ten changes at most.
  EXPECT_LE(changes, 10);
  EXPECT_GE(changes, 5);  // it does wander
}

TEST_F(PetTest, APetLeftBehindCatchesUpRunningAndTurningASmallStepAtATime) {
  const engine::Vector3 start = pet->transform().position();
  // Puts the owner far away at once, so the pet has to turn and run the distance instead of
  // keeping pace from the start.
  owner->SetPosition({0, 0, 15});
  engine::Quaternion previous = pet->transform().rotation();
  bool ran = false;
  float biggestTurn = 0;
  for (int frame = 0; frame < 240; ++frame) {
    world->Frames(1);
    const engine::Quaternion now = pet->transform().rotation();
    // Measured between neighbouring frames, as the limit applies to a single step and not to the
    // whole turn.
    biggestTurn = std::max(biggestTurn, engine::AngleBetween(previous, now));
    previous = now;
    ran = ran || pet->gameObject().GetComponentInChildren<engine::Animator>(true)->GetBool("Run");
  }
  EXPECT_TRUE(ran);
  EXPECT_LE(biggestTurn, PetController::MAX_TURN_DEGREES + 0.01f);
  const float away = engine::Magnitude(pet->transform().position() - owner->transform().position());
  // The pet aims for a spot beside the owner and not for the owner, so its usual distance is
  // allowed for, plus one unit of lag.
  EXPECT_LT(away, pet->radiusBehindOwner + 1);
  EXPECT_GT(engine::Magnitude(pet->transform().position() - start), 10);
}

}  // namespace
