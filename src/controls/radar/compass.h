#pragma once
// The compass strip under the level strip: its south mark slides with the camera's heading, in
// the middle when the view looks south; registered markers slide the same way towards their
// characters' headings, green for the two beasts (Kira and Vora) and red for anyone else, and
// hide while their character is dead.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace hh {

class Character;

class Observe : public engine::Component {
 public:
  engine::Handle<engine::GameObject> target;
  engine::Handle<Character> character;
  engine::Handle<engine::ui::Image> image;  // looked up on first use
};

class Compass : public engine::Component {
 public:
  static Compass* Instance() { return instance_.Get(); }

  // The strip's ends, right then left: the angles count counter-clockwise.
  std::array<engine::Handle<engine::ui::RectTransform>, 2> boundaries;
  engine::Handle<engine::ui::RectTransform> SouthMark;
  engine::Handle<engine::GameObject> target;  // the main camera's object; the camera controller's when unset
  std::vector<engine::Handle<Observe>> observes;
  engine::Vector2 targetForwardXY{0, 1};

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  void RegisterObserve(Observe& observe);
  void RemoveObserve(Observe& observe);
  void ClearAllObserve();

  // Signed degrees (-180..180) from `from` to `to`, counter-clockwise positive.
  static float SignedAngle(engine::Vector2 from, engine::Vector2 to);
  // Where along the strip (0 at its right end .. 1 at its left) a direction lies for a heading.
  static float StripPoint(engine::Vector2 heading, engine::Vector2 direction);

 private:
  void Place(engine::ui::RectTransform& mark, float t) const;
  engine::Vector3 Heading() const;

  static inline engine::Handle<Compass> instance_;
};

}  // namespace hh
