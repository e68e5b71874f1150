/*
 * Runs a prize wheel from opening to payout, rebuilding what the screen draws from the player's
 * stored data each time Init runs. StartRotateWheel fixes the winning piece and counts the spin,
 * Update turns the wheel frame by frame, and OnCompleteRotate pays the piece and runs Init again.
 * The turn therefore decides only when the prize is paid, not which one. GoldOf is the shared rule
 * for a piece's worth in gold, so drawing and paying apply the same test.
 */
#include "progression/lucky_wheel.h"

#include <algorithm>
#include <cmath>

#include "core/helper.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "progression/reward_popups.h"
#include "presentation/sound_manager.h"
#include "services/notification_manager.h"

namespace hh {

namespace {

// An empty result marks a kind that is no ownable item, which lets GoldOf and PaySlot use one test
// to tell items from the rest.
std::optional<TypeEquipment> ItemOf(TypeGift gift) {
  switch (gift) {
    case TypeGift::HAT: return TypeEquipment::HAT;
    case TypeGift::SKIN: return TypeEquipment::SKIN;
    case TypeGift::PET: return TypeEquipment::PET;
    default: return std::nullopt;
  }
}

// Seconds from the date stored as `text` to now; nothing when no date is stored.
std::optional<long long> SecondsSince(const std::string& text) {
  const std::optional<Helper::DateTime> then = Helper::ParseDateTime(text);
  if (!then) return std::nullopt;
  return (Helper::Now() - *then).count();
}

void ScheduleFreeSpinNotification() {
  if (NotificationManager* notifications = NotificationManager::Instance()) notifications->SendNotiLuckyWheel();
}

}  // namespace

// The four arguments are kept as references, so they must outlive the wheel.
LuckyWheel::LuckyWheel(PlayerDataManager& data, Profile& profile, const EconomyTables& tables, PopupRewardEndGame& popup)
    : data_(data), profile_(profile), tables_(tables), popup_(popup) {}

int LuckyWheel::DrawSlot(float randomValue, int pieces) { return UniformInRange(randomValue, 0, pieces - 1); }

// The whole turns do not change where the wheel stops. Slot 3 gives -(8 - 3) * 45 - 1800 = -2025
// degrees, which is five full turns back and another -225, the same position as 135 = 3 * 45.
float LuckyWheel::LandingAngle(int slot) { return -static_cast<float>(NUMBER_PIECE_OF_WHEEL - slot) * 45.0f - 1800.0f; }

void LuckyWheel::Show(bool isShown) {
  isShown_ = isShown;
  if (isShown) Init();
}

// The wheel is already hidden when the listeners run, so IsShown() is false for them.
void LuckyWheel::OnBackPressed() {
  Show(false);
  OnBack.Invoke();
}

void LuckyWheel::Init() {
  DrawPieces();
  SetupFreeRewards();
  DrawFreeSpin();
  RefillOnNewDay();
  // Read after RefillOnNewDay, otherwise the first opening of a day would still see yesterday's
  // count.
  videoSpinUsable_ = data_.GetNumberWatchDailyVideo() > 0;
}

void LuckyWheel::DrawPieces() {
  pieces_.clear();
  for (const DataRewardLuckyWheel& slot : tables_.luckyWheel.ListDataRewrds) {
    Piece piece{slot};
    const std::optional<int> gold = GoldOf(slot);
    piece.showsGold = gold.has_value();
    piece.amount = gold.value_or(0);
    pieces_.push_back(piece);
  }
}

// The gold a piece pays as it stands: its amount for the gold kinds, the replacement for a prize
// the player already has; nothing for a prize still to win.
std::optional<int> LuckyWheel::GoldOf(const DataRewardLuckyWheel& slot) const {
  switch (slot.Type) {
    case TypeGift::GOLD:
    case TypeGift::MINI_CEW: return slot.Amount;
    case TypeGift::X5_GOLD: return X5_GOLD_FACTOR * slot.Amount;
    // The cast to std::optional gives both branches of the conditional a common type.
    case TypeGift::REMOVE_ADS: return data_.IsNoAds() ? std::optional(slot.NumberCoinReplace) : std::nullopt;
    default: break;
  }
  const std::optional<TypeEquipment> item = ItemOf(slot.Type);
  if (item && data_.GetUnlockSkin(*item, slot.IdType)) return slot.NumberCoinReplace;
  return std::nullopt;
}

// The free spin is there while the flag is set or once seven hours have passed since the last
// one. A clock moved back lengthens the wait rather than handing out a spin.
void LuckyWheel::DrawFreeSpin() {
  freeSpinUsable_ = data_.GetFreeSpin();
  if (freeSpinUsable_) {
    isCoutdown_ = false;
    return;
  }
  const std::optional<long long> since = SecondsSince(data_.GetTimeLoginSpinFreeWheel());
  // Two hours after the last spin this leaves 25200 - 7200 = 18000 seconds. With the clock set an
  // hour before the stored date, the elapsed time is -3600 and the wait becomes 28800. No stored
  // date means no wait.
  const long long remaining = since ? FREE_SPIN_SECONDS - *since : 0;
  isCoutdown_ = remaining > 0;
  // Capped while still a long long, because a stored date far in the future could give a wait that
  // does not fit an int.
  totalTimeReset_ = static_cast<int>(std::min<long long>(remaining, 1000000000));
  freeSpinUsable_ = !isCoutdown_;
}

void LuckyWheel::RefillOnNewDay() {
  if (!Helper::CheckNewDay(data_.GetTimeLoginSpinVideo(), true)) return;
  // The count is set, not added to, so unused video spins do not carry over. Storing the date
  // below is what makes the next check compare against this refill.
  data_.SetNumberWatchDailyVideo(tables_.luckyWheel.NumberSpinDaily);
  data_.SetTimeLoginSpinVideo(Helper::FormatDateTime(Helper::Now()));
}

// Every entry the spins have reached and the player does not own is paid at once: the popup
// shows it (its claim pays the track's replacement gold) and the item is the player's.
void LuckyWheel::SetupFreeRewards() {
  track_.clear();
  const int spins = data_.GetNumberWatchVideoSpin();
  // Taken by value, so the replacement gold written below reaches the popup without altering the
  // shared tables.
  for (RewardEndGame reward : tables_.luckyWheel.ListDataReceiveFrees) {
    // An owned item counts as reached whatever the number of spins. An entry at 5 spins sits at 5
    // / 20 = 0.25 of the bar.
    TrackEntry entry{reward, static_cast<float>(reward.NumberWin) / TRACK_LENGTH, true};
    if (!data_.GetUnlockSkin(reward.Type, reward.Id)) {
      entry.reached = reward.NumberWin <= spins;
      if (entry.reached) {
        reward.NumberCoinReplace = TRACK_COIN_REPLACE;
        popup_.Open(reward, TypeDialogReward::LUCKY_WHEEL);
        // Recording ownership is what stops the next Init from paying this entry again.
        data_.SetUnlockSkin(reward.Type, reward.Id);
      }
    }
    track_.push_back(entry);
  }
}

float LuckyWheel::trackFill() const {
  // Ten spins fill half the bar; beyond twenty it stays full while the stored count goes on
  // rising.
  return std::min(1.0f, static_cast<float>(data_.GetNumberWatchVideoSpin()) / TRACK_LENGTH);
}

void LuckyWheel::OnClickBtnFreeSpin() {
  if (!CanSpinFree()) return;
  data_.SetFreeSpin(false);
  // Init runs again when the wheel stops and works out the wait from this date and the cleared
  // flag, so both must be stored for the count-down started below to survive it.
  data_.SetTimeLoginSpinFreeWheel(Helper::FormatDateTime(Helper::Now()));
  StartRotateWheel(true, engine::Random::value());
  freeSpinUsable_ = false;
  isCoutdown_ = true;
  totalTimeReset_ = FREE_SPIN_SECONDS;
  secondAccumulator_ = 0;
  ScheduleFreeSpinNotification();
}

void LuckyWheel::OnClickBtnVideoSpin() {
  if (!CanSpinVideo() || video_.IsWaiting()) return;
  // The answer arrives later, so the callback holds a handle and does nothing if the wheel is gone
  // by then. It also checks rotating_ again, since a free spin may have started during the wait.
  engine::Handle<LuckyWheel> self(this);
  video_.Start(Helper::video_reward_lucky_wheel, [self](int amount) {
    LuckyWheel* wheel = self.Get();
    if (wheel && amount > 0 && !wheel->rotating_) wheel->StartRotateWheel(false, engine::Random::value());
  });
}

void LuckyWheel::StartRotateWheel(bool isFree, float randomValue) {
  if (rotating_) return;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySoundSpin();
  slotWheel_ = DrawSlot(randomValue, static_cast<int>(tables_.luckyWheel.ListDataRewrds.size()));
  rotating_ = true;
  rotateTime_ = 0;
  // Without this, going from -2025 to slot 0 at -2160 would turn only 135 degrees. Reduced to
  // -225, the same landing takes more than five turns.
  rotateFrom_ = std::fmod(rotation_, 360.0f);  // where the wheel stands, as one turn
  if (!isFree) data_.SetNumberWatchDailyVideo(std::max(0, data_.GetNumberWatchDailyVideo() - 1));
  // Free and video spins both advance the reward track, but its entries are paid only at the next
  // Init, normally when the wheel stops.
  data_.SetNumberWatchVideoSpin(data_.GetNumberWatchVideoSpin() + 1);
}

void LuckyWheel::OnCompleteRotate() {
  const std::vector<DataRewardLuckyWheel>& slots = tables_.luckyWheel.ListDataRewrds;
  if (slotWheel_ < static_cast<int>(slots.size())) PaySlot(slots[static_cast<size_t>(slotWheel_)]);
  // Runs after the payout so that a prize just won is redrawn as its replacement gold and the
  // track sees the new spin count.
  Init();
}

void LuckyWheel::PaySlot(const DataRewardLuckyWheel& slot) {
  // Handles every piece that is worth gold now, including prizes already owned, so the code below
  // deals only with prizes still to win.
  if (const std::optional<int> gold = GoldOf(slot)) {
    profile_.AddGold(*gold, "lucky_wheel");
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySoundReward();
    return;
  }
  if (slot.Type == TypeGift::REMOVE_ADS) {
    data_.SetNoAds();
    return;
  }
  const std::optional<TypeEquipment> item = ItemOf(slot.Type);
  if (!item) return;
  RewardEndGame reward;
  reward.Type = *item;
  reward.Id = slot.IdType;
  popup_.Open(reward, TypeDialogReward::LUCKY_WHEEL);
  data_.SetUnlockSkin(*item, slot.IdType);
}

void LuckyWheel::Update(float unscaledDeltaTime) {
  Turn(unscaledDeltaTime);
  CountDown(unscaledDeltaTime);
  if (const std::optional<RewardAdStatus> outcome = video_.Update(unscaledDeltaTime)) {
    if (std::optional<std::string> message = RewardStatusMessage(*outcome)) OnMessage.Invoke(*message);
  }
}

void LuckyWheel::Turn(float unscaledDeltaTime) {
  if (!rotating_) return;
  // Clamping to the full time makes the last step end exactly on the landing angle, however long
  // the frame was.
  rotateTime_ = std::min(TIME_ROTATE, rotateTime_ + unscaledDeltaTime);
  const float eased = engine::Evaluate(engine::Ease::InOutCubic, rotateTime_ / TIME_ROTATE);
  rotation_ = rotateFrom_ + (LandingAngle(slotWheel_) - rotateFrom_) * eased;
  if (rotateTime_ < TIME_ROTATE) return;
  rotating_ = false;
  OnCompleteRotate();
}

void LuckyWheel::CountDown(float unscaledDeltaTime) {
  if (!isCoutdown_) return;
  secondAccumulator_ += unscaledDeltaTime;
  // The loop catches up after a long frame: 2.5 accumulated seconds take two off the wait and keep
  // 0.5 for later frames.
  while (secondAccumulator_ >= 1 && isCoutdown_) {
    secondAccumulator_ -= 1;
    if (--totalTimeReset_ <= 0) {
      isCoutdown_ = false;
      freeSpinUsable_ = true;
    }
  }
}

std::string LuckyWheel::ClockText() const {
  if (!isCoutdown_) return "";
  // 25199 seconds give 6 hours and 3599 / 60 = 59 minutes; the leftover seconds are dropped.
  return Helper::FormatTimeIgnorSecond(totalTimeReset_ / 3600, totalTimeReset_ % 3600 / 60, true);
}

}  // namespace hh
