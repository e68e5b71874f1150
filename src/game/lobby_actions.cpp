// The states before the match: the lobby, the role choice, the role reveal and the two
// count-downs (the first one and the revive's).

#include "characters/character.h"
#include "collectibles/collectible.h"
#include "core/enum_uti.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "game/camera_controller.h"
#include "game/game_manager.h"
#include "game/game_state_actions.h"
#include "game/match_sounds.h"
#include "progression/skin_changer.h"
#include "quests/side_quest_manager.h"
#include "ui/ui_controller.h"

namespace hh {

namespace {
UiController* Ui() { return UiController::Instance(); }

void ShowScreen(Screen screen, bool shown) {
  if (UiController* ui = Ui()) ui->Show(screen, shown);
}
}  // namespace

LevelManager* GameStateAction::Level() const { return gameManager->CurrentLevelManager(); }

// --- Lobby ----------------------------------------------------------------------------------

int LobbyAction::ChooseStation(int stationCount) {
  if (stationCount <= 0) return -1;
  // A list left from a level with other stations would point past this level's: start anew.
  if (filledFor_ != stationCount) lobbyCamIndex.clear();
  if (lobbyCamIndex.empty()) {
    filledFor_ = stationCount;
    for (int i = 0; i < stationCount; ++i) lobbyCamIndex.push_back(i);
    if (gameManager->dataLevel.displayLevel == DISPLAY_LEVEL_WITHOUT_LAST_STATIONS) {
      for (int i = 0; i < 2 && lobbyCamIndex.size() > 1; ++i) lobbyCamIndex.pop_back();
    }
  }
  const int drawn = engine::Random::Range(0, static_cast<int>(lobbyCamIndex.size()));
  const int station = lobbyCamIndex[static_cast<size_t>(drawn)];
  lobbyCamIndex.erase(lobbyCamIndex.begin() + drawn);
  return station;
}

void LobbyAction::OnEnter() {
  PlayMatchSound(GameSound::Lobby);
  // The result screens close themselves before the next level loads; a level loaded past them
  // (a replay, a quit from the pause screen) must not find them still up.
  ShowScreen(Screen::Win, false);
  ShowScreen(Screen::Lose, false);
  LevelManager* level = Level();
  const int station = level ? ChooseStation(static_cast<int>(level->mapCameras.size())) : -1;
  const engine::GameObject* stationObject = station >= 0 ? level->mapCameras[static_cast<size_t>(station)].Get() : nullptr;
  CameraController* camera = CameraController::Instance();
  if (camera && stationObject) {
    // The glide can end after the player has left the lobby (a quick tap): then it opens nothing.
    engine::Handle<GameManager> game(gameManager);
    camera->SetupCameraInLobby(stationObject->transform(), [game] {
      if (game && game->GameStateController->CurrentGameState() == GameState::LOBBY) ShowScreen(Screen::MainLobby, true);
    });
  } else {
    ShowScreen(Screen::MainLobby, true);
  }
  ShowScreen(Screen::UpgradePanel, true);
  ShowScreen(Screen::CoinDisplay, true);
  if (gameManager->GetProfile().GetKey() >= CHEST_KEY_COUNT) ShowScreen(Screen::ChestKeyPopup, true);
}

void LobbyAction::OnExit() {
  StopMatchSound(GameSound::Lobby);
  ShowScreen(Screen::UpgradePanel, false);
  // Play closes the lobby itself; a match started any other way (a test, a replay) closes it here.
  ShowScreen(Screen::MainLobby, false);
}

// --- Role choice and reveal -----------------------------------------------------------------

void ChooseRoleAction::OnEnter() { ShowScreen(Screen::RolePopup, true); }

// The popup closes itself when the player decides; leaving the state any other way closes it too.
void ChooseRoleAction::OnExit() { ShowScreen(Screen::RolePopup, false); }

void ShowRoleAction::OnEnter() {
  time = 0;
  LevelManager* level = Level();
  if (!level || !level->StartLevel()) {
    gameManager->GameStateController->ChangeState(GameState::LOBBY);
    return;
  }
  ShowScreen(Screen::ShowRole, true);
}

void ShowRoleAction::OnUpdate() {
  time += engine::Time::deltaTime();
  if (time <= REVEAL_SECONDS) return;
  time = 0;
  gameManager->GameStateController->ChangeState(GameState::PRE_START_GAME);
}

void ShowRoleAction::OnExit() { ShowScreen(Screen::ShowRole, false); }

// --- Count-down -----------------------------------------------------------------------------

void PreStartAction::OnEnter() { CountDownEnter(); }

void PreStartAction::CountDownEnter() {
  LevelManager* level = Level();
  Character* player = level ? level->Player() : nullptr;
  UiController* ui = Ui();
  if (ui) ui->cursorConfined = true;
  if (player) {
    if (engine::CharacterController* capsule = player->characterController.Get()) capsule->SimpleMove(engine::Vector3(0));
  }
  CameraController* camera = CameraController::Instance();
  if (camera && player) {
    camera->SetTargetFollow(*player);
    camera->RunAnimationWhenPlay();
  }
  ShowScreen(Screen::LevelInfo, true);
  ShowScreen(Screen::PlayerHUD, true);
  PlayMatchSound(GameSound::BGM);
  ShowScreen(Screen::InGameCanvas, true);
  ShowScreen(Screen::CoinDisplay, false);
  if (camera) camera->SetIngameMask();
  if (level && !EnumUti::IsHuman(level->playerRole)) ShowScreen(Screen::NextBotLens, true);
  if (level) TransformCharactersToZombie(level->characters);
  timeCountDownLeft = COUNT_DOWN_SECONDS;
  if (player) player->SetCanMove(true);
}

void PreStartAction::TransformCharactersToZombie(const std::vector<engine::Handle<Character>>& characters) {
  for (const auto& handle : characters) {
    Character* character = handle.Get();
    if (!character || !character->IsAlive || EnumUti::IsHuman(character->role)) continue;
    character->CanDie = false;
    if (SkinChanger* skin = character->skinChanger.Get()) skin->SetRendererLayer();
  }
}

void PreStartAction::OnUpdate() { CountDownUpdate(); }

void PreStartAction::CountDownUpdate() {
  timeCountDownLeft -= engine::Time::deltaTime();
  if (timeCountDownLeft < 0) gameManager->GameStateController->ChangeState(GameState::IN_GAME);
  LevelManager* level = Level();
  if (!level) return;
  // Computer monsters wait out the count-down: the humans get a head start.
  for (const auto& handle : level->characters) {
    Character* character = handle.Get();
    if (character && !character->isPlayer && EnumUti::IsHuman(character->role)) character->DoRoleAction();
  }
  for (const auto& handle : level->collectibles) {
    if (Collectible* collectible = handle.Get(); collectible && collectible->IsAlive()) collectible->OnUpdate();
  }
  if (Character* player = level->Player()) player->DoRoleAction();
}

// --- Revive count-down ----------------------------------------------------------------------

void ReviveAction::OnEnter() {
  PlayMatchSound(GameSound::BGM);
  LevelManager* level = Level();
  Character* player = level ? level->Player() : nullptr;
  if (player) player->Revive();
  CountDownEnter();
  if (!level) return;
  level->Revive();
  CameraController* camera = CameraController::Instance();
  if (camera) camera->SetFollow(true);
  for (const auto& handle : level->characters) {
    Character* character = handle.Get();
    if (character && character->IsAlive && character->role != Role::Kira) character->CanDie = true;
  }
  for (const auto& handle : level->Cascaders) {
    Character* cascader = handle.Get();
    if (!cascader) continue;
    cascader->Revive();
    if (engine::Animator* animator = cascader->aliveAnimator.Get()) animator->SetTrigger("Revive");
  }
  if (player) {
    player->SetCanMove(true);
    player->CanDie = false;
  }
  if (camera) camera->SetIngameMask();
  if (SideQuestManager* quests = SideQuestManager::Instance()) quests->Show();
}

void ReviveAction::OnUpdate() { CountDownUpdate(); }

void ReviveAction::OnExit() {
  LevelManager* level = Level();
  if (Character* player = level ? level->Player() : nullptr) player->CanDie = true;
}

}  // namespace hh
