#pragma once
// The radar of a match: a minimap in the HUD's top-right corner drawn from an overhead camera
// that hovers 10 units above the player, north up, with the player's arrow turning with the
// view; every death leaves a combat mark. Holding the radar key (Tab, the pad's Back) or
// tapping the minimap opens the big radar: the camera moves over the whole level and the map
// fills the middle of the screen until the key is let go (or the map is tapped again).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "ui/framework/ui_canvas.h"
#include "ui/framework/ui_layers.h"

namespace engine {
class Engine;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace hh {

class Character;
class LevelManager;
class MinimapView;

class RadarController : public UICanvas {
 public:
  static constexpr float FOLLOW_HEIGHT = 10;       // the radar camera over the player
  static constexpr float BIG_RADAR_ABOVE_PLAYER = 5;
  static constexpr float MINIMAP_SIZE = 20;        // half the side the minimap shows, in metres
  static constexpr int MAX_COMBAT_MARKS = 48;
  static constexpr int SORTING_ORDER = ui_layers::HUD + 1;
  static constexpr int BIG_RADAR_SORTING_ORDER = ui_layers::HUD_BUTTONS - 1;  // over the control canvas
  static constexpr engine::Vector2 MINI_SIZE{330, 330};
  static constexpr engine::Vector2 BIG_SIZE{900, 900};

  static RadarController* Instance() { return instance_.Get(); }

  engine::Handle<engine::ui::RectTransform> rectPlayerTransform;
  engine::Handle<engine::GameObject> RadarCamera;
  engine::Handle<MinimapView> view;
  engine::Handle<engine::ui::RectTransform> frame;
  float orthographicSize = MINIMAP_SIZE;
  float oldOrthoSize = MINIMAP_SIZE;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Build();
  void LateUpdate() override;

  void SpawnCombatMark(const engine::Vector3& position);
  void OnOpenBigRadar();
  void OnCloseBigRadar();
  bool IsBigRadarOpen() const { return bigRadar_; }
  bool IsFollowingPlayer() const { return following_; }
  const std::vector<engine::Vector3>& combatMarks() const { return combatMarks_; }

  // The radar camera's picture, rebuilt for the level now loaded.
  void Refresh();

 protected:
  // Each match's characters get their icons as the radar comes up.
  void OnOpened() override;

 private:
  void BuildCompass();
  void SubscribeBigRadar();
  void UnsubscribeBigRadar();
  void FollowPlayer(const Character& player);
  void ReadRadarKey();
  void FillMarks();
  void PlaceFrame();

  static inline engine::Handle<RadarController> instance_;
  engine::EventToken openToken_, closeToken_, dieToken_;
  bool bigSubscribed_ = false;
  bool bigRadar_ = false;
  bool following_ = true;
  engine::Handle<LevelManager> mappedLevel_;
  std::vector<engine::Vector3> combatMarks_;
};

}  // namespace hh
