// The core helpers sit below the player data and the bot names, and read them through hooks;
// this fills those hooks in for every program that links the game.

#include "core/enum_uti.h"
#include "core/name_util.h"
#include "game/data_level.h"
#include "progression/name_generator.h"
#include "progression/player_data_manager.h"

namespace hh {
namespace {

bool PlayerLevelRecord(EnumUti::LevelRecord& record) {
  PlayerDataManager* data = PlayerDataManager::Instance();
  if (!data) return false;
  const DataLevel level = data->GetDataLevel();
  record = {level.displayLevel, level.level};
  return true;
}

// Filled in before main runs (the hooks are plain pointers, set before any code can ask).
const bool HOOKED = [] {
  EnumUti::SetLevelRecordSource(PlayerLevelRecord);
  NameUtil::SetBotNames(NameGenerator::Names);
  return true;
}();

}  // namespace
}  // namespace hh
