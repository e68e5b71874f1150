// Seeing and striking: the fan's rays, walls that hide a target from the pass but not from the
// attack frame, targets that cannot die, the range test's edges, the attack cycle of a monster's
// grab, and the human melee weapons' damage.

#include <gtest/gtest.h>

#include "characters/health.h"
#include "collectibles/collector.h"
#include "engine/core/time.h"
#include "game/game_manager.h"
#include "weapon_world.h"
#include "weapons/cone_fov_weapon.h"
#include "weapons/field_of_view.h"
#include "weapons/raycast_weapon.h"

namespace {

using hh::Character;
using hh::Role;
using weapon_test::WeaponWorld;

// Ahead is 90 degrees and larger angles lie to the left. The cases fit a start at 90 + fov / 2
// with even steps down to 90 - fov / 2: ray 3 of 7 over 90 degrees is 135 - 3 * 15 = 90. A lone
// ray has no step to divide by and takes the left edge, 120 for a fov of 60.
TEST(FieldOfViewTest, RayAnglesSweepFromTheLeftEdgeToTheRight) {
  struct Case {
    int k, count;
    float fov, angle;
  };
  const Case cases[] = {
      {0, 10, 60, 120}, {9, 10, 60, 60}, {3, 7, 90, 90}, {1, 3, 40, 90}, {0, 1, 60, 120}, {0, 1, 90, 135},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(hh::FieldOfView::RayAngle(c.k, c.count, c.fov), c.angle) << c.k << " of " << c.count;
  }
}

class ConeWeaponTest : public ::testing::Test {
 protected:
  // Also sets `claws`, which Sees reads, so a test that arms its own monster must set it itself.
  Character& Kira() {
    Character& kira = world.Make(Role::Kira);
    claws = &world.Arm<hh::ZombieWeapon>(kira, "weapon_kira_claws");
    return kira;
  }
  // One decision as the chase behaviour makes it.
  void Decide(Character& holder) { holder.WeaponManager()->OnUpdate(); }
  // Reads what the last look found and casts no rays, so a look must come first, and again after
  // anything that changes what can be seen.
  bool Sees(const Character& target) const {
    for (const auto& h : claws->fieldOfView->Characters()) {
      if (h.Get() == &target) return true;
    }
    return false;
  }

  WeaponWorld world;
  hh::ZombieWeapon* claws = nullptr;
};

TEST_F(ConeWeaponTest, ASingleRayLooksAlongTheLeftEdgeOnly) {
  Character& kira = world.Make(Role::Kira);
  auto narrow = std::make_unique<hh::FOVWeaponData>();
  narrow->name = "NarrowTest";
  narrow->FOVAngle = 90;
  narrow->FOVRange = 6;
  // One ray over 90 degrees points 45 degrees left. The human at (-3, 3) stands on that line,
  // about 4.24 away and within the range of 6; the one straight ahead is nearer but no ray goes
  // there.
  narrow->RayCount = 1;
  const hh::WeaponData* data = hh::WeaponDataLibrary::Add(std::move(narrow));
  claws = &world.Arm<hh::ZombieWeapon>(kira, "weapon_kira_claws");
  claws->Data = data;
  // Renew follows the change of Data so that the weapon works from the new angle, range and ray
  // count.
  claws->Renew();
  Character& ahead = world.Make(Role::Human, {0, 0, 4});
  Character& leftEdge = world.Make(Role::Human, {-3, 0, 3});
  world.Frames(1);
  claws->fieldOfView->DrawFieldOfView();
  EXPECT_TRUE(Sees(leftEdge));
  EXPECT_FALSE(Sees(ahead));
}

TEST_F(ConeWeaponTest, AWallHidesATargetFromThePassButNotFromTheAttackFrame) {
  Character& kira = Kira();
  Character& inView = world.Make(Role::Human, {1, 0, 3.5f});
  Character& hidden = world.Make(Role::Human, {-1, 0, 3.5f});
  // From the holder at the origin, the line to the hidden human crosses the wall's depth, z 2.2,
  // at x -0.63, where the wall stands; the line to the other crosses at 0.63, clear of it.
  world.Wall({-1, 1, 2.2f}, {1.4f, 3, 0.2f});
  world.Frames(1);

  claws->fieldOfView->DrawFieldOfView();
  EXPECT_TRUE(Sees(inView));
  EXPECT_FALSE(Sees(hidden));

  // The human in view is what starts the attack. The hidden one dies only because the attack frame
  // tests range and angle again, without rays.
  Decide(kira);
  EXPECT_TRUE(kira.isAttacking);
  EXPECT_TRUE(inView.IsAlive) << "the kill waits for the attack frame";
  world.Seconds(2);
  EXPECT_FALSE(inView.IsAlive);
  EXPECT_FALSE(hidden.IsAlive) << "in range and angle on the attack frame, seen or not";
}

TEST_F(ConeWeaponTest, AHiddenTargetAloneStartsNoAttack) {
  Character& kira = Kira();
  Character& hidden = world.Make(Role::Human, {0, 0, 3.5f});
  world.Wall({0, 1, 2.2f}, {3, 3, 0.2f});
  world.Frames(1);
  // The counterpart of the test above: with nobody seen, no attack starts, so no attack frame
  // comes to catch the human behind the wall.
  Decide(kira);
  EXPECT_FALSE(kira.isAttacking);
  world.Seconds(2);
  EXPECT_TRUE(hidden.IsAlive);
}

TEST_F(ConeWeaponTest, ATargetThatCannotDieIsNeitherSeenNorKilled) {
  Character& kira = Kira();
  Character& shielded = world.Make(Role::Human, {0, 0, 3});
  Character& open = world.Make(Role::Human, {0.8f, 0, 3});
  shielded.CanDie = false;
  world.Frames(1);
  Decide(kira);
  EXPECT_FALSE(Sees(shielded));
  world.Seconds(2);
  EXPECT_TRUE(shielded.IsAlive);
  EXPECT_FALSE(open.IsAlive);
}

TEST_F(ConeWeaponTest, AnInvisibleTargetIsSeenOnlyWhileTheHolderIsAttacking) {
  Character& kira = Kira();
  Character& ghost = world.Make(Role::Human, {0, 0, 3});
  ghost.collector->AddResource(hh::CollectibleType::Invisible, 1);
  ghost.CanDie = true;  // the look's own rule; a real invisibility also makes it unkillable
  world.Frames(1);
  claws->fieldOfView->DrawFieldOfView();
  EXPECT_FALSE(Sees(ghost));
  // Set by hand, so only the flag changes and no attack runs; the second look is needed because
  // the list still holds the first one's result.
  kira.isAttacking = true;
  claws->fieldOfView->DrawFieldOfView();
  EXPECT_TRUE(Sees(ghost));
}

TEST_F(ConeWeaponTest, TheAttackRecordsTheWeaponAndTheCooldown) {
  Character& kira = Kira();
  world.Make(Role::Human, {0, 0, 3});
  world.Frames(1);
  // Cleared to -1 so that the 0 below can only come from this attack.
  kira.LastWeaponUsed = -1;
  // No frame runs between this reading and the decision, which is why the cooldown's end can be
  // compared so closely.
  const float before = engine::Time::time();
  Decide(kira);
  EXPECT_EQ(kira.LastWeaponUsed, 0);
  EXPECT_FLOAT_EQ(kira.nextTimeAttack, before + claws->Data->CooldownInterval);
  EXPECT_TRUE(kira.CanNotAttack());
}

TEST_F(ConeWeaponTest, RangeTestEdges) {
  Character& kira = Kira();
  world.Frames(1);
  // Offsets are taken from the fan's own origin rather than the character's position, since the
  // edges below are only a hundredth wide.
  const engine::Vector3 eye = kira.fovMeshFilter->transform().position();
  const float view = claws->fieldOfView->ViewDistance();
  const float size = 0.35f;
  // Touching range holds in any direction, behind the holder too.
  EXPECT_TRUE(claws->IsInRange(eye + engine::Vector3(0, 0, -(kira.Size() + size) * 0.99f), size));
  // Behind the holder only touching counts, up to the two sizes added together: 0.99 of that is in
  // range, 1.5 is not.
  EXPECT_FALSE(claws->IsInRange(eye + engine::Vector3(0, 0, -(kira.Size() + size) * 1.5f), size));
  // Exactly at the view distance the angle decides.
  EXPECT_TRUE(claws->IsInRange(eye + engine::Vector3(0, 0, view + size), size));
  // The target's size extends the reach, so its near edge is what must be within the view
  // distance.
  EXPECT_FALSE(claws->IsInRange(eye + engine::Vector3(0, 0, view + size + 0.01f), size));
  EXPECT_FALSE(claws->IsInRange(eye + engine::Vector3(3, 0, 0.5f), size)) << "well right of the fan";
}

TEST_F(ConeWeaponTest, AKirasGrabSparesOtherMonsters) {
  Character& kira = Kira();
  // Rixa stands nearer and straight ahead, so a grab that went by distance alone would take her
  // before the human.
  Character& rixa = world.Make(Role::Rixa, {0, 0, 2.5f});
  Character& human = world.Make(Role::Human, {0.6f, 0, 3});
  world.Frames(1);
  EXPECT_TRUE(claws->ShouldAIAttack());
  Decide(kira);
  world.Seconds(2);
  EXPECT_TRUE(rixa.IsAlive);
  EXPECT_FALSE(human.IsAlive);
}

TEST_F(ConeWeaponTest, EquippingASecondWeaponKeepsTheFirstHidden) {
  Character& human = world.Make(Role::Human);
  hh::RaycastWeapon& pistol = world.Arm<hh::RaycastWeapon>(human, "weapon_pistol");
  hh::Weapon& bat = world.Arm(human, "weapon_bat");
  const auto& list = human.WeaponManager()->Weapons();
  ASSERT_EQ(list.size(), 2u);
  // The newest weapon goes to the front of the list and is the one shown, while the pistol stays
  // in the list and GetEquipGun still finds it though it is inactive.
  EXPECT_EQ(list[0].Get(), &bat);
  EXPECT_TRUE(bat.gameObject().activeInHierarchy());
  EXPECT_FALSE(pistol.gameObject().activeInHierarchy());
  EXPECT_EQ(human.WeaponManager()->GetEquipGun(), &pistol);
}

// Plain stats (no upgrades) for the damage figures; each case builds its own world.
class MeleeTest : public ::testing::Test {
 protected:
  // The stats are static and shared by every test in the process, so they are saved here and put
  // back in TearDown. They are reset before the test body builds its world.
  void SetUp() override {
    saved = hh::GameManager::stats;
    hh::GameManager::stats = hh::Stats{};
  }
  void TearDown() override { hh::GameManager::stats = saved; }
  hh::Stats saved;
};

TEST_F(MeleeTest, AComputerBatHitsForItsDamageAndThePlayersKills) {
  for (const bool holderIsPlayer : {false, true}) {
    // A fresh world for each holder, so the second Kira starts at full health.
    WeaponWorld local;
    Character& human = local.Make(Role::Human, {0, 0, 0}, holderIsPlayer);
    auto& bat = local.Arm<hh::BatWeapon>(human, "weapon_bat");
    Character& kira = local.Make(Role::Kira, {0, 0, 1.5f});
    local.Frames(1);
    const float full = kira.GetHealth().CurrentHealth();
    ASSERT_TRUE(bat.CanKill(&kira));
    bat.Execute(kira);
    const float taken = full - kira.GetHealth().CurrentHealth();
    if (holderIsPlayer) {
      EXPECT_FLOAT_EQ(taken, full) << "the player's melee hit always kills";
    } else {
      // A computer's hit varies by a fifth either way: a Damage of 50 would take between 40 and
      // 60.
      EXPECT_GE(taken, 0.8f * bat.Data->Damage);
      EXPECT_LE(taken, 1.2f * bat.Data->Damage);
    }
  }
}

TEST_F(MeleeTest, TheSwordSparesHumansAndHitsThePlayerForAThird) {
  WeaponWorld world;
  Character& gunner = world.Make(Role::Human);
  auto& sword = world.Arm<hh::SwordWeapon>(gunner, "weapon_sword");
  Character& friendHuman = world.Make(Role::Human, {0, 0, 1.5f});
  world.Frames(1);
  EXPECT_FALSE(sword.CanKill(&friendHuman));
  // Made only after the check on the human, and given a frame of its own before it is struck.
  Character& playerKira = world.Make(Role::Kira, {0.5f, 0, 1.5f}, true);
  world.Frames(1);
  const float full = playerKira.GetHealth().CurrentHealth();
  sword.Execute(playerKira);
  const float taken = full - playerKira.GetHealth().CurrentHealth();
  // The player takes 0.3 of the usual hit with the same spread, so 0.24 to 0.36 of Damage: 24 to
  // 36 for a Damage of 100. The small margin absorbs float rounding in the health subtraction.
  EXPECT_GE(taken, 0.3f * 0.8f * sword.Data->Damage - 1e-4f);
  EXPECT_LE(taken, 0.3f * 1.2f * sword.Data->Damage + 1e-4f);
}

}  // namespace
