/*
 * Checks the objects that change who takes part in a running match: spawn points, the plane under
 * the level, reviving an enemy, and the timer for the ad in the middle of a level. Each test boots
 * a match, puts the object under test into it or sets the level up, and then calls the object's
 * method or trigger handler directly instead of walking characters into it. The outcome is read
 * from the level: its Cascaders list of spawned characters, its ZombieCount and its Result.
 */
#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/health.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/math.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/character_controller.h"
#include "game/character_spawner.h"
#include "game/fall_back_plane.h"
#include "game/match_fixture.h"
#include "quests/side_quest_manager.h"
#include "services/inter_ingame.h"

using namespace hh;
using testing_support::MatchFixture;

namespace {

// Builds a spawn point of the given type at a place and heading. The CharacterSpawner has to be on
// the object before the frame runs, because the point looks for it in its Start, and a point used
// before that frame would not have it.
template <class Point>
Point& MakePoint(MatchFixture& f, engine::Vector3 at, float yaw) {
  engine::GameObject& object = f.engine.CreateGameObject("SpawnPoint");
  object.transform().SetPosition(at);
  object.transform().SetRotation(engine::Euler(0, yaw, 0));
  object.AddComponent<CharacterSpawner>();
  Point& point = object.AddComponent<Point>();
  f.Frames(1);  // its Start finds the spawner
  return point;
}

TEST(CharacterSpawner, ABotSpawnsOnceUndyingBesideThePointWithARoleThatOpposesThePlayer) {
  struct Case {
    Role player;
    bool forced;
    Role pointRole;
    bool expectHuman;
  };
  // The first two cases leave the point unforced. Its role is then ignored: a Kira point still
  // yields a human when the player is Kira. The third case is forced and gets exactly its own
  // role, even one on the player's side.
  for (const Case& c : {Case{Role::Human, false, Role::Kira, false}, Case{Role::Kira, false, Role::Kira, true},
                        Case{Role::Human, true, Role::GiantCamera, true}}) {
    MatchFixture f;
    f.StartMatch(c.player);
    BotSpawnPoint& point = MakePoint<BotSpawnPoint>(f, {30, 0, 30}, 90);
    point.isForceToBerole = c.forced;
    point.role = c.pointRole;
    Character* bot = point.SpawnBot();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(EnumUti::IsHuman(bot->role), c.expectHuman) << RoleName(bot->role);
    if (c.forced) {
      EXPECT_EQ(bot->role, c.pointRole);
    }
    EXPECT_FALSE(bot->isPlayer);
    EXPECT_FALSE(bot->CanDie);
    EXPECT_TRUE(bot->CanMove());
    // The tolerance is wide because the bot may stand a little off the point. The held character
    // further down has to be exactly on it.
    EXPECT_LT(engine::Distance(bot->transform().position(), engine::Vector3(30, 0, 30)), 0.5f);
    EXPECT_NEAR(engine::EulerAngles(bot->transform().rotation()).y, 90, 0.1f);
    EXPECT_EQ(bot->transform().parent(), &f.level().transform());
    // Spawned bots are kept in Cascaders, apart from the level's own characters.
    ASSERT_EQ(f.level().Cascaders.size(), 1u);
    EXPECT_EQ(f.level().Cascaders[0].Get(), bot);
    EXPECT_EQ(point.SpawnBot(), nullptr);  // once only
  }
}

TEST(CharacterSpawner, APointThatSpawnsAtTheStartWaitsForTheLevelStart) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  SpawnAtStartLevel& point = MakePoint<SpawnAtStartLevel>(f, {-30, 0, 30}, 0);
  // The point has already had its Start, in the frame inside MakePoint, and still nothing has
  // spawned: only the start of the level sets it off.
  EXPECT_TRUE(f.level().Cascaders.empty());
  f.Start(Role::Human);
  ASSERT_EQ(f.state(), GameState::SHOW_ROLE);
  EXPECT_TRUE(point.IsSpawn);
  ASSERT_EQ(f.level().Cascaders.size(), 1u);
  EXPECT_EQ(f.level().ZombieCount, 2);  // not counted with the level's own
}

TEST(InstanceBotSpawnPoint, StaysDormantLessOftenAsThePlayerClimbs) {
  struct Case {
    int displayLevel;
    float chance;
  };
  // The values fit 0.5 up to level 3 and then 0.02 less per level, so level 8 gives 0.5 - 5 * 0.02
  // = 0.4. Level 12 would come to 0.32 and is held at the floor of 0.33.
  for (const Case& c : {Case{1, 0.5f}, Case{3, 0.5f}, Case{4, 0.48f}, Case{8, 0.4f}, Case{12, 0.33f}, Case{30, 0.33f}}) {
    EXPECT_NEAR(InstanceBotSpawnPoint::DormantChance(c.displayLevel), c.chance, 1e-5f) << c.displayLevel;
  }
}

TEST(InstanceBotSpawnPoint, ThePlayerWalkingInSpawnsAHeldCharacterThatIsReleasedAfterASecondAndAHalf) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  InstanceBotSpawnPoint& point = MakePoint<InstanceBotSpawnPoint>(f, {30, 0, -30}, 0);
  // A human who is not the player, so the first entry shows that being human is not enough to wake
  // the point.
  Character* human = f.Others(true).front();
  point.OnTriggerEnter(*human->characterController);
  EXPECT_TRUE(f.level().Cascaders.empty());  // only the player wakes it
  point.OnTriggerEnter(*f.player().characterController);
  ASSERT_EQ(f.level().Cascaders.size(), 1u);
  Character& held = *f.level().Cascaders[0];
  EXPECT_LT(engine::Distance(held.transform().position(), engine::Vector3(30, 0, -30)), 1e-4f);
  EXPECT_FALSE(held.CanMove());
  EXPECT_FALSE(held.CanKill());
  f.Seconds(1.4f);
  EXPECT_FALSE(held.CanMove());
  // 1.4 and 0.2 seconds put the checks on either side of the release at 1.5.
  f.Seconds(0.2f);
  EXPECT_TRUE(held.CanMove());
  EXPECT_TRUE(held.CanKill());
  // Walking in again must not spawn a second character.
  point.OnTriggerEnter(*f.player().characterController);
  EXPECT_EQ(f.level().Cascaders.size(), 1u);
}

TEST(FallBackPlane, ThePlayerFallingInLosesAndNobodyElseDoes) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  FallBackPlane& plane = f.engine.CreateGameObject("FallBackPlane").AddComponent<FallBackPlane>();
  // The same handler is first given a monster, and the match has to stay undecided. For the player
  // the result and the game state change within the call, with no frame in between.
  plane.OnTriggerEnter(*f.Others(false).front()->characterController);
  EXPECT_EQ(f.level().Result(), LevelResult::NotDecided);
  plane.OnTriggerEnter(*f.player().characterController);
  EXPECT_EQ(f.level().Result(), LevelResult::Lose);
  EXPECT_EQ(f.state(), GameState::END_GAME);
}

TEST(ReviveEnemy, BringsBackAnEnemyOfThePlayerWithFullHealthAndRecounts) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  // Has to be set before the match starts, since the characters are created from it. With a single
  // Kira, one death takes ZombieCount from 1 to 0 and the revival brings it back to 1.
  f.level().characterProperty = {{Role::Kira, 1}, {Role::Human, 3}};
  f.StartMatch(Role::Human);
  SideQuestManager::Instance()->currentQuest = 5;  // a quest that does not end on the count
  Character* monster = f.Others(false).front();
  monster->Die(nullptr);
  EXPECT_EQ(f.level().ZombieCount, 0);
  EXPECT_EQ(f.level().Result(), LevelResult::NotDecided);
  f.level().ReviveEnemy();
  EXPECT_TRUE(monster->IsAlive);
  // The pointer from before the death is still good: the same character is brought back, not a new
  // one created.
  EXPECT_EQ(monster->role, Role::Kira);
  EXPECT_FLOAT_EQ(monster->GetHealth().CurrentHealth(), monster->GetHealth().MaxHealth);
  EXPECT_EQ(f.level().ZombieCount, 1);
}

TEST(InLevelInterstitial, IsAskedForAfterFiftySecondsOnLevelsThatAllowIt) {
  struct Case {
    bool adsInMiddle;
    int displayLevel;
    bool asked;
  };
  // Both conditions count: level 2 is too early even where ads are allowed, and level 5 is not
  // asked when its level forbids them.
  for (const Case& c : {Case{true, 3, true}, Case{true, 2, false}, Case{false, 5, false}}) {
    MatchFixture f;
    ASSERT_TRUE(f.RunUntilLobby());
    // Uses the countdown that exists already and creates one only if there is none.
    InterIngame& countdown = InterIngame::Instance() ? *InterIngame::Instance() : InterIngame::Create(f.engine);
    f.level().adsInMiddle = c.adsInMiddle;
    f.game().dataLevel.displayLevel = c.displayLevel;
    f.StartMatch(Role::Human);
    f.Seconds(49);
    EXPECT_FALSE(countdown.IsCounting());
    // 49 + 2 = 51 seconds, just past the limit of fifty.
    f.Seconds(2);
    EXPECT_EQ(countdown.IsCounting(), c.asked) << c.displayLevel;
    // Called directly in all three cases: the timer goes back to zero whether or not the countdown
    // was started.
    f.level().ShowAdsInGame();
    EXPECT_FLOAT_EQ(f.level().timeShowAd, 0);
  }
}

}  // namespace
