/*
 * Runs Interact from the character's OnDoRole, so reaching out happens on game ticks and not on a
 * frame hook of its own. Each run casts one ray and gives the hit to the first case that fits:
 * openable, tutorial sign, loose body.
 */
#include "characters/character_interactor.h"

#include "characters/character.h"
#include "characters/openable.h"
#include "controls/perspective_camera.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace hh {

namespace {
// The record's fields are not read here, so the handle stays unset and Start searches upwards for
// the character.
engine::ComponentReaderRegistration reader("CharacterInteractor",
                                           [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) {
                                             object.AddComponent<CharacterInteractor>();
                                           });
}  // namespace

void CharacterInteractor::Start() {
  if (!character) character = gameObject().GetComponentInParent<Character>();
  Character* c = character.Get();
  if (!c) return;
  subscribed_ = c;
  engine::Handle<CharacterInteractor> self(this);
  token_ = c->OnDoRole.Subscribe([self] {
    if (CharacterInteractor* interactor = self.Get()) interactor->Interact();
  });
}

void CharacterInteractor::OnDestroy() {
  if (Character* c = subscribed_.Get()) c->OnDoRole.Unsubscribe(token_);
}

void CharacterInteractor::Interact() {
  Character* c = character.Get();
  PerspectiveCamera* rig = c ? c->perspectiveCamera.Get() : nullptr;
  // Templates are shared by the player and the computer characters; only the player's hands work.
  if (!c || !c->isPlayer || !c->IsAlive || !rig) return;
  // The ray starts at the body but points where the camera looks: a character standing at height 1
  // casts from height 3.25.
  const engine::Vector3 origin = c->transform().position() + engine::kUp * RAY_HEIGHT;
  engine::RaycastHit hit;
  const int mask = engine::LayerMask::GetMask({"Door", "Collectibles"});
  if (!engine::Physics::Raycast(origin, rig->transform().forward(), hit, RAY_LENGTH, mask)) return;
  engine::GameObject* object = hit.gameObject();
  if (!object) return;
  // The search goes up through the parents, so a collider on a child part still finds its
  // openable. Being tested first, an openable that also has a rigidbody is opened, not pushed.
  if (IOpenable* openable = object->GetComponentInParent<IOpenable>()) {
    openable->Open(hit);
  } else if (object->CompareTag("Tuts")) {
    engine::Handle<engine::GameObject> sign(object);
    gameObject().engine().tweens().DelayedCall(object->GetInstanceId(), TUTORIAL_HIDE_DELAY, [sign] {
      if (engine::GameObject* s = sign.Get()) s->SetActive(false);
    });
  } else if (engine::Rigidbody* body = hit.rigidbody()) {
    // The normal faces out of the surface, so its negative pushes inwards: a normal of (0, 0, -1)
    // gives a force of (0, 0, 4). The push repeats on each tick the ray meets the body.
    body->AddForceAtPosition(-hit.normal * PUSH_FORCE, hit.point);
  }
}

}  // namespace hh
