#pragma once
// The strip at the top of a match: the humans still standing on the left, the match clock in
// the middle, the monsters on the right, and under it the player's own block in the colour of
// the player's side ("YOU" with the side's icon) until the match is decided.

#include "engine/core/object.h"
#include "engine/ui/color.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

class UILevelInfo : public UICanvas {
 public:
  engine::Handle<engine::ui::Text> timeTxt;
  engine::Handle<engine::ui::Text> humanCountTxt;
  engine::Handle<engine::ui::Image> humanCountIcon;
  engine::Handle<engine::ui::Text> zombieCountTxt;
  engine::Handle<engine::ui::Image> zombieCountIcon;
  engine::Handle<engine::GameObject> playerSection;
  engine::Handle<engine::ui::Text> playerTxt;
  engine::Handle<engine::ui::Image> playerRoleIcon;
  engine::Handle<engine::ui::Image> playerBg;
  engine::ui::Color humanBg;
  engine::ui::Color zombieBg;

  void Build();
  void Init() { UpdateUI(); }
  // The counts and the player's block, from the level (the game states call it every tick).
  void UpdateUI();
  // The clock, the counts and the block follow the match every frame.
  void Update() override;

  // "m:ss", rounded up to the whole second, so the clock reads 0:00 only when time is up.
  static std::string ClockText(float seconds);
};

}  // namespace hh
