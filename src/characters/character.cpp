/*
 * Runs one character, player or computer, from its role's numbers through attacks to death and
 * back. DoRoleAction ticks the state machine. Lethal damage arrives from Health: the listener set
 * in WireHealth calls Kill on the killer, which calls Die on the victim, or Die directly when
 * there is no killer. Renew and Revive undo what Die switched off and raise OnRenew, which refills
 * the health. CanDie, IsAlive, canMove_ and canKill_ are separate flags, and each of these paths
 * has to leave them consistent.
 */
#include "characters/character.h"

#include <algorithm>

#include "characters/fsm/character_fsm.h"
#include "characters/health.h"
#include "characters/match_context.h"
#include "characters/pet_controller.h"
#include "characters/ragdoll_controller.h"
#include "collectibles/collector.h"
#include "controls/perspective_camera.h"
#include "core/enum_uti.h"
#include "core/prefab_storage.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"
#include "platform/services.h"
#include "presentation/sound_manager.h"
#include "progression/player_data_manager.h"
#include "progression/stats.h"
#include "progression/skin_changer.h"
#include "weapons/character_weapon_manager.h"

namespace hh {

namespace {
constexpr float AGENT_ACCELERATION = 180;
constexpr float AGENT_ANGULAR_SPEED = 250;
constexpr float DEFAULT_BODY_SIZE = 0.5f;
constexpr float OVER_SPEED_THRESHOLD = 8;
constexpr float MONSTER_PLAYER_EXTRA_SPEED = 4;
constexpr float PLAYER_REGENERATION_PER_SECOND = 0.1f;  // of MaxHealth
constexpr float AGENT_RESCUE_RADIUS = 100;
constexpr int KILL_VIBRATION_MS = 125;
constexpr float KILL_VIBRATION_DELAY = 0.1f;
constexpr int BUMP_LAYER = 13;
constexpr float BUMP_SPEED = 30;
const engine::Vector3 FOV_PUNCH{1, 0, 0.3f};
constexpr float FOV_PUNCH_SECONDS = 0.5f;
constexpr int FOV_PUNCH_VIBRATO = 5;
const char* const MONSTER_DEATH_CLIP = "death_cry";

float PlayerStat(Stats::Type type) { return PlayerStatValue(type); }
}  // namespace

const int Character::AtkSpeedAnimatorHashed = engine::Animator::StringToHash("AtkSpeed");
const int Character::VictoryValue = engine::Animator::StringToHash("VictoryValue");

Character::Character() : collector(std::make_unique<Collector>(*this)) {}

// Destroying a unique_ptr needs the complete type, which this file has through its includes.
Character::~Character() = default;

// --- Lifecycle ------------------------------------------------------------------------------

void Character::Awake() {
  // Parts a template leaves unnamed are looked up where they usually sit.
  engine::GameObject& object = gameObject();
  if (!characterController) characterController = object.GetComponent<engine::CharacterController>();
  if (!aliveAnimator) aliveAnimator = object.GetComponentInChildren<engine::Animator>(true);
  if (!ragdollController) ragdollController = object.GetComponentInChildren<RagdollController>(true);
  if (!skinChanger) skinChanger = object.GetComponentInChildren<SkinChanger>(true);
  if (!perspectiveCamera) perspectiveCamera = object.GetComponentInChildren<PerspectiveCamera>(true);
  // Until this has run, WeaponManager returns null.
  weaponManager_ = object.GetComponentInChildren<CharacterWeaponManager>(true);
}

void Character::Start() {
  if (GameManager* game = GameManager::Instance()) {
    // The listener holds a handle and not this, so an event that comes after the character is gone
    // finds nothing to call.
    engine::Handle<Character> self(this);
    // The subscribed manager is remembered because the token belongs to it, and Instance could
    // return another one or null by the time of OnDestroy.
    levelEndSource_ = game;
    levelEndToken_ = game->OnLevelEnd.Subscribe([self](LevelResult result) {
      if (Character* c = self.Get()) c->OnLevelEnd(result);
    });
  }
}

void Character::OnDestroy() {
  if (GameManager* game = levelEndSource_.Get()) game->OnLevelEnd.Unsubscribe(levelEndToken_);
  levelEndSource_.Reset();
}

void Character::OnEnable() {
  engine::NavMeshAgent* agent = ExistingAgent();
  if (!agent || agent->isOnNavMesh()) return;
  engine::NavMeshHit hit;
  // When there is no mesh within 100 units, the agent is left as it is.
  if (!engine::NavMesh::SamplePosition(transform().position(), hit, AGENT_RESCUE_RADIUS)) return;
  agent->SetEnabled(true);
  agent->Warp(hit.position);
}

void Character::OnDisable() {
  // The pet is an object of its own, created in MakePet, so it would outlive its owner's
  // disabling. After enabling again, InitPet has to be called to bring one back.
  if (PetController* pet = petController.Get()) gameObject().engine().Destroy(pet->gameObject());
  petController.Reset();
  if (engine::NavMeshAgent* agent = ExistingAgent()) agent->SetEnabled(false);
}

void Character::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  engine::GameObject* other = hit.gameObject();
  engine::Rigidbody* body = hit.rigidbody();
  if (!other || !body || other->layer() != BUMP_LAYER) return;
  // The push follows the character's forward direction, not the direction of the contact.
  body->AddForce(transform().forward() * BUMP_SPEED, engine::ForceMode::VelocityChange);
}

// --- Derived properties ---------------------------------------------------------------------

float Character::Speed() {
  const float bonus = collector->GetResource(CollectibleType::Speed);
  if (engine::GameObject* trail = overSpeedFX.Get()) {
    // This getter also switches the trail, so the effect is only as fresh as the last call of
    // Speed. A bonus of 8 shows the trail, unless the character holds some of the Invisible
    // resource.
    trail->SetActive(bonus >= OVER_SPEED_THRESHOLD && collector->GetResource(CollectibleType::Invisible) == 0);
  }
  // A slowing bonus cannot turn the speed negative: a role speed of 5 with a bonus of -7 gives 0.
  return std::max(0.0f, roleSpeed + bonus);
}

// Without role data the radius is a flat 1, and ScaleRatio has no effect.
float Character::HearingRadius() const { return dataRole ? dataRole->HearingRadius() * ScaleRatio : 1.0f; }

float Character::Size() const {
  const engine::CharacterController* capsule = characterController.Get();
  return (capsule ? capsule->radius() : DEFAULT_BODY_SIZE) * ScaleRatio;
}

CharacterWeaponManager* Character::WeaponManager() const { return weaponManager_.Get(); }

// Neither creates an agent nor stores the one it finds. Code that must not give the character an
// agent by accident uses this and not Agent.
engine::NavMeshAgent* Character::ExistingAgent() const {
  if (engine::NavMeshAgent* agent = agent_.Get()) return agent;
  return gameObject().GetComponent<engine::NavMeshAgent>();
}

// Adds an agent when there is none. The AI behaviours call this in their constructors, so building
// one is enough to give the character an agent.
engine::NavMeshAgent& Character::Agent() {
  if (engine::NavMeshAgent* agent = ExistingAgent()) {
    agent_ = agent;
    return *agent;
  }
  engine::NavMeshAgent& agent = gameObject().AddComponent<engine::NavMeshAgent>();
  agent.acceleration = AGENT_ACCELERATION;
  agent.angularSpeed = AGENT_ANGULAR_SPEED;
  const engine::CharacterController* capsule = characterController.Get();
  agent.radius = capsule ? capsule->radius() : DEFAULT_BODY_SIZE;
  agent.height = capsule ? capsule->height() : DEFAULT_BODY_SIZE;
  // The navigation agents have no avoidance: characters pass through each other's paths.
  agent_ = &agent;
  return agent;
}

bool Character::AgentOnMesh() const {
  const engine::NavMeshAgent* agent = ExistingAgent();
  return agent && agent->isActiveAndEnabled() && agent->isOnNavMesh();
}

Health& Character::GetHealth() {
  Health* health = health_.Get();
  if (!health) {
    health = gameObject().GetComponent<Health>();
    if (!health) {
      engine::Log::Warning("Character '" + name() + "' has no Health; one is added");
      health = &gameObject().AddComponent<Health>();
    }
    health_ = health;
    // A Health found anew has no listeners from here yet, so the flag is reset and the wiring
    // below runs for it.
    healthWired_ = false;
  }
  if (!healthWired_) WireHealth(*health);
  return *health;
}

void Character::WireHealth(Health& health) {
  healthWired_ = true;
  engine::Handle<Character> self(this);
  health.OnDie.Subscribe([self](engine::GameObject* source) {
    Character* victim = self.Get();
    if (!victim) return;
    // The source may be a child of the killer, so the character is looked up through its parents.
    Character* killer = source ? source->GetComponentInParent<Character>() : nullptr;
    if (killer) {
      // Going through Kill raises OnKill on the killer before the victim dies; calling Die
      // directly would skip that event.
      killer->Kill(*victim);
    } else {
      victim->Die(nullptr);
    }
  });
  engine::Handle<Health> healthHandle(&health);
  OnRenew.Subscribe([healthHandle] {
    if (Health* h = healthHandle.Get()) h->Heal(h->MaxHealth);
  });
}

// --- Setters --------------------------------------------------------------------------------

void Character::SetCanMove(bool canMove) {
  canMove_ = canMove;
  if (!canMove) {
    if (engine::Animator* animator = aliveAnimator.Get()) animator->SetBool("Run", false);
  }
  engine::NavMeshAgent* agent = ExistingAgent();
  if (agent) {
    // The agent is switched along with the permission, so the settings inside the next block
    // matter mainly when movement comes back.
    agent->SetEnabled(canMove);
    if (agent->enabled()) {
      if (agent->isOnNavMesh()) agent->isStopped = !canMove;
      agent->updatePosition = canMove;
      // The character may have been moved while its agent was off; the warp brings the agent to
      // where the character stands now.
      if (canMove) agent->Warp(transform().position());
    }
  }
  if (!agent || !agent->enabled()) StopPlayerFootStep();
}

void Character::SetCanKill(bool canKill) {
  if (engine::GameObject* fov = fovMeshFilter.Get()) {
    engine::TweenManager& tweens = gameObject().engine().tweens();
    engine::Transform& t = fov->transform();
    tweens.KillTarget(t.GetInstanceId(), true);  // settle a running punch back to rest first
    tweens.PunchScale(t, FOV_PUNCH, FOV_PUNCH_SECONDS, FOV_PUNCH_VIBRATO, 1);
    fov->SetActive(canKill);
  }
  // CanNotAttack reads this flag. For a computer character it is not enough by itself, since the
  // match must allow AI attacks too.
  canKill_ = canKill;
}

void Character::SetIsPlayer(bool player) {
  // The flag is set first because SetPerspective can reach SetSkin, which passes it on to the skin
  // changer.
  isPlayer = player;
  SetPerspective(player ? Perspective::FirstPerson : Perspective::ThirdPerson);
  const std::string& controller = player ? firstPersonAnimatorController : thirdPersonAnimatorController;
  if (engine::Animator* animator = aliveAnimator.Get(); animator && !controller.empty()) {
    animator->SetController(controller);
  }
}

void Character::SetPerspective(Perspective perspective) {
  if (PerspectiveCamera* rig = perspectiveCamera.Get()) rig->SetPerspective(perspective);
  if (perspective == Perspective::ThirdPerson && EnumUti::IsHuman(role)) SetSkin();
}

void Character::SetSkin() {
  if (SkinChanger* skin = skinChanger.Get()) skin->Init(isPlayer);
}

// --- Role -----------------------------------------------------------------------------------

void Character::SetRole(Role newRole) {
  // The old role is kept so that OnRoleChanged fires only on a real change. Setting the same role
  // again still recalculates speed and health limit.
  const Role previous = role;
  role = newRole;
  dataRole = MatchContext::RoleDataOf(newRole);
  if (!isPlayer) {
    if (SkinChanger* skin = skinChanger.Get()) skin->SetRendererLayer();
  }
  SetCanKill(isPlayer || MatchContext::CanAIAttack());
  // Reads role and dataRole, so both must already hold the new role.
  CalculateRoleSpeed();
  Health& health = GetHealth();
  // Only the upper limit changes here; the current health is not filled up.
  if (dataRole) health.MaxHealth = dataRole->MaxHP() + (isPlayer ? PlayerStat(Stats::Type::HP) : 0.0f);
  if (newRole != Role::Kira) ZombieTransformState = ZombieState::Human;
  if (newRole != previous) OnRoleChanged.Invoke(*this, newRole);
}

void Character::CalculateRoleSpeed() {
  const float s = dataRole ? dataRole->Speed() : 0.0f;
  if (isPlayer) {
    roleSpeed = PlayerStat(Stats::Type::Speed) + s + MatchContext::PlayerBonusSpeed();
    if (!EnumUti::IsHuman(role)) roleSpeed += MONSTER_PLAYER_EXTRA_SPEED;
  } else if (!MatchContext::IsAllyOfPlayer(*this)) {
    // A role speed of 5 with a percentage of 20 gives 5 + 1 = 6. Only computer characters that are
    // not the player's allies get this share.
    roleSpeed = s + s * MatchContext::AISpeedPercent() / 100.0f;
  } else {
    roleSpeed = s;
  }
}

// --- Attack clock ---------------------------------------------------------------------------

bool Character::CanNotAttack() {
  if (isAttacking) {
    // The lock opens only when somebody asks: isAttacking stays true after nextTimeAttack until
    // this call clears it. Attack does not set nextTimeAttack, so that has to happen apart from
    // it.
    if (engine::Time::time() < nextTimeAttack) return true;
    isAttacking = false;
  }
  if (isPlayer || MatchContext::CanAIAttack()) return !canKill_;
  return true;
}

void Character::Attack() {
  isAttacking = true;
  engine::Animator* animator = aliveAnimator.Get();
  if (animator) animator->SetTrigger("Attack");
  if (!isPlayer) return;
  // The stat is added to the normal rate, so 0.25 plays the attack at 1.25.
  if (animator) animator->SetFloat(AtkSpeedAnimatorHashed, 1 + PlayerStat(Stats::Type::AtkSpeed));
}

// --- Life and death -------------------------------------------------------------------------

bool Character::Kill(Character& victim) {
  // A victim that cannot die, or the character itself, is turned away before the vibration and
  // OnKill, so listeners hear only of kills that were let through.
  if (!victim.CanDie || &victim == this) return false;
  const PlayerDataManager* data = PlayerDataManager::Instance();
  if (isPlayer && data && data->GetVibrateSetting()) {
    gameObject().engine().tweens().DelayedCall(GetInstanceId(), KILL_VIBRATION_DELAY, [] {
      if (platform::Services::HasCurrent()) platform::Services::Current().vibration().Vibrate(KILL_VIBRATION_MS);
    });
  }
  // Listeners run before Die, so they still see the victim alive and with its weapon.
  OnKill.Invoke(*this, victim);
  return victim.Die(this);
}

bool Character::Die(Character* killer) {
  if (!CanDie) return false;
  // Cleared before anything else, so a second hit during the steps below, or from a listener,
  // returns false and the death is not run twice.
  CanDie = false;
  SetCanKill(false);
  SetCanMove(false);
  IsAlive = false;
  isAttacking = false;
  if (engine::CharacterController* capsule = characterController.Get()) capsule->SetEnabled(false);
  // A frozen victim has an animator speed of 0, which would hold its death animation still.
  Unfreeze();
  if (!isPlayer) {
    if (SkinChanger* skin = skinChanger.Get()) skin->SetRendererLayer();
  }
  if (CharacterWeaponManager* weapons = WeaponManager()) weapons->SetDefaultLayer(isPlayer);
  if (engine::AudioSource* steps = footStep.Get()) steps->Stop();
  PlayDeathSound();

  // Taken before the event, because a listener may destroy this object and members must not be
  // touched after that.
  engine::Handle<Character> self(this);
  OnDie.Invoke(*this, killer);
  if (!self) return true;  // a listener took the body away

  // Comes after OnDie, so the listeners still find the weapon in hand.
  if (CharacterWeaponManager* weapons = WeaponManager()) weapons->CleanUpWeapon();
  // Among others this ends a ReviveRoutine that is still waiting for its next frame, which would
  // otherwise show the model and set the role of a dead character.
  StopAllCoroutines();
  if (isPlayer) StopPlayerFootStep();
  if (AgentOnMesh()) ExistingAgent()->isStopped = true;
  return true;
}

void Character::PlayDeathSound() {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  source->PlayOneShot(engine::AudioClips::Get(dieSound.empty() ? MONSTER_DEATH_CLIP : dieSound));
}

void Character::StopPlayerFootStep() {
  // The player's footstep loop is the sound manager's; computer characters loop on their own.
  if (isPlayer && SoundManager::Instantiated()) SoundManager::Instance()->StopFootStep();
}

void Character::DoRoleAction() {
  // While dead or frozen, the character gets no state machine update, no regeneration and no
  // OnDoRole event.
  if (!IsAlive || IsFreeze) return;
  if (characterFSM) characterFSM->Update();
  if (isPlayer) {
    Health& health = GetHealth();
    // Scaled by the frame time: a maximum of 200 gives 20 per second, or 0.4 in a frame of 0.02
    // seconds.
    health.Heal(health.MaxHealth * PLAYER_REGENERATION_PER_SECOND * engine::Time::deltaTime());
  }
  OnDoRole.Invoke();
}

void Character::Freeze() {
  IsFreeze = true;
  if (AgentOnMesh()) ExistingAgent()->isStopped = true;
  if (engine::Animator* animator = aliveAnimator.Get()) animator->speed = 0;
  if (SkinChanger* skin = skinChanger.Get()) skin->GetFreezeFX();
}

// Die calls this for characters that were never frozen as well, so the steps here must suit that
// case too.
void Character::Unfreeze() {
  IsFreeze = false;
  if (AgentOnMesh()) ExistingAgent()->isStopped = false;
  if (engine::Animator* animator = aliveAnimator.Get()) animator->speed = 1;
  if (SkinChanger* skin = skinChanger.Get()) skin->GetUnfreezeFX();
}

void Character::Renew(bool isResetCollector) {
  if (isResetCollector) collector->Reset();
  if (engine::GameObject* scaled = scaleObject.Get()) {
    // A scale tween still running would go on changing the size after ScaleRatio is back at 1.
    gameObject().engine().tweens().KillTarget(scaled->transform().GetInstanceId());
  }
  ScaleRatio = 1;
  if (engine::CharacterController* capsule = characterController.Get()) capsule->SetEnabled(true);
  if (engine::GameObject* model = aliveCharacter.Get()) model->SetActive(true);
  SetPerspective(Perspective::ThirdPerson);
  CanDie = true;
  SetCanMove(true);
  SetCanKill(isPlayer || MatchContext::CanAIAttack());
  IsAlive = true;
  isAttacking = false;
  if (RagdollController* ragdoll = ragdollController.Get()) ragdoll->SetRagdollActive(false);
  // SetPerspective above refreshes the skin only for human roles; this call covers the others too.
  SetSkin();
  // Raised last, when the flags are restored. The listener that refills the health exists only
  // once GetHealth has run for this character.
  OnRenew.Invoke();
}

// Unlike Renew, this keeps the collected resources and the scale, and leaves the model, role and
// view to a routine that continues on the next frame.
void Character::Revive() {
  StopAllCoroutines();
  if (engine::CharacterController* capsule = characterController.Get()) capsule->SetEnabled(true);
  CanDie = true;
  SetCanMove(true);
  isAttacking = false;
  IsAlive = true;
  if (RagdollController* ragdoll = ragdollController.Get()) ragdoll->SetRagdollActive(false);
  StartCoroutine(ReviveRoutine());
  OnRenew.Invoke();
}

engine::Routine Character::ReviveRoutine() {
  co_await engine::NextFrame{};
  if (engine::GameObject* model = aliveCharacter.Get()) model->SetActive(true);
  if (engine::Animator* animator = aliveAnimator.Get()) {
    animator->SetFloat(AtkSpeedAnimatorHashed, 1 + PlayerStat(Stats::Type::AtkSpeed));
  }
  // SetRole also restores canKill_, which Die had cleared, so a revived character cannot attack
  // before this point.
  SetRole(MatchContext::PlayerRole(role));
  SetPerspective(Perspective::FirstPerson);
  if (engine::Animator* animator = aliveAnimator.Get()) animator->SetTrigger("Revive");
  co_await engine::NextFrame{};
  if (engine::Animator* animator = aliveAnimator.Get()) animator->SetBool("Run", false);
}

void Character::BeginReTransform() {
  SetCanMove(false);
  SetCanKill(false);
  // Kill and Die both refuse while this is false. EndReTransform has to follow, or the character
  // stays unable to move, attack or die.
  CanDie = false;
}

// Everything the re-transformation took away comes back: a character that went through a hole
// kills again.
void Character::EndReTransform() {
  CanDie = true;
  SetCanMove(true);
  SetCanKill(isPlayer || MatchContext::CanAIAttack());
}

void Character::SetPosition(const engine::Vector3& position) {
  // Both the agent and the transform are moved, so that the two positions agree. A disabled agent
  // is passed over; SetCanMove warps it when it is switched on again.
  if (engine::NavMeshAgent* agent = ExistingAgent(); agent && agent->isActiveAndEnabled()) agent->Warp(position);
  transform().SetPosition(position);
}

void Character::Victory() {
  if (engine::Animator* animator = aliveAnimator.Get()) {
    // The variant is set before the trigger, so the animator has it when the transition starts.
    animator->SetInteger(VictoryValue, engine::Random::Range(0, TotalVictoryValue));
    animator->SetTrigger("Victory");
  }
  if (CharacterWeaponManager* weapons = WeaponManager()) weapons->CleanUpWeapon();
  SetPerspective(Perspective::ThirdPerson);
}

void Character::OnLevelEnd(LevelResult /*result*/) {
  // Computer characters and a dead player ignore the end of the level.
  if (!isPlayer || !IsAlive) return;
  if (engine::Animator* animator = aliveAnimator.Get()) animator->SetBool("Run", false);
  if (AgentOnMesh()) ExistingAgent()->isStopped = true;
  SetCanKill(false);
}

// --- Pet ------------------------------------------------------------------------------------

void Character::InitPet(int id) {
  PetController* pet = petController.Get();
  // A pet with the same id is kept and only initialised again. An id of -1 means no pet: the
  // present one is destroyed and none is made.
  if (pet && pet->id != id) {
    gameObject().engine().Destroy(pet->gameObject());
    petController.Reset();
    pet = nullptr;
  }
  if (!pet && id != -1) pet = MakePet(id);
  if (!pet) return;
  pet->Init(*this);
  // The pet follows its owner's visibility at this moment, so one made for an inactive character
  // starts hidden.
  pet->gameObject().SetActive(gameObject().activeInHierarchy());
}

PetController* Character::MakePet(int id) {
  const PrefabStorage* storage = PrefabStorage::Instance();
  // With 3 pets in storage the valid ids are 0 to 2; others give null, and InitPet then does
  // nothing more.
  if (!storage || id < 0 || id >= static_cast<int>(storage->Pets.size())) return nullptr;
  const engine::Template* prefab = storage->Pets[static_cast<size_t>(id)];
  if (!prefab) return nullptr;
  engine::GameObject& object = gameObject().engine().Instantiate(*prefab, transform().position(), transform().rotation());
  PetController* pet = object.GetComponent<PetController>();
  // A prefab without a controller gets one here, so InitPet can rely on it.
  if (!pet) pet = &object.AddComponent<PetController>();
  pet->id = id;
  petController = pet;
  return pet;
}

}  // namespace hh
