// The match and its end: the in-game tick with its pause and the player's five protected
// seconds, and the end screen with the celebration, the pay-out and the head explosions.

#include "characters/character.h"
#include "characters/ragdoll_controller.h"
#include "collectibles/collectible.h"
#include "collectibles/collector.h"
#include "controls/input_manager.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "core/prefab_storage.h"
#include "core/simple_pool.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/camera_controller.h"
#include "game/game_manager.h"
#include "game/game_state_actions.h"
#include "game/match_sounds.h"
#include "progression/player_data_manager.h"
#include "progression/skin_changer.h"
#include "quests/side_quest_manager.h"
#include "services/analytics.h"
#include "ui/ui_controller.h"

namespace hh {

namespace {
constexpr float FACE_CAMERA_SECONDS = 0.1f;

engine::ComponentReaderRegistration ingameOnlyReader(
    "IngameOnly", [](engine::GameObject& object, const engine::Json& fields, engine::LoadContext& context) {
      auto& only = object.AddComponent<IngameOnly>();
      // The loaded value only seeds the state that Update compares with; the children are not
      // switched here.
      only.isEnable = context.Bool(object, fields, "isEnable", only.isEnable);
    });

void ShowScreen(Screen screen, bool shown) {
  if (UiController* ui = UiController::Instance()) ui->Show(screen, shown);
}

// Indexing the live list: a collectible's update may drop a key, which joins the list and
// waits for the next frame's pass.
void UpdateCollectibles(LevelManager& level) {
  const size_t count = level.collectibles.size();
  for (size_t i = 0; i < count; ++i) {
    Collectible* collectible = level.collectibles[i].Get();
    if (collectible && collectible->IsAlive()) collectible->OnUpdate();
  }
}

// Takes a handle because the player may be gone when the wait ends, so it is looked up again on
// each side of it. Stopping the routine during the wait skips the last line: CanDie then stays
// false until other code sets it.
engine::Routine Protect(engine::Handle<Character> player, float seconds) {
  if (Character* p = player.Get()) p->CanDie = false;
  co_await engine::Wait{seconds};
  if (Character* p = player.Get()) p->CanDie = true;
}
}  // namespace

// --- Match ----------------------------------------------------------------------------------

void IngameAction::OnEnter() {
  ShowScreen(Screen::PlayerHUD, true);
  ShowScreen(Screen::PlayerControlCanvas, true);
  UiController* ui = UiController::Instance();
  if (ui) ui->cursorVisible = false;
  LevelManager* level = Level();
  if (level) {
    for (const auto& handle : level->characters) {
      Character* character = handle.Get();
      if (!character || !character->IsAlive) continue;
      // Ends the immunity that the count-down gave to the non-human characters. The player's own
      // protection starts further down, after this loop, which would otherwise cancel it.
      character->CanDie = true;
      if (engine::GameObject* barrier = character->protectionBarrier.Get()) barrier->SetActive(false);
    }
  }
  gameManager->LoadBannerAds();
  isPaused = false;
  if (ui) {
    // Both callbacks hold a bare pointer to this state, so OnExit clears them and the UI cannot
    // pause a match that is over.
    ui->onResume = [this] { ResumeGame(); };
    ui->onPause = [this] { PauseGame(); };
  }
  ShowScreen(Screen::PauseButton, true);
  // Stops a routine left from an earlier entry, whose end would make the player mortal in the
  // middle of the new protection.
  StopProtection();
  if (Character* player = level ? level->Player() : nullptr) {
    protection_ = gameManager->StartCoroutine(Protect(engine::Handle<Character>(player), PROTECTION_SECONDS));
  }
}

void IngameAction::OnUpdate() {
  // The pause key (Esc, the pad's Start) reaches the match through the UI's focus navigator,
  // which also closes what is open over the pause screen first; Tab is the big radar's.
  if (isPaused) return;
  LevelManager* level = Level();
  if (!level) return;
  // The clock runs down: a frame of 0.02 seconds takes 0.02 off the game time.
  level->SetGameTime(level->GameTime() - engine::Time::deltaTime());
  level->CheckTimeShowAdInter();
  for (const auto& handle : level->characters) {
    if (Character* character = handle.Get()) character->DoRoleAction();
  }
  UpdateCollectibles(*level);
}

void IngameAction::PauseGame() {
  // The flag makes OnUpdate return early, so the clock, the characters and the collectibles stand
  // still even if the state goes on being updated.
  isPaused = true;
  gameManager->Pause();
  ShowScreen(Screen::PauseScreen, true);
}

void IngameAction::ResumeGame() {
  isPaused = false;
  gameManager->Resume();
  ShowScreen(Screen::PauseScreen, false);
}

void IngameAction::StopProtection() {
  if (!protection_.IsNull()) gameManager->StopCoroutine(protection_);
  // With the handle cleared, a second call does nothing, so both OnEnter and OnExit can call this
  // freely.
  protection_ = {};
}

void IngameAction::OnExit() {
  UiController* ui = UiController::Instance();
  if (ui) {
    ui->cursorVisible = true;
    ui->onPause = nullptr;
    ui->onResume = nullptr;
  }
  ShowScreen(Screen::NextBotLens, false);
  ShowScreen(Screen::PauseButton, false);
  StopMatchSound(GameSound::BGM);
  ShowScreen(Screen::PlayerHUD, false);
  ShowScreen(Screen::PlayerControlCanvas, false);
  ShowScreen(Screen::SpeedBoosterFX, false);
  if (CameraController* camera = CameraController::Instance()) camera->SetLobbyMask();
  StopProtection();
  // Sent last, so listeners find the match screens closed, the callbacks cleared and the
  // protection routine stopped.
  if (EventBroker* broker = EventBroker::Instance()) broker->EmitExitIngameState();
}

// --- End of the match -----------------------------------------------------------------------

void EndgameAction::OnEnter() {
  ShowScreen(Screen::InGameCanvas, false);
  InputManager::ResetJoystick();
  StopFootStep();
  if (PlayerDataManager* data = PlayerDataManager::Instance()) data->ClearListIdSkin();
  LevelManager* level = Level();
  Character* player = level ? level->Player() : nullptr;
  if (player) player->SetPerspective(Perspective::ThirdPerson);

  engine::TweenManager& tweens = gameManager->gameObject().engine().tweens();
  // The delayed calls belong to the game manager's id, not to this state. They capture no pointer
  // to the state and look up the UI or the quests only when they fire, so they do not depend on
  // the state still being current.
  const engine::ObjectId owner = gameManager->GetInstanceId();
  tweens.DelayedCall(owner, SCREEN_DELAY, [] {
    if (SideQuestManager* quests = SideQuestManager::Instance()) quests->Hide();
  });
  // Without a level the result counts as not decided: no end screen, no analytics entry and no
  // result sound follow.
  const LevelResult result = level ? level->Result() : LevelResult::NotDecided;
  int gold = 0;
  if (result == LevelResult::Win && level) {
    Celebrate(*level);
    gold = WIN_GOLD;
  }
  const int displayLevel = gameManager->dataLevel.displayLevel;
  if (result == LevelResult::Lose) {
    tweens.DelayedCall(owner, SCREEN_DELAY, [] {
      if (UiController* ui = UiController::Instance()) ui->OpenUiLose();
    });
    Analytics::LogEndGameLose(displayLevel);
  } else if (result == LevelResult::Win) {
    // The gold is captured by value, as the local is gone by the time the screen opens.
    tweens.DelayedCall(owner, SCREEN_DELAY, [gold] {
      if (UiController* ui = UiController::Instance()) ui->OpenUiWin(gold);
    });
    Analytics::LogEndGameWin(displayLevel);
    if (player) gameManager->SpawnEffWin(player->transform());
  }
  if (result != LevelResult::NotDecided) PlayMatchSound(result);
  // One explosion routine at a time: two would both add to zombiesKilled.
  if (!headExplosion_.IsNull()) gameManager->StopCoroutine(headExplosion_);
  headExplosion_ = gameManager->StartCoroutine(HeadExplosion());
}

// Turns the living allies of the player to the camera, starts their victory and freezes them, so
// that they can neither die, kill nor move. Enemies in the characters list are left to
// HeadExplosion. Without a player there is no side to compare with, and nothing happens.
void EndgameAction::Celebrate(LevelManager& level) {
  Character* player = level.Player();
  if (!player) return;
  const CameraController* camera = CameraController::Instance();
  // Half a turn from the camera's yaw makes the characters look back at it: a camera at 30 degrees
  // gives 210. Without a camera they turn to 180.
  const float faceYaw = (camera ? camera->Yaw() : 0.0f) + 180.0f;
  engine::TweenManager& tweens = gameManager->gameObject().engine().tweens();
  for (const auto& handle : level.characters) {
    Character* character = handle.Get();
    if (!character || !character->IsAlive || !level.IsAlly(*character, *player)) continue;
    tweens.Rotate(character->transform(), engine::Euler(0, faceYaw, 0), FACE_CAMERA_SECONDS);
    character->collector->Reset();
    character->Victory();
    character->CanDie = false;
    character->SetCanKill(false);
    character->SetCanMove(false);
  }
  // Cascaders are kept in a list of their own. Those against the player die at once here, not one
  // by one as the enemies in the characters list do.
  for (const auto& handle : level.Cascaders) {
    Character* cascader = handle.Get();
    if (!cascader) continue;
    if (level.IsAlly(*cascader, *player)) {
      cascader->Victory();
    } else {
      cascader->CanDie = true;
      cascader->Die(nullptr);
    }
  }
}

// After a win with the player alive, kills the remaining enemies one at a time. ExplodeHead
// records each victim in zombiesKilled, which OnExit later uses to bring them back.
engine::Routine EndgameAction::HeadExplosion() {
  // Cleared before the early return, so that OnExit cannot renew victims of an earlier match after
  // a loss.
  zombiesKilled.clear();
  LevelManager* level = Level();
  Character* player = level ? level->Player() : nullptr;
  if (!player || !player->IsAlive || level->Result() != LevelResult::Win) co_return;
  for (const auto& handle : level->characters) {
    Character* character = handle.Get();
    if (!character || !character->IsAlive || !EnumUti::IsHuman(character->role)) continue;
    // What passes this check is a living character whose role is still human but whose
    // transformation state is not; its ragdoll is switched off.
    if (character->ZombieTransformState == ZombieState::Human) continue;
    if (RagdollController* ragdoll = character->ragdollController.Get()) ragdoll->SetRagdollActive(false);
  }
  // Objects can be destroyed while the routine waits. Handles show that as null, where the raw
  // pointers above would dangle.
  engine::Handle<LevelManager> levelHandle(level);
  engine::Handle<Character> playerHandle(player);
  bool first = true;
  // The characters list is fixed once the match runs; each step re-checks what a wait changed.
  for (size_t i = 0; levelHandle && i < levelHandle->characters.size(); ++i) {
    Character* character = levelHandle->characters[i].Get();
    Character* hero = playerHandle.Get();
    if (!character || !hero || !character->IsAlive || levelHandle->IsAlly(*character, *hero)) continue;
    // The wait comes before every victim but the first: three enemies go after zero, one and two
    // intervals. Allies and the dead are skipped above and cost no time.
    if (!first) co_await engine::Wait{EXPLOSION_INTERVAL};
    first = false;
    // The pointer fetched before the wait may be stale, so the same slot is read again.
    character = levelHandle ? levelHandle->characters[i].Get() : nullptr;
    if (!character) continue;
    ExplodeHead(*character);
  }
}

void EndgameAction::ExplodeHead(Character& character) {
  engine::Log::Info("Head explosion: " + character.name() + (character.isPlayer ? " (player)" : ""));
  character.Die(nullptr);
  RagdollController* ragdoll = character.ragdollController.Get();
  // The ragdoll is switched on before its head gets the single upward impulse.
  if (ragdoll) ragdoll->SetRagdollActive(true);
  engine::Rigidbody* head = ragdoll ? ragdoll->head.Get() : nullptr;
  if (head) {
    head->AddForce(engine::kUp * HEAD_IMPULSE, engine::ForceMode::Impulse);
    const PrefabStorage* storage = PrefabStorage::Instance();
    const engine::Template* blood = storage ? storage->BloodController : nullptr;
    engine::Transform& at = head->transform();
    if (engine::GameObject* effect = blood ? SimplePool::Spawn(blood, at.position(), at.rotation()) : nullptr) {
      // As a child of the head, the effect travels with it instead of staying where the head was.
      effect->transform().SetParent(&at);
    }
  }
  // Recorded even when there is no ragdoll or head to push, because the character has died either
  // way and OnExit has to restore it.
  zombiesKilled.emplace_back(&character);
}

void EndgameAction::OnUpdate() {
  LevelManager* level = Level();
  if (!level || level->Result() != LevelResult::Lose) return;
  // After a loss the match plays on behind the lose screen; only Kira characters can still die.
  for (const auto& handle : level->characters) {
    Character* character = handle.Get();
    if (!character || !character->IsAlive) continue;
    character->DoRoleAction();
    // Repeated on every frame and after the character's own action, so anything that made it
    // mortal in between is undone.
    if (character->role != Role::Kira) character->CanDie = false;
  }
  UpdateCollectibles(*level);
}

void EndgameAction::OnExit() {
  ShowScreen(Screen::LevelInfo, false);
  // Stopped before zombiesKilled is read below, so the routine can neither kill nor record another
  // character once the victims are restored.
  if (!headExplosion_.IsNull()) gameManager->StopCoroutine(headExplosion_);
  headExplosion_ = {};
  if (LevelManager* level = Level()) {
    for (const auto& handle : level->characters) {
      Character* character = handle.Get();
      if (!character || !character->IsAlive || character->role == Role::Kira) continue;
      if (SkinChanger* skin = character->skinChanger.Get()) skin->SetRendererLayer();
    }
  }
  for (const auto& handle : zombiesKilled) {
    if (Character* character = handle.Get()) {
      // Each victim is renewed first and then given its role. It comes back as Kira whatever it
      // was before. The list itself stays filled until HeadExplosion next starts.
      character->Renew(true);
      character->SetRole(Role::Kira);
    }
  }
  // ReviveAction turns the following on again when the match resumes.
  if (CameraController* camera = CameraController::Instance()) camera->SetFollow(false);
}

// --- IngameOnly -----------------------------------------------------------------------------

void IngameOnly::Update() {
  const GameManager* game = GameManager::Instance();
  const bool inGame = game && game->GameStateController->CurrentGameState() == GameState::IN_GAME;
  // The children are switched only on the frame where the game enters or leaves the match, not on
  // each update. A missing game manager counts as not in the match.
  if (isEnable == inGame) return;
  // Only the children are switched; the object itself is left as it is, so this check is not
  // turned off along with them.
  for (engine::Transform* child : transform().children()) child->gameObject().SetActive(inGame);
  isEnable = inGame;
}

}  // namespace hh
