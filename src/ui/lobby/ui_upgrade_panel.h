#pragma once
// The upgrade panel at the lobby's right edge: the attributes on offer for the player's level
// (none at first, then two taking turns, all five from level 7), each with its level and a
// button that buys the next one for gold, or for a video when the gold is short.

#include <array>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "progression/ui_upgrade.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace hh {

class UIUpgradePanel : public UICanvas {
 public:
  struct Row {
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<engine::ui::Button> buy;
    engine::Handle<engine::ui::Text> price;
  };
  std::array<Row, STATS_TYPE_COUNT> rows;

  void Build();
  void Update() override;
  void OnDestroy() override;
  static const char* StatName(Stats::Type type);

 protected:
  void OnOpened() override;

 private:
  void Buy(Stats::Type type);
  void Refresh();
  engine::EventToken messageToken_;
  UIUpgrade* listening_ = nullptr;
};

}  // namespace hh
