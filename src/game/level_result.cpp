// The level manager during play: counting the sides, deciding the result in its fixed order,
// the end of the match (with the slow-motion finish on the player's own kill), the revive, the
// enemy revive, the key drop and the in-level interstitial timing.

#include <limits>

#include "characters/character.h"
#include "characters/health.h"
#include "controls/input_manager.h"
#include "core/enum_uti.h"
#include "core/list_ulti.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "game/camera_controller.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "game/rules/rules_manager.h"
#include "quests/side_quest_manager.h"
#include "services/inter_ingame.h"
#include "services/vantor_remote_config.h"

namespace hh {

namespace {
constexpr float SLOW_MOTION_SCALE = 0.1f;
constexpr float SLOW_DOWN_SECONDS = 0.2f;
constexpr float SPEED_UP_SECONDS = 0.1f;
constexpr float BASE_FIXED_STEP = 0.02f;
constexpr float REVIVED_KIRA_SECONDS = 15;
constexpr float IN_LEVEL_AD_INTERVAL = 50;

// Falls back to level 1 when there is no game manager, so the ad checks still have a level to
// compare.
int DisplayLevel() {
  const GameManager* game = GameManager::Instance();
  return game ? game->dataLevel.displayLevel : 1;
}

int FirstLevelWithInterstitials() { return VantorRemoteConfig::LevelStartShowInterAds(); }

void CameraFollows(bool follow) {
  if (CameraController* camera = CameraController::Instance()) camera->SetFollow(follow);
}

// Takes a handle, not a pointer, because the character may be destroyed during the frame this
// waits.
engine::Routine SetReviveTriggerNextFrame(engine::Handle<Character> revived) {
  co_await engine::NextFrame{};
  Character* character = revived.Get();
  if (engine::Animator* animator = character ? character->aliveAnimator.Get() : nullptr) animator->SetTrigger("Revive");
}
}  // namespace

// --- Accessors ------------------------------------------------------------------------------

Character* LevelManager::Player() const { return player.Get(); }

bool LevelManager::IsSpecialLevel() const {
  const GameManager* game = GameManager::Instance();
  return game && game->dataLevel.levelType == LevelType::Bonus;
}

// Without a rules manager nobody counts as an ally.
bool LevelManager::IsAlly(const Character& a, const Character& b) const {
  const RulesManager* rules = rulesManager.Get();
  return rules && rules->IsAlly(a, b);
}

// --- Counting and result --------------------------------------------------------------------

void LevelManager::CountCharacters() {
  HumanCount = ZombieCount = 0;
  for (const auto& handle : characters) {
    const Character* character = handle.Get();
    if (!character || !character->IsAlive) continue;
    // Every living character whose role is not human lands in ZombieCount, Kira included. Dead
    // characters and emptied handles were skipped above.
    ++(EnumUti::IsHuman(character->role) ? HumanCount : ZombieCount);
  }
}

// The recount has to come before the check, which reads the two counts and does not refresh them.
// The killer is stored first too, because EndGame picks the kind of finish from it.
void LevelManager::OnCharacterDie(Character& victim, Character* killer) {
  CountCharacters();
  lastKiller = killer;
  lastVictim = &victim;
  CheckGameResult();
}

// The player's death loses the match before anything else is looked at, even during a side quest.
// While a quest is active the side counts decide nothing. Otherwise the first empty side settles
// it: with 2 humans and 0 zombies left, a human player wins and a monster player loses.
void LevelManager::CheckGameResult() {
  if (result != LevelResult::NotDecided) return;
  const Character* hero = player.Get();
  if (!hero) return;
  if (!hero->IsAlive) {
    EndGame(LevelResult::Lose);
    return;
  }
  const SideQuestManager* quests = SideQuestManager::Instance();
  if (quests && quests->currentQuest != 0) return;
  const bool playerIsHuman = EnumUti::IsHuman(playerRole);
  if (HumanCount == 0) {
    EndGame(playerIsHuman ? LevelResult::Lose : LevelResult::Win);
  } else if (ZombieCount == 0) {
    EndGame(playerIsHuman ? LevelResult::Win : LevelResult::Lose);
  }
}

// --- End of the match -----------------------------------------------------------------------

void LevelManager::EndGame(LevelResult levelResult) {
  // The first result stands; later calls change nothing until Revive sets it back to NotDecided.
  if (result != LevelResult::NotDecided) return;
  if (const Character* hero = player.Get()) {
    PlayerDiePose = hero->transform().position();
    engine::NavMeshHit hit;
    // The search radius is unlimited, so a player who ends far off the mesh still gets a reachable
    // point for Revive. If nothing is found, the raw position is kept.
    if (engine::NavMesh::SamplePosition(PlayerDiePose, hit, std::numeric_limits<float>::infinity())) {
      PlayerDiePose = hit.position;
    }
  }
  result = levelResult;
  // Stopping coroutines and killing the tweens under this instance id also cancels the pending
  // match timer. Both must happen before SlowMotionFinish starts, as it runs as a coroutine here
  // and its tweens use the same id.
  StopAllCoroutines();
  gameObject().engine().tweens().KillTarget(GetInstanceId());
  Character* killer = lastKiller.Get();
  // On this path the level is not ended here: SlowMotionFinish calls EndCurrentLevel once time is
  // back to normal.
  if (killer && killer->isPlayer) {
    killer->SetCanMove(false);
    timeShowAd = 0;
    CameraFollows(false);
    slowMotion_ = StartCoroutine(SlowMotionFinish());
    return;
  }
  ResetTimeShowAd();
  if (GameManager* game = GameManager::Instance()) game->EndCurrentLevel();
}

void LevelManager::SetTimeScale(float scale) {
  engine::Time::SetTimeScale(scale);
  // The fixed step shrinks with the scale: at 0.1 it is 0.002 instead of 0.02, so simulation steps
  // stay as fine relative to the slowed motion.
  gameObject().engine().time().fixedDeltaTime = BASE_FIXED_STEP * scale;
}

void LevelManager::AnimateTimeScale(float to, float seconds, engine::Ease ease) {
  engine::Handle<LevelManager> self(this);
  gameObject()
      .engine()
      .tweens()
      .Float(GetInstanceId(), engine::Time::timeScale(), to, seconds,
             [self](float scale) {
               if (LevelManager* level = self.Get()) level->SetTimeScale(scale);
             })
      .SetEase(ease)
      .SetUpdate(true);
}

engine::Routine LevelManager::SlowMotionFinish() {
  AnimateTimeScale(SLOW_MOTION_SCALE, SLOW_DOWN_SECONDS, engine::Ease::OutQuad);
  co_await engine::Wait{SLOW_DOWN_SECONDS};
  AnimateTimeScale(1, SPEED_UP_SECONDS, engine::Ease::InQuad);
  co_await engine::Wait{SPEED_UP_SECONDS};
  // Sets the exact normal scale and fixed step whatever the last tween update left, before the
  // game manager takes over.
  SetTimeScale(1);
  CameraFollows(true);
  if (GameManager* game = GameManager::Instance()) game->EndCurrentLevel();
}

// Running out of time favours the human side: a human player has survived and wins, a monster
// player has failed and loses. The role is read when the timer starts, so a later change of
// playerRole does not affect it.
void LevelManager::StartTimeCounter() {
  const bool human = EnumUti::IsHuman(playerRole);
  const float seconds = human ? levelTime : levelTime * 2;
  engine::Handle<LevelManager> self(this);
  gameObject().engine().tweens().DelayedCall(GetInstanceId(), seconds, [self, human] {
    if (LevelManager* level = self.Get()) level->EndGame(human ? LevelResult::Win : LevelResult::Lose);
  });
}

// --- Revives --------------------------------------------------------------------------------

void LevelManager::Revive() {
  if (Character* hero = player.Get()) hero->SetPosition(PlayerDiePose);
  // Only characters with IsAlive set are counted, so the player must already be alive again to be
  // included.
  CountCharacters();
  result = LevelResult::NotDecided;
  // Only a clock at exactly 0 is topped up; a Kira with 4 seconds left keeps those 4.
  if (playerRole == Role::Kira && gameTime == 0) gameTime = REVIVED_KIRA_SECONDS;
  isRevived = false;
}

std::vector<Character*> LevelManager::GetAllEnemies() const {
  std::vector<Character*> enemies;
  const Character* hero = player.Get();
  for (const auto& handle : characters) {
    Character* character = handle.Get();
    // Dead characters are kept in the list, which ReviveEnemy relies on to find someone to bring
    // back.
    if (character && hero && !IsAlly(*character, *hero)) enemies.push_back(character);
  }
  return enemies;
}

void LevelManager::ReviveEnemy() {
  engine::Log::Info("Revive enemy");
  const std::vector<Character*> enemies = GetAllEnemies();
  if (enemies.empty()) {
    engine::Log::Warning("ReviveEnemy: the level has no enemy of the player to revive");
    return;
  }
  Character* enemy = ListUlti::GetRandom(enemies);
  enemy->Renew(true);
  enemy->SetRole(enemy->role);
  StartCoroutine(SetReviveTriggerNextFrame(engine::Handle<Character>(enemy)));
  Health& health = enemy->GetHealth();
  health.Heal(health.MaxHealth);
  // Puts the revived enemy back into the side counts, so the next CheckGameResult does not see
  // that side as empty.
  CountCharacters();
}

bool LevelManager::RequestKeySpawn() {
  if (isKeyRequestAccepted) return false;
  // A draw of 29.9 passes and 30 fails. A failed draw leaves the flag unset, so a later request
  // draws again; after one success all are refused.
  if (engine::Random::Range(0.0f, 100.0f) >= KEY_DROP_CHANCE) return false;
  isKeyRequestAccepted = true;
  return true;
}

// --- In-level interstitial timing -----------------------------------------------------------

void LevelManager::CheckTimeShowAdInter() {
  // Levels that do not qualify return before the timer advances, so they build up no waiting time.
  if (!adsInMiddle || DisplayLevel() < FirstLevelWithInterstitials()) return;
  timeShowAd += engine::Time::deltaTime();
  const bool due = timeShowAd > IN_LEVEL_AD_INTERVAL || timeShowAd < 0;
  const GameManager* game = GameManager::Instance();
  // While the cap holds, the timer is left running, so the countdown is requested on the first
  // check after the cap lifts.
  if (!due || !game || game->IsCapInter()) return;
  if (InterIngame* countdown = InterIngame::Instance()) countdown->Show();
}

void LevelManager::ShowAdsInGame() {
  // The reset comes first and does not depend on the ad being shown, so a refused ad also waits a
  // full new interval.
  ResetTimeShowAd();
  GameManager* game = GameManager::Instance();
  if (DisplayLevel() >= FirstLevelWithInterstitials() && game && game->ShowInterAdsEndGame("show_in_game")) {
    InputManager::ResetJoystick();
  }
}

void LevelManager::ResetTimeShowAd() {
  timeShowAd = 0;
  // Clearing the timer alone would leave a countdown that is already running, so that is cancelled
  // as well.
  if (InterIngame* countdown = InterIngame::Instance()) countdown->CancelShowInter();
}

}  // namespace hh
