#pragma once
// The top-level object of the main scene, where the engine's calls enter the game: it builds
// the game-state machine and the player's records, loads level scenes in their order and drives
// the game states while a level is loaded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/camera_config.h"
#include "core/types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/characters_container.h"
#include "game/data_level.h"
#include "game/game_fsm.h"
#include "game/level_difficulty.h"
#include "game/level_manager.h"
#include "game/loop_level_data.h"
#include "progression/profile.h"
#include "progression/stats.h"

namespace engine {
class Template;
class GameObject;
}  // namespace engine

namespace hh {

class CollectibleContainer;
class UiController;

class GameManager : public engine::Component {
 public:
  static GameManager* Instance() { return instance_.Get(); }

  // Set in the main scene.
  int coinInitial = 50;
  int coinIncrease = 50;
  float playerChanceToBeZombie = 0.4f;
  LevelDifficulty humanLevelDifficulty;
  LevelDifficulty zombieLevelDifficulty;
  LoopLevelData LoopData;
  // Human, Kira, Rixa, Fyra, Vora, GiantCamera, GiantToilet; element 0 is the player's.
  std::vector<const engine::Template*> characterPrefabs;
  // One template per kind of collectible the levels lay out or drop.
  std::vector<const engine::Template*> collectiblePrefabs;
  // The look sensitivity and pitch limits ("CameraConfig" in content).
  CameraConfig cameraConfig;
  const engine::Template* fxWinPrefab = nullptr;
  engine::Handle<engine::GameObject> objFxWin;

  // Set by the code.
  std::unique_ptr<CharactersContainer> characterPool;
  std::unique_ptr<CollectibleContainer> collectiblePool;
  std::unique_ptr<GameFSM> GameStateController;
  DataLevel dataLevel;
  std::unique_ptr<Profile> profile;
  static inline Stats stats;
  bool IsLevelLoading = false;
  // Why the last level could not be loaded (its file named); empty while a level loads or
  // stands. A failed load is final: the loading screen stays and nothing retries.
  std::string levelLoadError;
  // Characters every match is filled to (--characters); 0 plays each level's own count.
  int charactersPerMatch = 0;
  int currentSceneHandler = 0;
  double cappedTime = 0;  // unscaled seconds at the last end-of-level interstitial
  engine::Event<LevelResult> OnLevelEnd;

  GameManager();
  ~GameManager() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  void LoadLevel();
  // Plays level scene `level` first (--level): a level asked for by name is not replaced by
  // another when it cannot be loaded.
  void PlayLevelFirst(int level);
  void OnLevelFinishedLoading(LevelManager& levelManager);
  void StartCurrentLevel();
  void EndCurrentLevel();
  void IncreaseLevel();
  void Revive();
  void Pause();
  void Resume();
  void QuitLevel();
  void OnKeyCollected();
  void SpawnEffWin(const engine::Transform& player);

  bool ShowInterAds(std::string_view placement);
  bool ShowInterAdsEndGame(std::string_view placement);
  bool IsCapInter() const;
  void LoadBannerAds();
  void ToggleMusic(bool on);
  void ToggleSound(bool on);

  LevelManager* CurrentLevelManager() const;
  int CurrentLevel() const { return dataLevel.level; }
  Profile& GetProfile() { return *profile; }
  UiController* uiController() const;

 private:
  void OnDependenciesDownloaded(bool ok, const std::string& key, const std::string& error);
  void OnLevelLoadFailed(const std::string& reason);
  void BuildGameStateMachine();
  bool IsNoAds() const;

  static inline engine::Handle<GameManager> instance_;
  engine::Handle<LevelManager> currentLevelManager_;
  // The level to load next came from the saved record, and the one loading now did.
  bool nextLevelFromSave_ = false;
  bool loadingSavedLevel_ = false;
};

}  // namespace hh
