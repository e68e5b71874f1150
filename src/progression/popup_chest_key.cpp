/*
 * Runs one opening of the chest row: Init deals closed chests, OpenChest spends a key on each, and
 * SetLayoutKey then picks the buttons. When the keys run out a rewarded video can add more, and
 * its callback raises numberWatchVideo_, which is what puts the prize in the next chest opened.
 * Init must run first, since clicks are ignored while the popup is not shown.
 */
#include "progression/popup_chest_key.h"

#include "core/helper.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "progression/purchase.h"
#include "progression/rewarded_video.h"

namespace hh {

PopupChestKey::PopupChestKey(PlayerDataManager& data, Profile& profile, const EconomyTables& tables)
    : data_(data), profile_(profile), tables_(tables), chain_(data, tables) {}

void PopupChestKey::Init() {
  reward_ = chain_.CurrentForChest();
  chests_.assign(static_cast<size_t>(tables_.chestKey.numberChests), Chest{});
  isShown_ = true;
  isOpenPrize_ = false;
  numberWatchVideo_ = 0;
  // A new number makes a video requested in an earlier opening worthless, since its callback
  // compares the number it captured.
  ++opening_;
  showsClose_ = true;
  closeLabel_ = "NO THANKS";
  showsVideo_ = false;
  showsDone_ = false;
}

// A chest opened after a video holds the prize, once; every other one holds gold. The key goes
// with what the chest held, in one write.
void PopupChestKey::OpenChest(int index, float randomValue) {
  if (!isShown_ || index < 0 || index >= static_cast<int>(chests_.size()) || chests_[static_cast<size_t>(index)].open) return;
  if (profile_.GetKey() <= 0) {
    OnMessage.Invoke("Not Enough Key");
    return;
  }
  Chest& chest = chests_[static_cast<size_t>(index)];
  chest.open = true;
  // Three chests opened before any video all give gold; after one video the fourth holds the prize
  // and the fifth gold again. Without a reward_ every chest gives gold.
  const bool holdsPrize = numberWatchVideo_ > 0 && !isOpenPrize_ && reward_;
  WriteTogether([&] {
    if (!holdsPrize) {
      chest.gold = UniformInRange(randomValue, tables_.chestKey.goldMin, tables_.chestKey.goldMax);
      profile_.AddGold(chest.gold, Helper::video_reward_chest_key);
    } else {
      chest.prize = true;
      isOpenPrize_ = true;
      if (data_.GetUnlockSkin(reward_->Type, reward_->Id)) {
        chest.gold = reward_->NumberCoinReplace;
        profile_.AddGold(chest.gold, Helper::video_reward_chest_key);
      } else {
        data_.SetUnlockSkin(reward_->Type, reward_->Id);
      }
      // The index may end up past the last entry: in a chain of 4 it goes from 3 to 4, which
      // CurrentForChest clamps to 3 and RewardChain::Current restarts at 0.
      data_.SetCurrentIndexRewardEndGame(data_.GetCurrentIndexRewardEndGame() + 1);
    }
    profile_.AddKey(-1, "chest_key");
  });
  SetLayoutKey();
}

void PopupChestKey::SetLayoutKey() {
  if (profile_.GetKey() > 0) {
    showsClose_ = true;
    closeLabel_ = "DONE";
    return;
  }
  // With maxVideos at 2, one watched video still leaves video and done on offer; after two only
  // close remains.
  const bool videosLeft = numberWatchVideo_ < tables_.chestKey.maxVideos;
  showsVideo_ = videosLeft;
  showsDone_ = videosLeft;
  showsClose_ = !videosLeft;
  if (!videosLeft) closeLabel_ = "DONE";
}

void PopupChestKey::OnClickVideo() {
  if (!isShown_ || !showsVideo_) return;
  // The callback may come after the popup is destroyed, so it holds a handle instead of this.
  engine::Handle<PopupChestKey> self(this);
  const unsigned opening = opening_;
  const RewardAdStatus status = ShowAdsReward(
      [self, opening](int amount) {
        PopupChestKey* popup = self.Get();
        if (popup && popup->opening_ == opening && popup->isShown_) popup->OnVideoReward(amount);
      },
      Helper::video_reward_chest_key, true);
  if (std::optional<std::string> message = RewardStatusMessage(status)) OnMessage.Invoke(*message);
}

void PopupChestKey::OnVideoReward(int amount) {
  if (amount <= 0) return;
  profile_.AddKey(tables_.chestKey.keysPerVideo, Helper::video_reward_chest_key);
  ++numberWatchVideo_;
  showsVideo_ = false;
  showsDone_ = false;
  showsClose_ = true;
  closeLabel_ = "DONE";
}

void PopupChestKey::OnClickClose() {
  if (!isShown_) return;
  const int left = profile_.GetKey();
  if (left > 0) profile_.AddKey(-left, "chest_key");
  Close();
}

void PopupChestKey::OnClickDone() {
  if (isShown_) Close();
}

void PopupChestKey::Close() {
  isShown_ = false;
  OnClosed.Invoke();
}

}  // namespace hh
