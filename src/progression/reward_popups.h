#pragma once
// The rewards that are items: the end-game reward chain (an item earned by a number of wins),
// the one reward popup that shows and pays every item or gold reward (the wheel's, the reward
// track's, the daily gift's and the chain's), and the win screen's progress towards the chain's
// current reward. Screens draw these objects; the autopilot calls the same operations.

#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "progression/economy_tables.h"

namespace hh {

class PlayerDataManager;
class Profile;

// How the reward popup is used.
enum class TypeDialogReward {
  LUCKY_WHEEL = 0,  // an item or gold already won: claim it (or double it for a video)
  END_GAME = 1,     // the chain's item on offer for a rewarded video
};

// The chain's position lives in the store: the current entry and the wins counted towards it.
class RewardChain {
 public:
  RewardChain(PlayerDataManager& data, const EconomyTables& tables) : data_(data), tables_(tables) {}

  // The current entry; an index past the end starts the chain again. Nothing for an empty chain.
  std::optional<RewardEndGame> Current() const;
  // The current entry for the key chest, whose index stays on the last entry past the end.
  std::optional<RewardEndGame> CurrentForChest() const;
  // On to the next entry, with no wins counted towards it.
  void SetupNextReward();

 private:
  PlayerDataManager& data_;
  const EconomyTables& tables_;
};

class PopupRewardEndGame : public engine::Object {
 public:
  PopupRewardEndGame(PlayerDataManager& data, Profile& profile, const EconomyTables& tables);

  // Opens the popup on `reward`; false (and nothing changes) while it is already showing.
  bool Open(const RewardEndGame& reward, TypeDialogReward type);
  void Init(const RewardEndGame& reward, TypeDialogReward type);
  bool IsShown() const { return isShown_; }
  const RewardEndGame& reward() const { return reward_; }
  TypeDialogReward type() const { return type_; }

  // What the popup shows, decided when it opens: the gold paid instead of an item the player
  // already owned, as "+{0}", or the item (also when its giver unlocks it right after opening).
  bool ShowsGold() const { return showsGold_; }
  std::string AmountText() const { return "+" + std::to_string(reward_.NumberCoinReplace); }
  // LUCKY_WHEEL shows claim and x2; END_GAME shows video and close.
  bool ShowsClaim() const { return type_ == TypeDialogReward::LUCKY_WHEEL; }

  // Pays: gold when the item is owned, else the item, unlocked and worn. An END_GAME reward then
  // moves the chain on. Closes the popup.
  void OnClickClaim();
  // A rewarded video doubles the gold and claims.
  void OnClickX2();
  // END_GAME: a rewarded video claims the item.
  void OnClickVideo();
  // END_GAME: the item is passed up; the chain moves on unless the remote setting keeps it.
  void OnClickClose();

  engine::Event<const std::string&> OnMessage;  // "No Internet!", "No Video!"
  engine::Event<> OnClosed;

 private:
  void RequestVideo(bool doubleGold);
  void OnVideoReward(int amount, bool doubleGold);
  void Close();

  PlayerDataManager& data_;
  Profile& profile_;
  RewardChain chain_;
  RewardEndGame reward_;
  TypeDialogReward type_ = TypeDialogReward::LUCKY_WHEEL;
  bool isShown_ = false;
  bool showsGold_ = false;
  unsigned opening_ = 0;  // a video's reward counts only for the opening that asked for it
};

// The win screen's step towards the chain's reward, once per win.
class PopupShowRewards {
 public:
  static constexpr float OPEN_REWARD_DELAY = 1;
  static constexpr float FILL_SECONDS = 1;

  PopupShowRewards(PlayerDataManager& data, const EconomyTables& tables, PopupRewardEndGame& popup)
      : data_(data), chain_(data, tables), popup_(popup) {}

  // Counts the win. At the reward's number of wins the progress starts again and, a second
  // later, the popup offers the reward (END_GAME). Short of it, a player who has reached the
  // remote rating level is marked for the rating prompt.
  void SetupRewardEndGame(int displayLevel);
  // The progress bar's fill and its text ("{0}%"), counting up over a second after each win.
  float fill() const { return fill_; }
  std::string PercentText() const;
  // The reward in view; nothing for an empty chain.
  const std::optional<RewardEndGame>& reward() const { return shown_; }

  void Update(float unscaledDeltaTime);

 private:
  PlayerDataManager& data_;
  RewardChain chain_;
  PopupRewardEndGame& popup_;
  std::optional<RewardEndGame> shown_;
  std::optional<RewardEndGame> due_;
  float untilDue_ = 0;
  float fillTarget_ = 0;
  float fill_ = 0;
  float fillTime_ = 0;
};

}  // namespace hh
