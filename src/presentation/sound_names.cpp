/*
 * Turns a sound name into readable text such as "Other.TeleportIn", and builds the message of the
 * error thrown for a name that a call does not support. A visitor with one overload per
 * alternative of the variant picks the enumeration's label and its list of member names. The lists
 * are matched to the enumerations by position alone, so a member added or moved in an enumeration
 * needs the same change here.
 */
#include "presentation/sound_names.h"

#include <array>
#include <string_view>

namespace hh {

namespace {

// Uses the value as an index into `members`. A value past the end is printed as its number, so
// GameSound 9 gives "GameSound.9" rather than reading beyond the array.
template <class E, size_t N>
std::string Member(std::string_view enumeration, const std::array<const char*, N>& members, E value) {
  const auto index = static_cast<size_t>(value);
  const std::string member = index < N ? members[index] : std::to_string(index);
  return std::string(enumeration) + "." + member;
}

struct NameText {
  std::string operator()(std::monostate) const { return "None"; }
  std::string operator()(GameSound v) const {
    return Member("GameSound", std::array{"BGM", "BGM_BONUS", "BGM_BONUS_2", "BGM_BOSS", "Footstep", "Spin", "Lobby"}, v);
  }
  std::string operator()(Other v) const {
    return Member("Other", std::array{"MineExplode", "TeleportIn", "TeleportOut", "WeaponTake"}, v);
  }
  std::string operator()(BreakableObjectSound v) const {
    return Member("BreakableObjectSound", std::array{"pots", "stone", "chest", "tree"}, v);
  }
  std::string operator()(Cinematic v) const {
    return Member("Cinematic", std::array{"DragonAppear", "DragonTakePrincess", "GateOpen"}, v);
  }
  std::string operator()(TypeSoundIngame v) const {
    return Member("TypeSoundIngame", std::array{"NONE", "PICK_COIN", "COLLECT_SPEED", "COLLECT_KEY"}, v);
  }
  std::string operator()(SingleKillPraise v) const {
    return Member("SingleKillPraise", std::array{"GOOD", "GREAT", "PERFECT", "TOTAL"}, v);
  }
  std::string operator()(MultiKillPraise v) const {
    return Member("MultiKillPraise", std::array{"DOUBLE_KILL", "MULTI_KILL", "ULTRA_KILL"}, v);
  }
  std::string operator()(LevelResult v) const {
    return Member("LevelResult", std::array{"NotDecided", "Win", "Lose"}, v);
  }
};

}  // namespace

std::string SoundNameText(const SoundName& name) { return std::visit(NameText{}, name); }

InvalidEnumArgument::InvalidEnumArgument(const SoundName& name)
    : std::invalid_argument(SoundNameText(name) + " is not supported") {}

}  // namespace hh
