#pragma once
// How a door moves: a single leaf swinging on its hinge, two leaves swinging apart, two halves
// sliding apart, or a shutter rolling up. The swinging leaves open away from whoever looks at
// them unless they are fixed to one direction. An open leaf moves to the "House" layer so the
// look that opens doors no longer finds it, and back to "Door" once it has closed.
//
// A handler moves its leaves itself, frame by frame, rather than through tweens: doors swing
// all the time in a crowded match, and a swing then allocates nothing.
//
// Content fields: SingleDoorAnimationHandler oneDirection, fixedAxis, angle, Rotor;
// DoubleDoorAnimationHandler oneDirection, fixedAxis, RotorA, RotorB; SlideDoorAnimationHandler
// firstHalf, secondHalf; RollUpDoorAnimationHandler roller.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
struct RaycastHit;
class Transform;
}  // namespace engine

namespace hh {

class DoorAnimationHandler : public engine::Component {
 public:
  static constexpr int MAX_LEAVES = 2;

  virtual void OpenDoorAnimation(const engine::RaycastHit& /*hit*/, float /*duration*/) {}
  virtual void CloseDoorAnimation(float /*duration*/) {}
  void Update() override;
  bool IsMoving() const { return moving_ > 0; }

 protected:
  // The swing axis that opens a leaf hinged at `leaf` away from a look that hit it at `hit`.
  static engine::Vector3 AwayAxis(const engine::Transform& leaf, const engine::RaycastHit& hit);
  // A movement of the leaves over `duration`, each added by one of the calls below; the leaves
  // go to `layerAtEnd` when it is over (-1: they stay where they are).
  void BeginMovement(float duration, int layerAtEnd = -1);
  // `leaf` turns by `degrees` about the world axis `axis`.
  void Swing(engine::GameObject& leaf, const engine::Vector3& axis, float degrees);
  // `leaf` moves to the world position `to`.
  void Slide(engine::GameObject& leaf, const engine::Vector3& to);
  // `leaf` grows or shrinks to the local scale `to`.
  void Resize(engine::GameObject& leaf, const engine::Vector3& to);

 private:
  enum class Kind { Rotation, Position, Scale };
  struct Motion {
    engine::Handle<engine::GameObject> leaf;
    Kind kind = Kind::Rotation;
    engine::Quaternion fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
    engine::Vector3 from{0}, to{0};
  };
  Motion& Add(engine::GameObject& leaf, Kind kind);
  void Apply(const Motion& motion, float t) const;

  std::array<Motion, MAX_LEAVES> motions_{};
  int moving_ = 0;
  float start_ = 0;
  float duration_ = 1;
  int layerAtEnd_ = -1;
};

class SingleDoorAnimationHandler : public DoorAnimationHandler {
 public:
  bool oneDirection = false;
  engine::Vector3 fixedAxis{0, 1, 0};
  engine::Vector3 axis{0, 1, 0};  // the axis of the last opening
  engine::Handle<engine::GameObject> Rotor;
  float angle = 90;

  void OpenDoorAnimation(const engine::RaycastHit& hit, float duration) override;
  void CloseDoorAnimation(float duration) override;
};

class DoubleDoorAnimationHandler : public DoorAnimationHandler {
 public:
  static constexpr float ANGLE = 90;

  bool oneDirection = false;
  engine::Vector3 fixedAxis{0, 1, 0};
  engine::Vector3 axisA{0, 1, 0};
  engine::Vector3 axisB{0, -1, 0};
  engine::Handle<engine::GameObject> RotorA;
  engine::Handle<engine::GameObject> RotorB;

  void OpenDoorAnimation(const engine::RaycastHit& hit, float duration) override;
  void CloseDoorAnimation(float duration) override;
};

class SlideDoorAnimationHandler : public DoorAnimationHandler {
 public:
  static constexpr float SLIDE = 6;

  engine::Handle<engine::GameObject> firstHalf;
  engine::Handle<engine::GameObject> secondHalf;

  void OpenDoorAnimation(const engine::RaycastHit& hit, float duration) override;
  void CloseDoorAnimation(float duration) override;

 private:
  void SlideApart(float distance, float duration);
};

class RollUpDoorAnimationHandler : public DoorAnimationHandler {
 public:
  static constexpr float ROLL_UP_SHARE = 0.9f;  // of the opening time

  engine::Handle<engine::GameObject> roller;

  void OpenDoorAnimation(const engine::RaycastHit& hit, float duration) override;
  void CloseDoorAnimation(float duration) override;
};

}  // namespace hh
