#pragma once
// The enumerations every subsystem shares. Their numeric values are stored (preference store,
// analytics) and used as state ids, so they never change.

namespace hh {

enum class Role { Human = 0, Kira = 1, Vora = 2, Rixa = 3, Fyra = 4, GiantCamera = 5, GiantToilet = 6 };
inline constexpr int ROLE_COUNT = 7;

enum class GameState { LOBBY = 0, PRE_START_GAME = 1, REVIVE = 2, IN_GAME = 3, END_GAME = 4, SHOW_ROLE = 5, CHOOSE_ROLE = 6 };

enum class GameMode { NONE = 0, HIDE = 1, SEEK = 2 };

enum class LevelResult { NotDecided = 0, Win = 1, Lose = 2 };

enum class LevelType { Bonus = 0, Tutorial = 1, NormalLevel = 2 };

enum class CollectibleType { Gold = 0, Speed = 1, Key = 2, Invisible = 3, ReduceDetectRange = 4, Stealth = 5, Shield = 6, Letter = 7 };

// The animation parameter vocabulary; a parameter's name is the member's name.
enum class CharacterAction {
  Attack = 0, Tremble = 1, Victory = 2, Run = 3, Idle = 4, Die = 5, Action = 6, Skill = 7, Taunt = 8,
  TauntOption = 9, Jumping = 10, Jump = 11, IsTauntAfterAttack = 12, RandomValue = 13, Cry = 14
};

enum class Perspective { FirstPerson = 0, ThirdPerson = 1, Obstruct = 2 };

enum class RewardAdStatus { NoInternet = 0, ShowVideoReward = 1, ShowInterstitialReward = 2, NoVideoNoInterstitialReward = 3 };

const char* RoleName(Role role);
const char* CharacterActionName(CharacterAction action);

}  // namespace hh
