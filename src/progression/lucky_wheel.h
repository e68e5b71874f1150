#pragma once
// The lucky wheel: eight pieces of gold, items or the end of ads, a free spin every seven hours
// and spins for rewarded videos (a few a day), and a reward track that pays an item at set
// numbers of spins. A piece pays as its kind says: GOLD and MINI_CEW (a small gold prize) their amount, X5_GOLD
// five times it, REMOVE_ADS the player's remove-ads (its replacement gold once the player has
// it), a hat, skin or pet the item (its replacement gold when owned).
// A spin draws its piece at once, then the wheel turns for three seconds to land on it and pays
// when it stops. The screen draws this object (its pieces, buttons, clock, rotation and track);
// the autopilot spins through the same calls.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "progression/economy_tables.h"
#include "progression/rewarded_video.h"

namespace hh {

class PlayerDataManager;
class PopupRewardEndGame;
class Profile;

class LuckyWheel : public engine::Object {
 public:
  static constexpr int NUMBER_PIECE_OF_WHEEL = 8;
  static constexpr float TIME_ROTATE = 3;
  static constexpr int FREE_SPIN_SECONDS = 7 * 60 * 60;
  static constexpr int TRACK_LENGTH = 20;  // spins the reward track's bar spans
  static constexpr int TRACK_COIN_REPLACE = 1000;
  static constexpr int X5_GOLD_FACTOR = 5;

  LuckyWheel(PlayerDataManager& data, Profile& profile, const EconomyTables& tables, PopupRewardEndGame& popup);

  // The piece a draw lands on: `randomValue` in [0, 1] spread evenly over `pieces` pieces.
  static int DrawSlot(float randomValue, int pieces);
  // The wheel's final angle (degrees about its axis) for landing on `slot`: six turns back and
  // 45 degrees a piece.
  static float LandingAngle(int slot);

  void Show(bool isShown);
  bool IsShown() const { return isShown_; }
  // Redraws the pieces, the free spin's state and wait, the track (paying what it has reached)
  // and, on a new day, refills the video spins.
  void Init();

  bool CanSpinFree() const { return freeSpinUsable_ && !rotating_; }
  bool CanSpinVideo() const { return videoSpinUsable_ && !rotating_; }
  void OnClickBtnFreeSpin();
  void OnClickBtnVideoSpin();
  // Spins to the piece that `randomValue` draws (DrawSlot); a video spin uses up one of the day.
  void StartRotateWheel(bool isFree, float randomValue);
  void OnCompleteRotate();
  void OnBackPressed();

  // The wheel's turn, the free spin's count-down (whole seconds of real time) and the video
  // request; the screen calls it every frame with the unscaled frame time.
  void Update(float unscaledDeltaTime);

  // What the screen draws.
  struct Piece {
    DataRewardLuckyWheel slot;
    bool showsGold = false;  // gold, or an item already owned (paid as its replacement gold)
    int amount = 0;          // the gold shown; 0 for an item
  };
  struct TrackEntry {
    RewardEndGame reward;
    float position = 0;  // along the bar, 0 .. 1
    bool reached = false;
  };
  const std::vector<Piece>& pieces() const { return pieces_; }
  const std::vector<TrackEntry>& track() const { return track_; }
  float trackFill() const;
  int slotWheel() const { return slotWheel_; }
  float rotation() const { return rotation_; }
  bool IsRotating() const { return rotating_; }
  bool IsCountingDown() const { return isCoutdown_; }
  int totalTimeReset() const { return totalTimeReset_; }
  // "06H 59M" while the free spin waits; empty when it is ready.
  std::string ClockText() const;
  bool IsWaitingForVideo() const { return video_.IsWaiting(); }

  engine::Event<const std::string&> OnMessage;  // "No Internet!", "No Video!"
  engine::Event<> OnBack;

 private:
  void DrawPieces();
  void DrawFreeSpin();
  void SetupFreeRewards();
  void RefillOnNewDay();
  void PaySlot(const DataRewardLuckyWheel& slot);
  std::optional<int> GoldOf(const DataRewardLuckyWheel& slot) const;
  void CountDown(float unscaledDeltaTime);
  void Turn(float unscaledDeltaTime);

  PlayerDataManager& data_;
  Profile& profile_;
  const EconomyTables& tables_;
  PopupRewardEndGame& popup_;
  std::vector<Piece> pieces_;
  std::vector<TrackEntry> track_;
  bool isShown_ = false;
  bool freeSpinUsable_ = false;
  bool videoSpinUsable_ = false;
  int slotWheel_ = 0;
  bool rotating_ = false;
  float rotateTime_ = 0;
  float rotateFrom_ = 0;
  float rotation_ = 0;
  bool isCoutdown_ = false;
  int totalTimeReset_ = 0;
  float secondAccumulator_ = 0;
  RetryingRewardRequest video_;
};

}  // namespace hh
