#pragma once
// Every actor of a match: the player and each computer-controlled human or monster. A
// character does no thinking of its own: once per game tick the current game state calls
// DoRoleAction, which steps the character's behaviour machine and raises OnDoRole. Weapons
// decide when to attack and call back into Attack, CanNotAttack and the attack clock; the level
// takes characters from a pool, places them, renews them and gives them roles.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/role_data.h"
#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
struct ControllerColliderHit;
class Animator;
class AudioSource;
class AudioClip;
class CharacterController;
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace hh {

class CharacterFSM;
class CharacterWeaponManager;
class GameManager;
class Collector;
class Health;
class PerspectiveCamera;
class PetController;
class RagdollController;
class SkinChanger;

enum class ZombieState { Human = 0, Transforming = 1, GettingUp = 2, Zombie = 3 };

class Character : public engine::Component {
 public:
  static constexpr int TotalAttackStyle = 3;
  static constexpr int TotalVictoryValue = 6;

  Character();
  ~Character() override;

  // --- Parts of the character's object tree (set by its template) ---
  engine::Handle<engine::Animator> aliveAnimator;
  engine::Handle<engine::GameObject> aliveCharacter;
  engine::Handle<engine::CharacterController> characterController;
  engine::Handle<RagdollController> ragdollController;
  engine::Handle<engine::GameObject> scaleObject;
  engine::Handle<engine::GameObject> protectionBarrier;
  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<engine::AudioSource> footStep;
  engine::Handle<SkinChanger> skinChanger;
  engine::Handle<PerspectiveCamera> perspectiveCamera;
  engine::Handle<engine::GameObject> fovMeshFilter;
  std::string firstPersonAnimatorController;  // clip timing sets, by name
  std::string thirdPersonAnimatorController;
  engine::Handle<engine::GameObject> overSpeedFX;
  std::string smokeMovementFX;  // template name, empty for none
  std::vector<std::string> attackSound;  // clip names
  std::string dieSound;
  std::string stepSound;

  // --- State ---
  Role role = Role::Human;
  int fovBlockLayer = 0;  // layer mask
  engine::Handle<PetController> petController;
  std::unique_ptr<Collector> collector;
  std::optional<RoleData> dataRole;  // a copy of the role's record; empty before the first role
  float nextTimeAttack = 0;
  bool isAttacking = false;
  bool isPlayer = false;
  int templateIndex = -1;
  int LastWeaponUsed = 0;
  float roleSpeed = 0;
  ZombieState ZombieTransformState = ZombieState::Human;
  float ScaleRatio = 1;
  bool IsAlive = true;
  bool IsFreeze = false;
  bool CanDie = true;
  std::unique_ptr<CharacterFSM> characterFSM;

  // Hashes of the animator parameters the character writes by hash.
  static const int AtkSpeedAnimatorHashed;
  static const int VictoryValue;

  // --- Events ---
  static inline engine::Event<Character&, Role> OnRoleChanged;
  static inline engine::Event<Character&, Character*> OnDie;   // victim, killer (may be null)
  static inline engine::Event<Character&, Character&> OnKill;  // killer, victim
  engine::Event<> OnDoRole;
  engine::Event<> OnRenew;
  // Whatever machine runs the character says each tick whether it stands still or moves; these
  // outlive the machines (a re-armed character gets a new one), so a listener stays connected.
  engine::Event<Character&> OnStandingStill;
  engine::Event<Character&> OnMoving;

  // --- Lifecycle hooks ---
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Bumping an object on layer 13 shoves its body along the character's forward direction.
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

  // --- Derived properties ---
  float Speed();
  float RotationSpeed() const { return isPlayer ? 720.0f : 360.0f; }
  float HearingRadius() const;
  float Size() const;
  int FOVBlockLayer() const { return fovBlockLayer; }
  engine::NavMeshAgent& Agent();               // made on first request
  engine::NavMeshAgent* ExistingAgent() const;  // null when none was made
  Health& GetHealth();
  CharacterWeaponManager* WeaponManager() const;

  bool CanMove() const { return canMove_; }
  void SetCanMove(bool canMove);
  bool CanKill() const { return canKill_; }
  void SetCanKill(bool canKill);
  bool IsPlayer() const { return isPlayer; }
  void SetIsPlayer(bool player);

  // --- Operations (the virtual ones in their slot order) ---
  virtual void Revive();
  virtual void Renew(bool isResetCollector);
  virtual void DoRoleAction();
  virtual void Attack();
  virtual bool CanNotAttack();
  virtual bool Die(Character* killer);
  bool Kill(Character& victim);

  void SetRole(Role newRole);
  void CalculateRoleSpeed();
  void SetPerspective(Perspective perspective);
  void SetNextTimeAttack(float time) { nextTimeAttack = time; }
  void Freeze();
  void Unfreeze();
  void BeginReTransform();
  void EndReTransform();
  void SetPosition(const engine::Vector3& position);
  void Victory();
  void SetSkin();
  void InitPet(int id);
  void OnLevelEnd(LevelResult result);

 protected:
  bool canMove_ = false;
  bool canKill_ = true;
  engine::Handle<CharacterWeaponManager> weaponManager_;
  engine::Handle<engine::NavMeshAgent> agent_;
  engine::Handle<Health> health_;
  engine::Handle<GameManager> levelEndSource_;
  engine::EventToken levelEndToken_;
  bool healthWired_ = false;

 private:
  void WireHealth(Health& health);
  engine::Routine ReviveRoutine();
  PetController* MakePet(int id);
  void PlayDeathSound();
  void StopPlayerFootStep();
  bool AgentOnMesh() const;
};

}  // namespace hh
