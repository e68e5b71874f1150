// The end-game reward chain, the reward popup and the key chest.

#include <gtest/gtest.h>

#include "platform/remote_config.h"
#include "progression/economy_fixture.h"
#include "progression/popup_chest_key.h"
#include "progression/reward_popups.h"
#include "services/vantor_remote_config.h"

using namespace hh;
using economy_test::EconomyTest;

namespace {

// Builds one entry of the chain. The wins argument is how many wins the entry takes, and replace
// is the gold the popup pays for an entry of type COIN, as the X2 test shows with 300.
RewardEndGame Reward(TypeEquipment type, int id, int wins, int replace) {
  RewardEndGame r;
  r.Type = type;
  r.Id = id;
  r.NumberWin = wins;
  r.NumberCoinReplace = replace;
  return r;
}

// Puts the win progress, the reward popup and the key chest on one store and one two-entry chain,
// so a step of the chain made through one of them shows in the index the tests read.
class RewardsTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // The hat takes two wins and the skin three. The 50% after one win and the number of Win()
    // calls in the tests follow from these figures.
    chainTables.rewardEndGame.Datas = {Reward(TypeEquipment::HAT, 1, 2, 200), Reward(TypeEquipment::SKIN, 2, 3, 300)};
    popup = std::make_unique<PopupRewardEndGame>(*data, *profile, chainTables);
    // The win progress is built on *popup, so the popup has to exist before this line.
    progress = std::make_unique<PopupShowRewards>(*data, chainTables, *popup);
    chest = std::make_unique<PopupChestKey>(*data, *profile, chainTables);
    for (auto* events : {&popup->OnMessage, &chest->OnMessage}) {
      events->Subscribe([this](const std::string& m) { messages.push_back(m); });
    }
  }
  // The remote configuration serves `values` (a JSON object) from now on.
  void RemoteValues(const char* values) {
    // The new values must be on disk before FetchData() asks for them.
    dir.Write(platform::RemoteConfig::FILE_NAME, values);
    VantorRemoteConfig::Reset();
    VantorRemoteConfig::Init();
    VantorRemoteConfig::FetchData();
    // The fetch may end some frames later, so this waits until the service is up and its last
    // fetch succeeded. A failed assertion here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(Until([this] {
      return VantorRemoteConfig::InitSuccess() &&
             services->remoteConfig().LastFetch().status == platform::FetchStatus::Success;
    }));
    Seconds(0.1f);
  }
  // Plays one win at level 5 and runs just past the delay, so a reward completed by this win has
  // its popup open on return. A win short of the reward opens nothing.
  void Win() {
    progress->SetupRewardEndGame(5);
    RunFor(PopupShowRewards::OPEN_REWARD_DELAY + 0.05f, [this](float dt) { progress->Update(dt); });
  }

  // Declared before the objects built on it: members are destroyed in reverse order, so the tables
  // outlive them.
  EconomyTables chainTables;
  std::unique_ptr<PopupRewardEndGame> popup;
  std::unique_ptr<PopupShowRewards> progress;
  std::unique_ptr<PopupChestKey> chest;
  std::vector<std::string> messages;
};

TEST_F(RewardsTest, WinsCountTowardsTheChainsRewardWhichIsOfferedASecondAfterTheLastWin) {
  progress->SetupRewardEndGame(5);
  EXPECT_EQ(data->GetProcessReceiveRewardEndGame(), 1);
  RunFor(1, [this](float dt) { progress->Update(dt); });
  EXPECT_FLOAT_EQ(progress->fill(), 0.5f);
  EXPECT_EQ(progress->PercentText(), "50%");
  EXPECT_FALSE(popup->IsShown());

  progress->SetupRewardEndGame(6);
  // The counter is back at 0 at the win itself, before the popup opens, though the percent text
  // still ends at 100%.
  EXPECT_EQ(data->GetProcessReceiveRewardEndGame(), 0);
  // 0.9 s and then 0.15 s make 1.05 s, so the opening has to fall between the two checks around
  // the one-second delay.
  RunFor(0.9f, [this](float dt) { progress->Update(dt); });
  EXPECT_FALSE(popup->IsShown());
  RunFor(0.15f, [this](float dt) { progress->Update(dt); });
  ASSERT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->type(), TypeDialogReward::END_GAME);
  EXPECT_EQ(popup->reward().Id, 1);
  EXPECT_FALSE(popup->ShowsClaim());
  EXPECT_EQ(progress->PercentText(), "100%");
}

TEST_F(RewardsTest, ClosingTheOfferLosesTheRewardUnlessTheRemoteSettingKeepsIt) {
  Win();
  Win();
  popup->OnClickClose();
  EXPECT_EQ(data->GetCurrentIndexRewardEndGame(), 1);  // on to the skin
  EXPECT_FALSE(data->GetUnlockSkin(TypeEquipment::HAT, 1));

  RemoteValues(R"({"next_reward_end_game_user_lose_it": false})");
  // The skin is next and asks for three wins. Closing its offer leaves the index at 1, where
  // closing the hat's offer under the default setting moved it from 0 to 1.
  Win();
  Win();
  Win();
  ASSERT_TRUE(popup->IsShown());
  popup->OnClickClose();
  EXPECT_EQ(data->GetCurrentIndexRewardEndGame(), 1);  // the same skin waits for the next wins
}

TEST_F(RewardsTest, AVideoClaimsTheOfferedItemWearsItAndMovesTheChainOn) {
  VideosReady();
  Win();
  Win();
  // A watched video unlocks the hat, equips it and moves the index from 0 to 1. The counter must
  // read 0 afterwards, so the skin's three wins are counted from the start.
  popup->OnClickVideo();
  ASSERT_TRUE(RunUntil([&] { return !popup->IsShown(); }, 5));
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::HAT, 1));
  EXPECT_EQ(data->GetIdEquipSkin(TypeEquipment::HAT), 1);
  EXPECT_EQ(data->GetCurrentIndexRewardEndGame(), 1);
  EXPECT_EQ(data->GetProcessReceiveRewardEndGame(), 0);
}

TEST_F(RewardsTest, AnOwnedRewardPaysItsGoldAndX2DoublesItOnlyWhenTheVideoIsWatched) {
  RewardEndGame gold = Reward(TypeEquipment::COIN, 0, 1, 300);
  NoAds();
  popup->Open(gold, TypeDialogReward::LUCKY_WHEEL);
  EXPECT_TRUE(popup->ShowsGold());
  EXPECT_EQ(popup->AmountText(), "+300");
  popup->OnClickX2();
  // Three seconds outlast the wait for a video that never loads. The message must come once, and
  // the amount must not stay doubled after the failure.
  RunFor(3);
  EXPECT_EQ(messages, (std::vector<std::string>{"No Video!"}));
  EXPECT_EQ(profile->GetGold(), 0);
  EXPECT_TRUE(popup->IsShown());  // still there to claim
  EXPECT_EQ(popup->AmountText(), "+300");

  // Puts the fast settings back after NoAds(), so that the second try can get a video.
  settings() = FastSettings();
  VideosReady();
  popup->OnClickX2();
  ASSERT_TRUE(RunUntil([&] { return !popup->IsShown(); }, 5));
  // Twice the 300 of the entry; the failed first try added nothing.
  EXPECT_EQ(profile->GetGold(), 600);
  EXPECT_EQ(data->GetCurrentIndexRewardEndGame(), 0);  // a gold gift leaves the chain alone
}

TEST_F(RewardsTest, TheRatingPromptIsMarkedOnAWinShortOfTheRewardFromTheRemoteLevel) {
  RemoteValues(R"({"config_show_rate_game": 7})");
  progress->SetupRewardEndGame(6);
  EXPECT_EQ(engine::Prefs::GetInt("showRate", 0), 0);
  // Without this the second win would be 2 of 2 and complete the hat, and the test needs a win
  // that falls short. Level 6 is below the remote 7 and leaves no mark, level 7 sets it.
  data->SetProcessReceiveRewardEndGame(0);
  progress->SetupRewardEndGame(7);
  EXPECT_EQ(engine::Prefs::GetInt("showRate", 0), 1);
}

TEST_F(RewardsTest, AChainIndexPastTheEndStartsAgainAndTheChestKeepsTheLastEntry) {
  data->SetCurrentIndexRewardEndGame(5);
  const RewardChain chain(*data, chainTables);
  // Asked before Current(), which stores index 0. The chest's lookup takes the last of the two
  // entries for index 5 and leaves the stored index as it is; after Current() it would find the
  // hat.
  EXPECT_EQ(chain.CurrentForChest()->Id, 2);
  EXPECT_EQ(chain.Current()->Id, 1);
  EXPECT_EQ(data->GetCurrentIndexRewardEndGame(), 0);
}

TEST_F(RewardsTest, ChestsOpenedWithoutAVideoHoldGoldOnlyAndSpendAKeyEach) {
  profile->AddKey(3, "test");
  chest->Init();
  EXPECT_EQ(chest->closeLabel(), "NO THANKS");
  // The second argument 0 gives the lowest amount, so three chests pay exactly 3 * goldMin.
  for (int i = 0; i < 3; ++i) chest->OpenChest(i, 0);
  EXPECT_EQ(profile->GetKey(), 0);
  EXPECT_EQ(profile->GetGold(), 3 * chainTables.chestKey.goldMin);
  EXPECT_FALSE(data->GetUnlockSkin(TypeEquipment::HAT, 1));
  EXPECT_FALSE(chest->IsOpenPrize());
  EXPECT_TRUE(chest->ShowsVideo());
  EXPECT_TRUE(chest->ShowsDone());
  EXPECT_FALSE(chest->ShowsClose());
  chest->OpenChest(3, 0);  // no key left
  EXPECT_EQ(messages, (std::vector<std::string>{"Not Enough Key"}));
  EXPECT_FALSE(chest->chests()[3].open);
  chest->OpenChest(0, 1);  // an open chest stays open and pays nothing more
  EXPECT_EQ(profile->GetGold(), 3 * chainTables.chestKey.goldMin);
}

TEST_F(RewardsTest, AfterAVideoTheNextChestHoldsThePrizeOnceAndTheChainMovesOn) {
  VideosReady();
  profile->AddKey(3, "test");
  chest->Init();
  // Spends the three keys on gold chests first; the prize can come only after the video.
  for (int i = 0; i < 3; ++i) chest->OpenChest(i, 0.5f);
  chest->OnClickVideo();
  ASSERT_TRUE(RunUntil([&] { return profile->GetKey() == 3; }, 5));
  EXPECT_EQ(chest->NumberWatchVideo(), 1);
  EXPECT_EQ(chest->closeLabel(), "DONE");
  chest->OpenChest(3, 0);
  EXPECT_TRUE(chest->chests()[3].prize);
  EXPECT_TRUE(data->GetUnlockSkin(TypeEquipment::HAT, 1));
  EXPECT_EQ(data->GetIdEquipSkin(TypeEquipment::HAT), 0);  // won, not worn
  EXPECT_EQ(data->GetCurrentIndexRewardEndGame(), 1);
  // Read after the prize chest, because the first three chests were opened with 0.5 and their
  // exact pay is not checked here.
  const int gold = profile->GetGold();
  chest->OpenChest(4, 0);  // the prize came out: gold again
  EXPECT_FALSE(chest->chests()[4].prize);
  EXPECT_EQ(profile->GetGold(), gold + chainTables.chestKey.goldMin);
  // The video brought 3 keys and two chests were opened since, which leaves 1.
  EXPECT_EQ(profile->GetKey(), 1);
  chest->OnClickClose();  // the key left is lost
  EXPECT_EQ(profile->GetKey(), 0);
  EXPECT_FALSE(chest->IsShown());
}

}  // namespace
