// The character's own rules: the attack clock, killing and dying with their events, freezing,
// renewal and revival, and the role's speeds and health.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "character_world.h"
#include "characters/health.h"
#include "characters/ragdoll_controller.h"
#include "collectibles/collector.h"
#include "controls/perspective_camera.h"
#include "engine/animation/animator.h"
#include "engine/physics/character_controller.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "game/world_api.h"
#include "progression/skin_changer.h"

namespace {

using character_test::CharacterWorld;
using hh::Character;
using hh::CollectibleType;
using hh::Role;

// Subscribes to the static character events for one test and records what they said.
struct EventLog {
  // The handlers capture this, so the log must stay where it was built and must not be copied.
  // Tests create it after their characters, which keeps the role events raised while making them
  // out of the lines.
  EventLog() {
    kill = Character::OnKill.Subscribe([this](Character& killer, Character& victim) {
      lines.push_back("kill " + killer.name() + " " + victim.name());
    });
    die = Character::OnDie.Subscribe([this](Character& victim, Character* killer) {
      // A death may have no killer, and that is written as "-" so the line keeps its three parts.
      lines.push_back("die " + victim.name() + " " + (killer ? killer->name() : "-"));
    });
    role = Character::OnRoleChanged.Subscribe([this](Character& c, Role r) {
      lines.push_back("role " + c.name() + " " + hh::RoleName(r));
    });
  }
  // The events are static and outlive the test, so a handler left behind would write into a
  // destroyed log the next time one is raised.
  ~EventLog() {
    Character::OnKill.Unsubscribe(kill);
    Character::OnDie.Unsubscribe(die);
    Character::OnRoleChanged.Unsubscribe(role);
  }
  std::vector<std::string> lines;
  engine::EventToken kill, die, role;
};

class CharacterTest : public ::testing::Test {
 protected:
  // The stats are static and several tests change them to give the player upgrades. Saving them
  // here and putting them back in TearDown keeps one test's upgrades out of the next.
  void SetUp() override { savedStats = hh::GameManager::stats; }
  void TearDown() override { hh::GameManager::stats = savedStats; }

  // Named characters make the event log readable.
  Character& Make(Role role, const std::string& name, bool player = false) {
    Character& c = world.Ready(role, player);
    // The name is set after Ready has renewed the character and given it its role, so events
    // raised during those steps still carry the template object's name.
    c.gameObject().name = name;
    return c;
  }

  // Each test gets a new world. As a fixture member it outlives the locals of the test body, so an
  // EventLog unsubscribes while the characters still exist.
  CharacterWorld world;
  hh::Stats savedStats;
};

// --- Attack clock ---------------------------------------------------------------------------

TEST_F(CharacterTest, AttackClockHoldsUntilTheNextAttackTimeThenClears) {
  Character& kira = Make(Role::Kira, "kira");
  EXPECT_FALSE(kira.CanNotAttack());
  kira.Attack();
  // The next attack is allowed one second from now. The checks come after 54 frames, or 0.9
  // seconds, and after 12 more, or 1.1 seconds, one on each side of that time.
  kira.SetNextTimeAttack(world.Now() + 1.0f);
  EXPECT_TRUE(kira.isAttacking);
  EXPECT_TRUE(kira.CanNotAttack());
  world.Seconds(0.9f);
  EXPECT_TRUE(kira.CanNotAttack());
  EXPECT_TRUE(kira.isAttacking);
  world.Seconds(0.2f);
  EXPECT_FALSE(kira.CanNotAttack());
  // The flag is read after CanNotAttack, so the test holds whether the query or the frames before
  // it clear the flag.
  EXPECT_FALSE(kira.isAttacking);
}

TEST_F(CharacterTest, CharacterThatMayNotKillCannotAttack) {
  Character& kira = Make(Role::Kira, "kira");
  kira.SetCanKill(false);
  EXPECT_TRUE(kira.CanNotAttack());
  // The view mesh follows the right to kill at once, with no frame needed, in both directions.
  EXPECT_FALSE(kira.fovMeshFilter->activeSelf());
  kira.SetCanKill(true);
  EXPECT_FALSE(kira.CanNotAttack());
  EXPECT_TRUE(kira.fovMeshFilter->activeSelf());
}

TEST_F(CharacterTest, AttackStartsTheAttackClipAndThePlayersAttackSpeedFollowsTheUpgrade) {
  // The upgrade is stored before the player is made, so it is in place whenever the character
  // reads it. The 0.1 it is worth is added to a base of 1, which gives the 1.1 expected below.
  hh::GameManager::stats.SetAtkSpeed(40);  // +0.1
  Character& player = Make(Role::Kira, "player", true);
  Character& bot = Make(Role::Kira, "bot");
  player.Attack();
  bot.Attack();
  world.Frames(1);
  EXPECT_TRUE(player.aliveAnimator->IsPlayingAttack());
  EXPECT_TRUE(bot.aliveAnimator->IsPlayingAttack());
  EXPECT_FLOAT_EQ(player.aliveAnimator->GetFloat("AtkSpeed"), 1.1f);
  // The parameter must be absent on a computer character, which is stricter than finding it at its
  // normal value.
  EXPECT_FALSE(bot.aliveAnimator->HasParameter(Character::AtkSpeedAnimatorHashed));
}

// --- Kill and Die ---------------------------------------------------------------------------

TEST_F(CharacterTest, KillRaisesOnKillThenTheVictimsOnDieOnce) {
  Character& kira = Make(Role::Kira, "kira");
  Character& human = Make(Role::Human, "human");
  EventLog events;
  // Only this first call may succeed. The second Kill and the direct Die find the victim already
  // dead, return false and raise nothing, so the exact list below holds two lines, with the kill
  // ahead of the death.
  EXPECT_TRUE(kira.Kill(human));
  EXPECT_FALSE(kira.Kill(human));
  EXPECT_FALSE(human.Die(&kira));
  EXPECT_EQ(events.lines, (std::vector<std::string>{"kill kira human", "die human kira"}));
}

TEST_F(CharacterTest, KillDoesNothingToItselfOrToAVictimThatCannotDie) {
  Character& kira = Make(Role::Kira, "kira");
  Character& human = Make(Role::Human, "human");
  EventLog events;
  EXPECT_FALSE(kira.Kill(kira));
  // Re-transforming clears CanDie, so Kill must find out that the victim cannot die before it
  // raises OnKill. An empty log shows that no kill was announced for someone who survived.
  human.BeginReTransform();
  EXPECT_FALSE(kira.Kill(human));
  EXPECT_TRUE(events.lines.empty());
  EXPECT_TRUE(kira.IsAlive);
  EXPECT_TRUE(human.IsAlive);
}

TEST_F(CharacterTest, DieWithoutKillerLeavesALifelessBodyThatTicksNoMore) {
  Character& human = Make(Role::Human, "human");
  // Freezing sets the animator speed to 0, so the speed of 1 checked below shows that death undid
  // the freeze and the body is not left stuck in its pose.
  human.Freeze();
  int ticks = 0;
  human.OnDoRole.Subscribe([&ticks] { ++ticks; });
  EventLog events;
  EXPECT_TRUE(human.Die(nullptr));
  EXPECT_EQ(events.lines, (std::vector<std::string>{"die human -"}));
  EXPECT_FALSE(human.IsAlive);
  EXPECT_FALSE(human.CanDie);
  EXPECT_FALSE(human.CanMove());
  EXPECT_FALSE(human.CanKill());
  EXPECT_FALSE(human.isAttacking);
  EXPECT_FALSE(human.characterController->enabled());
  EXPECT_FALSE(human.IsFreeze) << "dying unfreezes";
  EXPECT_FLOAT_EQ(human.aliveAnimator->speed, 1);
  // DoRoleAction raises OnDoRole for a living character that is not frozen, as the freeze test
  // shows, so a count of 0 means the dead body refused the tick.
  human.DoRoleAction();
  EXPECT_EQ(ticks, 0);
}

TEST_F(CharacterTest, HealthRunningOutKillsThroughTheCharacterThatDealtTheBlow) {
  Character& kira = Make(Role::Kira, "kira");
  Character& human = Make(Role::Human, "human");
  EventLog events;
  hh::Health& health = human.GetHealth();
  // The attacker is passed as a game object, and the death must be traced back to its Character so
  // that OnKill is raised as well. The first blow leaves half the health, and the second, a full
  // MaxHealth, is more than enough to finish it.
  health.TakeDamage(health.MaxHealth * 0.5f, &kira.gameObject());
  EXPECT_TRUE(human.IsAlive);
  health.TakeDamage(health.MaxHealth, &kira.gameObject());
  EXPECT_FALSE(human.IsAlive);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"kill kira human", "die human kira"}));

  Character& other = Make(Role::Human, "other");
  // With no attacker the victim dies directly, so the last line is a death with "-" for the
  // killer.
  other.GetHealth().TakeDamage(1e6f, nullptr);
  EXPECT_EQ(events.lines.back(), "die other -");
}

// --- Ticks, freeze ----------------------------------------------------------------------------

TEST_F(CharacterTest, FrozenCharacterSkipsItsTicksAndHoldsItsAnimationUntilUnfrozen) {
  Character& kira = Make(Role::Kira, "kira");
  int ticks = 0;
  kira.OnDoRole.Subscribe([&ticks] { ++ticks; });
  kira.DoRoleAction();
  EXPECT_EQ(ticks, 1);
  kira.Freeze();
  EXPECT_TRUE(kira.IsFreeze);
  EXPECT_TRUE(kira.skinChanger->showsFreezeLook);
  EXPECT_FLOAT_EQ(kira.aliveAnimator->speed, 0);
  // A tick that arrives during the freeze is dropped and not saved up: after Unfreeze one more
  // call brings the count to 2, not 3.
  kira.DoRoleAction();
  EXPECT_EQ(ticks, 1);
  kira.Unfreeze();
  EXPECT_FALSE(kira.skinChanger->showsFreezeLook);
  EXPECT_FLOAT_EQ(kira.aliveAnimator->speed, 1);
  kira.DoRoleAction();
  EXPECT_EQ(ticks, 2);
}

TEST_F(CharacterTest, PlayerRegeneratesATenthOfItsHealthPerSecondOnceTheHitIsOld) {
  Character& player = Make(Role::Human, "player", true);
  hh::Health& health = player.GetHealth();
  health.TakeDamage(50, nullptr);
  const float hurt = health.CurrentHealth();
  // Half a second after the hit is within the 0.75 second wait, so this tick must heal nothing.
  // The next half second brings the hit to a full second old, past the wait.
  world.Seconds(0.5f);
  player.DoRoleAction();
  EXPECT_FLOAT_EQ(health.CurrentHealth(), hurt) << "no healing within 0.75 s of a hit";
  world.Seconds(0.5f);
  // Healing comes from DoRoleAction and not from the frames alone, so the ticks are called by
  // hand. Sixty of them, one per frame of 1/60 second, make one second and a tenth of MaxHealth:
  // with a maximum of 100, health goes from 50 to 60.
  for (int i = 0; i < 60; ++i) {
    world.Frames(1);
    player.DoRoleAction();
  }
  EXPECT_NEAR(health.CurrentHealth(), hurt + health.MaxHealth * 0.1f, 0.01f);
}

// --- Renew and revive ---------------------------------------------------------------------

TEST_F(CharacterTest, RenewBringsAPooledCorpseBackWhole) {
  Character& human = Make(Role::Human, "human");
  // The character is first given something to undo for the checks below: collected speed, a
  // changed scale, lost health, death and an active ragdoll. Without these, a Renew that forgot
  // one of them could still pass.
  human.collector->AddResource(CollectibleType::Speed, 3);
  human.ScaleRatio = 2;
  human.GetHealth().TakeDamage(30, nullptr);
  human.Die(nullptr);
  human.ragdollController->SetRagdollActive(true);
  world.Seconds(1);
  int renewed = 0;
  // Ready has already renewed this character once, so subscribing only now makes the expected
  // count 1.
  human.OnRenew.Subscribe([&renewed] { ++renewed; });

  human.Renew(true);
  EXPECT_EQ(renewed, 1);
  EXPECT_TRUE(human.IsAlive);
  EXPECT_TRUE(human.CanDie);
  EXPECT_TRUE(human.CanMove());
  EXPECT_TRUE(human.CanKill());
  EXPECT_TRUE(human.characterController->enabled());
  EXPECT_FALSE(human.ragdollController->Active());
  EXPECT_FLOAT_EQ(human.ScaleRatio, 1);
  EXPECT_FLOAT_EQ(human.collector->GetResource(CollectibleType::Speed), 0);
  EXPECT_FLOAT_EQ(human.GetHealth().CurrentHealth(), human.GetHealth().MaxHealth);
  EXPECT_EQ(human.perspectiveCamera->GetPerspective(), hh::Perspective::ThirdPerson);

  // Without the reset flag the collected resources stay.
  human.collector->AddResource(CollectibleType::Speed, 3);
  // This time the character is alive and holds exactly the 3 added after the earlier reset, so the
  // flag alone decides whether they stay.
  human.Renew(false);
  EXPECT_FLOAT_EQ(human.collector->GetResource(CollectibleType::Speed), 3);
}

TEST_F(CharacterTest, ReviveRisesTheDeadPlayerAndFiresTheReviveClipAFrameLater) {
  Character& player = Make(Role::Human, "player", true);
  player.Die(nullptr);
  int renewed = 0;
  player.OnRenew.Subscribe([&renewed] { ++renewed; });
  // Revive raises OnRenew once, as Renew does. The checks up to the first frame demand that life,
  // movement and the capsule are back as soon as it returns, while the view and the clip get two
  // frames to follow.
  player.Revive();
  EXPECT_EQ(renewed, 1);
  EXPECT_TRUE(player.IsAlive);
  EXPECT_TRUE(player.CanDie);
  EXPECT_TRUE(player.CanMove());
  EXPECT_TRUE(player.characterController->enabled());
  EXPECT_FALSE(player.ragdollController->Active());
  world.Frames(1);
  world.Frames(1);
  // A revived player ends in first person, unlike the computer character in the renewal test,
  // which Renew leaves in third person.
  EXPECT_EQ(player.perspectiveCamera->GetPerspective(), hh::Perspective::FirstPerson);
  EXPECT_EQ(player.aliveAnimator->currentClip(), "Revive");
  world.Frames(1);
  EXPECT_FALSE(player.aliveAnimator->GetBool("Run"));
  EXPECT_EQ(player.role, Role::Human);
}

// --- Roles and speeds -----------------------------------------------------------------------

struct SpeedCase {
  // It also becomes the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  Role role;
  bool player;
  float extra;  // over the role's data speed plus the player's upgrade
};

// CharacterTest already derives from the GoogleTest base, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class RoleSpeedTest : public CharacterTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RoleSpeedTest, RoleSpeedIsTheDataSpeedPlusWhatThePlayerEarns) {
  // The upgrade must be set before Make, because giving the character its role there works out
  // roleSpeed. No level exists in these cases, so no difficulty or level bonus is mixed in.
  hh::GameManager::stats.SetSpeed(4);  // +0.3 for the player
  const SpeedCase& c = GetParam();
  Character& character = Make(c.role, "c", c.player);
  const float upgrade = c.player ? 0.3f : 0.0f;
  // A player Kira is expected at its data speed + 0.3 + 4, and a computer Kira at its data speed
  // alone.
  EXPECT_NEAR(character.roleSpeed, character.dataRole->Speed() + upgrade + c.extra, 1e-4f);
}

// The extra 4 goes to a player on the monsters' side only. GiantCamera is there to show that being
// a giant does not earn it, since it fights with the humans.
INSTANTIATE_TEST_SUITE_P(Cases, RoleSpeedTest,
                         ::testing::Values(SpeedCase{"PlayerHuman", Role::Human, true, 0},
                                           SpeedCase{"PlayerKiraIsFourFaster", Role::Kira, true, 4},
                                           SpeedCase{"PlayerGiantToiletIsFourFaster", Role::GiantToilet, true, 4},
                                           SpeedCase{"PlayerGiantCameraFightsWithHumans", Role::GiantCamera, true, 0},
                                           SpeedCase{"ComputerKira", Role::Kira, false, 0},
                                           SpeedCase{"ComputerHuman", Role::Human, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, LevelSpeedsUpThePlayersEnemiesByItsDifficultyAndThePlayerByItsBonus) {
  hh::LevelManager& level = world.engine.CreateGameObject("Level").AddComponent<hh::LevelManager>();
  level.playerRole = Role::Human;
  level.levelDifficulty.aiSpeed = hh::LevelStats{50, 0, 50};
  hh::WorldAPI& settings = level.gameObject().AddComponent<hh::WorldAPI>();
  settings.PlayerBonusSpeed = 2;
  // The level and its settings are filled in before the characters are made, so they are there
  // when SetRole works out the speeds.
  level.worldAPI = &settings;
  Character& player = Make(Role::Human, "player", true);
  level.player = &player;
  Character& kira = Make(Role::Kira, "kira");
  Character& ally = Make(Role::GiantCamera, "ally");
  // The player's bonus is a flat addition while the enemy's difficulty is a percentage: from a
  // data speed of 5 the player would get 5 + 2 = 7 and Kira 5 * 1.5 = 7.5.
  EXPECT_FLOAT_EQ(player.roleSpeed, player.dataRole->Speed() + 2);
  EXPECT_FLOAT_EQ(kira.roleSpeed, kira.dataRole->Speed() * 1.5f);
  EXPECT_FLOAT_EQ(ally.roleSpeed, ally.dataRole->Speed()) << "the player's allies get no level speed-up";
}

TEST_F(CharacterTest, LevelThatForbidsComputerAttacksLeavesOnlyThePlayerAttacking) {
  hh::LevelManager& level = world.engine.CreateGameObject("Level").AddComponent<hh::LevelManager>();
  // The ban has to stand before the bot is made, because its right to kill is already expected to
  // be missing once Make returns.
  level.canAIAttack = false;
  Character& player = Make(Role::Kira, "player", true);
  Character& bot = Make(Role::Kira, "bot");
  EXPECT_FALSE(player.CanNotAttack());
  EXPECT_FALSE(bot.CanKill());
  // Granting the right by hand must not get round the level: CanNotAttack has to consult the
  // level's ban as well as the character's own flag.
  bot.SetCanKill(true);
  EXPECT_TRUE(bot.CanNotAttack()) << "never, even when it may kill";
}

TEST_F(CharacterTest, SettingTheSameRoleTwiceAnnouncesOnlyTheChange) {
  hh::GameManager::stats.SetHP(7);
  Character& c = world.Ready(Role::Human, true);
  c.gameObject().name = "c";
  EventLog events;
  c.SetRole(Role::Kira);
  // The damage falls between the two SetRole calls, so the second one would show up if it refilled
  // the health.
  c.GetHealth().TakeDamage(10, nullptr);
  const float hurt = c.GetHealth().CurrentHealth();
  c.SetRole(Role::Kira);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"role c Kira"}));
  // The upgrade of 7 is counted once even though the role was set repeatedly, so the maximum must
  // be worked out from the role data each time and not added to the previous value.
  EXPECT_FLOAT_EQ(c.GetHealth().MaxHealth, c.dataRole->MaxHP() + 7);
  EXPECT_FLOAT_EQ(c.GetHealth().CurrentHealth(), hurt) << "a new role does not heal";
}

TEST_F(CharacterTest, OnlyTheKiraRoleKeepsAZombieState) {
  Character& c = Make(Role::Kira, "c");
  c.ZombieTransformState = hh::ZombieState::Zombie;
  // Setting Kira again must not reset a change already under way, while moving to another role
  // drops it back to Human.
  c.SetRole(Role::Kira);
  EXPECT_EQ(c.ZombieTransformState, hh::ZombieState::Zombie);
  c.SetRole(Role::Vora);
  EXPECT_EQ(c.ZombieTransformState, hh::ZombieState::Human);
}

TEST_F(CharacterTest, SpeedAddsCollectedSpeedNeverGoesNegativeAndShowsTheTrailWhenVeryFast) {
  Character& c = Make(Role::Human, "c");
  const float base = c.roleSpeed;
  // A total far below zero must give a speed of 0, not a negative one that would drive the
  // character backwards.
  c.collector->AddResource(CollectibleType::Speed, -100);
  EXPECT_FLOAT_EQ(c.Speed(), 0);
  EXPECT_FALSE(c.overSpeedFX->activeSelf());
  // The collected amount itself is not cut off at zero: -100 + 108 leaves 8, so the speed is base
  // + 8. Had it been held at 0 earlier, the result would be base + 108.
  c.collector->AddResource(CollectibleType::Speed, 108);
  EXPECT_FLOAT_EQ(c.Speed(), base + 8);
  EXPECT_TRUE(c.overSpeedFX->activeSelf());
  c.collector->AddResource(CollectibleType::Invisible, 1);
  // The result is dropped on purpose: Speed also switches the trail on or off, and no frame runs
  // here, so this call is what lets the trail react to the invisibility.
  c.Speed();
  EXPECT_FALSE(c.overSpeedFX->activeSelf()) << "an invisible character leaves no trail";
}

TEST_F(CharacterTest, HearingAndSizeGrowWithTheScaleRatio) {
  Character& c = Make(Role::Kira, "c");
  // The ratio multiplies the role's hearing radius and the capsule's radius, so a radius of 0.4
  // would give a size of 0.6.
  c.ScaleRatio = 1.5f;
  EXPECT_FLOAT_EQ(c.HearingRadius(), c.dataRole->HearingRadius() * 1.5f);
  EXPECT_FLOAT_EQ(c.Size(), c.characterController->radius() * 1.5f);
  // Spawn leaves out SetRole, so this character has no role data and its hearing must fall back to
  // 1 instead of reading an empty optional.
  Character* fresh = world.Spawn(Role::Human);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FLOAT_EQ(fresh->HearingRadius(), 1) << "no role data yet";
}

TEST_F(CharacterTest, ReTransformHoldsTheCharacterAndItsLifeUntilItEnds) {
  Character& c = Make(Role::Kira, "c");
  c.BeginReTransform();
  EXPECT_FALSE(c.CanMove());
  EXPECT_FALSE(c.CanKill());
  EXPECT_FALSE(c.CanDie);
  // Die has to refuse and return false while the change runs, leaving the character alive so that
  // EndReTransform can hand back movement, killing and the ability to die.
  EXPECT_FALSE(c.Die(nullptr));
  c.EndReTransform();
  EXPECT_TRUE(c.CanMove());
  EXPECT_TRUE(c.CanDie);
  EXPECT_TRUE(c.CanKill()) << "what the re-transformation took away comes back with its end";
}

}  // namespace
