#pragma once
// The names callers give the sound manager instead of a clip. Each enumeration picks its clip
// from one part of the clip table; the values index that part, so they never change.

#include <stdexcept>
#include <string>
#include <variant>

#include "core/types.h"

namespace hh {

enum class GameSound { BGM = 0, BGM_BONUS = 1, BGM_BONUS_2 = 2, BGM_BOSS = 3, Footstep = 4, Spin = 5, Lobby = 6 };
enum class Other { MineExplode = 0, TeleportIn = 1, TeleportOut = 2, WeaponTake = 3 };
enum class BreakableObjectSound { pots = 0, stone = 1, chest = 2, tree = 3 };
enum class Cinematic { DragonAppear = 0, DragonTakePrincess = 1, GateOpen = 2 };
enum class TypeSoundIngame { NONE = 0, PICK_COIN = 1, COLLECT_SPEED = 2, COLLECT_KEY = 3 };
// The praise a kill earns: one kill, or several in a row.
enum class SingleKillPraise { GOOD = 0, GREAT = 1, PERFECT = 2, TOTAL = 3 };
enum class MultiKillPraise { DOUBLE_KILL = 0, MULTI_KILL = 1, ULTRA_KILL = 2 };

// A sound by name; the empty alternative is "no name at all".
using SoundName = std::variant<std::monostate, GameSound, Other, BreakableObjectSound, Cinematic, TypeSoundIngame,
                               SingleKillPraise, MultiKillPraise, LevelResult>;

// "GameSound.Spin", "LevelResult.Win", ...; "None" for the empty name.
std::string SoundNameText(const SoundName& name);

// A name the manager has no sound for (the wrong enumeration for the call).
class InvalidEnumArgument : public std::invalid_argument {
 public:
  explicit InvalidEnumArgument(const SoundName& name);
};

}  // namespace hh
