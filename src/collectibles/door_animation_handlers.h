#pragma once
// How a door moves: a single leaf swinging on its hinge, two leaves swinging apart, two halves
// sliding apart, or a shutter rolling up. The swinging leaves open away from whoever looks at
// them unless they are fixed to one direction. An open leaf moves to the "House" layer so the
// look that opens doors no longer finds it, and back to "Door" once it has closed.
//
// Content fields: SingleDoorAnimationHandler oneDirection, fixedAxis, angle, Rotor;
// DoubleDoorAnimationHandler oneDirection, fixedAxis, RotorA, RotorB; SlideDoorAnimationHandler
// firstHalf, secondHalf; RollUpDoorAnimationHandler roller.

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
  virtual void OpenDoorAnimation(const engine::RaycastHit& /*hit*/, float /*duration*/) {}
  virtual void CloseDoorAnimation(float /*duration*/) {}

 protected:
  // The swing axis that opens a leaf hinged at `leaf` away from a look that hit it at `hit`.
  static engine::Vector3 AwayAxis(const engine::Transform& leaf, const engine::RaycastHit& hit);
  // Turns `leaf` by `degrees` about the world axis `axis` over `duration`.
  void Swing(engine::Transform& leaf, const engine::Vector3& axis, float degrees, float duration);
  // Puts `object` on the door layer again once `duration` has passed.
  void BackToDoorLayerAfter(engine::GameObject& object, float duration);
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
  void Slide(float distance, float duration);
};

class RollUpDoorAnimationHandler : public DoorAnimationHandler {
 public:
  static constexpr float ROLL_UP_SHARE = 0.9f;  // of the opening time

  engine::Handle<engine::GameObject> roller;

  void OpenDoorAnimation(const engine::RaycastHit& hit, float duration) override;
  void CloseDoorAnimation(float duration) override;
};

}  // namespace hh
