/*
 * Gives the weapon kinds their common ground: finding the holder, starting an attack, playing its
 * sounds, testing reach and breaking scenery. Start binds the holder first, and nearly everything
 * after that goes through this handle and gives up quietly when it is empty. An attack runs in two
 * stages: an update starts the holder's attack and records the weapon's index, and the attack
 * frame later notifies the weapon user and plays the hit sound. Breaking scenery stands apart from
 * this, needs no holder, and may lead on to a key drop.
 */
#include "weapons/weapon.h"

#include "characters/character.h"
#include "collectibles/breakable_object.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_container.h"
#include "core/prefab_storage.h"
#include "controls/input_manager.h"
#include "core/simple_pool.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "presentation/sound_manager.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/intersection.h"
#include "weapons/weapon_user.h"

namespace hh {

namespace {
constexpr float KEY_DROP_MIN_RADIUS = 2;
constexpr float KEY_DROP_MAX_RADIUS = 4;
constexpr float KEY_NAV_SEARCH = 10;
constexpr float KEY_JUMP_HEIGHT = 3;
constexpr float KEY_JUMP_TIME = 0.5f;
}  // namespace

// CleanUp and Renew are virtual, so the kind's own versions run here, old state dropped before new
// state is built. Without a holder neither runs.
void Weapon::Start() {
  if (!BindHolder()) return;
  CleanUp();
  Renew();
}

// A call that fails one of these checks leaves the flag unset, so a later call can still
// subscribe, for instance once Data has been assigned.
void Weapon::ListenForManualAttack() {
  const Character* holder = character.Get();
  if (!holder || !holder->isPlayer || !Data || Data->AutoAttack || listensForManualAttack_) return;
  listensForManualAttack_ = true;
  // The callback holds a handle instead of a plain pointer, so a press that arrives after the
  // weapon is gone resolves to null and is dropped.
  engine::Handle<Weapon> self(this);
  manualToken_ = InputManager::OnManualAttack.Subscribe([self](int index) {
    if (Weapon* weapon = self.Get()) weapon->OnManualAttack(index);
  });
}

// An override has to call this one, or the subscription stays behind.
void Weapon::OnDestroy() {
  if (listensForManualAttack_) InputManager::OnManualAttack.Unsubscribe(manualToken_);
}

bool Weapon::BindHolder() {
  character = gameObject().GetComponentInParent<Character>();
  return static_cast<bool>(character);
}

void Weapon::OnAttackFrame() {
  if (WeaponUser* user = User()) user->OnAttackFrame();
  if (Data) PlayOnHolder(Data->HitSound);
}

// The default HasTargetInRange is false, so a kind that overrides neither method never attacks
// from here. No cooldown is set on this path.
void Weapon::OnUpdate() {
  Character* holder = character.Get();
  if (!holder || holder->CanNotAttack() || !HasTargetInRange()) return;
  if (Data) PlayOnHolder(Data->AttackSound);
  holder->Attack();
  holder->LastWeaponUsed = IndexInHolder();
}

// Nothing here asks CanAttack or CanNotAttack; the caller decides that first. With the cooldown,
// an attack at time 10 and an interval of 1.2 sets the next attack time to 11.2.
void Weapon::BeginAttack(bool withCooldown) {
  Character* holder = character.Get();
  if (!holder) return;
  if (Data) PlayOnHolder(Data->AttackSound);
  holder->Attack();
  holder->LastWeaponUsed = IndexInHolder();
  if (withCooldown && Data) holder->SetNextTimeAttack(engine::Time::time() + Data->CooldownInterval);
}

void Weapon::PlayOnHolder(const std::string& clip) {
  Character* holder = character.Get();
  if (clip.empty() || !holder) return;
  engine::AudioSource* source = holder->audioSource.Get();
  if (!source) return;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(engine::AudioClips::Get(clip), *source);
}

WeaponUser* Weapon::User() const { return weaponUser.Get(); }

int Weapon::IndexInHolder() const {
  Character* holder = character.Get();
  CharacterWeaponManager* manager = holder ? holder->WeaponManager() : nullptr;
  if (!manager) return -1;
  const auto& list = manager->Weapons();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Get() == this) return static_cast<int>(i);
  }
  return -1;
}

engine::Transform* Weapon::ViewTransform() const {
  Character* holder = character.Get();
  if (!holder) return nullptr;
  if (engine::GameObject* view = holder->fovMeshFilter.Get()) return &view->transform();
  return &holder->transform();
}

bool Weapon::IsInStrip(const engine::Vector3& position, float size, float range) const {
  const engine::Transform* view = ViewTransform();
  if (!view) return false;
  // A view exists only when the holder does, so the holder can be read here without another check.
  // With a ScaleRatio of 1, a body of size 0.5 at distance 0.9 is in reach even behind the view,
  // as 0.4 is below 0.5.
  const float scale = character->ScaleRatio;
  if (engine::Distance(view->position(), position) - size < scale / 2) return true;
  const engine::Vector3 local = view->InverseTransformPoint(position);
  return Intersection::IsRectangleIntersectWithCircle({-scale / 2, range, scale / 2, 0}, {local.x, local.z, size});
}

// The cheap checks come before the range test, and the first match ends the search. As a plain
// function pointer, `hunted` takes only lambdas that capture nothing.
bool Weapon::AnyHuntedInRange(bool (*hunted)(const Character& holder, const Character& other)) {
  LevelManager* level = LevelManager::Instance();
  Character* holder = character.Get();
  if (!level || !holder || !CanAttack()) return false;
  for (const auto& handle : level->characters) {
    Character* other = handle.Get();
    if (!other || other == holder || !other->IsAlive || !other->CanDie || !hunted(*holder, *other)) continue;
    if (IsInRange(other->transform().position(), other->Size())) return true;
  }
  return false;
}

// The key is a real collectible of the pool's key kind: it hops out to the mesh, shows, and is
// one of the level's collectibles from then on (so the level puts it away with the others).
void Weapon::SpawnKey(const engine::Vector3& center) {
  engine::Log::Info("Request key");
  // The radius scales a point inside the unit circle, so it bounds the drop distance and does not
  // fix it: radius 3 with the point (0.5, 0) lands 1.5 from the centre, nearer than
  // KEY_DROP_MIN_RADIUS.
  const float radius = engine::Random::Range(KEY_DROP_MIN_RADIUS, KEY_DROP_MAX_RADIUS);
  const engine::Vector2 u = engine::Random::insideUnitCircle();
  const engine::Vector3 candidate = center + radius * engine::Vector3(u.x, 0, u.y);
  engine::NavMeshHit hit;
  // The landing place is settled before the pool is asked, so a failed search takes no key out of
  // it.
  if (!engine::NavMesh::SamplePosition(candidate, hit, KEY_NAV_SEARCH)) return;
  PrefabStorage* storage = PrefabStorage::Instance();
  GameManager* game = GameManager::Instance();
  CollectibleContainer* pool = game ? game->collectiblePool.get() : nullptr;
  if (!storage || !storage->Key || !pool) return;
  const CollectibleParameter* kind = pool->KindOf(*storage->Key);
  Collectible* key = kind ? pool->GetCollectible(*kind, true) : nullptr;
  if (!key) return;
  // The key must stand at the centre before the jump is started, since the hop sets out from where
  // it is.
  key->transform().SetPosition(center);
  key->gameObject().engine().tweens().Jump(key->transform(), hit.position, KEY_JUMP_HEIGHT, 1, KEY_JUMP_TIME);
  key->Respawn();
  if (LevelManager* level = LevelManager::Instance()) level->collectibles.emplace_back(key);
}

void Weapon::BreakObject(engine::GameObject& object, const engine::Vector3& impact) {
  BreakableObject* pieces = object.GetComponentInParent<BreakableObject>();
  if (pieces && pieces->IsBroken()) return;  // its pieces are flying already
  // The place is read before anything is broken or destroyed, and a struck piece yields the
  // position of its whole object, so effect and key appear there.
  const engine::Vector3 at = pieces ? pieces->transform().position() : object.transform().position();
  PrefabStorage* storage = PrefabStorage::Instance();
  if (const engine::Template* effect = storage ? storage->FXObjectBreak() : nullptr) {
    SimplePool::Spawn(effect, at, engine::IdentityRotation(), true);
  }
  SoundManager* sounds = SoundManager::Instance();
  if (sounds && !pieces) sounds->PlayFxSound(engine::AudioClips::Get("break"));
  LevelManager* level = LevelManager::Instance();
  // The level is asked only after the broken check above, so further blows on burst scenery make
  // no new key request.
  if (level && level->RequestKeySpawn()) SpawnKey(at);
  if (pieces) {
    pieces->Break(impact);
  } else {
    object.engine().Destroy(object);
  }
}

}  // namespace hh
