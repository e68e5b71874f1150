#pragma once
// The more-games panel's view in its store frame: three slots side by side, each one promoted
// app's card with its picture (a video creative shows its poster), name and description, and
// the whole card a button that opens the app's store page. A slot whose picture has not come
// stays hidden; while none has, a line says the games are on their way.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class Text;
}

namespace hh {

class AppInfoItem;
class MoreGamePanel;
class StoreFrame;

class MoreGamesView : public engine::Component {
 public:
  static constexpr int SLOTS = 3;
  static constexpr const char* WAITING_TEXT = "More games are on their way...";

  static MoreGamesView& Build(StoreFrame& frame);
  void Update() override;

  engine::Handle<MoreGamePanel> panel;
  std::array<engine::Handle<AppInfoItem>, SLOTS> slots;
  engine::Handle<engine::ui::Text> waiting;
};

}  // namespace hh
