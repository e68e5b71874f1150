#pragma once
// The key chest: with three keys or more the lobby offers a row of chests, one key a chest. A
// chest holds gold, or, once the player has watched a video for more keys, the end-game chain's
// current reward (once per opening). Keys left when the player closes the popup are lost.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "progression/economy_tables.h"
#include "progression/reward_popups.h"

namespace hh {

class PlayerDataManager;
class Profile;

class PopupChestKey : public engine::Object {
 public:
  static constexpr int KEYS_TO_OFFER = 3;  // the lobby opens the chests from this many keys

  PopupChestKey(PlayerDataManager& data, Profile& profile, const EconomyTables& tables);

  // Opens on the chain's current reward: every chest closed, no video watched, the prize not
  // taken. Nothing to open when the chain is empty.
  void Init();
  bool IsShown() const { return isShown_; }

  // Opens chest `index`, `randomValue` in [0, 1] choosing the gold of a chest without the prize.
  // No key: "Not Enough Key" and nothing else. An open chest stays open.
  void OpenChest(int index, float randomValue);
  void OnClickVideo();
  void OnClickClose();  // keys left are lost
  void OnClickDone();

  // What the screen draws.
  struct Chest {
    bool open = false;
    bool prize = false;  // it held the reward
    int gold = 0;        // the gold it held
  };
  const std::vector<Chest>& chests() const { return chests_; }
  const std::optional<RewardEndGame>& reward() const { return reward_; }
  bool IsOpenPrize() const { return isOpenPrize_; }
  int NumberWatchVideo() const { return numberWatchVideo_; }
  bool ShowsClose() const { return showsClose_; }
  const std::string& closeLabel() const { return closeLabel_; }  // "NO THANKS" or "DONE"
  bool ShowsVideo() const { return showsVideo_; }
  bool ShowsDone() const { return showsDone_; }

  engine::Event<const std::string&> OnMessage;  // "Not Enough Key", "No Internet!", "No Video!"
  engine::Event<> OnClosed;

 private:
  void SetLayoutKey();
  void OnVideoReward(int amount);
  void Close();

  PlayerDataManager& data_;
  Profile& profile_;
  const EconomyTables& tables_;
  RewardChain chain_;
  std::optional<RewardEndGame> reward_;
  std::vector<Chest> chests_;
  bool isShown_ = false;
  bool isOpenPrize_ = false;
  int numberWatchVideo_ = 0;
  unsigned opening_ = 0;
  bool showsClose_ = false;
  std::string closeLabel_;
  bool showsVideo_ = false;
  bool showsDone_ = false;
};

}  // namespace hh
