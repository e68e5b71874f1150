#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/game_fixture.h"
#include "progression/player_data_manager.h"
#include "services/ads_manager.h"
#include "services/analytics.h"
#include "ui/ui_controller.h"

using namespace hh;
using testing_support::GameFixture;

namespace {

TEST(GameManager, FirstStartLoadsLevelOneOnALaterFrameAndOpensTheLobby) {
  GameFixture f;
  ASSERT_TRUE(f.booted);
  EXPECT_EQ(f.game().GameStateController->GetCurrentState(), -1);  // no state before a level
  f.Frames(1);
  EXPECT_TRUE(f.game().IsLevelLoading);
  EXPECT_TRUE(UiController::Instance()->IsLoadingOpen());
  ASSERT_TRUE(f.RunUntilLobby());
  EXPECT_EQ(f.state(), GameState::LOBBY);
  EXPECT_EQ(f.engine.scenes().sceneCount(), 2);
  EXPECT_NE(f.engine.scenes().FindByName("Level1"), nullptr);
  EXPECT_FALSE(UiController::Instance()->IsLoadingOpen());
}

TEST(GameManager, AMissingOrBrokenLevelFileLeavesTheGameLoadingAndNamesTheFile) {
  struct Case {
    int level;
    const char* fileName;
    const char* reason;
  };
  for (const Case& c : {Case{7, "Level7.json", "missing"}, Case{5, "Level5.json", "not valid JSON"}}) {
    engine::LogCapture log;
    GameFixture f([&](BootOptions& o) { o.startLevel = c.level; });
    f.Frames(30);
    EXPECT_TRUE(f.game().IsLevelLoading) << c.fileName;
    EXPECT_EQ(f.game().CurrentLevelManager(), nullptr);
    EXPECT_TRUE(UiController::Instance()->IsLoadingOpen());
    EXPECT_TRUE(log.Contains(c.fileName)) << c.fileName;
    EXPECT_TRUE(log.Contains(c.reason)) << c.fileName;
  }
}

TEST(GameManager, PlayGoesToRoleChoiceOnlyWhereTheLevelAllowsIt) {
  GameFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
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
  PlayerDataManager::Instance()->SaveLastQuest(3);
  f.game().CurrentLevelManager()->result = LevelResult::Win;
  f.game().EndCurrentLevel();
  EXPECT_EQ(f.state(), GameState::END_GAME);
  EXPECT_EQ(ends, std::vector<LevelResult>{LevelResult::Win});
  EXPECT_EQ(PlayerDataManager::Instance()->GetLastQuest(), -1);
  EXPECT_EQ(f.game().dataLevel.displayLevel, 2);
  EXPECT_EQ(f.game().dataLevel.level, 0);

  f.game().LoadLevel();
  EXPECT_EQ(f.game().dataLevel.level, 2);  // display level 2 is the second fixed scene
  EXPECT_EQ(PlayerDataManager::Instance()->GetDataLevel().level, 2);
  ASSERT_TRUE(f.RunUntilLobby());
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
  f.game().QuitLevel();
  EXPECT_EQ(ends, (std::vector<LevelResult>{LevelResult::Lose, LevelResult::Lose}));
  EXPECT_EQ(f.game().dataLevel.level, 1);
  EXPECT_EQ(f.game().dataLevel.displayLevel, 1);
  ASSERT_TRUE(f.RunUntilLobby());
  EXPECT_NE(f.engine.scenes().FindByName("Level1"), nullptr);
}

TEST(GameManager, EndOfLevelInterstitialsAreCappedToOnePerTwentySeconds) {
  GameFixture f;
  ASSERT_TRUE(f.RunUntilLobby());
  f.Frames(21 * 60);  // past the cap that started with the first frame
  const int before = AdsManager::Instance().interstitialRequests;
  f.game().ShowInterAdsEndGame("end_game");
  f.game().ShowInterAdsEndGame("end_game");
  EXPECT_EQ(AdsManager::Instance().interstitialRequests - before, 1);
  EXPECT_TRUE(f.game().IsCapInter());
  f.Frames(21 * 60);
  f.game().ShowInterAdsEndGame("end_game");
  EXPECT_EQ(AdsManager::Instance().interstitialRequests - before, 2);

  PlayerDataManager::Instance()->SetNoAds();
  f.Frames(21 * 60);
  EXPECT_FALSE(f.game().ShowInterAdsEndGame("end_game"));
  EXPECT_EQ(AdsManager::Instance().interstitialRequests - before, 2);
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
  f.game().GameStateController->ChangeState(GameState::IN_GAME);
  f.game().Pause();
  f.game().Resume();
  EXPECT_TRUE(ui.IsInGameCanvasShown());
  f.game().GameStateController->ChangeState(GameState::END_GAME);
  f.game().Pause();
  f.game().Resume();
  EXPECT_FALSE(ui.IsInGameCanvasShown());
}

TEST(GameManager, ACorruptPreferenceFileIsKeptAsideAndTheGameStillStarts) {
  testing_support::TempDir dir;
  {
    std::ofstream garbage(dir / "prefs.db", std::ios::binary);
    garbage << "this is not a database, it is a saved game from the future";
  }
  engine::LogCapture log;
  GameFixture f([&](BootOptions& o) { o.dataDir = dir.path(); });
  ASSERT_TRUE(f.RunUntilLobby());
  int keptAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    keptAside += entry.path().filename().string().find("prefs.db") != std::string::npos &&
                 entry.path().filename() != "prefs.db" && entry.path().filename().string().find("-wal") == std::string::npos &&
                 entry.path().filename().string().find("-shm") == std::string::npos;
  }
  EXPECT_EQ(keptAside, 1);
  EXPECT_FALSE(log.lines().empty());
  PlayerDataManager::Instance()->SetGold(10);
  EXPECT_EQ(PlayerDataManager::Instance()->GetGold(), 10);
}

}  // namespace
