#pragma once
// Switches a character's body between its animation and a physics ragdoll. Switching on
// remembers where every limb was and lets the limbs fall as rigid bodies; three seconds later
// they freeze where they lie. Switching off puts the limbs back where they were when the ragdoll
// last came on and hands the body back to the animator. While the ragdoll is off the limbs'
// colliders are off too: the character's capsule is its body then.
//
// Limbs named after a figure joint ("Body", "Head", "ArmLeft", ...) carry that joint of the
// character's FigureModel while the ragdoll is on, so the drawn body falls with them. With
// `fitToFigure` the limbs are placed at their joints and their box colliders sized to the
// figure's parts when the controller is created, so a template need not repeat the body plan.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class FigureModel;
class Rigidbody;
}  // namespace engine

namespace hh {

class RagdollController : public engine::Component {
 public:
  static constexpr float FREEZE_DELAY = 3.0f;
  // The engine's bodies have no joints, so until the freeze each limb hangs on the hip by a
  // damped spring (per second squared and per second) that holds its pivot where it sat on the
  // hip when the ragdoll came on; loose limbs would fly apart at the first blow.
  static constexpr float LIMB_SPRING = 400;
  static constexpr float LIMB_DAMPING = 20;

  bool active = false;  // the value at creation comes from the template
  bool fitToFigure = false;
  std::vector<engine::Handle<engine::Rigidbody>> ragdollRigidbodies;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Rigidbody> hip;
  engine::Handle<engine::Rigidbody> head;

  void Awake() override;
  void FixedUpdate() override;

  void SetRagdollActive(bool isActive);

  bool Active() const { return active; }
  const std::vector<engine::Handle<engine::Rigidbody>>& RagdollRigidbodies() const { return ragdollRigidbodies; }
  engine::Rigidbody* Head() const;
  engine::Rigidbody* Hip() const;
  engine::Animator* Animator() const;
  const engine::Vector3& DefaultLocalPosition() const { return defaultLocalPosition_; }
  const engine::Quaternion& DefaultLocalRotation() const { return defaultLocalRotation_; }
  const std::vector<engine::Vector3>& cachedPositions() const { return cachedPositions_; }
  const std::vector<engine::Quaternion>& cachedRotations() const { return cachedRotations_; }

 private:
  engine::Routine FreezeLimbs();
  void SetLimbSolid(engine::Rigidbody& limb, bool solid);
  void HangLimbsOnHip();
  void FitLimbsToFigure(const engine::FigureModel& figure);
  void CarryFigureJoints(bool carry);

  engine::Vector3 defaultLocalPosition_{0};
  engine::Quaternion defaultLocalRotation_{1, 0, 0, 0};
  std::vector<engine::Vector3> cachedPositions_;
  std::vector<engine::Quaternion> cachedRotations_;
  std::vector<engine::Vector3> hipOffsets_;  // each limb's pivot in the hip's frame at switch-on
  std::vector<engine::Collider*> limbColliders_;  // scratch of SetLimbSolid, kept between calls
  bool limbsHang_ = false;                   // the springs pull, from switch-on to the freeze
  engine::Handle<engine::FigureModel> figure_;
};

}  // namespace hh
