/*
 * Keeps the daily gift's round as a count of gifts taken plus three timestamps, stored as JSON in
 * the preferences. DailyGiftUI loads the record once, asks it each frame whether a gift is due,
 * and turns a click into a saved opening and a gold popup. IsAvailable has to run before Open,
 * because it is what sets an expired round back to its first slot.
 */
#include "progression/daily_gift.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "progression/reward_popups.h"

namespace hh {

namespace {
long long SecondsSince(const SerializeDateTime& then) { return (Helper::Now() - then.ToLocalTime()).count(); }
}  // namespace

DailyGift DailyGift::Instance() {
  DailyGift gift;
  const std::string text = engine::Prefs::GetString(KEY, "");
  if (text.size() <= 2) return gift;
  // The false turns exceptions off: broken text comes back as a discarded value, which the next
  // check catches.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !FromJson(json, gift)) {
    engine::Log::Problem(std::string("Stored \"") + KEY + "\" is not a valid record; the daily gift starts a fresh round");
    return DailyGift{};
  }
  return gift;
}

void DailyGift::Save() const { engine::Prefs::SetString(KEY, ToJson().dump()); }

bool DailyGift::IsAvailable() {
  switch (OpenTime) {
    case 0: return true;
    case 1:
      // The day is tested before the short wait. At 400 s the second gift is due and the count
      // stays 1; at 90000 s the round has expired, so the gift counts as the first of a new one.
      // The reset is in memory only until Open saves it.
      if (SecondsSince(firstOpen) >= DAY) {
        OpenTime = 0;
        return true;
      }
      return SecondsSince(firstOpen) >= SECOND_WAIT;
    case 2:
      if (SecondsSince(secondOpen) >= DAY) {
        OpenTime = 0;
        return true;
      }
      return SecondsSince(secondOpen) >= THIRD_WAIT;
    case 3:
      if (SecondsSince(secondOpen) >= DAY) {
        OpenTime = 0;
        return true;
      }
      return SecondsSince(thirdOpen) >= DAY;
    default: return false;
  }
}

// Does not check the wait itself; the caller must have asked IsAvailable.
void DailyGift::Open() {
  const SerializeDateTime now(Helper::Now());
  switch (OpenTime) {
    case 0: firstOpen = now; break;
    case 1: secondOpen = now; break;
    case 2: thirdOpen = now; break;
    default: OpenTime = 0; break;  // a stored count out of its range starts a round
  }
  ++OpenTime;
  Save();
}

int DailyGift::TimeToNextOpen() const {
  long long left = 0;
  switch (OpenTime) {
    case 1: left = SECOND_WAIT - SecondsSince(firstOpen); break;
    case 2: left = THIRD_WAIT - SecondsSince(secondOpen); break;
    case 3: left = DAY - SecondsSince(thirdOpen); break;
    default: return 0;
  }
  // An overdue gift gives 0 instead of a negative time, and a clock moved far back cannot overflow
  // the int.
  return static_cast<int>(std::clamp<long long>(left, 0, 1000000000));
}

nlohmann::ordered_json DailyGift::ToJson() const {
  nlohmann::ordered_json j;
  j["firstOpen"] = firstOpen.ToJson();
  j["secondOpen"] = secondOpen.ToJson();
  j["thirdOpen"] = thirdOpen.ToJson();
  j["OpenTime"] = OpenTime;
  return j;
}

bool DailyGift::FromJson(const nlohmann::json& json, DailyGift& out) {
  if (!json.is_object()) return false;
  // Filled apart from `out`, which stays untouched when a field is bad. A missing field keeps its
  // default; a malformed one fails the whole record.
  DailyGift gift;
  for (auto [name, date] : {std::pair{"firstOpen", &gift.firstOpen}, std::pair{"secondOpen", &gift.secondOpen},
                            std::pair{"thirdOpen", &gift.thirdOpen}}) {
    const auto it = json.find(name);
    if (it != json.end() && !SerializeDateTime::FromJson(*it, *date)) return false;
  }
  const auto openTime = json.find("OpenTime");
  if (openTime != json.end()) {
    if (!openTime->is_number_integer()) return false;
    gift.OpenTime = openTime->get<int>();
  }
  out = gift;
  return true;
}

std::string DailyGiftUI::TimeLeftText(int seconds) {
  // Division drops the remainder: 3725 s reads "1h 2m", the last 5 s unseen.
  if (seconds >= 3600) return std::to_string(seconds / 3600) + "h " + std::to_string(seconds % 3600 / 60) + "m";
  if (seconds >= 60) return std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
  return std::to_string(seconds) + "s";
}

void DailyGiftUI::Update() {
  usable_ = gift_.IsAvailable();
  label_ = usable_ ? "Free!" : TimeLeftText(gift_.TimeToNextOpen());
}

void DailyGiftUI::OnClick(float randomValue) {
  // While the popup is up, the click is ignored before Open, so the gift is not used up.
  if (!gift_.IsAvailable() || popup_.IsShown()) return;
  gift_.Open();
  RewardEndGame reward;
  reward.Type = TypeEquipment::COIN;
  // For a COIN reward the gold travels in NumberCoinReplace, and Id keeps its default.
  reward.NumberCoinReplace = UniformInRange(randomValue, tables_.dailyGift.goldMin, tables_.dailyGift.goldMax);
  popup_.Open(reward, TypeDialogReward::LUCKY_WHEEL);
  // Refreshes the button at once, so it does not offer "Free!" until the next frame.
  Update();
}

}  // namespace hh
