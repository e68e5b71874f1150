#pragma once
// The level order: a fixed list of scenes for the first display levels, then groups of scenes
// from which later levels are drawn without repeats. Each group serves two consecutive display
// levels, and no group is drawn twice in a row.

#include <vector>

#include <nlohmann/json.hpp>

namespace hh {

class GroupLevel {
 public:
  std::vector<int> Levels;

  // Draws a scene of the group, without repeating one until all have been played.
  int GetExcludeLevel();

 private:
  std::vector<int> currentLoop;
  bool hasLoop = false;
};

class LoopLevelData {
 public:
  std::vector<int> FixLevels;
  std::vector<GroupLevel> GroupLevels;

  // The scene number for the display level `displayLevel`.
  int GetLevelIndex(int displayLevel);
  int GetGroupIndex(int displayLevel);
  static int GetCurrentGroup();
  static void SetCurrentGroup(int group);

  // Reads {"FixLevels": [...], "GroupLevels": [{"Levels": [...]}, ...]}; false when malformed.
  static bool FromJson(const nlohmann::json& json, LoopLevelData& out);

 private:
  std::vector<int> GroupLoop;  // groups not yet used in this cycle
};

}  // namespace hh
