/*
 * Runs weapon pickups through a cycle of spawning, taking and replacing. The spawner listens for
 * level start and pickup events, and each starts Spawn coroutines that wait, take a picker from
 * the pool and give it a weapon. Each frame the picker looks for a character who may take it,
 * equips that character, raises the pickup event and goes back to the pool. SpawnedWeapons links
 * the two halves: it tells the spawner which places are still occupied when it looks for a new
 * one.
 */
#include "weapons/weapon_spawner.h"

#include <algorithm>

#include "characters/character.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "core/simple_pool.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "game/level_manager.h"
#include "game/spawner.h"
#include "presentation/sound_manager.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/weapon_user.h"

namespace hh {

// --- Pickup -----------------------------------------------------------------------------------

void WeaponPicker::Awake() { position = transform().position(); }

void WeaponPicker::SetWeaponUser(const engine::Template* weaponUser) {
  if (!weaponUser) {
    engine::Log::Info("Empty model. Going to clean up");
    Clean();
    return;
  }
  weaponTemplate = weaponUser;
  engine::GameObject* holder = sphere.Get();
  engine::Transform& parent = holder ? holder->transform() : transform();
  engine::GameObject& copy = gameObject().engine().Instantiate(*weaponUser, parent.position(), engine::IdentityRotation(), &parent);
  // A shown model has no character above it, so its weapon stays inert.
  const WeaponUser* user = copy.GetComponentInChildren<WeaponUser>(true);
  // Guns and other weapons get different resting poses; a model with no WeaponUser is posed like
  // the non-guns.
  const bool gun = user && user->IsGunner();
  copy.transform().SetLocalEulerAngles(gun ? engine::Vector3(0, 0, -90) : engine::Vector3(-90, 0, 0));
  copy.SetActive(true);
  // A local scale of 1 lets the holder alone decide how large the model is shown.
  copy.transform().SetLocalScale(engine::Vector3(1));
  model = copy;
}

// The model is destroyed, but the picker itself is pooled and will be used again. Resetting the
// handle leaves it without a model until the next SetWeaponUser.
void WeaponPicker::Clean() {
  if (engine::GameObject* shown = model.Get()) gameObject().engine().Destroy(*shown);
  model.Reset();
  SimplePool::Despawn(&gameObject());
}

void WeaponPicker::Update() {
  // A picker whose model is gone or hidden has nothing to offer and retires itself. This path
  // raises no pickup event.
  engine::GameObject* shown = model.Get();
  if (!shown || !shown->activeSelf()) {
    Clean();
    return;
  }
  LevelManager* level = LevelManager::Instance();
  if (!level) return;
  if (Character* taker = FindTaker(*level)) Equip(*taker);
}

Character* WeaponPicker::FindTaker(const LevelManager& level) const {
  const engine::Vector3 at = transform().position();
  // The first match in the level's order is taken, not the nearest one.
  for (const auto& handle : level.characters) {
    Character* c = handle.Get();
    if (!c || !c->IsAlive || !c->isPlayer || !EnumUti::IsHuman(c->role)) continue;
    engine::GameObject* scale = c->scaleObject.Get();
    if (!scale || !scale->transform().parent()) continue;
    engine::Vector3 p = c->transform().position();
    // Height is tested on its own and then flattened, so the distance below is purely horizontal.
    // A gap of 2.9 passes and a gap of 3 does not.
    if (std::abs(p.y - at.y) >= MAX_FLOOR_GAP) continue;
    p.y = at.y;
    const engine::CharacterController* capsule = c->characterController.Get();
    // The body grows with the character: a capsule radius of 0.5 at a ScaleRatio of 2 counts as 1.
    // Without a capsule the character is treated as a point.
    const float body = (capsule ? capsule->radius() : 0.0f) * c->ScaleRatio;
    if (engine::SqrMagnitude(p - at) <= radius + body * body) return c;
  }
  return nullptr;
}

void WeaponPicker::Equip(Character& taker) {
  CharacterWeaponManager* weapons = taker.WeaponManager();
  if (weapons && weaponTemplate) {
    weapons->EquipWeapon(*weaponTemplate);
    // Passing true is right here because FindTaker returns only the player's character.
    weapons->SetFPSLayer(true);
  }
  engine::AudioSource* source = taker.audioSource.Get();
  SoundManager* sounds = SoundManager::Instance();
  if (source && sounds) sounds->PlayFxSound(engine::AudioClips::Get("pickup"), *source);
  // Raised before Clean, so listeners receive a picker that still has its model and has not yet
  // returned to the pool.
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitPickupWeapon(*this);
  Clean();
}

// --- Spawner ----------------------------------------------------------------------------------

void WeaponSpawner::Start() {
  EventBroker* broker = EventBroker::Instance();
  if (!broker) return;
  // The listeners hold a handle instead of this, so an event that arrives after the spawner is
  // gone does nothing.
  engine::Handle<WeaponSpawner> self(this);
  levelStartToken_ = broker->OnLevelStart.AddListener([self] {
    if (WeaponSpawner* spawner = self.Get()) spawner->OnLevelStart();
  });
  pickupToken_ = broker->OnPickupWeapon.AddListener([self](WeaponPicker& picker) {
    if (WeaponSpawner* spawner = self.Get()) spawner->OnPickupWeapon(picker);
  });
}

void WeaponSpawner::OnDestroy() {
  // Spawns still waiting out their delay are cancelled along with the listeners.
  StopAllCoroutines();
  if (EventBroker* broker = EventBroker::Instance()) {
    broker->OnLevelStart.RemoveListener(levelStartToken_);
    broker->OnPickupWeapon.RemoveListener(pickupToken_);
  }
}

float WeaponSpawner::Spacing() const {
  LevelManager* level = LevelManager::Instance();
  // A map size of 50 gives a spacing of 10; with no level the spacing is 0.
  return (level ? level->mapSize : 0.0f) / 5;
}

void WeaponSpawner::OnLevelStart() {
  // Entries from before would otherwise count as occupied places in OnPickupWeapon.
  SpawnedWeapons.clear();
  Spawner* spawner = Spawner::Instance();
  if (!spawner) return;
  // The loop below indexes the first three weapons directly, so a shorter list would be read past
  // its end.
  if (Weapons.size() < LEVEL_START_COUNT) {
    engine::Log::Problem("WeaponSpawner: needs at least three weapons to start a level");
    return;
  }
  const std::vector<engine::Vector3> places = spawner->GetRandomSpawnPosition(LEVEL_START_COUNT, Spacing());
  for (size_t i = 0; i < places.size() && i < LEVEL_START_COUNT; ++i) StartCoroutine(Spawn(Weapons[i], places[i]));
}

void WeaponSpawner::OnPickupWeapon(WeaponPicker& picker) {
  // Drops the taken pickup and also any dead handle, which is what allows the loop below to
  // dereference each entry without a test.
  std::erase_if(SpawnedWeapons, [&picker](const engine::Handle<WeaponPicker>& h) { return h.Get() == &picker || !h; });
  Spawner* spawner = Spawner::Instance();
  if (!spawner || Weapons.empty()) return;
  std::vector<engine::Vector3> kept;
  for (const auto& h : SpawnedWeapons) kept.push_back(h->transform().position());
  // Asks for one place more than is occupied and takes the last one as the new place. With two
  // pickups left it asks for three; if only two come back, no new place was found and nothing is
  // spawned.
  const std::vector<engine::Vector3> places =
      spawner->GetRandomSpawnPosition(static_cast<int>(kept.size()) + 1, kept, Spacing());
  if (places.size() <= kept.size()) return;
  const engine::Template* weapon = Weapons[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Weapons.size())))];
  StartCoroutine(Spawn(weapon, places.back()));
}

// The position is taken by value because the coroutine outlives the caller's list of places.
engine::Routine WeaponSpawner::Spawn(const engine::Template* weapon, engine::Vector3 at) {
  LevelManager* level = LevelManager::Instance();
  co_await engine::Wait{level ? level->levelDifficulty.WeaponSpawnTime() : 0.0f};
  if (!weaponPickerTemplate) co_return;
  engine::GameObject& object = SimplePool::Spawn(*weaponPickerTemplate, at, engine::IdentityRotation(), true);
  object.transform().SetParent(&transform(), true);
  WeaponPicker* picker = object.GetComponent<WeaponPicker>();
  if (!picker) {
    engine::Log::Problem("WeaponSpawner: the pickup template has no WeaponPicker");
    co_return;
  }
  // Set explicitly because a reused picker may still hold the place of an earlier spawn.
  picker->position = at;
  picker->SetWeaponUser(weapon);
  SpawnedWeapons.emplace_back(picker);
}

}  // namespace hh
