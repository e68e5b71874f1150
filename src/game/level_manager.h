#pragma once
// The match controller of a level scene. Every level scene carries exactly one; when it has
// started it reports to the game manager, which then opens the lobby. When the player starts
// the match it decides the player's role, the match time and the difficulty, spawns every
// character with its role, counts the two sides and, from then on, decides win or loss.
//
// A level whose content cannot be played (too few spawn positions, a role outside the
// enumeration, a missing character template) fails its set-up with one clear log line; the
// game goes back to the lobby instead of starting a broken match.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"
#include "engine/assets/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "game/level_difficulty.h"


namespace hh {

class Character;
class Collectible;
class CollectibleSpawnerManager;
class CombatDirector;
class RulesManager;
class WorldAPI;

struct CharacterProperty {
  Role role = Role::Human;
  int amount = 0;
};

struct CharacterPosition {
  engine::Vector3 position{0};
};

class LevelManager : public engine::Component {
 public:
  static constexpr float SPAWN_SPACING = 25;        // what spawning uses; minDistance is unused
  static constexpr float PLACEMENT_RADIUS = 30;     // nav-mesh search around a placement
  static constexpr int SPAWN_DRAWS = 5;             // whole draws tried before a map is refused
  static constexpr float MONSTER_TIME_FACTOR = 1.5f;
  static constexpr float KEY_DROP_CHANCE = 30;      // percent, once per level
  // The most characters a match holds, whether the level asks for them or --characters does:
  // every one is stepped each frame, and the placer and the sides' counts are sized for it.
  static constexpr int MAX_CHARACTERS = 200;
  static constexpr float MAX_LEVEL_TIME = 3600;  // seconds: a match is minutes long
  static constexpr float MAX_MAP_SIZE = 10000;   // metres: a level is a building, not a country

  static LevelManager* Instance() { return instance_.Get(); }

  // --- Set in the level scene ---
  engine::Vector3 mapCenter{0};
  float mapSize = 48.62f;
  float minDistance = 10;
  std::vector<engine::Handle<engine::GameObject>> mapCameras;
  engine::Handle<engine::GameObject> radarCamera;
  float levelTime = 60;
  bool adsInMiddle = false;
  std::optional<LevelDifficulty> overrideLevelDifficulty;
  bool canAIAttack = true;
  std::vector<CharacterProperty> characterProperty;
  bool isRandomPlayerRole = false;
  bool isForcePlayerRole = false;
  Role playerRole = Role::Human;
  int playerWeaponIndex = -1;
  std::vector<CharacterPosition> characterPositions;
  engine::Handle<WorldAPI> worldAPI;
  engine::Handle<RulesManager> rulesManager;      // "RulesManager" in content
  engine::Handle<CombatDirector> combatDirector;  // "CombatDirector" in content
  engine::Handle<CollectibleSpawnerManager> collectibleSpawnerManager;  // optional
  std::vector<engine::Handle<Character>> Cascaders;

  // --- Set by the code ---
  engine::Handle<Character> player;
  std::vector<engine::Handle<Character>> characters;  // the player first
  // The level's collectibles: its spawners' from the set-up on, and every dropped key.
  std::vector<engine::Handle<Collectible>> collectibles;
  int totalCharacter = 0;
  int HumanCount = 0;
  int ZombieCount = 0;
  LevelResult result = LevelResult::NotDecided;
  float gameTime = 0;
  float timeShowAd = 0;
  engine::Handle<Character> lastKiller;
  engine::Handle<Character> lastVictim;
  LevelDifficulty levelDifficulty;  // the table in force
  engine::Vector3 PlayerDiePose{0};
  bool isRevived = false;
  bool isKeyRequestAccepted = false;
  std::string setUpError;  // why the last StartLevel failed; empty when it succeeded

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- The match ---
  // False (with the reason logged and kept in setUpError) when the level cannot be played.
  virtual bool StartLevel();
  virtual void SetUpLevelEnvironment();
  virtual bool SpawnCharacters(Role role);
  virtual void EndGame(LevelResult levelResult);
  Role ConfigPlayerRole();
  void ConfigLevelDifficulty(Role role);
  // Places a character at `position` on the navigation mesh, facing the level's way.
  void SetUpCharacter(Character& character, const engine::Vector3& position);
  // The nearest navigation-mesh point within PLACEMENT_RADIUS of `position`; `position` itself
  // when there is none (written to the crash-report log with `who`).
  static engine::Vector3 NavMeshPointNear(const engine::Vector3& position, const std::string& who);
  void CountCharacters();
  // The characters the entries of characterProperty add up to (wide enough for any count of
  // entries).
  int64_t TotalCharacters() const;
  // Raises the amounts to `count` characters in all, split between the entries in the level's
  // own proportion (largest remainders first); a level that has as many or more keeps its own.
  void FillCharacters(int count);
  void OnCharacterDie(Character& victim, Character* killer);
  void CheckGameResult();
  void Revive();
  void ReviveEnemy();
  bool RequestKeySpawn();
  std::vector<Character*> GetAllEnemies() const;
  void StartTimeCounter();

  // --- In-level interstitial timing ---
  void CheckTimeShowAdInter();
  void ShowAdsInGame();
  void ResetTimeShowAd();

  // --- Accessors ---
  LevelResult Result() const { return result; }
  bool IsPlayerRoleChoosable() const { return characterProperty.size() >= 2 && !isForcePlayerRole; }
  bool IsSpecialLevel() const;
  bool CanRevive() const { return !isRevived; }
  float GameTime() const { return gameTime; }
  void SetGameTime(float seconds) { gameTime = seconds < 0 ? 0 : seconds; }
  Character* Player() const;
  engine::GameObject* BigRadarCamera() const { return radarCamera.Get(); }
  bool IsAlly(const Character& a, const Character& b) const;

 protected:
  // The n spawn positions of a match, or nothing (with setUpError set) when the map has too few.
  virtual std::optional<std::vector<engine::Vector3>> SpawnPositions(int count);
  // The number of killers in a match for a player of `role`.
  virtual int KillerCount(Role role) const;
  // The monsters a human player faces: the amounts of the Kira entries.
  int KiraAmount() const;
  bool FailSetUp(const std::string& reason);

 private:
  bool ValidateCharacters();
  Character* TakeCharacter(Role role, bool isPlayer);
  void GiveRole(Character& character, Role role, int& killersGiven);
  void TearDown();
  void SetUpCollectibles();
  void DespawnCollectibles();
  engine::Routine SlowMotionFinish();
  void AnimateTimeScale(float to, float seconds, engine::Ease ease);
  void SetTimeScale(float scale);

  static inline engine::Handle<LevelManager> instance_;
  engine::EventToken dieToken_;
  bool subscribed_ = false;
  engine::RoutineId slowMotion_;
};

// Reads the level manager's fields from its content (shared with the two-floor variant).
void ReadLevelManagerFields(LevelManager& manager, engine::GameObject& object, const engine::Json& fields,
                            engine::LoadContext& context);

}  // namespace hh
