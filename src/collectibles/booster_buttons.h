#pragma once
// The five booster buttons of the match controls. Four of them (freeze, speed, vision,
// magazine) are free the first time ever, remembered in the player data; after that, and always
// for invisibility, a use is paid for with a rewarded video, and the effect comes only when the
// video has been watched ("No Video!" or "No Internet!" otherwise, and no effect). Each effect
// goes through what already exists: the characters' freeze, the collector's resources, the
// event hub. A pointing hand nudges towards a booster that has never been used.

#include <string_view>

#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace hh {

class ButtonCooldown;
class GameManager;

// One row of the boosters' table.
struct BoosterTerms {
  std::string_view control;      // the engine::control that presses it
  std::string_view freeUseFlag;  // empty: never free
  std::string_view placement;    // the rewarded video's
  std::string_view hintFlag;     // empty: no hint
  float hintStart = 0;           // the hint clock on enabling
  float hintPeriod = 0;          // the hand shows each time the clock passes this
  bool readsHintFlag = false;    // the hint stops for good once its flag is set
};

class BoosterButton : public engine::Component {
 public:
  // A booster took its effect (free or paid), for the match's tally.
  static inline engine::Event<BoosterButton&> OnBoosterUsed;

  engine::Handle<engine::GameObject> suggestHand;
  engine::Handle<engine::GameObject> videoIcon;
  engine::Handle<ButtonCooldown> cooldown;
  bool showSuggestion = true;
  float current_time = 0;

  virtual const BoosterTerms& Terms() const = 0;
  std::string_view Control() const { return Terms().control; }

  // After the layout has made the hint and the video mark.
  void Init();
  // The hint clock starts again (each time the button comes up).
  void ResetHint();
  // The press.
  virtual void Apply();
  bool IsFreeUseLeft() const;

  void OnEnable() override;
  void Update() override;

 protected:
  virtual void GiveEffect() = 0;
  void Give();
  // Free first (and remembered), else through a rewarded video.
  void Pay();
  void PayWithVideo();
  void ClearHint();
  static void RestartAdTimer();
  void HideButton();
};

class FreezeButton : public BoosterButton {
 public:
  static constexpr float FREEZE_SECONDS = 20;
  bool resetShowAd = false;
  const BoosterTerms& Terms() const override;

 protected:
  void GiveEffect() override;
};

class SpeedButton : public BoosterButton {
 public:
  static constexpr float EFFECT_SECONDS = 30;
  float BUFF_SPEED = 10;
  bool resetShowAd = true;
  const BoosterTerms& Terms() const override;

 protected:
  void GiveEffect() override;
};

class VisionButton : public BoosterButton {
 public:
  bool IsVisionActive = false;
  const BoosterTerms& Terms() const override;
  void Apply() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void GiveEffect() override;

 private:
  void OnLevelEnd();
  engine::Handle<GameManager> levelEndSource_;
  engine::EventToken levelEndToken_{};
};

class BuffMagazineButton : public BoosterButton {
 public:
  const BoosterTerms& Terms() const override;

 protected:
  void GiveEffect() override;
};

// Never free: its terms have no free-use flag.
class InvisibleButton : public BoosterButton {
 public:
  const BoosterTerms& Terms() const override;

 protected:
  void GiveEffect() override;
};

}  // namespace hh
