#pragma once
// The win screen: the gold won, a multiplier bar whose handle slides until the player stops it,
// and two ways on. COLLECT pays the gold as won; the multiplier button pays gold x the segment
// the handle stopped on, after a rewarded video (or at once, with an interstitial after it, on
// the first two display levels, where the video is not asked for and COLLECT is not offered).
// Either way the screen closes half a second later and the next level loads.
//
// Opening it also takes the win's step towards the end-game reward, and offers the rating
// prompt half a second in when the reward is not due.

#include "engine/core/object.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

class ForceBar;

class UiWin : public UICanvas {
 public:
  static constexpr int SPECIAL_LEVEL_RATIO = 5;
  static constexpr int RATIO = 3;
  static constexpr float FX_DELAY = 0.5f;
  static constexpr float CLOSE_DELAY = 0.5f;
  static constexpr float RATE_PROMPT_DELAY = 0.5f;
  static constexpr int VIDEO_FROM_LEVEL = 3;         // below it the multiplier is free
  static constexpr int INTERSTITIAL_ABOVE_LEVEL = 1;  // after COLLECT

  engine::Handle<engine::ui::Button> btnCollectGold;
  engine::Handle<engine::ui::Button> btnX3Coin;
  engine::Handle<engine::GameObject> videoIconX3;
  engine::Handle<engine::GameObject> tutX3;
  engine::Handle<ForceBar> forceBar;
  engine::Handle<engine::ui::Text> txtValue;
  engine::Handle<engine::ui::Text> txtCoin;
  engine::Handle<engine::ui::Text> txtCoinBonus;
  engine::Handle<engine::GameObject> objFx;
  engine::Handle<engine::ui::Image> rewardProgress;
  engine::Handle<engine::ui::Text> rewardProgressText;
  int _gold = 0;
  int ratioBonus = RATIO;

  void Build();
  void Init(int gold);
  void Update() override;
  // The player decides: back does nothing here.
  void OnBackPressed() override {}

  void OnClickBtnNoThank();
  void OnClickBtnX3Coin();
  void OnRewardVideo(int amount);

  // The gold this opening has paid (0 until a button pays).
  int paid() const { return paid_; }

 private:
  void TakeRewardStep();
  void CloseThenLoadNextLevel(bool interstitial);

  unsigned opening_ = 0;  // delayed steps belong to the opening that started them
  int paid_ = 0;
};

}  // namespace hh
