#pragma once
// The panel a side quest shows at the top of the screen: its mission line, a progress bar, an
// icon earned on the way (the elevator card, the door key) and the bomb's count-down. Built in
// code from the UI toolkit under the side-quest manager's panel; each quest shows the parts it
// uses. Timed lines ("ELEVATOR CARD COLLECTED", then after a pause the next order) are delayed
// calls owned by the quest, so they die with it.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/color.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace hh {

namespace quest_colors {
inline constexpr engine::ui::Color WHITE = engine::ui::Color::White();
inline constexpr engine::ui::Color GREEN = engine::ui::Color::FromRgba32(0x4CD964FF);
inline constexpr engine::ui::Color RED = engine::ui::Color::FromRgba32(0xFF3B30FF);
inline constexpr engine::ui::Color GOLD = engine::ui::Color::FromRgba32(0xFFCC33FF);
}  // namespace quest_colors

struct QuestPanel {
  static constexpr float WIDTH = 820;
  static constexpr float HEIGHT = 150;

  engine::Handle<engine::GameObject> root;
  engine::Handle<engine::ui::Text> mission;
  engine::Handle<engine::ui::Image> progress;        // a bar filling from the left
  engine::Handle<engine::ui::Image> icon;            // hidden until the quest earns it
  engine::Handle<engine::ui::Text> countdown;
  engine::Handle<engine::ui::Image> countdownImage;  // a ring emptying with the time

  void SetMission(const std::string& text) const;
  void SetMissionColor(engine::ui::Color color) const;
  std::string MissionText() const;
  void SetProgress(float fill) const;
  float Progress() const;
  void ShowProgress(bool shown) const;
  void ShowIcon(bool shown) const;
  bool IconShown() const;
  void ShowCountdown(bool shown) const;
  bool CountdownShown() const;
  void SetCountdown(const std::string& text, engine::ui::Color textColor, float fill, engine::ui::Color fillColor) const;
  std::string CountdownText() const;
};

// A panel named `name` under `parent` (an element of a canvas), every part shown but the icon.
QuestPanel BuildQuestPanel(engine::GameObject& parent, const std::string& name, const std::string& iconLabel);

}  // namespace hh
