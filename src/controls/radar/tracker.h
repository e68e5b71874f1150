#pragma once
// Screen-edge arrows for a player who is Kira: every human within 40 units that is off screen
// gets an arrow at the edge of the screen, on the line from the middle (where the player is)
// towards where the human is, turned to point at it. The arrows live only during the match:
// the tracker's action belongs to the in-game state and hides them all when the match ends.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/fsm.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {
class RectTransform;
}

namespace hh {

class Character;
class UITracker;

struct TrackerPlacement {
  engine::Vector2 position{0};  // in the display area, from its bottom-left corner
  float angle = 0;              // degrees, counter-clockwise, the arrow pointing up at 0
};

// Where the arrow for a target at `viewport` (the camera's viewport point, z its depth) goes in
// a display area of `area` size whose centre point is `centre`; nothing while the target is on
// screen (within -0.1..1.1 of the viewport on both axes). A target behind the camera always
// gets its arrow, on the side it would turn towards.
std::optional<TrackerPlacement> PlaceTracker(engine::Vector3 viewport, engine::Vector2 area, engine::Vector2 centre,
                                             engine::Vector2 arrowSize);

class Tracker : public engine::Component {
 public:
  engine::Handle<engine::GameObject> TrackingTarget;
  engine::Handle<engine::GameObject> centerObject;
  engine::Vector2 centerAnchorPosition{0};
  engine::Handle<engine::ui::RectTransform> displayRectTransform;
  engine::Handle<engine::ui::RectTransform> rectTransform;

  void SetShown(bool shown);
  bool IsShown() const;
  // Places the arrow for its target as the main camera sees it.
  void UpdateTracker();
};

class UITrackerAction : public FSMAction {
 public:
  static constexpr float RANGE_SQUARED = 1600;  // 40 units

  UITrackerAction(FSMState& owner, UITracker& tracker) : FSMAction(owner), uiTracker(&tracker) {}
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;
  std::string ToString() const override { return "UITrackerAction"; }

  void ShowCanvas(bool shown);

  engine::Handle<Character> player;
  engine::Handle<UITracker> uiTracker;
  std::vector<engine::Handle<Tracker>> trackers;
  int activeTrackerCount = 0;
};

class UITracker : public engine::Component {
 public:
  std::shared_ptr<UITrackerAction> trackerAction;

  void Start() override;
  void OnDestroy() override;
  // A new arrow under this element (the template, made in code); its canvas starts off.
  Tracker& MakeTracker();
};

}  // namespace hh
