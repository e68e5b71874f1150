/*
 * Moves door leaves over time: swinging, sliding or rolling up. An open or close call finds its
 * leaves, calls BeginMovement, then queues one motion per leaf with Swing, Slide or Resize; Update
 * plays the queued motions each frame and ends them together. BeginMovement must come first
 * because it empties the queue and sets the shared start time and duration. Hinged and roll-up
 * leaves go to the House layer as soon as they open and back to the Door layer only once closing
 * has finished.
 */
#include "collectibles/door_animation_handlers.h"

#include "characters/content_refs.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace hh {

namespace {

using engine::GameObject;
using engine::Json;
using engine::LoadContext;

// The component is added first, so each member's initial value can serve as the default for its
// field.
engine::ComponentReaderRegistration singleReader("SingleDoorAnimationHandler", [](GameObject& object, const Json& fields,
                                                                                  LoadContext& context) {
  auto& handler = object.AddComponent<SingleDoorAnimationHandler>();
  handler.oneDirection = context.Bool(object, fields, "oneDirection", handler.oneDirection);
  handler.fixedAxis = context.Vec3(object, fields, "fixedAxis", handler.fixedAxis);
  handler.angle = context.Float(object, fields, "angle", handler.angle, engine::Between(-360, 360));
  content::ObjectRef(context, object, fields, "Rotor", handler, &SingleDoorAnimationHandler::Rotor);
});

// Takes no angle from content: both leaves turn by the constant ANGLE.
engine::ComponentReaderRegistration doubleReader("DoubleDoorAnimationHandler", [](GameObject& object, const Json& fields,
                                                                                  LoadContext& context) {
  auto& handler = object.AddComponent<DoubleDoorAnimationHandler>();
  handler.oneDirection = context.Bool(object, fields, "oneDirection", handler.oneDirection);
  handler.fixedAxis = context.Vec3(object, fields, "fixedAxis", handler.fixedAxis);
  content::ObjectRef(context, object, fields, "RotorA", handler, &DoubleDoorAnimationHandler::RotorA);
  content::ObjectRef(context, object, fields, "RotorB", handler, &DoubleDoorAnimationHandler::RotorB);
});

engine::ComponentReaderRegistration slideReader("SlideDoorAnimationHandler", [](GameObject& object, const Json& fields,
                                                                                LoadContext& context) {
  auto& handler = object.AddComponent<SlideDoorAnimationHandler>();
  content::ObjectRef(context, object, fields, "firstHalf", handler, &SlideDoorAnimationHandler::firstHalf);
  content::ObjectRef(context, object, fields, "secondHalf", handler, &SlideDoorAnimationHandler::secondHalf);
});

engine::ComponentReaderRegistration rollUpReader("RollUpDoorAnimationHandler", [](GameObject& object, const Json& fields,
                                                                                  LoadContext& context) {
  content::ObjectRef(context, object, fields, "roller", object.AddComponent<RollUpDoorAnimationHandler>(),
                     &RollUpDoorAnimationHandler::roller);
});

// Drops the height, so the cross product of two flattened vectors is vertical and the leaf turns
// upright.
engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

// --- Shared ---------------------------------------------------------------------------------

// Measured from the leaf's hinge, the hit and the look's direction turn the leaf away from the
// one looking, whichever side of it they stand.
engine::Vector3 DoorAnimationHandler::AwayAxis(const engine::Transform& leaf, const engine::RaycastHit& hit) {
  // The cross product of the arm from the hinge and the push direction is the axis that turns the
  // arm along the push. With the hit at (1, 0, 0) from the hinge and a normal of (0, 0, -1), the
  // push is (0, 0, 1) and the axis (0, -1, 0), which moves the leaf toward +z, away from the
  // looker. A hit in line with the hinge, or a vertical normal, gives almost no axis, and up is
  // used instead.
  const engine::Vector3 axis = glm::cross(Flat(hit.point - leaf.position()), Flat(-hit.normal));
  return engine::SqrMagnitude(axis) > 1e-8f ? engine::Normalized(axis) : engine::kUp;
}

// Drops any movement still running: its leaves stay where they are, and its layer change at the
// end does not happen.
void DoorAnimationHandler::BeginMovement(float duration, int layerAtEnd) {
  moving_ = 0;
  start_ = engine::Time::time();
  duration_ = duration;
  layerAtEnd_ = layerAtEnd;
}

DoorAnimationHandler::Motion& DoorAnimationHandler::Add(GameObject& leaf, Kind kind) {
  // A motion beyond MAX_LEAVES overwrites the last slot instead of writing past the array.
  Motion& motion = motions_[static_cast<size_t>(moving_ < MAX_LEAVES ? moving_++ : MAX_LEAVES - 1)];
  motion.leaf = &leaf;
  motion.kind = kind;
  return motion;
}

void DoorAnimationHandler::Swing(GameObject& leaf, const engine::Vector3& axis, float degrees) {
  Motion& motion = Add(leaf, Kind::Rotation);
  // The start is the leaf's rotation at this moment. The turn is multiplied on the left, so the
  // axis is read in the space of that rotation and not in the leaf's own.
  motion.fromRotation = leaf.transform().rotation();
  motion.toRotation = engine::AngleAxis(degrees, axis) * motion.fromRotation;
}

// The target is an absolute position, not an offset.
void DoorAnimationHandler::Slide(GameObject& leaf, const engine::Vector3& to) {
  Motion& motion = Add(leaf, Kind::Position);
  motion.from = leaf.transform().position();
  motion.to = to;
}

// Works on the local scale, also with an absolute target.
void DoorAnimationHandler::Resize(GameObject& leaf, const engine::Vector3& to) {
  Motion& motion = Add(leaf, Kind::Scale);
  motion.from = leaf.transform().localScale();
  motion.to = to;
}

void DoorAnimationHandler::Apply(const Motion& motion, float t) const {
  // A leaf destroyed during the movement is skipped while the others go on.
  GameObject* leaf = motion.leaf.Get();
  if (!leaf) return;
  engine::Transform& at = leaf->transform();
  switch (motion.kind) {
    case Kind::Rotation: at.SetRotation(engine::Slerp(motion.fromRotation, motion.toRotation, t)); break;
    case Kind::Position: at.SetPosition(engine::Lerp(motion.from, motion.to, t)); break;
    case Kind::Scale: at.SetLocalScale(engine::Lerp(motion.from, motion.to, t)); break;
  }
}

void DoorAnimationHandler::Update() {
  if (moving_ == 0) return;
  // A duration of zero gives 1 at once, which avoids the division and finishes the movement on the
  // next update.
  const float t = duration_ > 0 ? engine::Clamp01((engine::Time::time() - start_) / duration_) : 1;
  // Quick at first, then slowing: one second into a two-second swing t is 0.5 and the eased share
  // 0.75, so a leaf turning 90 degrees is already at 67.5.
  const float eased = engine::Evaluate(engine::Ease::OutQuad, t);
  for (int i = 0; i < moving_; ++i) Apply(motions_[static_cast<size_t>(i)], eased);
  // Tested after the motions are applied, so the last frame puts the leaves on their targets
  // before the layers change.
  if (t < 1) return;
  for (int i = 0; i < moving_; ++i) {
    // A negative layer leaves the leaves on the layer they have.
    if (GameObject* leaf = motions_[static_cast<size_t>(i)].leaf.Get(); leaf && layerAtEnd_ >= 0) leaf->SetLayer(layerAtEnd_);
  }
  moving_ = 0;
}

// --- One leaf ---------------------------------------------------------------------------------

void SingleDoorAnimationHandler::OpenDoorAnimation(const engine::RaycastHit& hit, float duration) {
  GameObject* rotor = Rotor.Get();
  if (!rotor) return;
  // Kept in the member because closing has no hit to work from and must turn about the same axis.
  axis = oneDirection ? fixedAxis : AwayAxis(rotor->transform(), hit);
  BeginMovement(duration);
  Swing(*rotor, axis, angle);
  rotor->SetLayer(engine::Layers::House);
}

void SingleDoorAnimationHandler::CloseDoorAnimation(float duration) {
  GameObject* rotor = Rotor.Get();
  if (!rotor) return;
  BeginMovement(duration, engine::Layers::Door);
  // Turns by the opposite angle from the current rotation, so it undoes an opening that has run to
  // its end.
  Swing(*rotor, axis, -angle);
}

// --- Two leaves -------------------------------------------------------------------------------

void DoubleDoorAnimationHandler::OpenDoorAnimation(const engine::RaycastHit& hit, float duration) {
  GameObject* a = RotorA.Get();
  GameObject* b = RotorB.Get();
  // Both leaves are needed; with one missing neither moves, and a movement already under way goes
  // on.
  if (!a || !b) return;
  axisA = oneDirection ? fixedAxis : AwayAxis(a->transform(), hit);
  // The opposite axis makes the leaves turn in opposite senses, as leaves hinged at their outer
  // edges must to open to the same side.
  axisB = oneDirection ? -fixedAxis : AwayAxis(b->transform(), hit);
  BeginMovement(duration);
  Swing(*a, axisA, ANGLE);
  Swing(*b, axisB, ANGLE);
  a->SetLayer(engine::Layers::House);
  b->SetLayer(engine::Layers::House);
}

void DoubleDoorAnimationHandler::CloseDoorAnimation(float duration) {
  GameObject* a = RotorA.Get();
  GameObject* b = RotorB.Get();
  if (!a || !b) return;
  BeginMovement(duration, engine::Layers::Door);
  Swing(*a, axisA, -ANGLE);
  Swing(*b, axisB, -ANGLE);
}

// --- Sliding halves ---------------------------------------------------------------------------

void SlideDoorAnimationHandler::OpenDoorAnimation(const engine::RaycastHit&, float duration) {
  SlideApart(SLIDE, duration);
}

void SlideDoorAnimationHandler::CloseDoorAnimation(float duration) { SlideApart(-SLIDE, duration); }

// Apart for a positive distance, together for a negative one.
void SlideDoorAnimationHandler::SlideApart(float distance, float duration) {
  GameObject* first = firstHalf.Get();
  GameObject* second = secondHalf.Get();
  if (!first || !second) return;
  const engine::Vector3 a = first->transform().position();
  const engine::Vector3 b = second->transform().position();
  // The line between the halves gives the direction, so their positions must differ. Halves at x 0
  // and 2 slid by 1 go to -1 and 3; sliding by -1 from there brings them back to 0 and 2.
  const engine::Vector3 apart = engine::Normalized(b - a);
  BeginMovement(duration);
  // Both targets come from positions read before either half moves. Each call shifts the full
  // distance from where the halves are now, so a close matches a finished opening.
  Slide(*first, a - apart * distance);
  Slide(*second, b + apart * distance);
}

// --- Roll-up shutter --------------------------------------------------------------------------

void RollUpDoorAnimationHandler::OpenDoorAnimation(const engine::RaycastHit&, float duration) {
  GameObject* r = roller.Get();
  if (!r) return;
  engine::Vector3 rolled = r->transform().localScale();
  // Rolls up by shrinking the local z scale to nothing, leaving x and y as they are.
  rolled.z = 0;
  // Opening takes only a share of the duration asked for; closing uses all of it.
  BeginMovement(duration * ROLL_UP_SHARE);
  Resize(*r, rolled);
  r->SetLayer(engine::Layers::House);
}

void RollUpDoorAnimationHandler::CloseDoorAnimation(float duration) {
  GameObject* r = roller.Get();
  if (!r) return;
  engine::Vector3 down = r->transform().localScale();
  // The closed scale is a fixed 1 rather than the value before opening, so the shutter must be
  // authored with a z scale of 1 to return to its first size.
  down.z = 1;
  BeginMovement(duration, engine::Layers::Door);
  Resize(*r, down);
}

}  // namespace hh
