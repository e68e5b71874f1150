/*
 * Turns a display level into a scene number. The first levels read straight from the fixed list;
 * later ones settle on a group and then draw from that group's shrinking copy of its scenes. The
 * current group is stored in the preferences, while the lists of what is still to be drawn live
 * only in memory. A lookup past the fixed levels uses up a draw, so asking twice for the same
 * level can give two answers.
 */
#include "game/loop_level_data.h"

#include <algorithm>

#include "engine/assets/content.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"

namespace hh {

namespace {
constexpr const char* kCurrentGroupKey = "CurrentGroupLevel";

// The list must not be empty, since the drawn index is used unchecked.
int TakeRandom(std::vector<int>& values) {
  const int index = engine::Random::Range(0, static_cast<int>(values.size()));
  const int value = values[static_cast<size_t>(index)];
  values.erase(values.begin() + index);
  return value;
}
}  // namespace

int GroupLevel::GetExcludeLevel() {
  if (!hasLoop || currentLoop.empty()) {
    currentLoop = Levels;
    hasLoop = true;
  }
  // Still empty after the refill means that the group has no scenes; 0 is no valid scene number.
  if (currentLoop.empty()) return 0;
  return TakeRandom(currentLoop);
}

int LoopLevelData::GetCurrentGroup() { return engine::Prefs::GetInt(kCurrentGroupKey, 2); }

void LoopLevelData::SetCurrentGroup(int group) { engine::Prefs::SetInt(kCurrentGroupKey, group); }

int LoopLevelData::GetLevelIndex(int displayLevel) {
  if (displayLevel >= 1 && displayLevel <= static_cast<int>(FixLevels.size())) {
    return FixLevels[static_cast<size_t>(displayLevel - 1)];
  }
  const int group = GetGroupIndex(displayLevel);
  // A stored group may lie beyond this list, so it is checked before indexing.
  if (group < 0 || group >= static_cast<int>(GroupLevels.size())) {
    engine::Log::Problem(engine::Content::LevelFile("Main").string() + ": the level order (LoopData) has no group " +
                         std::to_string(group) + " for display level " + std::to_string(displayLevel));
    return FixLevels.empty() ? 1 : FixLevels.back();
  }
  return GroupLevels[static_cast<size_t>(group)].GetExcludeLevel();
}

int LoopLevelData::GetGroupIndex(int displayLevel) {
  const int fixedCount = static_cast<int>(FixLevels.size());
  // With 5 fixed levels, level 6 (even against odd) draws a new group and level 7 (odd, as 5 is)
  // keeps it.
  if (displayLevel % 2 == fixedCount % 2) return GetCurrentGroup();
  if (GroupLoop.empty()) {
    for (int i = 0; i < static_cast<int>(GroupLevels.size()); ++i) GroupLoop.push_back(i);
    // Without this, the last group of one cycle could also open the next.
    std::erase(GroupLoop, GetCurrentGroup());
  }
  if (GroupLoop.empty()) return GetCurrentGroup();  // a single group: keep it
  const int group = TakeRandom(GroupLoop);
  SetCurrentGroup(group);
  return group;
}

bool LoopLevelData::FromJson(const nlohmann::json& json, LoopLevelData& out) {
  engine::JsonReader reader(json, "LoopData");
  const engine::JsonObject root = reader.Root();
  LoopLevelData data;
  // Scene numbers start at 1; an empty group would hand out scene 0, which no level is.
  if (root.Require("FixLevels")) data.FixLevels = root.Ints("FixLevels", engine::AtLeast(1));
  if (root.Require("GroupLevels")) {
    for (const engine::JsonObject& group : root.Objects("GroupLevels")) {
      GroupLevel g;
      g.Levels = group.Ints("Levels", engine::AtLeast(1));
      if (g.Levels.empty()) group.Error("Levels", "a level group is empty");
      data.GroupLevels.push_back(std::move(g));
    }
  }
  // Parsing fills a local object, so malformed data leaves the caller's level order untouched.
  if (!reader.ok()) return false;
  out = std::move(data);
  return true;
}

}  // namespace hh
