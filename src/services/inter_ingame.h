#pragma once
// The in-level ad break's count-down: a small widget that says "Ads in 5 seconds", then "Ad break
// in 4", 3, 2, 1, 0 while its bar fills, and asks the level manager for the ad once five seconds
// have passed. Leaving the match (any state but in-game) cancels it, as does the level manager
// (booster, revive, level start or end).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace hh {

class InterIngame : public engine::Component {
 public:
  static constexpr float DURATION = 5;
  static constexpr int SORTING_ORDER = 40;

  // One per run, on a canvas of its own kept across level loads; hidden until a count-down.
  static InterIngame& Create(engine::Engine& engine);
  static InterIngame* Instance();

  void Update() override;
  void OnDestroy() override;

  // Starts the count-down; while one runs, a second Show starts nothing.
  void Show();
  // Hides the widget and stops the count-down.
  void CancelShowInter();
  bool IsCounting() const { return counting_; }

  engine::Handle<engine::ui::Image> progress;
  engine::Handle<engine::ui::Text> text;

 private:
  void Build();
  void SetWidgetShown(bool shown);

  engine::Handle<engine::GameObject> panel_;
  bool counting_ = false;
  float elapsed_ = 0;
  int64_t shownFrame_ = -1;  // the first text stays up for the frame it was set in
};

}  // namespace hh
