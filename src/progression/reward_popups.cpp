/*
 * Moves the player along the end-game reward chain and pays out what was earned. PopupShowRewards
 * counts a win and, once enough are counted, holds the reward in due_ until Update opens
 * PopupRewardEndGame. That popup pays through OnClickClaim, directly or after a video, and has
 * RewardChain step the stored index. Update must keep being called for the bar and the delayed
 * offer to advance.
 */
#include "progression/reward_popups.h"

#include <algorithm>
#include <cmath>

#include "core/helper.h"
#include "engine/prefs/prefs.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "progression/purchase.h"
#include "progression/rewarded_video.h"
#include "services/vantor_remote_config.h"

namespace hh {

namespace {
constexpr const char* SHOW_RATE = "showRate";
}  // namespace

// --- Chain ----------------------------------------------------------------------------------

std::optional<RewardEndGame> RewardChain::Current() const {
  const std::vector<RewardEndGame>& chain = tables_.rewardEndGame.Datas;
  if (chain.empty()) return std::nullopt;
  int index = data_.GetCurrentIndexRewardEndGame();
  // Restarting also writes 0 back, so the step after the next claim goes to 1 rather than further
  // past the end.
  if (index < 0 || index >= static_cast<int>(chain.size())) {
    index = 0;
    data_.SetCurrentIndexRewardEndGame(0);
  }
  return chain[static_cast<size_t>(index)];
}

std::optional<RewardEndGame> RewardChain::CurrentForChest() const {
  const std::vector<RewardEndGame>& chain = tables_.rewardEndGame.Datas;
  if (chain.empty()) return std::nullopt;
  const int last = static_cast<int>(chain.size()) - 1;
  // The clamped index is not stored, so Current still sees one past the end and restarts the
  // chain.
  return chain[static_cast<size_t>(std::clamp(data_.GetCurrentIndexRewardEndGame(), 0, last))];
}

void RewardChain::SetupNextReward() {
  data_.SetProcessReceiveRewardEndGame(0);
  data_.SetCurrentIndexRewardEndGame(data_.GetCurrentIndexRewardEndGame() + 1);
}

// --- Reward popup ---------------------------------------------------------------------------

PopupRewardEndGame::PopupRewardEndGame(PlayerDataManager& data, Profile& profile, const EconomyTables& tables)
    : data_(data), profile_(profile), chain_(data, tables) {}

bool PopupRewardEndGame::Open(const RewardEndGame& reward, TypeDialogReward type) {
  if (isShown_) return false;
  Init(reward, type);
  return true;
}

void PopupRewardEndGame::Init(const RewardEndGame& reward, TypeDialogReward type) {
  reward_ = reward;
  type_ = type;
  showsGold_ = data_.GetUnlockSkin(reward.Type, reward.Id);
  isShown_ = true;
  ++opening_;
}

// Only the chain's own reward moves the chain on: a wheel prize or a daily gift claimed through
// the same popup leaves the wins counted towards the chain's reward alone.
void PopupRewardEndGame::OnClickClaim() {
  if (!isShown_) return;
  // Copied because the gold and equip events raised while paying can run listeners, and one that
  // calls Init would replace reward_.
  const RewardEndGame reward = reward_;
  const bool chainReward = type_ == TypeDialogReward::END_GAME;
  WriteTogether([&] {
    if (data_.GetUnlockSkin(reward.Type, reward.Id)) {
      profile_.AddGold(reward.NumberCoinReplace, "end_game");
    } else {
      data_.SetUnlockSkin(reward.Type, reward.Id);
      data_.SetIdEquipSkin(reward.Type, reward.Id);
    }
    // Stepping the chain in the same transaction as the payment keeps an interrupted claim from
    // paying one entry twice.
    if (chainReward) chain_.SetupNextReward();
  });
  Close();
}

void PopupRewardEndGame::OnClickX2() {
  if (isShown_ && type_ == TypeDialogReward::LUCKY_WHEEL) RequestVideo(true);
}

void PopupRewardEndGame::OnClickVideo() {
  if (isShown_ && type_ == TypeDialogReward::END_GAME) RequestVideo(false);
}

void PopupRewardEndGame::RequestVideo(bool doubleGold) {
  engine::Handle<PopupRewardEndGame> self(this);
  const unsigned opening = opening_;
  const RewardAdStatus status = ShowAdsReward(
      [self, opening, doubleGold](int amount) {
        PopupRewardEndGame* popup = self.Get();
        if (popup && popup->opening_ == opening) popup->OnVideoReward(amount, doubleGold);
      },
      Helper::video_reward_end_game, true);
  if (std::optional<std::string> message = RewardStatusMessage(status)) OnMessage.Invoke(*message);
}

void PopupRewardEndGame::OnVideoReward(int amount, bool doubleGold) {
  if (amount <= 0 || !isShown_) return;
  // Doubled before the claim, which pays from reward_: 50 becomes 100. For an item not yet owned
  // the claim unlocks it and the gold figure goes unused.
  if (doubleGold) reward_.NumberCoinReplace *= 2;
  OnClickClaim();
}

void PopupRewardEndGame::OnClickClose() {
  if (!isShown_) return;
  if (type_ == TypeDialogReward::END_GAME && VantorRemoteConfig::NextRewardEndGameUserLoseIt()) chain_.SetupNextReward();
  Close();
}

void PopupRewardEndGame::Close() {
  // Hidden before OnClosed runs, so a listener can open the popup on another reward at once.
  isShown_ = false;
  OnClosed.Invoke();
}

// --- Progress after a win -------------------------------------------------------------------

void PopupShowRewards::SetupRewardEndGame(int displayLevel) {
  shown_ = chain_.Current();
  if (!shown_) return;
  // With NumberWin 3 and 1 win stored, this win makes 2 and the bar's target about 0.67; the next
  // makes 3, stores 0 and sets the offer due.
  const int progress = data_.GetProcessReceiveRewardEndGame() + 1;
  const int needed = shown_->NumberWin;
  if (progress < needed) {
    data_.SetProcessReceiveRewardEndGame(progress);
    if (engine::Prefs::GetInt(SHOW_RATE, 0) == 0 && displayLevel >= VantorRemoteConfig::ShowRateGame()) {
      engine::Prefs::SetInt(SHOW_RATE, 1);
    }
  } else {
    data_.SetProcessReceiveRewardEndGame(0);
    due_ = shown_;
    untilDue_ = OPEN_REWARD_DELAY;
  }
  // The cap holds the bar at full when more wins are counted than needed, as after a table lowers
  // NumberWin.
  fillTarget_ = std::min(1.0f, static_cast<float>(progress) / static_cast<float>(needed));
  fill_ = 0;
  fillTime_ = 0;
}

std::string PopupShowRewards::PercentText() const {
  return std::to_string(static_cast<int>(std::lround(fill_ * 100))) + "%";
}

void PopupShowRewards::Update(float unscaledDeltaTime) {
  fillTime_ = std::min(FILL_SECONDS, fillTime_ + unscaledDeltaTime);
  // The fill is linear in time: a target of 0.5 gives 0.25, shown as "25%", after half a second.
  fill_ = fillTarget_ * fillTime_ / FILL_SECONDS;
  if (!due_) return;
  untilDue_ -= unscaledDeltaTime;
  if (untilDue_ > 0) return;
  popup_.Open(*due_, TypeDialogReward::END_GAME);
  // Clearing due_ keeps later updates from opening the popup again.
  due_.reset();
}

}  // namespace hh
