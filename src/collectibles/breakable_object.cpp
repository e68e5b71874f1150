/*
 * Breaks a scenery object into its rigidbody pieces, throws them from a blast point, scatters its
 * drops and later shrinks the rubble away. The box collider doubles as the state: enabled means
 * whole, disabled means broken, and a break with no enabled box does nothing. Awake records the
 * pieces' poses, layers and tags in arrays that share the index of rigidbodies, and OnEnable uses
 * them to put the object together again, so the list must keep its size and order after Awake.
 * Chest shares the reading and breaking but not the aimed blast or the shrinking.
 */
#include "collectibles/breakable_object.h"

#include <algorithm>
#include <string>

#include "characters/content_refs.h"
#include "collectibles/collectible_drops.h"
#include "collectibles/collectible_parameter.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "presentation/sound_manager.h"

namespace hh {

namespace {

// ReadSound casts the index of a name straight to BreakableObjectSound, so the order here must
// follow that enum and the loop's 4 must match the count.
constexpr const char* SOUND_NAMES[] = {"pots", "stone", "chest", "tree"};
constexpr const char* UNTAGGED = "Untagged";

BreakableObjectSound ReadSound(engine::LoadContext& context, const engine::GameObject& object,
                               const engine::Json& fields) {
  const std::string name = context.String(object, fields, "breakSound", "pots");
  for (int i = 0; i < 4; ++i) {
    if (name == SOUND_NAMES[i]) return static_cast<BreakableObjectSound>(i);
  }
  context.Error(object, "breakSound", "expected pots, stone, chest or tree, not '" + name + "'");
  return BreakableObjectSound::pots;
}

template <class T>
void ReadBreakable(engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
  // Holding the new component by its base type lets one reader fill BreakableObject and Chest
  // alike.
  BreakableObject& breakable = object.AddComponent<T>();
  breakable.breakSound = ReadSound(context, object, fields);
  content::ObjectRef(context, object, fields, "breakingPosition", breakable, &BreakableObject::breakingPosition);
  content::ComponentRefs<engine::Rigidbody>(context, object, fields, "rigidbodies", breakable,
                                            &BreakableObject::rigidbodies);
  breakable.force = context.Float(object, fields, "force", breakable.force, engine::AtLeast(0));
  breakable.radius = context.Float(object, fields, "radius", breakable.radius, engine::AtLeast(0));
  breakable.collectibleParameters = ReadCollectibleParameterList(context, object, fields, "collectibleParameters");
  content::ComponentRef<engine::BoxCollider>(context, object, fields, "collider", breakable,
                                             &BreakableObject::collider);
  content::ComponentRef<engine::NavMeshObstacle>(context, object, fields, "navMeshObstacle", breakable,
                                                 &BreakableObject::navMeshObstacle);
  content::ComponentRef<engine::AudioSource>(context, object, fields, "audioSource", breakable,
                                             &BreakableObject::audioSource);
}

engine::ComponentReaderRegistration breakableReader("BreakableObject", ReadBreakable<BreakableObject>);
engine::ComponentReaderRegistration chestReader("Chest", ReadBreakable<Chest>);

void SetCollidersEnabled(engine::Rigidbody& piece, bool enabled) {
  // The list is kept between calls to reuse its memory, one per thread, so it has to be cleared
  // first.
  static thread_local std::vector<engine::Collider*> colliders;
  colliders.clear();
  piece.gameObject().GetComponents(colliders);
  for (engine::Collider* c : colliders) c->SetEnabled(enabled);
}

// The whole turn shared out between the drops, in whole degrees.
float DropStep(size_t count) { return count == 0 ? 0.0f : static_cast<float>(360 / static_cast<int>(count)); }

}  // namespace

// The pieces' poses as built, so enabling the object again can put it back together.
void BreakableObject::Awake() {
  for (const auto& handle : rigidbodies) {
    const engine::Rigidbody* piece = handle.Get();
    const engine::Transform* t = piece ? &piece->transform() : nullptr;
    // A missing piece still gets placeholder entries, otherwise the later pieces would be restored
    // from the wrong index.
    positions.push_back(t ? t->localPosition() : engine::Vector3(0));
    rotations.push_back(t ? t->localRotation() : engine::IdentityRotation());
    localScales.push_back(t ? t->localScale() : engine::Vector3(1));
    layers_.push_back(piece ? piece->gameObject().layer() : engine::Layers::BreakableObject);
    tags_.push_back(piece ? piece->gameObject().tag : std::string());
  }
  shrinking_.assign(rigidbodies.size(), false);
  // The object's own audio source serves when the content names none.
  if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void BreakableObject::OnEnable() {
  if (engine::BoxCollider* box = collider.Get()) box->SetEnabled(true);
  if (engine::NavMeshObstacle* obstacle = navMeshObstacle.Get()) obstacle->SetEnabled(true);
  RestorePieces();
}

void BreakableObject::RestorePieces() {
  // The clock stops first, or Update would go on scaling the restored pieces down.
  StopShrinking();
  engine::TweenManager& tweens = gameObject().engine().tweens();
  for (size_t i = 0; i < rigidbodies.size(); ++i) {
    engine::Rigidbody* piece = rigidbodies[i].Get();
    if (!piece) continue;
    engine::Transform& t = piece->transform();
    tweens.KillTarget(t.GetInstanceId());
    piece->SetVelocity(engine::Vector3(0));
    piece->SetAngularVelocity(engine::Vector3(0));
    piece->SetIsKinematic(true);
    SetCollidersEnabled(*piece, true);
    t.SetLocalPosition(positions[i]);
    t.SetLocalRotation(rotations[i]);
    t.SetLocalScale(localScales[i]);
    piece->gameObject().SetLayer(layers_[i]);
    piece->gameObject().tag = tags_[i];
  }
}

bool BreakableObject::IsBroken() const {
  const engine::BoxCollider* box = collider.Get();
  // An object without a box never counts as broken.
  return box && !box->enabled();
}

void BreakableObject::Break(const engine::Vector3& impactPosition) {
  const engine::BoxCollider* box = collider.Get();
  engine::GameObject* blast = breakingPosition.Get();
  if (box && blast && box->enabled()) {
    // The height of the blow is replaced by IMPACT_DEPTH; only its x and z help pick the point of
    // the box the pieces are thrown from.
    blast->transform().SetPosition(box->ClosestPoint({impactPosition.x, IMPACT_DEPTH, impactPosition.z}));
  }
  BreakFromBreakingPosition();
}

void BreakableObject::BreakFromBreakingPosition() {
  engine::BoxCollider* box = collider.Get();
  if (!box || !box->enabled()) return;
  // Disabling the box before the effects marks the object broken, so a second break, even one set
  // off by an OnBreak listener, returns at the check above.
  box->SetEnabled(false);
  if (engine::NavMeshObstacle* obstacle = navMeshObstacle.Get()) obstacle->SetEnabled(false);
  const engine::GameObject* blast = breakingPosition.Get();
  const engine::Vector3 from = blast ? blast->transform().position() : transform().position();
  for (const auto& handle : rigidbodies) {
    engine::Rigidbody* piece = handle.Get();
    if (!piece) continue;
    // Rubble: no weapon takes it for scenery to break any more.
    piece->gameObject().SetLayer(engine::Layers::BrokenPieces);
    piece->gameObject().tag = UNTAGGED;
    // A kinematic body ignores forces, so this has to precede the explosion.
    piece->SetIsKinematic(false);
    piece->SetVelocity(engine::Vector3(0));
    piece->AddExplosionForce(force, from, radius);
    ScaleToZero(*piece);
  }
  PlayBreakSound();
  ScatterDrops();
  OnBreak.Invoke(*this);
}

// Once the pieces have settled they shrink away. A shrinking piece is already rubble: it stops
// being a body and its colliders go as it starts to shrink, not once it has vanished, so the
// physics does not rebuild its shape on every frame of the shrinking. The shrinking is this
// object's own clock rather than a tween per piece: breaking scenery allocates nothing.
void BreakableObject::ScaleToZero(engine::Rigidbody& piece) {
  for (size_t i = 0; i < rigidbodies.size(); ++i) {
    if (rigidbodies[i].Get() == &piece) shrinking_[i] = true;
  }
  // One start time serves the whole object, as its pieces are marked within a single break.
  shrinkStart_ = engine::Time::time() + SHRINK_DELAY;
}

void BreakableObject::Update() {
  if (shrinkStart_ < 0) return;
  // During the delay the difference is negative and clamps to 0, so nothing shrinks yet.
  const float t = engine::Clamp01((engine::Time::time() - shrinkStart_) / SHRINK_SECONDS);
  if (t <= 0) return;
  // The ease is slow at both ends: at t = 0.25 it gives 8 * 0.25^4 = 0.031, leaving 97% of the
  // size, and at 0.5 half is left.
  const float kept = 1 - engine::Evaluate(engine::Ease::InOutQuart, t);
  for (size_t i = 0; i < rigidbodies.size(); ++i) {
    engine::Rigidbody* piece = rigidbodies[i].Get();
    if (!piece || !shrinking_[i]) continue;
    // A break leaves the pieces non-kinematic, so this runs once per piece, on its first shrinking
    // frame.
    if (!piece->isKinematic()) {
      piece->SetIsKinematic(true);
      SetCollidersEnabled(*piece, false);
    }
    // Scaling from the recorded size keeps the shrinking from compounding frame after frame.
    piece->transform().SetLocalScale(localScales[i] * kept);
  }
  // By now the pieces are at scale zero, and they stay so until RestorePieces.
  if (t >= 1) StopShrinking();
}

void BreakableObject::StopShrinking() {
  // Update takes a negative start to mean that no shrinking is under way.
  shrinkStart_ = -1;
  std::fill(shrinking_.begin(), shrinking_.end(), false);
}

void BreakableObject::DelayedBreak(const engine::Vector3& impactPosition, float seconds) {
  engine::Handle<BreakableObject> self(this);
  // If something else breaks the object before the delay is over, the late call finds the box
  // disabled and does nothing.
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), seconds, [self, impactPosition] {
    if (BreakableObject* breakable = self.Get()) breakable->Break(impactPosition);
  });
}

void BreakableObject::PlayBreakSound() const {
  engine::AudioSource* source = audioSource.Get();
  SoundManager* sounds = source ? SoundManager::Instance() : nullptr;
  if (sounds) sounds->PlayFxSound(breakSound, *source);
}

void BreakableObject::ScatterDrops() const {
  // Seven drops give a step of 360 / 7 = 51 whole degrees; an empty list gives 0.
  CollectibleDrops::Scatter(transform(), collectibleParameters, DropStep(collectibleParameters.size()));
}

// --- Chest ------------------------------------------------------------------------------------

// A chest bursts from wherever its breaking point was set, not from under the blow.
void Chest::Break(const engine::Vector3&) { BreakFromBreakingPosition(); }

// Nothing is marked and the clock never starts, so a chest's pieces keep their size where they
// fall.
void Chest::ScaleToZero(engine::Rigidbody&) {}

}  // namespace hh
