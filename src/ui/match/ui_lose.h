#pragma once
// The lose screen: a revive offer and a retry. From display level 2 on, the revive costs a
// rewarded video and runs out after 10 s (its ring empties and the button goes); on level 1 it
// is free and waits, with a hand pointing at it, and there is no retry. A granted revive takes
// the player back into the match through the revive count-down; retry reloads the level.

#include "engine/core/object.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace hh {

class UiLose : public UICanvas {
 public:
  static constexpr float REVIVE_SECONDS = 10;
  static constexpr float REVIVE_DELAY = 0.2f;
  static constexpr int FREE_REVIVE_LEVEL = 1;

  engine::Handle<engine::ui::Button> btnRetry;
  engine::Handle<engine::ui::Button> btnRevive;
  engine::Handle<engine::ui::Image> imgSkipLevelBg;  // the revive timer's fill
  engine::Handle<engine::GameObject> imgVideo;
  engine::Handle<engine::GameObject> reviveTuts;

  void Build();
  void Update() override;
  void OnBackPressed() override {}

  void OnClickBtnRevive();
  void OnReward(int amount);
  void OnClickBtnRetry();

  bool IsTimerRunning() const { return timerRunning_; }

 protected:
  void OnOpened() override;

 private:
  unsigned opening_ = 0;
  bool timerRunning_ = false;
  bool reviving_ = false;
};

}  // namespace hh
