#pragma once
// The top bar over the lobby and the result screens: the gold (counting up or down to a new
// total, the coin giving a little jump), the keys towards the key chest (three slots), and the
// settings button.

#include <array>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "progression/equipment_types.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

class UiTop : public UICanvas {
 public:
  static constexpr int KEY_SLOTS = 3;
  static constexpr float COUNT_SECONDS = 0.3f;
  static constexpr float COIN_PUNCH_SCALE = 1.4f;
  static constexpr float KEY_ROW_REST = -24, KEY_ROW_DOWN = -50;  // anchored heights of the row

  engine::Handle<engine::ui::Text> txtGold;
  engine::Handle<engine::ui::Button> btnSetting;
  engine::Handle<engine::GameObject> transCoin;
  std::array<engine::Handle<engine::ui::Image>, KEY_SLOTS> listImgKeys;
  engine::Handle<engine::GameObject> objKey;
  int tmpCoin = 0;

  void Build();
  void Start() override;
  void OnDestroy() override;

  void OnItemChanged(TypeItem item);
  // The gold shown now (the counting animation's current value).
  int shownGold() const { return tmpCoin; }
  void ShowGoldNow(int gold);

  // The key row: the first min(keys, 3) slots full, the rest empty.
  static void RefreshKeys(const std::array<engine::Handle<engine::ui::Image>, KEY_SLOTS>& slots, int keys);

 private:
  void CountGoldTo(int gold);
  void SlideKeys();

  engine::TweenId tweenCoin;
  engine::TweenId keySlide_;
  engine::EventToken itemToken_;
  bool subscribed_ = false;
};

}  // namespace hh
