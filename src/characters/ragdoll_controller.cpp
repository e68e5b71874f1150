/*
 * Switches a set of limb bodies between a held pose and a physics fall, with SetRagdollActive as
 * the one switch. It stores or restores the limb poses, makes the bodies dynamic or kinematic and,
 * when the state changes, trades the animator for joint overrides on the figure. While the limbs
 * fall, FixedUpdate draws them toward their places on the hip until FreezeLimbs ends both the
 * springs and the motion. The cached poses and hip offsets match ragdollRigidbodies by index, so
 * that list must keep its order while the ragdoll is on.
 */
#include "characters/ragdoll_controller.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "characters/content_refs.h"
#include "core/layer.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/figure_model.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("RagdollController", [](engine::GameObject& object, const engine::Json& fields,
                                                                   engine::LoadContext& context) {
  auto& ragdoll = object.AddComponent<RagdollController>();
  ragdoll.active = context.Bool(object, fields, "active", false);
  ragdoll.fitToFigure = context.Bool(object, fields, "fitToFigure", false);
  content::ComponentRefs<engine::Rigidbody>(context, object, fields, "ragdollRigidbodies", ragdoll,
                                            &RagdollController::ragdollRigidbodies);
  content::ComponentRef<engine::Animator>(context, object, fields, "animator", ragdoll, &RagdollController::animator);
  content::ComponentRef<engine::Rigidbody>(context, object, fields, "hip", ragdoll, &RagdollController::hip);
  content::ComponentRef<engine::Rigidbody>(context, object, fields, "head", ragdoll, &RagdollController::head);
});

// Limb colliders are a little smaller than the parts they stand for, so that neighbouring limbs
// do not start a fall inside each other.
constexpr float LIMB_COLLIDER_SHRINK = 0.85f;

// -1 when `name` is no joint of a figure.
int JointIndex(std::string_view name) {
  for (int j = 0; j < engine::FIGURE_JOINT_COUNT; ++j) {
    if (name == engine::FIGURE_JOINT_NAMES[j]) return j;
  }
  return -1;
}

// Half extents of a part's unit primitive scaled by its size.
engine::Vector3 HalfExtents(const engine::FigurePart& part) {
  const bool tall = part.primitive == engine::Primitive::Capsule || part.primitive == engine::Primitive::Cylinder;
  // Unit capsules and cylinders are 2 tall and the other primitives 1. A capsule of size (0.4,
  // 0.5, 0.4) therefore has half extents (0.2, 0.5, 0.2).
  return part.size * engine::Vector3(0.5f, tall ? 1.0f : 0.5f, 0.5f);
}

// The box around every part hung on `joint`, in the joint's frame; false when it has none.
bool JointBounds(const engine::FigureBodyPlan& plan, engine::FigureJoint joint, engine::Vector3& lo, engine::Vector3& hi) {
  bool any = false;
  for (const engine::FigurePart& part : plan.parts) {
    // Quads do not count, so a joint that carries nothing else is reported as having no parts.
    if (part.joint != joint || part.primitive == engine::Primitive::Quad) continue;
    const engine::Vector3 half = HalfExtents(part);
    const engine::Quaternion turn = engine::Euler(part.rotation);
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of the corner number choose the signs: corner 5 is (+, -, +). All eight
      // corners are needed because a turned part no longer lines up with the joint's axes.
      const engine::Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
      const engine::Vector3 p = part.offset + turn * (half * sign);
      // The first corner sets both bounds, since the caller passes them in without values.
      lo = any ? glm::min(lo, p) : p;
      hi = any ? glm::max(hi, p) : p;
      any = true;
    }
  }
  return any;
}
}  // namespace

engine::Rigidbody* RagdollController::Head() const { return head.Get(); }
engine::Rigidbody* RagdollController::Hip() const { return hip.Get(); }
engine::Animator* RagdollController::Animator() const { return animator.Get(); }

void RagdollController::Awake() {
  defaultLocalPosition_ = transform().localPosition();
  defaultLocalRotation_ = transform().localRotation();
  if (!animator) animator = gameObject().GetComponent<engine::Animator>();
  figure_ = gameObject().GetComponent<engine::FigureModel>();
  // Fitting comes before the switch below, so a ragdoll that starts active stores the fitted poses
  // and offsets.
  if (fitToFigure && figure_) FitLimbsToFigure(*figure_);
  SetRagdollActive(active);
}

void RagdollController::SetRagdollActive(bool isActive) {
  // Ends a freeze still waiting from an earlier switch-on. If the ragdoll went off after 1 second
  // and on again after 2, the old routine would freeze the new fall only 1 second in.
  StopAllCoroutines();
  const bool previous = active;
  active = isActive;
  const size_t count = ragdollRigidbodies.size();
  limbsHang_ = false;
  if (isActive) {
    // Sized to the whole list, so a missing limb keeps a neutral entry and the indices still
    // match.
    cachedPositions_.assign(count, engine::Vector3(0));
    cachedRotations_.assign(count, engine::IdentityRotation());
    StartCoroutine(FreezeLimbs());
    // Has to run before the loop below frees the limbs, as the offsets must hold the pose at
    // switch-on.
    HangLimbsOnHip();
  }
  for (size_t i = 0; i < count; ++i) {
    engine::Rigidbody* limb = ragdollRigidbodies[i].Get();
    if (!limb) continue;
    engine::Transform& t = limb->transform();
    if (isActive) {
      cachedPositions_[i] = t.localPosition();
      // Poses are put back only when the ragdoll was on, so switching off twice leaves the limbs
      // alone. The size check covers limbs for which no pose was stored.
      cachedRotations_[i] = t.localRotation();
    } else if (previous && i < cachedPositions_.size()) {
      t.SetLocalPosition(cachedPositions_[i]);
      t.SetLocalRotation(cachedRotations_[i]);
    }
    limb->gameObject().SetLayer(LayerNumber(Layer::Player));
    limb->SetIsKinematic(!isActive);
    SetLimbSolid(*limb, isActive);
  }
  // Repeating the current state applies the limb settings again but leaves the animator and the
  // figure's joints as they are.
  if (previous == isActive) return;
  if (engine::Animator* a = animator.Get()) a->SetEnabled(!isActive);
  CarryFigureJoints(isActive);
}

void RagdollController::SetLimbSolid(engine::Rigidbody& limb, bool solid) {
  // A living body's limbs sit inside its own capsule, which would trip over them; the capsule
  // stands for the whole body until the ragdoll comes on.
  limbColliders_.clear();
  limb.gameObject().GetComponents(limbColliders_);
  for (engine::Collider* collider : limbColliders_) collider->SetEnabled(solid);
}

void RagdollController::HangLimbsOnHip() {
  const engine::Rigidbody* hipBody = hip.Get();
  if (!hipBody) return;
  hipOffsets_.clear();
  for (const auto& handle : ragdollRigidbodies) {
    const engine::Rigidbody* limb = handle.Get();
    // A missing limb gets a zero offset as a filler to keep the indices matched; FixedUpdate skips
    // it.
    hipOffsets_.push_back(limb ? hipBody->transform().InverseTransformPoint(limb->transform().position())
                               : engine::Vector3(0));
  }
  limbsHang_ = true;
}

void RagdollController::FixedUpdate() {
  engine::Rigidbody* hipBody = hip.Get();
  if (!limbsHang_ || !hipBody) return;
  const engine::Transform& hipFrame = hipBody->transform();
  const engine::Vector3 hipVelocity = hipBody->velocity();
  for (size_t i = 0; i < ragdollRigidbodies.size() && i < hipOffsets_.size(); ++i) {
    engine::Rigidbody* limb = ragdollRigidbodies[i].Get();
    // The hip may be in the list itself. It is the anchor of the springs and cannot hang on
    // itself.
    if (!limb || limb == hipBody) continue;
    const engine::Vector3 stretch = hipFrame.TransformPoint(hipOffsets_[i]) - limb->transform().position();
    // An acceleration: a limb 0.1 out of place and moving with the hip is pulled at 40 per second
    // squared. Damping works on the speed relative to the hip, so it does not slow the fall of the
    // body as a whole.
    const engine::Vector3 pull = stretch * LIMB_SPRING - (limb->velocity() - hipVelocity) * LIMB_DAMPING;
    // Equal and opposite: a blow to the hip drags the limbs along, and they hold it back.
    limb->AddForce(pull * limb->mass(), engine::ForceMode::Force);
    hipBody->AddForce(-pull * limb->mass(), engine::ForceMode::Force);
  }
}

engine::Routine RagdollController::FreezeLimbs() {
  co_await engine::Wait{FREEZE_DELAY};
  // The active flag stays true after the freeze, so a later switch-off still restores the poses.
  limbsHang_ = false;
  // The body lies still where it fell; its limbs stay solid for rays and other bodies.
  for (const auto& handle : ragdollRigidbodies) {
    if (engine::Rigidbody* limb = handle.Get()) limb->SetIsKinematic(true);
  }
}

void RagdollController::CarryFigureJoints(bool carry) {
  engine::FigureModel* figure = figure_.Get();
  if (!figure) return;
  for (const auto& handle : ragdollRigidbodies) {
    engine::Rigidbody* limb = handle.Get();
    // Limbs that are missing or not named after a joint are passed over; they still fall, but no
    // part of the figure follows them.
    const int joint = limb ? JointIndex(limb->gameObject().name) : -1;
    if (joint < 0) continue;
    figure->SetJointOverride(static_cast<engine::FigureJoint>(joint), carry ? &limb->transform() : nullptr);
  }
}

void RagdollController::FitLimbsToFigure(const engine::FigureModel& figure) {
  const engine::FigureBodyPlan& plan = figure.plan();
  for (const auto& handle : ragdollRigidbodies) {
    engine::Rigidbody* limb = handle.Get();
    const int joint = limb ? JointIndex(limb->gameObject().name) : -1;
    if (joint < 0) continue;
    limb->transform().SetLocalPosition(plan.pivots[static_cast<size_t>(joint)] * figure.scale);
    // Without a rotation the limb's axes match the joint's, so the bounds measured in the joint's
    // frame can go straight into the collider.
    limb->transform().SetLocalRotation(engine::IdentityRotation());
    engine::BoxCollider* box = limb->gameObject().GetComponent<engine::BoxCollider>();
    engine::Vector3 lo, hi;
    // Without a box collider or parts to measure, the limb is still placed at its joint and only
    // the sizing is skipped.
    if (!box || !JointBounds(plan, static_cast<engine::FigureJoint>(joint), lo, hi)) continue;
    box->SetCenter((lo + hi) * 0.5f * figure.scale);
    // At scale 1 a side of 0.5 becomes 0.425. A side of 0.01 would shrink to 0.0085 and is raised
    // to 0.02, so no box becomes flat.
    box->SetSize(glm::max((hi - lo) * figure.scale * LIMB_COLLIDER_SHRINK, engine::Vector3(0.02f)));
  }
}

}  // namespace hh
