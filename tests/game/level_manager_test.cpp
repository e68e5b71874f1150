/*
 * Checks how a level is set up, decided and cleared: who is spawned and where, how the sides are
 * counted, which event settles the result, and how the clock, revive and key draw behave. Tests
 * that need a special roster or map change LevelManager in the lobby, since Start builds the match
 * from those fields. Tables of cases build a new fixture for each row, so one match cannot affect
 * the next. The spawner is also called directly, to see what it does when its spacing or the mesh
 * cannot be had.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "characters/character.h"
#include "core/enum_uti.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/math.h"
#include "engine/nav/nav_mesh.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "game/match_fixture.h"
#include "game/spawner.h"
#include "quests/side_quest_manager.h"

using namespace hh;
using testing_support::MatchFixture;

namespace {

// Counts one side straight from the character list, as a check independent of the level's own
// counters. Handles whose object is gone are skipped, but the dead are included, unlike in
// HumanCount and ZombieCount, so the two agree only while everyone lives.
int CountSide(const LevelManager& level, bool humanSide) {
  int count = 0;
  for (const auto& handle : level.characters) {
    const Character* c = handle.Get();
    if (c && EnumUti::IsHuman(c->role) == humanSide) ++count;
  }
  return count;
}

// The total is the sum of all entries and does not depend on the player's role. A monster player
// divides the number of monsters by 1.5, rounded up, and the places set free go to humans: with 3
// Kira and 4 Human entries, Vora gets 2 monsters and 5 humans, still 7 in all.
TEST(SpawnCharacters, CountsMonstersFromTheKiraEntriesAndShrinksThemForAMonsterPlayer) {
  struct Case {
    Role player;
    std::vector<CharacterProperty> property;
    int total;
    int monsters;  // the player included when a monster
  };
  const Case cases[] = {
      {Role::Human, {{Role::Kira, 2}, {Role::Human, 6}}, 8, 2},
      {Role::Kira, {{Role::Kira, 2}, {Role::Human, 6}}, 8, 2},    // ⌈2 / 1.5⌉ = 2: the player and one more
      {Role::Vora, {{Role::Kira, 3}, {Role::Human, 4}}, 7, 2},    // ⌈3 / 1.5⌉ = 2
      {Role::Human, {{Role::Kira, 1}, {Role::Human, 2}, {Role::Fyra, 2}}, 5, 1},  // other roles only add people
      {Role::GiantCamera, {{Role::Kira, 2}, {Role::Human, 2}}, 4, 2},  // a giant camera is on the human side
  };
  for (const Case& c : cases) {
    MatchFixture f;
    ASSERT_TRUE(f.RunUntilLobby());
    f.level().characterProperty = c.property;
    f.Start(c.player);
    // A level that cannot be set up stays in the lobby, so the reason is printed if this fails.
    ASSERT_EQ(f.state(), GameState::SHOW_ROLE) << f.level().setUpError;
    const LevelManager& level = f.level();
    ASSERT_EQ(static_cast<int>(level.characters.size()), c.total) << RoleName(c.player);
    EXPECT_EQ(level.totalCharacter, c.total);
    // The player is first in the list, which is why the loop below starts at 1.
    EXPECT_EQ(level.characters[0].Get(), level.Player());
    EXPECT_TRUE(level.Player()->isPlayer);
    EXPECT_EQ(level.Player()->role, c.player);
    EXPECT_EQ(CountSide(level, false), c.monsters) << RoleName(c.player);
    EXPECT_EQ(level.ZombieCount, c.monsters);
    EXPECT_EQ(level.HumanCount, c.total - c.monsters);
    for (size_t i = 1; i < level.characters.size(); ++i) EXPECT_FALSE(level.characters[i]->isPlayer);
  }
}

TEST(SpawnCharacters, PlacesEveryoneOnTheNavigationMeshTwentyFiveUnitsApartStartingAtTheFixedPoint) {
  MatchFixture f;
  f.Start(Role::Human);
  const LevelManager& level = f.level();
  ASSERT_EQ(level.characters.size(), 8u) << level.setUpError;
  // Display level 1 starts the player at the level's first fixed position.
  EXPECT_LT(engine::Distance(level.Player()->transform().position(), engine::Vector3(-40, 0, -40)), 0.5f);
  for (size_t i = 0; i < level.characters.size(); ++i) {
    const engine::Vector3 at = level.characters[i]->transform().position();
    engine::NavMeshHit hit;
    // The small radius asks for a point practically on the mesh, not merely near it.
    EXPECT_TRUE(engine::NavMesh::SamplePosition(at, hit, 0.1f)) << i;
    EXPECT_TRUE(level.characters[i]->IsAlive);
    EXPECT_TRUE(level.characters[i]->gameObject().activeSelf());
    // Starting at i + 1 compares each pair once, 28 pairs for 8 characters; 24.9 leaves a little
    // room below the 25 asked for.
    for (size_t j = i + 1; j < level.characters.size(); ++j) {
      EXPECT_GE(engine::Distance(at, level.characters[j]->transform().position()), 24.9f) << i << " " << j;
    }
  }
}

TEST(SpawnCharacters, CharactersFacePlusZOnDisplayLevelTwoAndMinusZElsewhere) {
  // Levels 1 and 5 lie on either side of 2, so a rule such as "from level 2 on" would fail too.
  for (int displayLevel : {1, 2, 5}) {
    MatchFixture f;
    ASSERT_TRUE(f.RunUntilLobby());
    f.game().dataLevel.displayLevel = displayLevel;
    f.Start(Role::Human);
    ASSERT_EQ(f.state(), GameState::SHOW_ROLE);
    const float expectedZ = displayLevel == 2 ? 1.0f : -1.0f;
    for (const auto& c : f.level().characters) EXPECT_NEAR(c->transform().forward().z, expectedZ, 1e-4f) << displayLevel;
  }
}

TEST(SpawnCharacters, ATwoFloorMapUsesItsListedPointsAndHalvesAMonsterPlayersKillers) {
  for (Role role : {Role::Human, Role::Kira}) {
    // The start level has to be set in the boot options, before the fixture brings the game up.
    MatchFixture f([](BootOptions& o) { o.startLevel = 6; });
    f.Start(role);
    ASSERT_EQ(f.state(), GameState::SHOW_ROLE) << f.level().setUpError;
    const LevelManager& level = f.level();
    ASSERT_EQ(level.characters.size(), 5u);
    EXPECT_EQ(CountSide(level, false), EnumUti::IsHuman(role) ? 3 : 2);  // ⌈3 × 0.5⌉ = 2
    std::vector<engine::Vector3> listed = {{-10, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {0, 0, 0}};
    for (const auto& c : level.characters) {
      const engine::Vector3 at = c->transform().position();
      const bool onAListedPoint = std::any_of(listed.begin(), listed.end(), [&](const engine::Vector3& p) {
        // The height is dropped, so a character may stand on either floor above or below its
        // listed point.
        return engine::Distance(engine::Vector3(at.x, 0, at.z), p) < 0.5f;
      });
      EXPECT_TRUE(onAListedPoint);
    }
  }
}

TEST(LevelSetUp, ALevelThatCannotBePlayedSaysWhyAndGoesBackToTheLobby) {
  struct Case {
    int level;
    const char* reason;
  };
  for (const Case& c : {Case{3, "has no navigation mesh to place 8 characters on"}, Case{4, "playerRole is outside the enumeration"}}) {
    // Made before the fixture so that messages from start-up on are caught as well.
    engine::LogCapture log;
    MatchFixture f([&](BootOptions& o) { o.startLevel = c.level; });
    ASSERT_TRUE(f.RunUntilLobby());
    f.game().StartCurrentLevel();
    EXPECT_EQ(f.state(), GameState::LOBBY) << c.level;
    EXPECT_TRUE(log.Contains("The match cannot start")) << c.level;
    EXPECT_TRUE(log.Contains(c.reason)) << c.level;
    // The refusal must leave no half-built roster behind for the next attempt.
    EXPECT_TRUE(f.level().characters.empty());
    // A few more frames show that no delayed change of state follows the refusal.
    f.Frames(5);
    EXPECT_EQ(f.state(), GameState::LOBBY);
  }
}

TEST(LevelSetUp, RoleChoiceIsOfferedOnlyWithTwoEntriesAndNoForcedRole) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  LevelManager& level = f.level();
  level.characterProperty = {{Role::Kira, 8}};
  EXPECT_FALSE(level.IsPlayerRoleChoosable());
  level.characterProperty = {{Role::Kira, 2}, {Role::Human, 6}};
  EXPECT_TRUE(level.IsPlayerRoleChoosable());
  // The roster still has its two entries here, so the forced role alone withdraws the choice.
  level.isForcePlayerRole = true;
  EXPECT_FALSE(level.IsPlayerRoleChoosable());
}

TEST(LevelSetUp, TheMatchTimeIsLongerForAMonsterPlayerAndTheDifficultyFollowsTheSide) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  LevelManager& level = f.level();
  // Set before ConfigLevelDifficulty, which works out the figures from the display level when it
  // is called.
  f.game().dataLevel.displayLevel = 2;
  level.ConfigLevelDifficulty(Role::Human);
  EXPECT_FLOAT_EQ(level.GameTime(), 60);
  EXPECT_FLOAT_EQ(level.levelDifficulty.AISpeed(), 3);  // 2 + 1 × (2 − 1)
  level.ConfigLevelDifficulty(Role::GiantToilet);
  EXPECT_FLOAT_EQ(level.GameTime(), 90);
  EXPECT_FLOAT_EQ(level.levelDifficulty.AISpeed(), 0);
  // An override replaces the level's own figures: starting at 7 with no growth and a cap of 9, the
  // speed at level 2 is 7 + 0 × (2 − 1) = 7.
  level.overrideLevelDifficulty = LevelDifficulty{{}, {7, 0, 9}};
  level.ConfigLevelDifficulty(Role::Human);
  EXPECT_FLOAT_EQ(level.levelDifficulty.AISpeed(), 7);
}

TEST(LevelStats, GrowsWithTheLevelUpToItsCap) {
  // The three values are the start, the growth per level and the cap. Level 2 gives 2 + 0.5 × 1 =
  // 2.5 and level 3 just reaches 3; level 40 would give 21.5 and is held at 3.
  const LevelStats stats{2, 0.5f, 3};
  EXPECT_FLOAT_EQ(stats.GetValue(0), 2);  // levels below 1 count as 1
  EXPECT_FLOAT_EQ(stats.GetValue(1), 2);
  EXPECT_FLOAT_EQ(stats.GetValue(2), 2.5f);
  EXPECT_FLOAT_EQ(stats.GetValue(3), 3);
  EXPECT_FLOAT_EQ(stats.GetValue(40), 3);
}

// --- The result -------------------------------------------------------------------------------

TEST(CheckGameResult, DecidesInItsFixedOrder) {
  struct Case {
    const char* name;
    Role player;
    // 0 is the elimination quest; 3 stands for any other.
    int quest;
    bool playerDies;
    bool monstersDie;
    bool humansDie;
    LevelResult expected;
  };
  const Case cases[] = {
      {"the last monster dies in the elimination quest", Role::Human, 0, false, true, false, LevelResult::Win},
      {"the last monster dies during another quest", Role::Human, 3, false, true, false, LevelResult::NotDecided},
      {"the player dies although every monster is dead", Role::Human, 0, true, true, false, LevelResult::Lose},
      {"the player dies during another quest", Role::Human, 3, true, false, false, LevelResult::Lose},
      {"a monster player's prey are all dead", Role::Kira, 0, false, false, true, LevelResult::Win},
      {"a monster player's fellow monsters are all dead", Role::Kira, 0, false, true, false, LevelResult::NotDecided},
  };
  for (const Case& c : cases) {
    MatchFixture f;
    f.StartMatch(c.player);
    // Set once the match is running, so that nothing done at its start can replace it.
    SideQuestManager::Instance()->currentQuest = c.quest;
    // Lifts the opening protection, without which the player could not die yet.
    f.player().CanDie = true;
    // The player dies first, so the elimination that follows must not change the result.
    if (c.playerDies) f.player().Die(nullptr);
    // No killer is named, so no slow-motion finish holds back the end state checked a frame later.
    if (c.monstersDie) f.KillSide(false, nullptr);
    if (c.humansDie) f.KillSide(true, nullptr);
    EXPECT_EQ(f.level().Result(), c.expected) << c.name;
    f.Frames(1);
    EXPECT_EQ(f.state(), c.expected == LevelResult::NotDecided ? GameState::IN_GAME : GameState::END_GAME) << c.name;
  }
}

TEST(CheckGameResult, CountsOnlyTheLivingAndLeavesTheExtraCharactersOut) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  LevelManager& level = f.level();
  // The player is one of these six: 8 characters less 2 monsters.
  EXPECT_EQ(level.HumanCount, 6);
  EXPECT_EQ(level.ZombieCount, 2);
  Character* human = f.Others(true).front();
  human->Die(nullptr);
  EXPECT_EQ(level.HumanCount, 5);
  EXPECT_EQ(level.lastVictim.Get(), human);
  // Die was given no killer, and the level records that as null rather than keeping an earlier
  // one.
  EXPECT_EQ(level.lastKiller.Get(), nullptr);
  Character* extra = f.game().characterPool->GetCharacter(Role::Kira, false);
  ASSERT_NE(extra, nullptr);
  extra->Renew(true);
  extra->SetRole(Role::Kira);
  // The extra Kira goes into Cascaders and not into characters; if the recount below took it in,
  // ZombieCount would be 3.
  level.Cascaders.emplace_back(extra);
  level.CountCharacters();
  EXPECT_EQ(level.ZombieCount, 2);  // characters added during the match do not count
}

TEST(EndGame, AKillByThePlayerThatEndsTheMatchPlaysTheSlowMotionFinish) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  // Naming the player as killer is what calls for the finish; the result is fixed at once, but the
  // state changes only afterwards.
  f.KillSide(false, &f.player());
  EXPECT_EQ(f.level().Result(), LevelResult::Win);
  EXPECT_EQ(f.state(), GameState::IN_GAME);  // the end waits for the finish
  EXPECT_FALSE(f.player().CanMove());
  f.Frames(6);
  EXPECT_LT(engine::Time::timeScale(), 0.5f);
  // The physics step shrinks with the time scale, for example to 0.002 at a tenth of the speed, so
  // physics keeps its number of steps per real second and slow motion stays smooth.
  EXPECT_NEAR(f.engine.time().fixedDeltaTime, 0.02f * engine::Time::timeScale(), 1e-6f);
  // 0.2 s of game time at about a tenth of the speed, then 0.1 s back up: a couple of seconds.
  ASSERT_TRUE(f.RunUntil(GameState::END_GAME, 5));
  // Both values must be back to normal by the end state, or the slow motion would carry over into
  // it.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(f.engine.time().fixedDeltaTime, 0.02f);
}

TEST(EndGame, AKillByAnyoneElseEndsTheMatchAtOnceAndASecondEndIsIgnored) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  Character* ally = f.Others(true).front();
  f.KillSide(false, ally);
  EXPECT_EQ(f.state(), GameState::END_GAME);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // The first result stands: a loss reported after the win changes nothing.
  f.level().EndGame(LevelResult::Lose);
  EXPECT_EQ(f.level().Result(), LevelResult::Win);
}

// --- Revive, key, timer -----------------------------------------------------------------------

TEST(Revive, AKiraPlayerRevivedAfterTheClockRanOutGetsFifteenSeconds) {
  struct Case {
    Role player;
    float clock;
    float expected;
  };
  // Only Kira with an empty clock gets the extra time. Vora is a monster too but keeps 0, and a
  // Kira with 4 seconds left keeps those 4.
  for (const Case& c : {Case{Role::Kira, 0, 15}, Case{Role::Vora, 0, 0}, Case{Role::Human, 0, 0}, Case{Role::Kira, 4, 4}}) {
    MatchFixture f;
    f.StartMatch(c.player);
    // The clock is set before the loss because Revive looks at what is left on it.
    f.level().SetGameTime(c.clock);
    f.level().EndGame(LevelResult::Lose);
    f.level().Revive();
    EXPECT_FLOAT_EQ(f.level().GameTime(), c.expected) << RoleName(c.player);
    EXPECT_EQ(f.level().Result(), LevelResult::NotDecided);
  }
}

TEST(RequestKeySpawn, GrantsAtMostOneKeyPerLevelAtThirtyPercentATry) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  LevelManager& level = f.level();
  int granted = 0;
  // The result is added as 0 or 1. Fifty tries at 30% all fail about twice in a hundred million
  // runs, so a count of one shows that the first grant blocks the later ones.
  for (int i = 0; i < 50; ++i) granted += level.RequestKeySpawn();
  EXPECT_EQ(granted, 1);
  int firstTries = 0;
  for (int i = 0; i < 2000; ++i) {
    // Clearing the flag makes each try the first of its level, so the bare chance can be measured.
    level.isKeyRequestAccepted = false;
    firstTries += level.RequestKeySpawn();
  }
  // Over 2000 tries the standard deviation is about 0.01, so the tolerance of 0.04 is some four
  // times that and chance failures are rare.
  EXPECT_NEAR(firstTries / 2000.0, 0.30, 0.04);
}

TEST(Spawner, GivesUpOnTheSpacingAfterAHundredAndOneCandidatesButStaysOnTheMesh) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  engine::LogCapture log;
  // Three points 200 apart do not fit on this map, so the spacing is dropped, while the number of
  // points and the mesh are kept.
  const std::vector<engine::Vector3> crowded = Spawner::Instance()->GetRandomSpawnPosition(3, 200);
  ASSERT_EQ(crowded.size(), 3u);
  // These flags are static and describe the latest draw, so they must be read before the next
  // call.
  EXPECT_FALSE(Spawner::lastDrawSpaced);
  EXPECT_TRUE(Spawner::lastDrawOnMesh);
  EXPECT_TRUE(log.Contains("Cannot find position!"));
  for (const engine::Vector3& p : crowded) {
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(p, hit, 0.1f));
  }
  const std::vector<engine::Vector3> spread = Spawner::Instance()->GetRandomSpawnPosition(2, 10);
  EXPECT_TRUE(Spawner::lastDrawSpaced);
  EXPECT_GE(engine::Distance(spread[0], spread[1]), 10);
  f.level().mapCenter = engine::Vector3(500, 0, 500);  // a square the mesh does not reach
  // A single point has no neighbour to keep away from, so only the missing mesh can matter here.
  Spawner::Instance()->GetRandomSpawnPosition(1, 25);
  EXPECT_FALSE(Spawner::lastDrawOnMesh);
}

TEST(SpawnCharacters, ACrowdTooBigForTheSpacingStillPlaysOnTheMesh) {
  MatchFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  f.level().mapSize = 40;  // room for four 25 apart, not eight
  f.Start(Role::Human);
  ASSERT_EQ(f.state(), GameState::SHOW_ROLE) << f.level().setUpError;
  // The spacing gives way, not the roster: all eight are still spawned.
  EXPECT_EQ(f.level().characters.size(), 8u);
}

TEST(TearDown, LoadingTheNextLevelDestroysTheCharactersOfTheLast) {
  MatchFixture f;
  f.StartMatch(Role::Human);
  // Copies the handles because the level empties its own list. A handle gives null once its
  // character is destroyed, where a plain pointer would be left dangling.
  std::vector<engine::Handle<Character>> spawned = f.level().characters;
  f.game().QuitLevel();
  ASSERT_TRUE(f.RunUntilLobby());
  for (const auto& c : spawned) EXPECT_EQ(c.Get(), nullptr);
  EXPECT_TRUE(f.level().characters.empty());
}

}  // namespace
