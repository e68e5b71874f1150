#pragma once
// The first levels' hints. When the match starts, a hand walks a small loop beside "move" (the
// keys and the stick) and a line says how to look around; the first key or touch, or any move,
// puts the walking hint away. The how-to-attack hand sweeps across the screen while the match
// runs, again every few seconds, until the player has attacked once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/fsm.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace hh {

class Tutorial_HowToKill;

// A hand moving along the points of a path, 2 s a pass, over and over; it hides once the move
// stick gives any input.
class TutHand : public engine::Component {
 public:
  static constexpr float PASS_SECONDS = 2;
  std::vector<engine::Handle<engine::ui::RectTransform>> listTransPoint;
  engine::Handle<engine::ui::RectTransform> transHands;
  std::vector<engine::Vector2> paths;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Where the hand is `t` seconds into a pass.
  engine::Vector2 PositionAt(float t) const;

 private:
  float time_ = 0;
};

// Shown for the whole run (the UI controller opens it once); it shows and hides its hints itself.
class UITutorials : public UICanvas {
 public:
  static constexpr int UP_TO_LEVEL = 2;  // the levels the hints are shown on
  bool isActive = false;
  bool isHiding = false;
  engine::Handle<engine::GameObject> MoveTuts;
  engine::Handle<engine::GameObject> LookTuts;
  engine::Handle<Tutorial_HowToKill> howToKill;
  engine::Event<> OnTouchMoveJoystick;

  void Build();
  void Update() override;
  void Hide();
};

class Tutorial_HowToKill : public engine::Component {
 public:
  engine::Handle<engine::ui::RectTransform> handRectTransform;
  engine::Handle<engine::ui::Image> handImg;
  engine::Handle<engine::ui::Text> text;
  std::shared_ptr<class ShowHowToKillAction> action;

  void Start() override;
  void OnDestroy() override;
  // The hand back where it starts: left, large and clear.
  void ResetHand();
};

// The how-to-attack hint as a part of the in-game state.
class ShowHowToKillAction : public FSMAction {
 public:
  static constexpr float START_X = -200, END_X = 200;
  static constexpr float PAUSE_SECONDS = 2;

  ShowHowToKillAction(FSMState& owner, Tutorial_HowToKill& tutorial) : FSMAction(owner), tutorialHowToKill(&tutorial) {}
  void OnEnter() override;
  void OnExit() override;
  std::string ToString() const override { return "ShowHowToKillAction"; }

  // How long one sweep of the hand takes.
  static float SequenceSeconds();
  bool IsLooping() const { return !loop_.IsNull(); }
  int plays = 0;  // sweeps started
  // Whether the player let go of the attack this frame (the mouse, the fire control, a finger).
  std::function<bool()> released;

  engine::Handle<Tutorial_HowToKill> tutorialHowToKill;

 private:
  engine::Routine Loop();
  void Play();
  engine::TweenId sequence_;
  engine::RoutineId loop_;
};

}  // namespace hh
