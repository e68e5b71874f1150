/*
 * Runs the game from the main scene: it loads levels, drives the state machine while one stands
 * and keeps the player's level record. LoadLevel picks a scene, downloads what it needs and adds
 * it to the main scene; the level's own manager then calls OnLevelFinishedLoading, which stores
 * the record and opens the lobby. StartCurrentLevel and EndCurrentLevel change the state from
 * there, and a win moves the record on. currentLevelManager_ links these steps: LoadLevel empties
 * it, and the update calls do nothing until it is set again.
 */
#include "game/game_manager.h"

#include <utility>

#include "collectibles/collectible_container.h"
#include "controls/input_manager.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/match_sounds.h"
#include "progression/player_data_manager.h"
#include "quests/side_quest_manager.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "ui/ui_controller.h"

namespace hh {

namespace {
constexpr double kInterstitialCapSeconds = 20.0;
constexpr int BANNER_ID = 1;

// An absent field leaves the table as it was, and so does a faulty one, because FromJson writes
// only on success; the faulty one is also recorded as an error.
void ReadDifficulty(engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context,
                    const char* field, LevelDifficulty& out) {
  const auto it = fields.find(field);
  if (it == fields.end()) return;
  std::string error;
  if (!LevelDifficulty::FromJson(*it, out, error)) context.Error(object, field, error);
}

// A missing character template is reported but does not stop the main scene: the lobby still
// opens, and a match that needs the template refuses to start with its own message. A missing
// collectible template leaves its kind out of the pool, which says so when the kind is asked for.
void ReadPrefabs(engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context,
                 const char* field, std::vector<const engine::Template*>& out) {
  for (const std::string& name : context.Strings(object, fields, field)) {
    const engine::Template* found = context.engine().templates().Find(name);
    if (!found) engine::Log::Problem(context.file() + ": " + field + ": no template named '" + name + "'");
    // A null is stored too, so the templates after a missing one keep their index; element 0 has
    // to stay the player's.
    out.push_back(found);
  }
}

engine::ComponentReaderRegistration reader("GameManager", [](engine::GameObject& object, const engine::Json& fields,
                                                             engine::LoadContext& context) {
  auto& game = object.AddComponent<GameManager>();
  game.coinInitial = context.Int(object, fields, "coinInitial", game.coinInitial, engine::AtLeast(0));
  game.coinIncrease = context.Int(object, fields, "coinIncrease", game.coinIncrease, engine::AtLeast(0));
  game.playerChanceToBeZombie =
      context.Float(object, fields, "playerChanceToBeZombie", game.playerChanceToBeZombie, engine::Between(0, 1));
  if (auto loop = fields.find("LoopData"); loop != fields.end()) {
    if (!LoopLevelData::FromJson(*loop, game.LoopData)) {
      context.Error(object, "LoopData", "expected {\"FixLevels\": [...], \"GroupLevels\": [{\"Levels\": [...]}]}");
    }
  }
  ReadDifficulty(object, fields, context, "humanLevelDifficulty", game.humanLevelDifficulty);
  ReadDifficulty(object, fields, context, "zombieLevelDifficulty", game.zombieLevelDifficulty);
  ReadPrefabs(object, fields, context, "characterPrefabs", game.characterPrefabs);
  ReadPrefabs(object, fields, context, "collectiblePrefabs", game.collectiblePrefabs);
  game.cameraConfig = ReadCameraConfig(context, object, fields, "CameraConfig");
  const std::string fxWin = context.String(object, fields, "fxWinPrefab", "");
  // No name means no win effect and is accepted; a name that matches no template is an error.
  if (!fxWin.empty()) {
    game.fxWinPrefab = context.engine().templates().Find(fxWin);
    if (!game.fxWinPrefab) context.Error(object, "fxWinPrefab", "no template named '" + fxWin + "'");
  }
});
}  // namespace

// The header only forward-declares CollectibleContainer, and a unique_ptr needs the full type to
// delete it, so both are defined here, where it is included.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
  engine::Time::SetTargetFrameRate(60);
  instance_ = this;
  // The pools, state machine and profile are built before the records are looked up: the early
  // return below still lets Start load a level, then with the default record.
  characterPool = std::make_unique<CharactersContainer>(gameObject().engine(), characterPrefabs);
  collectiblePool = std::make_unique<CollectibleContainer>(gameObject().engine(), collectiblePrefabs);
  BuildGameStateMachine();
  profile = std::make_unique<Profile>();
  engine::Log::SetEnabled(false);  // as in a release build; problems with outside input still show
  PlayerDataManager* data = PlayerDataManager::Instance();
  if (!data) {
    engine::Log::Problem(engine::Content::LevelFile("Main").string() +
                         ": the main scene has no PlayerDataManager; the player's records cannot be read");
    return;
  }
  stats = data->GetStats();
  dataLevel = data->GetDataLevel();
  // A positive number means the record names a scene. LoadLevel uses this to allow one replacement
  // if that scene cannot be loaded.
  nextLevelFromSave_ = dataLevel.level > 0;
  if (dataLevel.levelCountToBonus < 0) data->SetDataLevel(dataLevel);
}

void GameManager::BuildGameStateMachine() { GameStateController = std::make_unique<GameFSM>(*this); }

void GameManager::Start() {
  LoadLevel();
  if (UiController* ui = uiController()) ui->Init();
  // The cap also counts from the start of the game, so ShowInterAdsEndGame shows nothing in the
  // first 20 seconds.
  cappedTime = engine::Time::unscaledTime();
}

void GameManager::OnDestroy() {
  // Another manager may have registered itself since; its registration is then left alone.
  if (instance_.Get() == this) instance_.Reset();
}

void GameManager::Update() {
  if (currentLevelManager_) GameStateController->Update();
}

void GameManager::LateUpdate() {
  if (currentLevelManager_) GameStateController->LateUpdate();
}

void GameManager::FixedUpdate() {
  if (currentLevelManager_) GameStateController->FixedUpdate();
}

UiController* GameManager::uiController() const { return UiController::Instance(); }

LevelManager* GameManager::CurrentLevelManager() const {
  LevelManager* manager = currentLevelManager_.Get();
  // The message goes to the debug logger, which discards it; callers cope with no manager.
  return manager;
}

// Leaves the current level and starts loading the next; the rest happens in the callbacks. After a
// win at display level 4, for example, the record holds level 0 and displayLevel 5, so the loop
// data is asked for the scene of level 5, and its answer is appended to "Level" to form the key.
void GameManager::LoadLevel() {
  IsLevelLoading = true;
  StopMatchSound(GameSound::BGM);
  engine::Engine& engine = gameObject().engine();
  // The main scene counts as one, so there is a level to unload only from two upwards.
  if (engine.scenes().sceneCount() > 1) {
    engine::Log::Info("Unload old scene!!!");
    engine.scenes().UnloadScene(currentSceneHandler);
    currentSceneHandler = 0;
  }
  // Stops the three update calls from driving the states against a level that is going away.
  currentLevelManager_.Reset();
  levelLoadError.clear();
  // The exchange clears the flag as it reads it. When OnLevelLoadFailed calls LoadLevel again,
  // this gives false, so a second failure is final instead of looping.
  loadingSavedLevel_ = std::exchange(nextLevelFromSave_, false) && dataLevel.level > 0;
  if (dataLevel.level <= 0) dataLevel.level = LoopData.GetLevelIndex(dataLevel.displayLevel);
  const std::string key = "Level" + std::to_string(dataLevel.level);
  // The download may finish after this object is gone; the handle then yields null where a
  // captured this would dangle.
  engine::Handle<GameManager> self(this);
  engine::Assets::DownloadDependencies(engine, key, [self, key](bool ok, const std::string& error) {
    if (GameManager* game = self.Get()) game->OnDependenciesDownloaded(ok, key, error);
  });
  // The record is written once the level has loaded (OnLevelFinishedLoading), so a level that
  // cannot be loaded never becomes the one every later start tries first.
  if (UiController* ui = uiController()) ui->OpenLoading(true);
  if (EventBroker* broker = EventBroker::Instance()) broker->RemoveAllListeners();
}

// Has to run after Awake, which overwrites both members from the saved record, and before the
// LoadLevel call that reads them. With the flag cleared, a failed load is reported and not
// replaced.
void GameManager::PlayLevelFirst(int level) {
  dataLevel.level = level;
  nextLevelFromSave_ = false;
}

void GameManager::OnDependenciesDownloaded(bool ok, const std::string& key, const std::string& error) {
  if (!ok) return OnLevelLoadFailed(error);
  engine::Handle<GameManager> self(this);
  engine::Assets::LoadSceneAdditive(gameObject().engine(), key, [self](engine::Scene* scene, const std::string& error) {
    GameManager* game = self.Get();
    if (!game) return;
    if (scene) {
      // Success only keeps the handle for the next unload. The level counts as loaded once its
      // LevelManager calls OnLevelFinishedLoading from Start.
      game->currentSceneHandler = scene->handle();
    } else {
      game->OnLevelLoadFailed(error);
    }
  });
}

void GameManager::OnLevelLoadFailed(const std::string& reason) {
  if (loadingSavedLevel_) {
    // The saved record names a level this content cannot load (an older version's, a removed
    // one): the level order chooses the scene for the player's level number instead, once.
    engine::Log::Problem("The saved level could not be loaded (" + reason + "); the level order chooses another");
    // Level 0 makes LoadLevel ask the loop data for a scene; displayLevel stays, so the player
    // keeps the level number.
    dataLevel.level = 0;
    LoadLevel();
    return;
  }
  IsLevelLoading = false;
  levelLoadError = reason;
  engine::Log::Problem("The level could not be loaded: " + reason);
}

void GameManager::OnLevelFinishedLoading(LevelManager& levelManager) {
  // Set before the change to LOBBY, so code run on entering the lobby can already find the level
  // through CurrentLevelManager.
  currentLevelManager_ = &levelManager;
  if (PlayerDataManager* data = PlayerDataManager::Instance()) data->SetDataLevel(dataLevel);
  GameStateController->ChangeState(GameState::LOBBY);
  if (UiController* ui = uiController()) ui->OpenLoading(false);
  IsLevelLoading = false;
  engine::Log::Info("Finish loading!!!");
}

void GameManager::StartCurrentLevel() {
  LevelManager* level = CurrentLevelManager();
  // A level whose match could not be set up stays in the lobby: its content does not change
  // until another level loads, so a second try would only repeat the failure and its records.
  if (level && !level->setUpError.empty()) return;
  Analytics::LogTapToPlay();
  const bool choosable = level && level->IsPlayerRoleChoosable();
  GameStateController->ChangeState(choosable ? GameState::CHOOSE_ROLE : GameState::SHOW_ROLE);
}

// The order matters: the state changes first, then the listeners hear the result, and the record
// moves on last, so both still see the level number just played. Without a level the result is
// NotDecided and the record stays.
void GameManager::EndCurrentLevel() {
  LevelManager* level = CurrentLevelManager();
  const LevelResult result = level ? level->Result() : LevelResult::NotDecided;
  GameStateController->ChangeState(GameState::END_GAME);
  OnLevelEnd.Invoke(result);
  if (result == LevelResult::Win) {
    if (PlayerDataManager* data = PlayerDataManager::Instance()) data->ClearLastQuest();
    IncreaseLevel();
  }
}

// Level 0 leaves the choice of scene to the next LoadLevel. A record with level 7, displayLevel 7
// and the key taken becomes level 0, displayLevel 8 and no key, and is stored at once, so closing
// the game now does not lose the win.
void GameManager::IncreaseLevel() {
  dataLevel.level = 0;
  dataLevel.isKeyCollected = false;
  dataLevel.displayLevel += 1;
  if (PlayerDataManager* data = PlayerDataManager::Instance()) data->SetDataLevel(dataLevel);
}

void GameManager::Revive() { GameStateController->ChangeState(GameState::REVIVE); }

void GameManager::Pause() {
  // Stops scaled time only; the interstitial cap counts unscaled seconds and runs on.
  engine::Time::SetTimeScale(0);
  if (UiController* ui = uiController()) ui->ShowInGameCanvas(false);
  InputManager::ResetJoystick();
}

void GameManager::Resume() {
  engine::Time::SetTimeScale(1);
  const GameState state = GameStateController->CurrentGameState();
  // The in-game canvas does not belong to these two states. Time is set running above, so it
  // resumes in them as well.
  if (state == GameState::LOBBY || state == GameState::END_GAME) return;
  if (UiController* ui = uiController()) ui->ShowInGameCanvas(true);
}

void GameManager::QuitLevel() {
  // Quitting can follow Pause, and without this the next level would start with time stopped.
  engine::Time::SetTimeScale(1);
  if (UiController* ui = uiController()) ui->HideLevelInfoDisplay();
  if (SideQuestManager* quests = SideQuestManager::Instance()) quests->Hide();
  OnLevelEnd.Invoke(LevelResult::Lose);
  // The record is not changed here, so a match that was not won loads the same scene again.
  LoadLevel();
}

void GameManager::OnKeyCollected() {
  PlayerDataManager* data = PlayerDataManager::Instance();
  if (!data) return;
  // Only the key flag is changed in the stored record, so nothing else held in dataLevel is saved
  // by the way. The copy in memory is set too: SetUpCollectibles reads it, and the next
  // SetDataLevel(dataLevel) would otherwise store the flag as not collected.
  DataLevel record = data->GetDataLevel();
  record.isKeyCollected = true;
  data->SetDataLevel(record);
  dataLevel.isKeyCollected = true;
}

void GameManager::SpawnEffWin(const engine::Transform& player) {
  // The offset follows the world axes, not the player's facing: a player at (1, 0, 2) gives (1, 8,
  // 10).
  const engine::Vector3 at = player.position() + engine::Vector3(0, 8, 8);
  if (engine::GameObject* existing = objFxWin.Get()) {
    existing->SetActive(false);
    existing->transform().SetPosition(at);
    existing->SetActive(true);
    return;
  }
  if (fxWinPrefab) gameObject().engine().Instantiate(*fxWinPrefab, at, engine::IdentityRotation());
}

bool GameManager::IsNoAds() const {
  PlayerDataManager* data = PlayerDataManager::Instance();
  return data && data->IsNoAds();
}

// With cappedTime at 100, an unscaled time of 115 is still capped and 120 is not. Seconds spent
// paused count.
bool GameManager::IsCapInter() const { return engine::Time::unscaledTime() - cappedTime < kInterstitialCapSeconds; }

// Tests no cap; ShowInterAdsEndGame adds that test and then comes here.
bool GameManager::ShowInterAds(std::string_view placement) {
  if (IsNoAds()) return false;
  AdManager* ads = AdManager::Instance();
  return ads && ads->ShowInterstitial(placement, ShowType::INTERSTITIAL);
}

bool GameManager::ShowInterAdsEndGame(std::string_view placement) {
  if (IsNoAds() || IsCapInter()) return false;
  // The 20 seconds start again with the attempt, whether or not an ad is then shown.
  cappedTime = engine::Time::unscaledTime();
  InputManager::ResetJoystick();
  return ShowInterAds(placement);
}

void GameManager::LoadBannerAds() {
  if (AdManager* ads = AdManager::Instance(); ads && !IsNoAds()) ads->ShowBanner(BANNER_ID);
}

void GameManager::ToggleMusic(bool on) {
  if (PlayerDataManager* data = PlayerDataManager::Instance()) data->SetMusicSetting(on);
}

void GameManager::ToggleSound(bool on) {
  if (PlayerDataManager* data = PlayerDataManager::Instance()) data->SetSoundSetting(on);
}

}  // namespace hh
