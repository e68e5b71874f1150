/*
 * Takes the game manager through its life on real boots: loading a level, filling and starting a
 * match, ending it, moving on, pausing and showing ads. Every GameFixture boots the game in a data
 * directory. Tests about saved data pass in a directory of their own, so that a second boot, or a
 * file written beforehand, meets the same data. Level loads need frames to finish, so tests call
 * RunUntilLobby before they touch the current level. Managers are reached through their static
 * Instance, which belongs to the booted game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/enum_uti.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/game_fixture.h"
#include "game/match_fixture.h"
#include "progression/player_data_manager.h"
#include "services/ad_manager.h"
#include "services/game_service.h"
#include "services/analytics.h"
#include "ui/ui_controller.h"

using namespace hh;
using testing_support::GameFixture;
using testing_support::MatchFixture;

namespace {

TEST(GameManager, FirstStartLoadsLevelOneOnALaterFrameAndOpensTheLobby) {
  GameFixture f;
  ASSERT_TRUE(f.booted);
  // Booting alone enters no state: that happens once a level has reported in.
  EXPECT_EQ(f.game().GameStateController->GetCurrentState(), -1);  // no state before a level
  f.Frames(1);
  EXPECT_TRUE(f.game().IsLevelLoading);
  EXPECT_TRUE(UiController::Instance()->IsLoadingOpen());
  ASSERT_TRUE(f.RunUntilLobby());
  EXPECT_EQ(f.state(), GameState::LOBBY);
  // The main scene and the level scene on top of it.
  EXPECT_EQ(f.engine.scenes().sceneCount(), 2);
  EXPECT_NE(f.engine.scenes().FindByName("Level1"), nullptr);
  EXPECT_FALSE(UiController::Instance()->IsLoadingOpen());
}

TEST(GameManager, ALevelThatCannotBeLoadedFailsOnceWithItsFileNamedAndIsNeverSaved) {
  struct Case {
    int level;
    const char* fileName;
    const char* reason;
  };
  for (const Case& c : {Case{7, "Level7.json", "missing"}, Case{5, "Level5.json", "not valid JSON"}}) {
    // Declared outside the inner block because both boots use it. The block ends the first game,
    // whose destructor closes the preferences, before the second one opens them in the same
    // directory.
    testing_support::TempDir dir;
    {
      // Created before the fixture, so that messages logged while booting are captured as well.
      engine::LogCapture log;
      GameFixture f([&](BootOptions& o) {
        o.dataDir = dir.path();
        o.startLevel = c.level;
      });
      // Far more frames than the load needs, so that a manager trying again each frame would log
      // the error more than once.
      f.Frames(30);
      EXPECT_FALSE(f.game().IsLevelLoading) << c.fileName;
      EXPECT_EQ(f.game().CurrentLevelManager(), nullptr);
      EXPECT_NE(f.game().levelLoadError.find(c.fileName), std::string::npos) << f.game().levelLoadError;
      EXPECT_NE(f.game().levelLoadError.find(c.reason), std::string::npos) << f.game().levelLoadError;
      EXPECT_EQ(log.Count("The level could not be loaded"), 1) << c.fileName;
      EXPECT_TRUE(UiController::Instance()->IsLoadingOpen());  // nothing to play: the screen stays
      // The start level was asked for by option. The record still names level 1, which is why the
      // next boot can play.
      EXPECT_EQ(PlayerDataManager::Instance()->GetDataLevel().level, 1) << "the failed level was saved";
    }
    // The next start of the same data dir plays the saved level as before.
    GameFixture next([&](BootOptions& o) { o.dataDir = dir.path(); });
    ASSERT_TRUE(next.RunUntilLobby()) << c.fileName;
    EXPECT_NE(next.engine.scenes().FindByName("Level1"), nullptr);
  }
}

TEST(GameManager, ASavedLevelThisContentCannotLoadGivesWayToTheLevelOrderOnce) {
  testing_support::TempDir dir;
  {
    GameFixture f([&](BootOptions& o) { o.dataDir = dir.path(); });
    DataLevel record = PlayerDataManager::Instance()->GetDataLevel();
    // A record that points to a scene this content does not have. Its display level stays usable,
    // and the replacement is chosen from that.
    record.level = 99999;
    record.displayLevel = 2;
    PlayerDataManager::Instance()->SetDataLevel(record);
  }
  engine::LogCapture log;
  GameFixture f([&](BootOptions& o) { o.dataDir = dir.path(); });
  ASSERT_TRUE(f.RunUntilLobby());
  EXPECT_TRUE(log.Contains("The saved level could not be loaded (")) ;
  EXPECT_TRUE(log.Contains("Level99999.json"));
  EXPECT_NE(f.engine.scenes().FindByName("Level2"), nullptr);  // display level 2: the second fixed scene
  // The replacement is saved over the bad record, so the next start does not run into it again.
  EXPECT_EQ(PlayerDataManager::Instance()->GetDataLevel().level, 2);
}

TEST(GameManager, AMatchThatCannotBeSetUpReturnsToTheLobbyOnceAndIsNotRetried) {
  engine::LogCapture log;
  GameFixture f([](BootOptions& o) { o.startLevel = 3; });  // a map square with no navigation mesh
  ASSERT_TRUE(f.RunUntilLobby());
  const auto taps = [] { return std::count(Analytics::SentEvents().begin(), Analytics::SentEvents().end(), "tap_to_play"); };
  // The event list is static and may already hold taps, so only the difference is compared.
  const auto before = taps();
  // Only the first of the twenty presses tries to set up the match. The rest neither log nor send
  // an event, and setUpError keeps the reason.
  for (int i = 0; i < 20; ++i) {  // a player, or an autopilot, pressing play again and again
    f.game().StartCurrentLevel();
    f.Frames(1);
  }
  EXPECT_EQ(f.state(), GameState::LOBBY);
  EXPECT_EQ(log.Count("The match cannot start"), 1);
  EXPECT_EQ(taps() - before, 1);
  EXPECT_FALSE(f.game().CurrentLevelManager()->setUpError.empty());
}

TEST(GameManager, EveryMatchIsFilledToTheAskedCharacterCountInTheLevelsProportion) {
  struct Case {
    int characters;
    Role player;
    int total;
    int monsters;
  };
  // The fixture level has 2 Kira and 6 humans; a monster player faces a third fewer killers.
  for (const Case& c : {Case{40, Role::Human, 40, 10}, Case{40, Role::Kira, 40, 7}, Case{200, Role::Human, 200, 50},
                        Case{3, Role::Human, 8, 2}}) {
    MatchFixture f([&](BootOptions& o) { o.characters = c.characters; });
    f.Start(c.player);
    ASSERT_EQ(f.state(), GameState::SHOW_ROLE) << f.level().setUpError;
    ASSERT_EQ(static_cast<int>(f.level().characters.size()), c.total) << c.characters;
    int monsters = 0;
    for (const auto& character : f.level().characters) monsters += !EnumUti::IsHuman(character->role);
    EXPECT_EQ(monsters, c.monsters) << c.characters << " " << RoleName(c.player);
    EXPECT_EQ(f.level().ZombieCount, c.monsters);
  }
}

// Each role first gets the whole part of its share, then the characters left over go to the
// largest fractions. For 8 split 1 : 2 : 2 the shares 1.6, 3.2 and 3.2 give 1, 3 and 3, and the
// one left goes to the first, which makes 2, 3, 3. A role with amount 0 stays at 0.
TEST(LevelManager, FillingSplitsTheExtraCharactersByLargestRemainder) {
  struct Case {
    std::vector<CharacterProperty> level;
    int count;
    std::vector<int> amounts;
  };
  const Case cases[] = {
      {{{Role::Kira, 2}, {Role::Human, 6}}, 40, {10, 30}},
      {{{Role::Kira, 1}, {Role::Human, 2}, {Role::Fyra, 2}}, 8, {2, 3, 3}},  // 1.6, 3.2, 3.2
      {{{Role::Kira, 1}, {Role::Human, 0}}, 5, {5, 0}},
      {{{Role::Kira, 3}, {Role::Human, 5}}, 6, {3, 5}},  // the level has more: it keeps its own
      {{{Role::Kira, 0}}, 9, {0}},                       // nothing to take a proportion of
  };
  for (const Case& c : cases) {
    // No engine or scene is needed: FillCharacters works on characterProperty alone.
    LevelManager level;
    level.characterProperty = c.level;
    level.FillCharacters(c.count);
    std::vector<int> amounts;
    for (const CharacterProperty& p : level.characterProperty) amounts.push_back(p.amount);
    EXPECT_EQ(amounts, c.amounts) << c.count;
  }
}

TEST(GameManager, PlayGoesToRoleChoiceOnlyWhereTheLevelAllowsIt) {
  GameFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  // Replaced after the level has loaded and before play is pressed, which is when the number of
  // entries matters.
  f.game().CurrentLevelManager()->characterProperty = {{Role::Kira, 2}};  // one entry: nothing to choose
  f.game().StartCurrentLevel();
  EXPECT_EQ(f.state(), GameState::SHOW_ROLE);
  EXPECT_EQ(Analytics::SentEvents().back(), "tap_to_play");

  GameFixture choosable([](BootOptions& o) { o.startLevel = 2; });
  ASSERT_TRUE(choosable.RunUntilLobby());
  choosable.game().StartCurrentLevel();
  EXPECT_EQ(choosable.state(), GameState::CHOOSE_ROLE);
}

TEST(GameManager, AWinAdvancesTheRecordAndTheNextLoadChoosesTheSceneByTheLevelOrder) {
  GameFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  std::vector<LevelResult> ends;
  f.game().OnLevelEnd.Subscribe([&](LevelResult r) { ends.push_back(r); });
  // Any value other than -1 will do: it lets the check below see that the win cleared the stored
  // quest.
  PlayerDataManager::Instance()->SaveLastQuest(3);
  // The result is written straight into the level, so no match has to be played for
  // EndCurrentLevel to act on it.
  f.game().CurrentLevelManager()->result = LevelResult::Win;
  f.game().EndCurrentLevel();
  EXPECT_EQ(f.state(), GameState::END_GAME);
  EXPECT_EQ(ends, std::vector<LevelResult>{LevelResult::Win});
  EXPECT_EQ(PlayerDataManager::Instance()->GetLastQuest(), -1);
  EXPECT_EQ(f.game().dataLevel.displayLevel, 2);
  // After a win the scene is left open as 0, and the next LoadLevel picks one from the display
  // level.
  EXPECT_EQ(f.game().dataLevel.level, 0);

  f.game().LoadLevel();
  EXPECT_EQ(f.game().dataLevel.level, 2);  // display level 2 is the second fixed scene
  // The choice is known in memory but not yet in the saved record, so a scene that fails to load
  // is never stored.
  EXPECT_EQ(PlayerDataManager::Instance()->GetDataLevel().level, 0);  // saved once it has loaded
  ASSERT_TRUE(f.RunUntilLobby());
  EXPECT_EQ(PlayerDataManager::Instance()->GetDataLevel().level, 2);
  EXPECT_EQ(f.engine.scenes().sceneCount(), 2);  // the old level scene went away
  EXPECT_NE(f.engine.scenes().FindByName("Level2"), nullptr);
}

TEST(GameManager, ALossOrAQuitReloadsTheSameSceneAndKeepsTheRecord) {
  GameFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  std::vector<LevelResult> ends;
  f.game().OnLevelEnd.Subscribe([&](LevelResult r) { ends.push_back(r); });
  f.game().CurrentLevelManager()->result = LevelResult::Lose;
  f.game().EndCurrentLevel();
  // Quitting reports a second Lose to the listeners and also starts the reload: LoadLevel is not
  // called here.
  f.game().QuitLevel();
  EXPECT_EQ(ends, (std::vector<LevelResult>{LevelResult::Lose, LevelResult::Lose}));
  EXPECT_EQ(f.game().dataLevel.level, 1);
  EXPECT_EQ(f.game().dataLevel.displayLevel, 1);
  ASSERT_TRUE(f.RunUntilLobby());
  EXPECT_NE(f.engine.scenes().FindByName("Level1"), nullptr);
}

TEST(GameManager, EndOfLevelInterstitialsAreCappedToOnePerTwentySeconds) {
  GameFixture f;
  GameService::Create(f.engine).OnConsentSettled(true);
  engine::Prefs::SetInt("agreeGDPR", 1);
  AdManager::Create(f.engine).Init();
  ASSERT_TRUE(f.RunUntilLobby());
  // 21 * 60 frames of 1/60 s are 21 seconds, one more than the cap.
  f.Frames(21 * 60);  // past the cap that started with the first frame, and the ads have filled
  EXPECT_TRUE(f.game().ShowInterAdsEndGame("end_game"));
  EXPECT_TRUE(f.services->adScreen().IsShowing());
  // Refused at once, as the ad just shown has started the cap again.
  EXPECT_FALSE(f.game().ShowInterAdsEndGame("end_game"));
  EXPECT_TRUE(f.game().IsCapInter());
  f.Frames(21 * 60);
  EXPECT_FALSE(f.services->adScreen().IsShowing());  // the first one has played
  EXPECT_TRUE(f.game().ShowInterAdsEndGame("end_game"));

  PlayerDataManager::Instance()->SetNoAds();
  // Waits out the cap once more, so that the refusal below can only come from SetNoAds.
  f.Frames(21 * 60);
  EXPECT_FALSE(f.game().ShowInterAdsEndGame("end_game"));
  EXPECT_FALSE(f.services->adScreen().IsShowing());
}

TEST(GameManager, ResumeBringsBackTheInGameCanvasExceptInTheLobbyAndAtTheEnd) {
  GameFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  UiController& ui = *UiController::Instance();
  f.game().Pause();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  f.game().Resume();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(ui.IsInGameCanvasShown());  // still in the lobby
  // The state is set directly, because Resume only looks at which state the game is in.
  f.game().GameStateController->ChangeState(GameState::IN_GAME);
  f.game().Pause();
  f.game().Resume();
  EXPECT_TRUE(ui.IsInGameCanvasShown());
  // The canvas was shown a moment ago, so the last check also proves that it is gone again after
  // the end.
  f.game().GameStateController->ChangeState(GameState::END_GAME);
  f.game().Pause();
  f.game().Resume();
  EXPECT_FALSE(ui.IsInGameCanvasShown());
}

TEST(GameManager, ACorruptPreferenceFileIsKeptAsideAndTheGameStillStarts) {
  testing_support::TempDir dir;
  {
    // The inner block closes the stream, so the whole text is on disk before the game opens the
    // file.
    std::ofstream garbage(dir / "prefs.db", std::ios::binary);
    garbage << "this is not a database, it is a saved game from the future";
  }
  engine::LogCapture log;
  GameFixture f([&](BootOptions& o) { o.dataDir = dir.path(); });
  ASSERT_TRUE(f.RunUntilLobby());
  int keptAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // Counts files whose name contains prefs.db but is not exactly that. The -wal and -shm files
    // SQLite keeps beside an open database are left out, since they are no copy of the old one.
    keptAside += entry.path().filename().string().find("prefs.db") != std::string::npos &&
                 entry.path().filename() != "prefs.db" && entry.path().filename().string().find("-wal") == std::string::npos &&
                 entry.path().filename().string().find("-shm") == std::string::npos;
  }
  EXPECT_EQ(keptAside, 1);
  EXPECT_FALSE(log.lines().empty());
  // The fresh store has to work as well: a value written now can be read back.
  PlayerDataManager::Instance()->SetGold(10);
  EXPECT_EQ(PlayerDataManager::Instance()->GetGold(), 10);
}

}  // namespace
