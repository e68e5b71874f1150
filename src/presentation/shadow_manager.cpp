/*
 * Moves a shadow picture onto the surface below an airborne character, using one downward ray per
 * LateUpdate. Start fills in the character and picture if they are unset and saves the picture's
 * colour, which EnableShadow later restores after DisableShadow or on the character's OnRenew
 * event. Position and visibility are independent: hiding the shadow does not stop it being moved.
 */
#include "presentation/shadow_manager.h"

#include "characters/character.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layers.h"
#include "engine/scene_view/billboard.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("ShadowManager", [](engine::GameObject& object, const engine::Json&,
                                                               engine::LoadContext&) {
  object.AddComponent<ShadowManager>();
});

constexpr int SHADOW_SURFACES = engine::LayerMask::Bit(engine::Layers::Default) | engine::LayerMask::Bit(engine::Layers::Closet) |
                                engine::LayerMask::Bit(engine::Layers::Wall);

// A character among the object's parents.
Character* CharacterAbove(engine::Transform& from) {
  // The walk starts at the parent, so a Character on this same object is not considered, and the
  // nearest one above wins.
  for (engine::Transform* t = from.parent(); t; t = t->parent()) {
    if (Character* c = t->gameObject().GetComponent<Character>()) return c;
  }
  return nullptr;
}
}  // namespace

void ShadowManager::Start() {
  if (!character) character = CharacterAbove(transform());
  if (!sprite) sprite = gameObject().GetComponent<engine::Billboard>();
  if (engine::Billboard* picture = sprite.Get()) defaultColor = picture->color;
  if (Character* c = character.Get()) renewToken_ = c->OnRenew.Subscribe([this] { EnableShadow(); });
}

void ShadowManager::OnDestroy() {
  if (Character* c = character.Get()) c->OnRenew.Unsubscribe(renewToken_);
}

bool ShadowManager::Grounded() const {
  const Character* c = character.Get();
  const engine::CharacterController* body = c ? c->characterController.Get() : nullptr;
  // A missing or disabled body counts as grounded, which leaves the shadow where it is.
  return !body || !body->enabled() || body->isGrounded();
}

void ShadowManager::LateUpdate() {
  const Character* c = character.Get();
  if (!c || Grounded()) return;
  // With no surface in range the picture keeps its last place.
  if (!engine::Physics::Raycast(c->transform().position(), -engine::kUp, hit, RAY_LENGTH, SHADOW_SURFACES)) return;
  // The picture's face looks along the surface's normal, so it lies on the surface.
  const engine::Vector3 up = std::abs(hit.normal.y) > 0.99f ? engine::kForward : engine::kUp;
  // The lift is along world up: a floor at y = 2 puts the picture at 2.1, clear of the surface.
  transform().SetPositionAndRotation(hit.point + engine::kUp * LIFT, engine::LookRotation(hit.normal, up));
}

void ShadowManager::EnableShadow() {
  if (engine::Billboard* picture = sprite.Get()) picture->color = defaultColor;
}

void ShadowManager::DisableShadow() {
  // Only the opacity is cleared.
  if (engine::Billboard* picture = sprite.Get()) picture->color.w = 0;
}

}  // namespace hh
