#include "engine/physics/character_controller.h"

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"

namespace engine {

namespace {
const ComponentReaderRegistration kControllerReader("CharacterController", [](GameObject& o, const Json& f,
                                                                               LoadContext& ctx) {
  auto& controller = o.AddComponent<CharacterController>();
  controller.SetRadius(ctx.Float(o, f, "radius", 0.5f));
  controller.SetHeight(ctx.Float(o, f, "height", 2.0f));
  controller.SetCenter(ctx.Vec3(o, f, "center", Vector3(0)));
  controller.SetStepOffset(ctx.Float(o, f, "stepOffset", 0.3f));
  controller.SetSlopeLimit(ctx.Float(o, f, "slopeLimit", 45.0f));
  controller.SetSkinWidth(ctx.Float(o, f, "skinWidth", 0.08f));
  controller.SetMinMoveDistance(ctx.Float(o, f, "minMoveDistance", 0.001f));
  if (!ctx.Bool(o, f, "enabled", true)) controller.SetEnabled(false);
});
}  // namespace

void CharacterController::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CharacterController::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void CharacterController::FillWorldShape(const Matrix4& frame, WorldShape& shape) const {
  FillCapsuleShape(frame, center_, radius_, height_, 1, shape);
}

}  // namespace engine
