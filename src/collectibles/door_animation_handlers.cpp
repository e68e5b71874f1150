#include "collectibles/door_animation_handlers.h"

#include "characters/content_refs.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"

namespace hh {

namespace {

using engine::GameObject;
using engine::Json;
using engine::LoadContext;

engine::ComponentReaderRegistration singleReader("SingleDoorAnimationHandler", [](GameObject& object, const Json& fields,
                                                                                  LoadContext& context) {
  auto& handler = object.AddComponent<SingleDoorAnimationHandler>();
  handler.oneDirection = context.Bool(object, fields, "oneDirection", handler.oneDirection);
  handler.fixedAxis = context.Vec3(object, fields, "fixedAxis", handler.fixedAxis);
  handler.angle = context.Float(object, fields, "angle", handler.angle, engine::Between(-360, 360));
  content::ObjectRef(context, object, fields, "Rotor", handler, &SingleDoorAnimationHandler::Rotor);
});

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

engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0;
  return v;
}

void SetLayer(const engine::Handle<GameObject>& object, int layer) {
  if (GameObject* o = object.Get()) o->SetLayer(layer);
}

}  // namespace

// --- Shared ---------------------------------------------------------------------------------

// Measured from the leaf's hinge, the hit and the look's direction turn the leaf away from the
// one looking, whichever side of it they stand.
engine::Vector3 DoorAnimationHandler::AwayAxis(const engine::Transform& leaf, const engine::RaycastHit& hit) {
  const engine::Vector3 axis = glm::cross(Flat(hit.point - leaf.position()), Flat(-hit.normal));
  return engine::SqrMagnitude(axis) > 1e-8f ? engine::Normalized(axis) : engine::kUp;
}

void DoorAnimationHandler::Swing(engine::Transform& leaf, const engine::Vector3& axis, float degrees, float duration) {
  gameObject().engine().tweens().Rotate(leaf, engine::AngleAxis(degrees, axis) * leaf.rotation(), duration);
}

void DoorAnimationHandler::BackToDoorLayerAfter(GameObject& object, float duration) {
  engine::Handle<GameObject> handle(&object);
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), duration, [handle] { SetLayer(handle, engine::Layers::Door); });
}

// --- One leaf ---------------------------------------------------------------------------------

void SingleDoorAnimationHandler::OpenDoorAnimation(const engine::RaycastHit& hit, float duration) {
  GameObject* rotor = Rotor.Get();
  if (!rotor) return;
  axis = oneDirection ? fixedAxis : AwayAxis(rotor->transform(), hit);
  Swing(rotor->transform(), axis, angle, duration);
  rotor->SetLayer(engine::Layers::House);
}

void SingleDoorAnimationHandler::CloseDoorAnimation(float duration) {
  GameObject* rotor = Rotor.Get();
  if (!rotor) return;
  Swing(rotor->transform(), axis, -angle, duration);
  BackToDoorLayerAfter(*rotor, duration);
}

// --- Two leaves -------------------------------------------------------------------------------

void DoubleDoorAnimationHandler::OpenDoorAnimation(const engine::RaycastHit& hit, float duration) {
  GameObject* a = RotorA.Get();
  GameObject* b = RotorB.Get();
  if (!a || !b) return;
  axisA = oneDirection ? fixedAxis : AwayAxis(a->transform(), hit);
  axisB = oneDirection ? -fixedAxis : AwayAxis(b->transform(), hit);
  Swing(a->transform(), axisA, ANGLE, duration);
  Swing(b->transform(), axisB, ANGLE, duration);
  a->SetLayer(engine::Layers::House);
  b->SetLayer(engine::Layers::House);
}

void DoubleDoorAnimationHandler::CloseDoorAnimation(float duration) {
  GameObject* a = RotorA.Get();
  GameObject* b = RotorB.Get();
  if (!a || !b) return;
  Swing(a->transform(), axisA, -ANGLE, duration);
  Swing(b->transform(), axisB, -ANGLE, duration);
  BackToDoorLayerAfter(*a, duration);
  BackToDoorLayerAfter(*b, duration);
}

// --- Sliding halves ---------------------------------------------------------------------------

void SlideDoorAnimationHandler::OpenDoorAnimation(const engine::RaycastHit&, float duration) { Slide(SLIDE, duration); }

void SlideDoorAnimationHandler::CloseDoorAnimation(float duration) { Slide(-SLIDE, duration); }

// Apart for a positive distance, together for a negative one.
void SlideDoorAnimationHandler::Slide(float distance, float duration) {
  GameObject* first = firstHalf.Get();
  GameObject* second = secondHalf.Get();
  if (!first || !second) return;
  engine::Transform& a = first->transform();
  engine::Transform& b = second->transform();
  const engine::Vector3 apart = engine::Normalized(b.position() - a.position());
  engine::TweenManager& tweens = gameObject().engine().tweens();
  tweens.Move(a, a.position() - apart * distance, duration);
  tweens.Move(b, b.position() + apart * distance, duration);
}

// --- Roll-up shutter --------------------------------------------------------------------------

void RollUpDoorAnimationHandler::OpenDoorAnimation(const engine::RaycastHit&, float duration) {
  GameObject* r = roller.Get();
  if (!r) return;
  engine::Vector3 rolled = r->transform().localScale();
  rolled.z = 0;
  gameObject().engine().tweens().Scale(r->transform(), rolled, duration * ROLL_UP_SHARE);
  r->SetLayer(engine::Layers::House);
}

void RollUpDoorAnimationHandler::CloseDoorAnimation(float duration) {
  GameObject* r = roller.Get();
  if (!r) return;
  engine::Vector3 down = r->transform().localScale();
  down.z = 1;
  gameObject().engine().tweens().Scale(r->transform(), down, duration);
  BackToDoorLayerAfter(*r, duration);
}

}  // namespace hh
