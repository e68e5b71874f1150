/*
 * Runs melee attacks in two stages. Each tick DecideAttack makes a detection pass with the field
 * of view and begins an attack if the pass found something; a hand-fired attack enters through
 * OnManualAttack instead. Later OnAttackFrame walks the level's characters, asks CanKill about
 * each and calls Execute on those that qualify, then breaks the objects listed by the last pass.
 * Subclasses change whom CanKill accepts and what Execute does, while the walk itself is shared.
 * Start must have built the field of view first; until then the methods that use it do nothing or
 * return false.
 */
#include "weapons/cone_fov_weapon.h"

#include <string>

#include "characters/character.h"
#include "characters/health.h"
#include "characters/ragdoll_controller.h"
#include "core/enum_uti.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/camera.h"
#include "game/level_manager.h"
#include "presentation/sound_manager.h"
#include "progression/skin_changer.h"
#include "weapons/weapon_hits.h"

namespace hh {

void ConeFOVWeapon::Start() {
  if (!BindHolder()) return;
  Character* holder = character.Get();
  engine::GameObject* eye = holder->fovMeshFilter.Get();
  // Without a field-of-view object of its own, the holder's body serves as the eye, so ranges and
  // angles are then measured from the character itself.
  fieldOfView = std::make_unique<FieldOfView>(*holder, eye ? *eye : holder->gameObject());
  CleanUp();
  Renew();
  ListenForManualAttack();
}

void ConeFOVWeapon::Renew() {
  CleanUp();
  if (!fieldOfView) return;
  // Data of another kind ends the renewal before SetParameter. On a first call the field of view
  // then has no parameter, and both DecideAttack and IsInRange refuse to work.
  const auto* parameter = dynamic_cast<const FOVWeaponData*>(Data);
  if (!parameter) {
    Character* holder = character.Get();
    engine::Log::Problem(std::string("weapon '") + (Data ? Data->name : "none") + "' has no FOVWeaponData. Role: " +
                         (holder ? RoleName(holder->role) : "?") + ". Skin: " +
                         std::to_string(holder && holder->skinChanger ? holder->skinChanger->skin : 0));
    return;
  }
  fieldOfView->SetParameter(parameter);
  // This call is virtual, so a ZombieWeapon makes its first decision by its own rule. An attack
  // can therefore begin during Renew.
  OnUpdate();
}

void ConeFOVWeapon::CleanUp() {
  if (fieldOfView) fieldOfView->DeleteFieldOfView();
}

bool ConeFOVWeapon::CanAttack() {
  Character* holder = character.Get();
  return holder && !holder->isAttacking;
}

bool ConeFOVWeapon::IsInRange(const engine::Vector3& position, float size) {
  // A weapon without its field-of-view record reaches nothing, not even at touching range.
  return fieldOfView && fieldOfView->Parameter() && fieldOfView->IsInRange(position, size);
}

bool ConeFOVWeapon::HasTargetInRange() {
  return fieldOfView && (!fieldOfView->Characters().empty() || !fieldOfView->BreakableObjectsInView().empty());
}

void ConeFOVWeapon::OnUpdate() { DecideAttack(true); }

// The order of the tests decides what happens to the last pass. A holder that cannot kill has its
// lists cleared, while one that merely cannot attack now keeps them, because
// DestroyBreakableObjects reads them on the attack frame.
void ConeFOVWeapon::DecideAttack(bool allowManualExit) {
  Character* holder = character.Get();
  if (!holder || !fieldOfView || !fieldOfView->Parameter()) return;
  if (!holder->CanKill()) {
    fieldOfView->DeleteFieldOfView();
    return;
  }
  // For a player's weapon without AutoAttack the tick ends before any detection, and
  // OnManualAttack makes the pass when the attack is asked for.
  if (allowManualExit && holder->isPlayer && !Data->AutoAttack) return;
  if (holder->CanNotAttack()) return;
  fieldOfView->DrawFieldOfView();
  if (!HasTargetInRange()) return;
  BeginAttack();
}

void ConeFOVWeapon::OnManualAttack(int index) {
  Character* holder = character.Get();
  if (!holder || !fieldOfView || holder->CanNotAttack() || index != IndexInHolder()) return;
  // The pass is made for its list of breakable objects, which the attack frame needs. Its result
  // is not tested, so a manual attack begins even with nothing in view.
  fieldOfView->DrawFieldOfView();
  if (engine::Animator* animator = holder->aliveAnimator.Get()) animator->SetInteger("Skill", Data->SkillAnimation);
  BeginAttack();
}

bool ConeFOVWeapon::CanKill(Character* target) {
  return target && !EnumUti::IsHuman(target->role) && target->CanDie &&
         IsInRange(target->transform().position(), target->Size());
}

void ConeFOVWeapon::Execute(Character& victim) {
  if (Character* holder = character.Get()) holder->Kill(victim);
}

bool ConeFOVWeapon::ShouldAIAttack() {
  return AnyHuntedInRange([](const Character&, const Character& other) { return other.role == Role::Kira; });
}

void ConeFOVWeapon::OnAttackFrame() {
  Weapon::OnAttackFrame();
  bool anyExecuted = false;
  KillAllInRange(anyExecuted);
  // The sound waits until the walk is over, so three victims in one swing still give one sound.
  if (anyExecuted) PlayKillSound();
  DestroyBreakableObjects();
}

void ConeFOVWeapon::KillAllInRange(bool& anyExecuted) {
  LevelManager* level = LevelManager::Instance();
  if (!level) return;
  // The live list by index: a kill may end the match, but nothing is added to it mid-pass.
  for (size_t i = 0; i < level->characters.size(); ++i) {
    Character* target = level->characters[i].Get();
    if (!CanKill(target)) continue;
    Execute(*target);
    anyExecuted = true;
  }
}

void ConeFOVWeapon::PlayKillSound() {
  Character* holder = character.Get();
  if (!holder) return;
  if (!EnumUti::IsHuman(holder->role)) {
    PlayOnHolder("growl");
  } else if (!holder->attackSound.empty()) {
    PlayOnHolder(holder->attackSound[0]);
  }
}

void ConeFOVWeapon::DestroyBreakableObjects() {
  if (!fieldOfView) return;
  // Destroying is deferred to the end of the frame, so the list stays whole during the loop.
  for (const auto& handle : fieldOfView->BreakableObjectsInView()) {
    // An object whose destruction is already requested can still be in the list, and the test
    // keeps it from being broken a second time.
    if (engine::GameObject* object = handle.Get(); object && !object->IsDestroyRequested()) {
      BreakObject(*object, object->transform().position());
    }
  }
}

// The victim is tested before the attacker. With Damage 50 and a roll of 1.2 the base is 60; a
// player victim with 5 armor gets 0.3 * 60 - 5 = 13, and a monster gets 61 from the player if it
// has 60 health left. Other pairings get the plain base.
float ConeFOVWeapon::CalculateDamage(const Character& victim) const {
  const float base = engine::Random::Range(0.8f, 1.2f) * Data->Damage;
  if (victim.isPlayer) return 0.3f * base - weapon_hits::PlayerStat(Stats::Type::Armor);
  const Character* holder = character.Get();
  if (holder && holder->isPlayer) return const_cast<Character&>(victim).GetHealth().CurrentHealth() + 1;
  return base;
}

// --- The monster's grab ---------------------------------------------------------------------

void ZombieWeapon::OnUpdate() { DecideAttack(false); }

bool ZombieWeapon::CanKill(Character* target) {
  Character* holder = character.Get();
  return target && holder && holder->IsAlive && EnumUti::IsHuman(target->role) && target->CanDie &&
         IsInRange(target->transform().position(), target->Size());
}

bool ZombieWeapon::ShouldAIAttack() {
  // The condition turns down one pairing only, a Kira holder facing a Kira target.
  return AnyHuntedInRange(
      [](const Character& holder, const Character& other) { return other.role != Role::Kira || holder.role != Role::Kira; });
}

void ZombieWeapon::Execute(Character& victim) {
  Character* holder = character.Get();
  if (!holder) return;
  if (engine::AudioSource* source = victim.audioSource.Get()) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(engine::AudioClips::Get("death_cry"), *source);
  }
  engine::GameObject& head = weapon_hits::HeadOf(victim);
  const engine::Vector3 headPosition = head.transform().position();
  weapon_hits::SpawnBlood(headPosition, headPosition - holder->transform().position(), &head, 0.5f);
  if (victim.isPlayer && weapon_hits::IsPlayerVibrationOn()) weapon_hits::Vibrate(GRAB_VIBRATION_MS);
  holder->Kill(victim);
  weapon_hits::RagdollOn(victim);
  victim.SetCanMove(false);
  if (RagdollController* ragdoll = victim.ragdollController.Get(); ragdoll && !ragdoll->RagdollRigidbodies().empty()) {
    if (engine::Rigidbody* body = ragdoll->RagdollRigidbodies().front().Get()) {
      // Forward (0, 0, 1) plus up (0, 1, 0) gives (0, 1, 1), so the body is thrown away from the
      // monster's front at 45 degrees.
      body->AddForce(holder->transform().forward() + engine::kUp, engine::ForceMode::Impulse);
    }
  }
  if (!victim.isPlayer) return;
  // The grab holds the monster on the spot for a moment, dropping its path.
  holder->SetCanMove(false);
  holder->SetPosition(holder->transform().position());
  // The monster may be gone when the delayed call runs, so the callback keeps a handle and looks
  // it up again instead of holding the pointer.
  engine::Handle<Character> self(holder);
  holder->gameObject().engine().tweens().DelayedCall(holder->GetInstanceId(), HOLD_AFTER_PLAYER_KILL, [self] {
    if (Character* monster = self.Get()) monster->SetCanMove(true);
  });
}

// --- Human melee ----------------------------------------------------------------------------

namespace {
void SplashFromCamera(Character& victim) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Transform& rig = camera->transform();
  engine::RaycastHit hit;
  // The blood lands on whatever the camera's centre ray meets within 15 units, which need not be
  // the victim. If it meets nothing, there is no splash.
  if (!engine::Physics::Raycast(rig.position(), rig.forward(), hit, 15)) return;
  weapon_hits::SpawnBlood(hit.point, -rig.forward(), &weapon_hits::HeadOf(victim));
}
}  // namespace

void BatWeapon::Execute(Character& victim) {
  Character* holder = character.Get();
  if (!holder) return;
  // The damage contains a random roll, so it is computed once and the same value drives both the
  // hit and the vibration.
  const float damage = CalculateDamage(victim);
  weapon_hits::Damage(victim, damage, holder->gameObject());
  weapon_hits::EmitCombat(*holder, victim);
  weapon_hits::VibrateForDamage(victim, damage);
  const engine::Vector3 facing = victim.transform().forward();
  // Health is read after the hit. A victim facing (0, 0, 1) has its head pushed by (0, -400, 50)
  // when dead, mostly down, and by (0, 70, 300) when it survives.
  if (victim.GetHealth().CurrentHealth() <= 0) {
    weapon_hits::RagdollOn(victim);
    weapon_hits::PushHead(victim, facing * 50.0f - engine::kUp * 400.0f);
  } else {
    weapon_hits::PushHead(victim, facing * 300.0f + engine::kUp * 70.0f);
  }
  SplashFromCamera(victim);
}

void SwordWeapon::Execute(Character& victim) {
  Character* holder = character.Get();
  if (!holder) return;
  const float damage = CalculateDamage(victim);
  weapon_hits::VibrateForDamage(victim, damage);
  weapon_hits::Damage(victim, damage, holder->gameObject());
  weapon_hits::EmitCombat(*holder, victim);
  const bool dead = victim.GetHealth().CurrentHealth() <= 0;
  if (dead) weapon_hits::RagdollOn(victim);
  // The push follows the holder's facing, unlike the bat's, which follows the victim's. For a dead
  // victim the ragdoll is switched on before it.
  weapon_hits::PushHead(victim, holder->transform().forward() * 300.0f + engine::kUp * 70.0f);
  if (dead) {
    if (engine::Rigidbody* head = victim.ragdollController ? victim.ragdollController->Head() : nullptr) head->SetDrag(3);
  }
  SplashFromCamera(victim);
}

}  // namespace hh
