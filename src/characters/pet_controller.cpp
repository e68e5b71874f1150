#include "characters/pet_controller.h"

#include "characters/character.h"
#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("PetController", [](engine::GameObject& object, const engine::Json& fields,
                                                               engine::LoadContext& context) {
  object.AddComponent<PetController>().id = context.Int(object, fields, "id", -1);
});

// Where a pet waits: a little behind and beside its owner.
const engine::Vector3 FOLLOW_OFFSET{0.8f, 0, -1.2f};
}  // namespace

void PetController::Init(Character& owner) {
  owner_ = &owner;
  const engine::Transform& at = owner.transform();
  transform().SetPositionAndRotation(at.TransformPoint(FOLLOW_OFFSET), at.rotation());
  if (engine::Animator* animator = gameObject().GetComponentInChildren<engine::Animator>(true)) {
    animator->SetTrigger("Action");
  }
}

Character* PetController::Owner() const { return owner_.Get(); }

}  // namespace hh
