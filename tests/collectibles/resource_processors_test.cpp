// What each power-up does while it is held: invisibility (hidden renderers, a ghost for the
// player, no death, the newest pickup alone ending it), the shield (a barrier and no death for
// its time) and the stealth box (unkillable and unheard while standing still in it).

#include <gtest/gtest.h>

#include <vector>

#include "characters/character.h"
#include "collectibles/resource_processors.h"
#include "collectibles/stealth_box.h"
#include "collectible_world.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/mesh_renderer.h"
#include "game/match_fixture.h"
#include "weapons/cone_fov_weapon.h"
#include "weapons/field_of_view.h"

namespace {

using hh::Character;
using hh::CollectibleResource;
using hh::CollectibleType;
using hh::Role;

// Common ground for the power-up tests: a world, a clock that counts from the start of the test,
// and helpers that look at all the figures making up a character's body. Tests give a character a
// resource, move to a moment just before or after its end with At, and read the effect from the
// character.
class ProcessorTest : public ::testing::Test {
 protected:
  // Moves to a time measured from the start of the test, not by a span: At(2) followed by At(7)
  // runs five more seconds. Times must therefore rise within a test.
  void At(float seconds) { world.Seconds(seconds - (world.Now() - start)); }
  static std::vector<engine::FigureModel*> Figures(Character& c) {
    std::vector<engine::FigureModel*> found;
    c.gameObject().GetComponentsInChildren(found, true);
    return found;
  }
  static bool AllShown(Character& c) {
    for (engine::FigureModel* f : Figures(c)) {
      if (!f->enabled()) return false;
    }
    // A character with no figures does not count as shown, so an empty list cannot pass as a body
    // that came back.
    return !Figures(c).empty();
  }

  collectible_test::CollectibleWorld world;
  // Taken from the world, so it must be declared after it.
  float start = world.Now();
};

TEST_F(ProcessorTest, AnInvisibleComputerVanishesCannotDieAndComesBackWhenItEnds) {
  Character& human = world.Make(Role::Human);
  human.collector->AddResource({CollectibleType::Invisible, 1, 6, 0});
  for (engine::FigureModel* f : Figures(human)) EXPECT_FALSE(f->enabled());
  EXPECT_FALSE(human.CanDie);
  At(6.1f);
  EXPECT_TRUE(AllShown(human));
  EXPECT_TRUE(human.CanDie);
}

TEST_F(ProcessorTest, OnlyTheNewestOfTwoInvisibilitiesEndsIt) {
  Character& human = world.Make(Role::Human);
  human.collector->AddResource({CollectibleType::Invisible, 1, 6, 0});
  At(2);
  human.collector->AddResource({CollectibleType::Invisible, 1, 6, 0});
  // The first pickup ends at 6 seconds and the second, taken at 2, ends at 8. At 7 the first end
  // has passed and must have changed nothing.
  At(7);  // the first one's end
  EXPECT_FALSE(AllShown(human));
  EXPECT_FALSE(human.CanDie);
  At(8.1f);
  EXPECT_TRUE(AllShown(human));
  EXPECT_TRUE(human.CanDie);
}

TEST_F(ProcessorTest, TheInvisiblePlayerSeesAGhostOfItselfAndGetsItsOwnLookBack) {
  Character& player = world.Make(Role::Human, {0, 0, 0}, true);
  // The colours are copied before the pickup, since the ghost look is written into these same
  // figures. They are compared by index afterwards, which relies on Figures listing them in the
  // same order.
  std::vector<engine::FigureColors> before;
  for (engine::FigureModel* f : Figures(player)) before.push_back(f->colors);
  ASSERT_FALSE(before.empty());
  player.collector->AddResource({CollectibleType::Invisible, 1, 3, 1});
  for (engine::FigureModel* f : Figures(player)) {
    EXPECT_TRUE(f->enabled()) << "the player keeps a ghost of its body";
    EXPECT_FLOAT_EQ(f->colors.primary.w, hh::InvisibleResourceProcessor::GHOST_ALPHA);
  }
  At(3.1f);
  const std::vector<engine::FigureModel*> after = Figures(player);
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i]->colors.primary, before[i].primary);
}

TEST_F(ProcessorTest, AnInvisibleHumanIsNeitherSeenNorKilledByAMonstersLook) {
  Character& kira = world.Make(Role::Kira);
  auto& claws = world.Arm<hh::ZombieWeapon>(kira, "weapon_kira_claws");
  Character& ghost = world.Make(Role::Human, {0, 0, 3});
  ghost.collector->AddResource({CollectibleType::Invisible, 1, 10, 1});
  world.Frames(1);
  // The weapon is updated by hand once a frame, for 120 frames. The invisibility lasts 10 seconds,
  // so the human stays hidden throughout the look.
  for (int i = 0; i < 120; ++i) {
    kira.WeaponManager()->OnUpdate();
    world.Frames(1);
  }
  for (const auto& seen : claws.fieldOfView->Characters()) EXPECT_NE(seen.Get(), &ghost);
  EXPECT_TRUE(ghost.IsAlive);
}

TEST_F(ProcessorTest, AShieldAbsorbsAKillForItsTimeOnly) {
  Character& kira = world.Make(Role::Kira);
  Character& human = world.Make(Role::Human, {0, 0, 3});
  human.collector->AddResource({CollectibleType::Shield, 1, 5, 1});
  ASSERT_TRUE(human.protectionBarrier);
  EXPECT_TRUE(human.protectionBarrier->activeSelf());
  // Kill reports whether the victim died. The same call is refused under the shield and succeeds
  // at 5.1 seconds, so the shield's end alone makes the difference.
  EXPECT_FALSE(kira.Kill(human));
  EXPECT_TRUE(human.IsAlive);
  At(5.1f);
  EXPECT_FALSE(human.protectionBarrier->activeSelf());
  EXPECT_TRUE(kira.Kill(human));
}

TEST_F(ProcessorTest, AnExpiredShieldDroppedByAReadStillEnds) {
  Character& human = world.Make(Role::Human);
  human.collector->AddResource({CollectibleType::Shield, 1, 5, 1});
  world.engine.tweens().KillAll();  // as if its end had not come round yet
  At(5.1f);
  // Read for its side effect. With the tweens gone no timer is left to end the shield, so this
  // read has to find the resource expired, drop it and undo its effect.
  human.collector->GetResource(CollectibleType::Shield);
  EXPECT_TRUE(human.CanDie);
  EXPECT_FALSE(human.protectionBarrier->activeSelf());
}

class StealthTest : public ProcessorTest {
 protected:
  // The processor of the newest pickup of this kind, or null when there is none or it is of
  // another type. Tests ask again after each change, because a further pickup puts a new one on
  // top.
  hh::StealthResourseProcessor* Top(Character& c, const CollectibleResource& r) {
    auto& stack = c.collector->GetProcessors(r);
    return stack.empty() ? nullptr : dynamic_cast<hh::StealthResourseProcessor*>(stack.back().get());
  }
  // The amount, 3, is how many seconds the hearing shield of one stand lasts; 15 is how long the
  // stealth itself is held.
  const CollectibleResource stealth{CollectibleType::Stealth, 3, 15, 0};
};

TEST_F(StealthTest, StandingStillInTheBoxMakesTheCharacterUnkillableAndUnheard) {
  Character& human = world.Make(Role::Human);
  human.collector->AddResource(stealth);
  hh::StealthResourseProcessor* box = Top(human, stealth);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->stealthBox(), nullptr);
  EXPECT_EQ(box->stealthBox()->User.Get(), &human);

  // The events for standing and moving are raised by hand, so the test needs no real walking to
  // switch the mode on and off.
  human.OnStandingStill.Invoke(human);
  EXPECT_TRUE(box->isInStealthMode());
  EXPECT_FALSE(human.CanDie);
  // The hearing shield is held as a resource that reduces the detection range, so it is read from
  // the collector like any pickup.
  EXPECT_GE(human.collector->GetResource(CollectibleType::ReduceDetectRange), hh::StealthResourseProcessor::HEARING_SHIELD);
  EXPECT_TRUE(box->stealthBox()->isInStealthMode);

  human.OnMoving.Invoke(human);
  EXPECT_FALSE(box->isInStealthMode());
  EXPECT_TRUE(human.CanDie);
  EXPECT_FLOAT_EQ(human.collector->GetResource(CollectibleType::ReduceDetectRange), 0);
}

TEST_F(StealthTest, TheHearingShieldOfOneStandLastsTheResourcesAmount) {
  Character& human = world.Make(Role::Human);
  human.collector->AddResource(stealth);
  human.OnStandingStill.Invoke(human);
  // The two reads lie on either side of the three seconds, while the stealth still has about
  // twelve to run, so it is the shield of this one stand that ends.
  At(2.9f);
  EXPECT_GT(human.collector->GetResource(CollectibleType::ReduceDetectRange), 0);
  At(3.1f);
  EXPECT_FLOAT_EQ(human.collector->GetResource(CollectibleType::ReduceDetectRange), 0);
}

TEST_F(StealthTest, ASecondPickupWhileABoxIsHeldOnlyFillsASlot) {
  Character& human = world.Make(Role::Human);
  human.collector->AddResource(stealth);
  human.collector->AddResource(stealth);
  EXPECT_EQ(human.collector->GetProcessors(stealth).size(), 2u);
  // Both pickups have a processor, but the newer one on top has no box because the first still
  // holds one.
  EXPECT_EQ(Top(human, stealth)->stealthBox(), nullptr);
}

TEST_F(StealthTest, TheBoxGoesWhenTheStealthEndsAndWhenTheCharacterDies) {
  Character& human = world.Make(Role::Human);
  human.collector->AddResource(stealth);
  // The pointer is kept because the processor lets go of its box at the end. The box itself is
  // still read afterwards, when it must have no user.
  hh::StealthBox* box = Top(human, stealth)->stealthBox();
  At(15.1f);
  EXPECT_EQ(Top(human, stealth)->stealthBox(), nullptr);
  EXPECT_EQ(box->User.Get(), nullptr);
  human.OnStandingStill.Invoke(human);
  EXPECT_TRUE(human.CanDie) << "an expired stealth hides nobody";

  Character& other = world.Make(Role::Human, {3, 0, 0});
  other.collector->AddResource(stealth);
  ASSERT_NE(Top(other, stealth)->stealthBox(), nullptr);
  // Dying must release the box at once, with nearly all of the 15 seconds left.
  other.Die(nullptr);
  EXPECT_EQ(Top(other, stealth)->stealthBox(), nullptr);
}

// In a booted game the timed routines run on the game manager, which outlives the characters:
// a character destroyed with its power-ups running must take their routines with it (under the
// sanitizers the next frames read freed memory otherwise).
TEST(HeldPowerUps, ACharacterDestroyedMidEffectLeavesNoRoutineBehind) {
  testing_support::MatchFixture match;
  match.StartMatch(Role::Human);
  std::vector<Character*> others;
  for (const auto& handle : match.level().characters) {
    // A handle may be empty, so it is tested before the character is read. The player is left out,
    // as only computer characters are to be destroyed.
    if (Character* c = handle.Get(); c && !c->isPlayer) others.push_back(c);
  }
  ASSERT_GE(others.size(), 2u);
  others[0]->collector->AddResource({CollectibleType::Stealth, 3, 15, 0});
  others[1]->collector->AddResource({CollectibleType::Invisible, 1, 6, 0});
  match.engine.Destroy(others[0]->gameObject());
  match.engine.Destroy(others[1]->gameObject());
  // Seven seconds run past the 6 at which the invisibility would have ended, so a routine left
  // behind would wake and reach for its destroyed character.
  match.Seconds(7);
  EXPECT_EQ(match.state(), hh::GameState::IN_GAME);
}

}  // namespace
