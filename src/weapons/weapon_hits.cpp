/*
 * Carries a weapon's hit from the detection pass to its visible results. A pass fills PassResults,
 * where MarkClassified turns away an object met a second time, and the results wait there until
 * Clear. The free functions keep no state of their own and work on the victim's handles and on the
 * managers' current instances. Where an optional part such as a ragdoll, an audio source or the
 * prefab storage is absent, the effect is skipped, while HeadOf falls back to the victim's own
 * object.
 */
#include "weapons/weapon_hits.h"

#include <algorithm>

#include "characters/character.h"
#include "characters/health.h"
#include "characters/ragdoll_controller.h"
#include "collectibles/collector.h"
#include "core/event_broker.h"
#include "core/prefab_storage.h"
#include "core/simple_pool.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/particle_system.h"
#include "game/game_manager.h"
#include "platform/services.h"
#include "presentation/sound_manager.h"
#include "progression/player_data_manager.h"
#include "progression/stats.h"

namespace hh {

// The three lists go together: an id left in classified would make MarkClassified refuse that
// object in the next pass.
void PassResults::Clear() {
  Characters.clear();
  BreakableObjects.clear();
  classified.clear();
}

bool PassResults::MarkClassified(const engine::GameObject& object) {
  const engine::ObjectId id = object.GetInstanceId();
  if (std::find(classified.begin(), classified.end(), id) != classified.end()) return false;
  classified.push_back(id);
  return true;
}

void PassResults::AddBreakable(engine::GameObject& object, const engine::Vector3& point) {
  // The first point recorded for an object wins; later points for the same object are dropped.
  for (const auto& [seen, at] : BreakableObjects) {
    if (seen.Get() == &object) return;
  }
  BreakableObjects.emplace_back(engine::Handle<engine::GameObject>(object), point);
}

namespace weapon_hits {

bool IsLiveTarget(const Character& holder, const Character& target) {
  if (!target.IsAlive || !target.CanDie) return false;
  // A target without a collector counts as visible.
  const bool invisible = target.collector && target.collector->GetResource(CollectibleType::Invisible) > 0;
  return !invisible || holder.isAttacking;
}

Character* RootCharacter(const engine::GameObject& object) {
  // Only the root is asked, so a hit on a limb deep in the tree still finds its owner, but a
  // Character placed below the root is not found.
  engine::Transform& root = const_cast<engine::GameObject&>(object).transform().root();
  return root.gameObject().GetComponent<Character>();
}

float PlayerStat(Stats::Type type) { return PlayerStatValue(type); }

bool IsPlayerVibrationOn() {
  const PlayerDataManager* data = PlayerDataManager::Instance();
  return data && data->GetVibrateSetting();
}

void Vibrate(int milliseconds) {
  if (platform::Services::HasCurrent()) platform::Services::Current().vibration().Vibrate(milliseconds);
}

void VibrateForDamage(const Character& victim, float damage) {
  if (!victim.isPlayer || !IsPlayerVibrationOn()) return;
  Character& v = const_cast<Character&>(victim);
  const float maxHealth = v.GetHealth().MaxHealth;
  // A max health of zero counts as a full hit, which also avoids dividing by zero. Damage 25 of
  // 100 gives 0.25, so 50 + 70 * 0.25 = 67.5, cut to 67 ms.
  const float ratio = maxHealth > 0 ? damage / maxHealth : 1.0f;
  Vibrate(static_cast<int>(engine::Lerp(50.0f, 120.0f, ratio)));
}

void Damage(Character& victim, float damage, engine::GameObject& source) { victim.GetHealth().TakeDamage(damage, &source); }

void EmitCombat(Character& attacker, Character& victim) {
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitCombatEvent(attacker, victim);
}

void SpawnBlood(const engine::Vector3& position, const engine::Vector3& forward, engine::GameObject* parent,
                float size) {
  PrefabStorage* storage = PrefabStorage::Instance();
  if (!storage || !storage->BloodController) return;
  // A zero vector has no direction to look along, so it falls back to no rotation.
  const engine::Quaternion rotation =
      engine::SqrMagnitude(forward) > 0 ? engine::LookRotation(forward) : engine::IdentityRotation();
  engine::GameObject* blood = SimplePool::Spawn(storage->BloodController, position, rotation, true);
  if (!blood) return;
  if (parent) blood->transform().SetParent(&parent->transform(), true);
  // Set after the parenting, so the size is relative to the parent: size 1 under a parent scaled
  // by 2 shows twice as large. Setting it on each spawn also replaces whatever scale a reused
  // effect had.
  blood->transform().SetLocalScale(engine::Vector3(size));
}

void PlayHitSound(Character& victim) {
  engine::AudioSource* source = victim.audioSource.Get();
  SoundManager* sounds = SoundManager::Instance();
  if (source && sounds) sounds->PlayFxSound(engine::AudioClips::Get("hit"), *source);
}

engine::GameObject& HeadOf(Character& victim) {
  RagdollController* ragdoll = victim.ragdollController.Get();
  engine::Rigidbody* head = ragdoll ? ragdoll->Head() : nullptr;
  return head ? head->gameObject() : victim.gameObject();
}

void RagdollOn(Character& victim) {
  if (RagdollController* ragdoll = victim.ragdollController.Get()) ragdoll->SetRagdollActive(true);
}

void PushHead(Character& victim, const engine::Vector3& impulse) {
  // There is no fallback here as in HeadOf: without a ragdoll head the impulse is dropped.
  RagdollController* ragdoll = victim.ragdollController.Get();
  if (engine::Rigidbody* head = ragdoll ? ragdoll->Head() : nullptr) head->AddForce(impulse, engine::ForceMode::Impulse);
}

}  // namespace weapon_hits

}  // namespace hh
