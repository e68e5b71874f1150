#pragma once
// Markers over the enemies' heads on the first three levels: one marker a character, shown over
// every living character that is not on the player's side, so a new player sees whom to catch
// (or whom to run from). KillTuts is the rule each marker follows.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
}

namespace hh {

class Character;
class LevelManager;

class KillTuts : public engine::Component {
 public:
  static constexpr int UP_TO_LEVEL = 3;
  engine::Handle<Character> character;
  // Whether the marker over `character` shows now.
  bool Shown() const;
};

class TargetTuts : public engine::Component {
 public:
  static constexpr float HEAD_HEIGHT = 2.1f;  // metres above the feet, times the character's scale

  std::vector<engine::Handle<KillTuts>> targets;

  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;
  // One marker per level character, made once per level.
  void CreateMarkers();

 private:
  std::function<void()> CreateOnCall();
  engine::EventToken levelStartToken_, showEnemyToken_;
  bool subscribed_ = false;
  engine::Handle<LevelManager> level_;
};

}  // namespace hh
