/*
 * Keeps an object at one fixed world rotation by writing it again late in each frame, and
 * registers the content reader that sets it.
 */
#include "core/quaternion_identity.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace hh {

void QuaternionIdentity::LateUpdate() { transform().SetRotation(quaternion); }

namespace {
engine::ComponentReaderRegistration reader("QuaternionIdentity", [](engine::GameObject& object,
                                                                     const engine::Json& fields,
                                                                     engine::LoadContext& context) {
  auto& pin = object.AddComponent<QuaternionIdentity>();
  // The default of zero angles amounts to the identity rotation.
  pin.quaternion = engine::Euler(context.Vec3(object, fields, "quaternion", engine::Vector3(0)));
});
}  // namespace

}  // namespace hh
