#pragma once
// The daily gift: three gifts of gold a day from the lobby's gift button, the first at once,
// the second five minutes after it, the third ten minutes after the second; a new round begins
// a day after the second. Times are the game's clock (Helper::Now, which tests set): a clock
// moved back makes every wait longer and hands out no gift early.

#include <string>

#include <nlohmann/json.hpp>

#include "progression/economy_tables.h"
#include "progression/serialize_date_time.h"

namespace hh {

class PopupRewardEndGame;

// Persisted as JSON under "DailyGift".
class DailyGift {
 public:
  static constexpr const char* KEY = "DailyGift";
  static constexpr int SECOND_WAIT = 300;
  static constexpr int THIRD_WAIT = 600;
  static constexpr int DAY = 24 * 60 * 60;

  SerializeDateTime firstOpen;
  SerializeDateTime secondOpen;
  SerializeDateTime thirdOpen;
  int OpenTime = 0;  // gifts taken in the current round, 0 .. 3

  // The stored record, or a fresh one (a stored text of two characters or fewer, or one that does
  // not read as the record, with a log line for the latter).
  static DailyGift Instance();
  void Save() const;

  // Whether a gift may be taken now; a round that has run its day starts again (OpenTime 0).
  bool IsAvailable();
  // Takes the gift: the time goes into the round's next slot, and the record is saved.
  void Open();
  // Seconds until the next gift, 0 .. 1 000 000 000; 0 at the start of a round.
  int TimeToNextOpen() const;

  nlohmann::ordered_json ToJson() const;
  static bool FromJson(const nlohmann::json& json, DailyGift& out);
};

// The lobby's gift button.
class DailyGiftUI {
 public:
  DailyGiftUI(const EconomyTables& tables, PopupRewardEndGame& popup)
      : tables_(tables), popup_(popup), gift_(DailyGift::Instance()) {}

  // "{0}h {1}m" from an hour up, "{0}m {1}s" from a minute, "{0}s" below.
  static std::string TimeLeftText(int seconds);

  const DailyGift& gift() const { return gift_; }
  // Every frame: usable with "Free!" when a gift is there, else the time left.
  void Update();
  bool IsUsable() const { return usable_; }
  const std::string& label() const { return label_; }
  // Takes the gift and opens the reward popup on its gold, `randomValue` in [0, 1] choosing the
  // amount in the table's range. Nothing while the popup shows another reward.
  void OnClick(float randomValue);

 private:
  const EconomyTables& tables_;
  PopupRewardEndGame& popup_;
  DailyGift gift_;
  bool usable_ = false;
  std::string label_;
};

}  // namespace hh
