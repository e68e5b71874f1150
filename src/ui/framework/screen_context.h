#pragma once
// What the screens reach for in the running game, each safe to call with no game about (a
// screen tested on its own): the game and level managers, the player's display level, the
// button and reward sounds, rewarded videos with their "No Video!" and "No Internet!" dialog,
// and the end-of-match interstitial.

#include <functional>
#include <string>
#include <string_view>

#include "core/types.h"

namespace engine {
class Template;
}

namespace hh {

class Character;
class GameManager;
class LevelManager;
class Profile;

namespace screen {

GameManager* Game();
LevelManager* Level();
Profile* PlayerProfile();
// The player's level number as shown (1 with no game).
int DisplayLevel();
bool IsLevelLoading();

void ButtonSound();
void RewardSound();

// Asks for a rewarded video under `placement`; when none can play, the dialog says why.
RewardAdStatus RequestVideo(std::string_view placement, std::function<void(int)> onRewarded);
// The interstitial between matches (capped, and never for a player who removed ads).
void EndGameInterstitial(std::string_view placement);

// Upper case, for the role and weapon names the screens show ("KIRA", "PISTOL").
std::string Capitals(std::string_view text);
// The name a weapon user's template gives its weapon ("Pistol"); its template name when the
// template builds no weapon user. Read once per template.
std::string WeaponNameOf(const engine::Template& weaponUser);
// The name a character goes by in the match: the player's own, else the one over its head (read,
// never drawn anew: drawing a name would take a number from the match's random sequence).
std::string CharacterLabel(const Character& character);

}  // namespace screen
}  // namespace hh
