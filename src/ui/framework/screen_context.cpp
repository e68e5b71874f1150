/*
 * Gives the screens their way into the running game. Each call looks the managers up afresh and,
 * when there is none, falls back to null, level 1, false or doing nothing, so callers need no
 * checks of their own for commands and plain values. A video request hands the reward callback on
 * and turns the status it gets back into a dialog. Weapon and character names are read from the
 * objects that carry them, with a plainer name behind each as a fallback.
 */
#include "ui/framework/screen_context.h"

#include <cctype>
#include <map>

#include "characters/character.h"
#include "characters/character_name_tag.h"
#include "core/name_util.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "engine/scene_view/billboard.h"
#include "presentation/sound_manager.h"
#include "progression/rewarded_video.h"
#include "ui/framework/dialogs.h"
#include "weapons/weapon_user.h"

namespace hh::screen {

GameManager* Game() { return GameManager::Instance(); }

// When a game exists its answer is final, even if that is null; the level manager's own instance
// is used only without a game.
LevelManager* Level() {
  const GameManager* game = Game();
  return game ? game->CurrentLevelManager() : LevelManager::Instance();
}

Profile* PlayerProfile() {
  GameManager* game = Game();
  return game && game->profile ? game->profile.get() : nullptr;
}

int DisplayLevel() {
  const GameManager* game = Game();
  return game ? game->dataLevel.displayLevel : 1;
}

bool IsLevelLoading() {
  const GameManager* game = Game();
  return game && game->IsLevelLoading;
}

void ButtonSound() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySoundButton();
}

void RewardSound() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySoundReward();
}

RewardAdStatus RequestVideo(std::string_view placement, std::function<void(int)> onRewarded) {
  const RewardAdStatus status = ShowAdsReward(std::move(onRewarded), placement, true);
  if (auto message = RewardStatusMessage(status)) Dialog::ShowMessage(*message);
  return status;
}

void EndGameInterstitial(std::string_view placement) {
  if (GameManager* game = Game()) game->ShowInterAdsEndGame(placement);
}

std::string Capitals(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values, hence the unsigned char cast. It works byte by byte,
  // so the length never changes.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string WeaponNameOf(const engine::Template& weaponUser) {
  static std::map<std::string, std::string> names;  // template names are fixed for a run's content
  if (auto known = names.find(weaponUser.name()); known != names.end()) return known->second;
  // Returns before the cache is written, so a later call with an engine running can still find the
  // real name.
  if (!engine::Engine::HasCurrent()) return weaponUser.name();
  engine::Engine& engine = engine::Engine::Current();
  // The name can only be read from a built object, so a probe is made, searched with its inactive
  // children, and destroyed at once. The name is copied out first, because the component dies with
  // the probe.
  engine::GameObject& probe = engine.Instantiate(weaponUser);
  const WeaponUser* user = probe.GetComponentInChildren<WeaponUser>(true);
  std::string name = user && !user->WeaponName.empty() ? user->WeaponName : weaponUser.name();
  engine.DestroyImmediate(probe);
  names[weaponUser.name()] = name;
  return name;
}

std::string CharacterLabel(const Character& character) {
  if (character.isPlayer) return NameUtil::GetPlayerName();
  const auto* tag = character.gameObject().GetComponentInChildren<CharacterNameTag>(true);
  const engine::Billboard* text = tag ? tag->nameTag.Get() : nullptr;
  if (text && !text->text.empty()) return text->text;
  return RoleName(character.role);
}

}  // namespace hh::screen
