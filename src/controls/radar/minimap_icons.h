#pragma once
// What the radar shows of a match's characters and things. Every character carries an icon:
// yellow for the player, green for the player's allies, and nothing for anyone else until an
// enemy is revealed (red) by the vision booster or a quest, or from its first renewal on the
// first three levels; a dead character's icon goes. Level objects may carry a map marker, shown
// on the first levels or once the quest or a reveal asks for it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/color.h"

namespace hh {

class Character;

class MinimapIconManager : public engine::Component {
 public:
  static constexpr int REVEAL_UP_TO_LEVEL = 3;
  static inline constexpr engine::ui::Color PLAYER_COLOR = engine::ui::Color::FromRgba32(0xFFE03AFF);
  static inline constexpr engine::ui::Color ALLY_COLOR = engine::ui::Color::FromRgba32(0x3FD26AFF);
  static inline constexpr engine::ui::Color ENEMY_COLOR = engine::ui::Color::FromRgba32(0xFF3B3BFF);

  engine::ui::Color sprite = engine::ui::Color::Clear();  // the icon's colour; clear is not drawn
  engine::Handle<Character> character;

  // Puts an icon on every character of the current level that has none.
  static void AttachToLevelCharacters();
  static const std::vector<engine::Handle<MinimapIconManager>>& All() { return all_; }

  void Awake() override;
  void OnDestroy() override;

  void SetIconColor();
  void ShowEnemy();
  void HideEnemy();
  void OnRenew();
  bool IsShown() const { return sprite.a > 0; }

 private:
  void Subscribe();
  static inline std::vector<engine::Handle<MinimapIconManager>> all_;
  engine::EventToken renewToken_, dieToken_, showToken_, hideToken_;
  engine::Handle<Character> subscribedTo_;
  bool brokerSubscribed_ = false;
};

class MinimapItem : public engine::Component {
 public:
  static constexpr int SHOWN_BELOW_LEVEL = 6;
  bool m_renderer = false;  // shown on the map

  static const std::vector<engine::Handle<MinimapItem>>& All() { return all_; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline std::vector<engine::Handle<MinimapItem>> all_;
  engine::EventToken showEnemyToken_, questToken_;
  bool subscribed_ = false;
};

}  // namespace hh
