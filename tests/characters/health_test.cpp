// Hit points (Health) and the player variant that counts hits (PlayerWithHealth).

#include <vector>

#include <gtest/gtest.h>

#include "character_world.h"
#include "characters/health.h"
#include "characters/player_with_health.h"
#include "engine/physics/character_controller.h"
#include "engine/scene_view/particle_system.h"

namespace {

using character_test::CharacterWorld;
using hh::Health;

// Records what a Health component announces, so that a test can compare the events with the
// resulting hit points. Damage and death both write lastSource, which therefore holds the source
// of whichever event came last.
class HealthTest : public ::testing::Test {
 protected:
  HealthTest() {
    engine::GameObject& o = world.engine.CreateGameObject("Target");
    health = &o.AddComponent<Health>();
    health->OnDamaged.Subscribe([this](float loss, engine::GameObject* source) {
      losses.push_back(loss);
      lastSource = source;
    });
    health->OnHealed.Subscribe([this](float gain) { gains.push_back(gain); });
    health->OnDie.Subscribe([this](engine::GameObject* killer) {
      ++deaths;
      lastSource = killer;
    });
  }
  CharacterWorld world;
  Health* health = nullptr;
  std::vector<float> losses, gains;
  int deaths = 0;
  engine::GameObject* lastSource = nullptr;
};

TEST_F(HealthTest, StartsFullAndTellsOnlyWhatWasReallyLost) {
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 10);
  EXPECT_FALSE(health->CanPickup());
  engine::GameObject& gun = world.engine.CreateGameObject("Gun");
  health->TakeDamage(4, &gun);
  health->TakeDamage(-3, &gun);  // negative damage gives back, and is no damage to tell of
  // 10 - 4 + 3 = 9. The give-back raises no damage event, so losses holds the 4 alone.
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 9);
  EXPECT_EQ(losses, (std::vector<float>{4}));
  EXPECT_EQ(lastSource, &gun);
  EXPECT_TRUE(health->CanPickup());
  EXPECT_FLOAT_EQ(health->GetRatio(), 0.9f);
  EXPECT_FALSE(health->IsCritical());
}

TEST_F(HealthTest, RunningOutRaisesDeathWithTheSourceEvenWhenAlreadyEmpty) {
  health->TakeDamage(7, nullptr);
  EXPECT_TRUE(health->IsCritical()) << "0.3 of the maximum is critical";
  engine::GameObject& claw = world.engine.CreateGameObject("Claw");
  health->TakeDamage(50, &claw);
  // Of the 50 points asked for only the remaining 3 are taken: health stops at 0, and the event
  // carries the real loss instead of the requested one.
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 0);
  EXPECT_EQ(losses, (std::vector<float>{7, 3}));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(lastSource, &claw);
  // A hit on an empty bar raises no damage event but does raise death again, so a listener to
  // OnDie has to cope with being called more than once.
  health->TakeDamage(1, nullptr);
  EXPECT_EQ(losses.size(), 2u) << "nothing left to lose";
  EXPECT_EQ(deaths, 2);
}

TEST_F(HealthTest, InvincibleTakesNoDamage) {
  health->Invincible = true;
  health->TakeDamage(100, nullptr);
  // A blow of ten times the full bar leaves no trace at all: neither the damage event nor the
  // death event is raised.
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 10);
  EXPECT_EQ(deaths, 0);
  EXPECT_TRUE(losses.empty());
}

TEST_F(HealthTest, HealingWaitsThreeQuartersOfASecondAfterTheLastHit) {
  health->TakeDamage(6, nullptr);
  // 0.7 seconds lies just inside the 0.75 second wait, and the further 0.1 below brings it to 0.8,
  // just outside. A refused heal changes nothing and raises no event.
  world.Seconds(0.7f);
  health->Heal(2);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 4);
  world.Seconds(0.1f);
  health->Heal(2);
  health->Heal(20);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 10);
  // From 4, the first heal gives 2 and reaches 6. The second asks for 20 but only 4 fit below the
  // maximum of 10, and the event tells of those 4.
  EXPECT_EQ(gains, (std::vector<float>{2, 4}));
  health->Heal(1);
  EXPECT_EQ(gains.size(), 2u) << "a full bar gains nothing";
}

// --- PlayerWithHealth -----------------------------------------------------------------------

class PlayerWithHealthTest : public ::testing::Test {
 protected:
  // Builds the player by hand, with its controller and Health in place before PlayerWithHealth is
  // added, and renews it once it is marked as the player. The killer stands at x = 4, which the
  // blood test relies on for its direction.
  PlayerWithHealthTest() {
    engine::GameObject& o = world.engine.CreateGameObject("Player");
    o.tag = "Player";
    o.transform().SetPosition({0, 0, 0});
    o.AddComponent<engine::CharacterController>();
    o.AddComponent<Health>();
    engine::GameObject& blood = world.engine.CreateGameObject("Blood", &o.transform());
    player = &o.AddComponent<hh::PlayerWithHealth>();
    player->bloodSplashFX = &blood.AddComponent<engine::ParticleSystem>();
    player->SetIsPlayer(true);
    player->Renew(true);
    player->OnGetHit.Subscribe([this](hh::Character&) { ++hits; });
    killer = &world.Ready(hh::Role::Kira, false, {4, 0, 0});
  }
  CharacterWorld world;
  hh::PlayerWithHealth* player = nullptr;
  hh::Character* killer = nullptr;
  int hits = 0;
};

TEST_F(PlayerWithHealthTest, FiveHitsSurviveFourStrikesAndDieOnTheFifth) {
  int deaths = 0;
  // Character::OnDie is shared by all characters and outlives the test, while the listener writes
  // to a local counter. It has to be unsubscribed before the function returns.
  const auto token = hh::Character::OnDie.Subscribe([&deaths](hh::Character&, hh::Character*) { ++deaths; });
  for (int strike = 1; strike <= 4; ++strike) {
    // Kill returns true only for the strike that really kills. After the fourth strike one hit is
    // left and the bar stands at (5 - 4) / 5 = 0.2.
    EXPECT_FALSE(killer->Kill(*player)) << "strike " << strike;
    EXPECT_EQ(player->currentHealth(), 5 - strike);
    EXPECT_FLOAT_EQ(player->heathBar, (5.0f - strike) / 5.0f);
    EXPECT_TRUE(player->IsAlive);
  }
  EXPECT_TRUE(killer->Kill(*player));
  hh::Character::OnDie.Unsubscribe(token);
  EXPECT_EQ(hits, 5);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(player->IsAlive);
  EXPECT_FALSE(killer->Kill(*player)) << "a dead player takes no more hits";
  EXPECT_EQ(hits, 5);
}

TEST_F(PlayerWithHealthTest, SurvivedStrikeSplashesBloodFromTheKillersSide) {
  // One strike out of five, so the player survives it and the splash is the one for a survived
  // hit.
  killer->Kill(*player);
  const engine::ParticleSystem* blood = player->bloodSplashFX.Get();
  EXPECT_TRUE(blood->isPlaying());
  // The splash looks from the killer (at +x) towards the player: along -x.
  const engine::Vector3 forward = blood->transform().forward();
  EXPECT_NEAR(forward.x, -1, 1e-4f);
  EXPECT_NEAR(forward.y, 0, 1e-4f);
}

TEST_F(PlayerWithHealthTest, RenewAndReviveRefillTheHits) {
  killer->Kill(*player);
  killer->Kill(*player);
  // Two strikes have left 3 hits; Renew brings the count back to 5 without the player having died.
  player->Renew(false);
  EXPECT_EQ(player->currentHealth(), 5);
  for (int i = 0; i < 5; ++i) killer->Kill(*player);
  // Stops here if the player is still alive, since Revive would then prove nothing about coming
  // back from death.
  ASSERT_FALSE(player->IsAlive);
  player->Revive();
  EXPECT_EQ(player->currentHealth(), 5);
  EXPECT_FLOAT_EQ(player->heathBar, 1);
  EXPECT_TRUE(player->IsAlive);
}

}  // namespace
